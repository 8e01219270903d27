/*
 * Describes the mixer's six faders in a table and leaves the window, the slide and the fader
 * handling to the shared EffectScreen code. Each row ties a fader to the function that sends its
 * value and to its byte in __MIXER_INFO, so one table serves sending, reading and showing. A
 * refresh fills a record with FillMixerInfo and displays it through UpdateMixerInfo, while
 * GetMixerInfo reads the screen back into one. The static screen object is shared by these
 * functions, so CreateMixerScreen comes first.
 */
#include "menu/screens/MixerScreen.h"

#include <cstddef>
#include <cstdio>

#include "menu/framework/VeskWidget.h"
#include "menu/screens/EffectScreen.h"
#include "menu/screens/EqScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

EffectScreen screen;

constexpr int kStep = 100 + 100;
// The record is handled as raw bytes at these offsets, so a field named here has to be one byte
// wide. Faders stand 200 apart; pan starts at 1000, which leaves it 100 of the slide's 1100.
const EffectRow kRows[] = {
    {.id = MIXER_LOW_CUT, .line1 = "Low", .line2 = "cut", .send = MixerSetLowcut,
     .field = offsetof(__MIXER_INFO, lowCut), .text = MixerLowcutInfo, .menuText = MixerLowcutInfo},
    {.id = MIXER_HIGH_CUT, .line1 = "High", .line2 = "cut", .x = kStep, .send = MixerSetHighcut,
     .field = offsetof(__MIXER_INFO, highCut), .text = MixerHeighcutInfo, .menuText = MixerHeighcutInfo,
     .flags = ROW_INVERTED},
    {.id = MIXER_INPUT_GAIN, .line1 = "Input", .line2 = "gain", .x = 2 * kStep, .send = MixerSetInputgain,
     .field = offsetof(__MIXER_INFO, inputGain)},
    {.id = MIXER_LEVEL, .line1 = "Level", .x = 3 * kStep, .send = MixerSetLevel,
     .field = offsetof(__MIXER_INFO, level)},
    {.id = MIXER_REVERB_SEND, .line1 = "Reverb", .line2 = "send", .x = 4 * kStep, .send = MixerSetReverbsend,
     .field = offsetof(__MIXER_INFO, reverbSend), .text = MixerReverbsendInfo, .menuText = MixerReverbsendInfo},
    {.id = MIXER_PAN, .line1 = "Pan", .x = 5 * kStep, .send = MixerSetPan, .field = offsetof(__MIXER_INFO, pan)},
};

void createToEq(EffectScreen& s) {
    VeskCreateBitmapButton(bmFX1_NORMAL.XSize + bmFX2_NORMAL.XSize + 4, 500, s.hWin, MIXER_TO_EQ, &bmTOEQ_NORMAL,
                           &bmTOEQ_PRESSED);
}

// The equaliser comes forward; the mixer's values are refreshed (its FX
// choice stays as it was).
bool onRelease(EffectScreen& s, int id) {
    if (id != MIXER_TO_EQ) return false;
    TopEqScreen(s.hWin);
    UpdateSynthSettingEx(REFRESH_MIXER, 1);
    return true;
}

const EffectScreenDef kDef{.title = "Mixer",
                           .refreshBit = REFRESH_MIXER,
                           .commFlags = COMM_CLOSE | COMM_FX1 | COMM_FX2,
                           .blocks = true,
                           .slideX = 50,
                           .slideY = 62 + 60 + 2,
                           .slideHeight = 370,
                           .slideWidth = 1100,
                           .rows = kRows,
                           .createExtras = createToEq,
                           .onRelease = onRelease};

}  // namespace

// The record a refresh shows: each control's byte from its parameter of the
// record's block (the high cut as the engine keeps it).
void FillMixerInfo(const synth_setting& s, __MIXER_INFO& out) {
    // Reads out.block to pick the block, so the caller sets it beforehand. It works from kDef and
    // the setting and does not touch the window.
    EffectScreen_FillRecord(kDef, s, out.block, reinterpret_cast<unsigned char*>(&out));
}

int CreateMixerScreen(void*) {
    EffectScreen_Create(screen, kDef, MixerProc);
    RegisterScreenRefresh(REFRESH_MIXER, RefreshFromRecord<__MIXER_INFO, GetMixerInfo, FillMixerInfo, UpdateMixerInfo>);
    return 0;
}

void DeleteMixerScreen() {
    // Unregistered before the window goes, so no refresh can reach a deleted screen.
    RegisterScreenRefresh(REFRESH_MIXER, nullptr);
    EffectScreen_Delete(screen);
}

int TopMixerScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

int MixerGetFX() { return EffectScreen_Block(screen); }

void GetMixerInfo(__MIXER_INFO* info) {
    info->block = static_cast<unsigned char>(MixerGetFX());
    EffectScreen_ReadRecord(screen, reinterpret_cast<unsigned char*>(info));
}

void UpdateMixerInfo(__MIXER_INFO* info) {
    EffectScreen_ShowBlock(screen, info->block);
    EffectScreen_ShowRecord(screen, reinterpret_cast<const unsigned char*>(info), info->block);
}

void MixerProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }

// The product is cut to a whole number: 10 gives 23.6 and shows 23Hz. At 127 it would show 299Hz,
// so the top position has its own text.
void MixerLowcutInfo(int v, char* text, std::size_t size) {
    if (v == 0)
        std::snprintf(text, size, "OFF");
    else if (v == 127)
        std::snprintf(text, size, "300Hz");
    else
        std::snprintf(text, size, "%dHz", static_cast<int>(v * 2.36));
}

// Runs backwards: v 0 is OFF, v 27 gives r = 100 and 6.000KHz, and v 127 gives r = 0 and 1.500KHz,
// the lowest cut.
void MixerHeighcutInfo(int v, char* text, std::size_t size) {
    const int r = 127 - v;
    if (r == 127) {
        std::snprintf(text, size, "OFF");
        return;
    }
    const float khz = (static_cast<float>(r) * 4.5f + 150.0f) / 100.0f;
    std::snprintf(text, size, "%.3fKHz", static_cast<double>(khz));
}

void MixerReverbsendInfo(int v, char* text, std::size_t size) {
    if (v == 0) {
        std::snprintf(text, size, "-oo");
        return;
    }
    if (v == 127) {
        std::snprintf(text, size, "0dB");
        return;
    }
    // Three positions make one decibel: v 1 gives -42.000dB, v 64 gives -21.000dB and v 126 gives
    // -0.333dB.
    const float db = static_cast<float>(v - 1) / 3.0f - 42.0f;
    std::snprintf(text, size, "%.3fdB", static_cast<double>(db));
}

long MixerScreenWindow() { return screen.hWin; }
