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
const EffectRow kRows[] = {
    {MIXER_LOW_CUT, "Low", "cut", 0, 0, MixerSetLowcut, offsetof(__MIXER_INFO, lowCut), MixerLowcutInfo,
     MixerLowcutInfo, 0, nullptr},
    {MIXER_HIGH_CUT, "High", "cut", kStep, 0, MixerSetHighcut, offsetof(__MIXER_INFO, highCut), MixerHeighcutInfo,
     MixerHeighcutInfo, ROW_INVERTED, nullptr},
    {MIXER_INPUT_GAIN, "Input", "gain", 2 * kStep, 0, MixerSetInputgain, offsetof(__MIXER_INFO, inputGain), nullptr,
     nullptr, 0, nullptr},
    {MIXER_LEVEL, "Level", nullptr, 3 * kStep, 0, MixerSetLevel, offsetof(__MIXER_INFO, level), nullptr, nullptr, 0,
     nullptr},
    {MIXER_REVERB_SEND, "Reverb", "send", 4 * kStep, 0, MixerSetReverbsend, offsetof(__MIXER_INFO, reverbSend),
     MixerReverbsendInfo, MixerReverbsendInfo, 0, nullptr},
    {MIXER_PAN, "Pan", nullptr, 5 * kStep, 0, MixerSetPan, offsetof(__MIXER_INFO, pan), nullptr, nullptr, 0, nullptr},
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

const EffectScreenDef kDef{"Mixer",
                           REFRESH_MIXER,
                           COMM_CLOSE | COMM_FX1 | COMM_FX2,
                           true,
                           nullptr,
                           50,
                           62 + 60 + 2,
                           370,
                           1100,
                           kRows,
                           static_cast<int>(sizeof kRows / sizeof kRows[0]),
                           2,
                           createToEq,
                           onRelease,
                           nullptr,
                           nullptr};

}  // namespace

int CreateMixerScreen(void*) {
    EffectScreen_Create(screen, kDef, MixerProc);
    RegisterScreenRefresh(REFRESH_MIXER, RefreshFromRecord<__MIXER_INFO, GetMixerInfo, FillMixerInfo, UpdateMixerInfo>);
    return 0;
}

void DeleteMixerScreen() {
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

void MixerLowcutInfo(int v, char* text) {
    if (v == 0)
        std::snprintf(text, 32, "OFF");
    else if (v == 127)
        std::snprintf(text, 32, "300Hz");
    else
        std::snprintf(text, 32, "%dHz", static_cast<int>(v * 2.36));
}

void MixerHeighcutInfo(int v, char* text) {
    const int r = 127 - v;
    if (r == 127) {
        std::snprintf(text, 32, "OFF");
        return;
    }
    const float khz = (static_cast<float>(r) * 4.5f + 150.0f) / 100.0f;
    std::snprintf(text, 32, "%.3fKHz", static_cast<double>(khz));
}

void MixerReverbsendInfo(int v, char* text) {
    if (v == 0) {
        std::snprintf(text, 32, "-oo");
        return;
    }
    if (v == 127) {
        std::snprintf(text, 32, "0dB");
        return;
    }
    const float db = static_cast<float>(v - 1) / 3.0f - 42.0f;
    std::snprintf(text, 32, "%.3fdB", static_cast<double>(db));
}

long MixerScreenWindow() { return screen.hWin; }
