// The menus' door to the engine and the controller: modified state,
// presets, the controller's settings and scenes, translations, maintenance.

#include "sound/SoundFacade.h"

#include <cstdio>

#include "board/Board.h"
#include "control/ControlScreen.h"
#include "display/LCDDriver.h"
#include "gui/WM.h"
#include "main/Globals.h"
#include "sound/SoundParameters.h"
#include "sound/Synth.h"

bool PresetModified = false;
// While set, SetModified does nothing, but ClearModified still works. It is a flag, not a count:
// one UnlockModified ends any number of LockModified calls.
bool lockModified = false;

namespace {

WM_HWIN hWinToInvalidate = 0;
const GUI_RECT RectToInvalidate{0, 0, 800, 62};
// Last known hand mode, which VeskGetHandMode answers with while there is no controller.
int handmode = 1;

}  // namespace

void SetModified() {
    if (lockModified) return;
    // Only the change from unmodified to modified asks for a redraw; later edits find the mark
    // already set and cost nothing.
    if (!PresetModified && hWinToInvalidate != 0) WM_InvalidateRect(hWinToInvalidate, &RectToInvalidate);
    PresetModified = true;
}

// Asks for no redraw: a title built earlier keeps its "*" until it is built again.
void ClearModified() { PresetModified = false; }
void LockModified() { lockModified = true; }
void UnlockModified() { lockModified = false; }
void SetWindowToUpdateIfPresetModified(long hWin) { hWinToInvalidate = static_cast<WM_HWIN>(hWin); }

// Changes the caller's string in place and returns the same one, so a second call on it appends
// the suffix twice. With a modified preset "abc", "Sound" becomes "Sound (*abc)".
std::string& GetTitleWithPreset(std::string& title) {
    if (pSynth == nullptr || pSynth->presetName.empty()) return title;
    title += " (";
    if (PresetModified) title += "*";
    title += pSynth->presetName;
    title += ")";
    return title;
}

// Points at the engine's own setting, so it is valid only as long as the engine exists and shows
// later changes too.
const synth_setting* GetCurrentSettingPtr() { return pSynth ? &pSynth->setting : nullptr; }

int GetCurrentSetting(synth_setting* out) {
    if (pSynth == nullptr || out == nullptr) return 0;
    pSynth->GetCurrentSetting(out);
    return 1;
}

std::string GetCurrentPresetName() { return pSynth ? pSynth->presetName : std::string(); }

bool SynthLoadPreset(std::string& name) {
    if (pSynth == nullptr) return false;
    // A failed load leaves the setting as it was, changes and all.
    const bool ok = pSynth->loadPresetFromFile(name);
    if (ok) ClearModified();
    return ok;
}

bool SynthSavePreset(synth_setting* setting, std::string& name) {
    if (pSynth == nullptr) return false;
    // A saved setting becomes the current preset: its changes are kept.
    const bool ok = pSynth->savePresetToFile(setting, name);
    if (ok) ClearModified();
    return ok;
}

bool SynthDeletePreset(std::string& name) {
    if (pSynth == nullptr) return false;
    // Deleting another preset leaves the current one's changes unsaved.
    const bool current = name == pSynth->presetName;
    // The names were compared before this call, so nothing it does to either name can alter the
    // answer.
    const bool ok = pSynth->deletePresetFile(name);
    if (ok && current) ClearModified();
    return ok;
}

void ResetAllEffect() {
    if (pSynth == nullptr) return;
    pSynth->resetSettings();
    // Cleared after the reset, so that a mark set while it runs does not remain.
    ClearModified();
}

bool SaveToConfigFile() { return pcs && pcs->saveConfigFile(); }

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
// Without a controller each getter answers 0 and each setter drops its value. Any non-zero value
// switches on: SynthSetTapmode(5) passes true.
CONTROLLER_SWITCH(SynthGetTapmode, SynthSetTapmode, GetTapmode, SetTapmode)
CONTROLLER_SWITCH(SynthGetBallmode, SynthSetBallmode, isShowBall, showBall)
CONTROLLER_SWITCH(SynthGetStringmode, SynthSetStringmode, isShowStrings, showStrings)
CONTROLLER_SWITCH(VeskGetBallTravel, VeskSetBallTravel, getBallTravelOn, setBallTravelOn)
CONTROLLER_SWITCH(VeskGetEnableSustain, VeskSetEnableSustain, isSustainEnabled, setSustainEnabled)
CONTROLLER_SWITCH(VeskGetRingingNotes, VeskSetRingingNotes, isRingingNotes, setRingingNotes)
CONTROLLER_SWITCH(VeskGetEnableScenes, VeskSetEnableScenes, isScenesEnabled, setScenesEnabled)
#undef CONTROLLER_SWITCH

int VeskGetHandMode() {
    // The controller's answer is inverted, since it reports left-handedness while 0 means left
    // here. The result is kept for calls made without a controller.
    if (pcs) handmode = pcs->getLeftHandMode() ? 0 : 1;
    return handmode;
}

int VeskSetHandMode(int mode) {
    // Stored and sent to the display even without a controller. The controller takes any mode
    // other than 0 as right-handed.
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

// Together with SynthTranslateCtrl this leads from a widget to its pop-up item: 2651 gives drag_x,
// which gives 3. Kinds outside these seven, such as touches on a string, have no item.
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
        default:
            // 2657..2662: a touch on string 0..5; 2663..2668: a drag along it.
            if (id >= 2657 && id < 2657 + 2 * kStrings) return string_touch_0 + (id - 2657);
            // Reached by ids outside both runs, 2656 among them. Inside them the offset carries
            // over: 2660 gives string_touch_0 + 3, the touch on string 3, and 2664 gives
            // string_touch_0 + 7, the drag on string 1, because the drag kinds follow the six
            // touch kinds.
            return -1;
    }
}

int SynthTranslateEffect(int id) {
    // Widget id of a parameter on a sound screen -> the target code that
    // drives the same parameter: the row that names the control says.
    int code = 0;
    // If no row names the control, the lambda does not run and code stays 0, which is TARGET_NONE.
    withControlRow(id, [&](const auto& row) { code = row.code; });
    return code;
}

// Returns -1 without running the command when there is no engine.
int UpdateSoundbank() {
    if (pSynth == nullptr) return -1;
    // Closing sets both descriptors to -1, so the engine cannot write to the link while the
    // command uses the chip; a message sent meanwhile is dropped.
    pSynth->midi.closePorts();
    board::sleepMicroseconds(100);
    // Quoting keeps a directory name with spaces as one argument. The ports must stay closed until
    // this call has returned its status.
    const int status = board::shell("nice -n -20 samprom " + board::shellQuote(working_directory + "/wavetable.bin"));
    // Reopened whatever the status, since otherwise a failed command would leave the instrument
    // without its ports.
    pSynth->midi.openPorts();
    std::printf("Return value=%d\n", status);
    std::fflush(stdout);
    return status;
}

int RebootSystem() { return board::shell("reboot"); }
