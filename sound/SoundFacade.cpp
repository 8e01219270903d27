// The menus' door to the engine and the controller: modified state,
// presets, the controller's settings and scenes, translations, maintenance.

#include "sound/SoundFacade.h"

#include <cstdio>

#include "board/Board.h"
#include "control/ControlScreen.h"
#include "display/LCDDriver.h"
#include "gui/WM.h"
#include "main/Globals.h"
#include "sound/Synth.h"

bool PresetModified = false;
bool lockModified = false;

namespace {

WM_HWIN hWinToInvalidate = 0;
const GUI_RECT RectToInvalidate{0, 0, 800, 62};
int handmode = 1;

}  // namespace

void SetModified() {
    if (lockModified) return;
    if (!PresetModified && hWinToInvalidate != 0) WM_InvalidateRect(hWinToInvalidate, &RectToInvalidate);
    PresetModified = true;
}

void ClearModified() { PresetModified = false; }
void LockModified() { lockModified = true; }
void UnlockModified() { lockModified = false; }
void SetWindowToUpdateIfPresetModified(long hWin) { hWinToInvalidate = static_cast<WM_HWIN>(hWin); }

std::string& GetTitleWithPreset(std::string& title) {
    if (pSynth == nullptr || pSynth->presetName.empty()) return title;
    title += " (";
    if (PresetModified) title += "*";
    title += pSynth->presetName;
    title += ")";
    return title;
}

const synth_setting* GetCurrentSettingPtr() { return pSynth ? &pSynth->setting : nullptr; }

int GetCurrentSetting(synth_setting* out) {
    if (pSynth == nullptr || out == nullptr) return 0;
    pSynth->GetCurrentSetting(out);
    return 1;
}

std::string GetCurrentPresetName() { return pSynth ? pSynth->presetName : std::string(); }

bool SynthLoadPreset(std::string& name) {
    if (pSynth == nullptr) return false;
    const bool ok = pSynth->loadPresetFromFile(name);
    ClearModified();
    return ok;
}

bool SynthSavePreset(synth_setting* setting, std::string& name) {
    if (pSynth == nullptr) return false;
    const bool ok = pSynth->savePresetToFile(setting, name);
    ClearModified();
    return ok;
}

bool SynthDeletePreset(std::string& name) {
    if (pSynth == nullptr) return false;
    const bool ok = pSynth->deletePresetFile(name);
    ClearModified();
    return ok;
}

void ResetAllEffect() {
    if (pSynth == nullptr) return;
    pSynth->resetSettings();
    ClearModified();
}

void SaveToConfigFile() {
    if (pcs) pcs->saveConfigFile();
}

void SynthTurnNotesOff() {
    if (pcs) pcs->turnCurrentNotesOff(nullptr);
}

// The controller's on/off settings: a getter answering 0 or 1 and a setter
// passing the value on as a bool.
#define CONTROLLER_SWITCH(getter, setter, read, write) \
    int getter() { return pcs && pcs->read() ? 1 : 0; } \
    void setter(int on) {                              \
        if (pcs) pcs->write(on != 0);                  \
    }
CONTROLLER_SWITCH(SynthGetTapmode, SynthSetTapmode, GetTapmode, SetTapmode)
CONTROLLER_SWITCH(SynthGetBallmode, SynthSetBallmode, isShowBall, showBall)
CONTROLLER_SWITCH(SynthGetStringmode, SynthSetStringmode, isShowStrings, showStrings)
CONTROLLER_SWITCH(VeskGetBallTravel, VeskSetBallTravel, getBallTravelOn, setBallTravelOn)
CONTROLLER_SWITCH(VeskGetEnableSustain, VeskSetEnableSustain, isSustainEnabled, setSustainEnabled)
CONTROLLER_SWITCH(VeskGetRingingNotes, VeskSetRingingNotes, isRingingNotes, setRingingNotes)
CONTROLLER_SWITCH(VeskGetEnableScenes, VeskSetEnableScenes, isScenesEnabled, setScenesEnabled)
#undef CONTROLLER_SWITCH

int VeskGetHandMode() {
    if (pcs) handmode = pcs->getLeftHandMode() ? 0 : 1;
    return handmode;
}

int VeskSetHandMode(int mode) {
    handmode = mode;
    SetLcdFlip(static_cast<unsigned char>(mode));
    if (pcs) pcs->setLeftHandMode(mode == 0);
    return mode;
}

bool InitScene(int index) { return pcs && pcs->initScene(index, true); }

bool SaveScene(int index, const std::string& name, int volume, int ballMode, int stringMode, int ballTravel,
               int sustainMode, int ringingMode, int tapMode) {
    return pcs && pcs->saveScene(index, name, volume, ballMode, stringMode, ballTravel, sustainMode, ringingMode,
                                 tapMode);
}

std::string Scene_GetName(int index) { return pcs ? pcs->getSceneName(index) : std::string(); }

int SynthGetMastervolume() { return pSynth ? pSynth->getMasterVolume() : 0; }

void SynthSetMastervolume(int value) {
    if (pSynth) pSynth->setMasterVolume(value);
}

int AssigneMentMenuTranslate(int kind) {
    switch (kind) {
        case touch_x: return 1;
        case touch_y: return 2;
        case drag_x: return 3;
        case drag_y: return 4;
        case ball_x: return 5;
        case ball_y: return 6;
        case variation: return 7;
        default: return -1;
    }
}

int SynthTranslateCtrl(int id) {
    switch (id) {
        case 2649: return touch_x;
        case 2650: return touch_y;
        case 2651: return drag_x;
        case 2652: return drag_y;
        case 2653: return ball_x;
        case 2654: return ball_y;
        case 2655: return variation;
        default: return -1;
    }
}

int SynthTranslateEffect(int id) {
    // Widget id of a parameter on a sound screen -> the target code that
    // drives the same parameter.
    static const struct {
        int id, code;
    } table[] = {
        // compression
        {2300, 7}, {2301, 8}, {2302, 11}, {2303, 9}, {2304, 10},
        // distortion
        {2350, 4}, {2351, 5}, {2352, 3},
        // modulation
        {2400, 19}, {2401, 20}, {2402, 14}, {2403, 16}, {2404, 18}, {2405, 21}, {2406, 15},
        // delay
        {2450, 24}, {2451, 26}, {2452, 25}, {2453, 27}, {2454, 28},
        // reverb
        {2500, 31}, {2501, 30}, {2502, 32}, {2503, 33}, {2504, 34}, {2505, 35},
        // mixer
        {2549, 46}, {2550, 47}, {2551, 48}, {2552, 49}, {2553, 51}, {2554, 50},
        // equaliser
        {2599, 36}, {2600, 40}, {2601, 44}, {2602, 37}, {2603, 41}, {2604, 38}, {2605, 42}, {2606, 45},
        {2607, 39}, {2608, 43},
        // voice
        {2801, 60}, {2802, 61}, {2803, 62}, {2804, 63}, {2805, 64}, {2806, 65}, {2807, 66}, {2808, 67},
        {2809, 68}, {2810, 69}, {2811, 71}, {2812, 72}, {2813, 73}, {2814, 74}, {2815, 75}, {2816, 76},
        {2817, 70}, {2818, 77}, {2819, 78}, {2820, 79}, {2821, 80},
        // bit crusher
        {2948, 53}, {2949, 54},
    };
    for (const auto& e : table)
        if (e.id == id) return e.code;
    return 0;
}

int UpdateSoundbank() {
    if (pSynth == nullptr) return -1;
    pSynth->midi.closePorts();
    board::sleepMicroseconds(100);
    const int status = board::shell("nice -n -20 samprom " + board::shellQuote(working_directory + "/wavetable.bin"));
    pSynth->midi.openPorts();
    std::printf("Return value=%d\n", status);
    std::fflush(stdout);
    return status;
}

int RebootSystem() { return board::shell("reboot"); }
