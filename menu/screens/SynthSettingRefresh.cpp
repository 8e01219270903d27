/*
 * Keeps one copy of the sound setting and passes it to the registered screens in the order of
 * kOrder, whose bit at each index belongs to the function at the same index of refreshes, null
 * where none is registered.
 */
#include "menu/screens/SynthSettingRefresh.h"

#include "sound/SoundFacade.h"

synth_setting synthSetting;

namespace {

constexpr unsigned long kOrder[] = {REFRESH_SYNTH, REFRESH_COMPRESSION, REFRESH_DISTORTION, REFRESH_BITCRUSHER,
                                    REFRESH_MODULATION, REFRESH_DELAY, REFRESH_REVERB, REFRESH_MIXER,
                                    REFRESH_EQ, REFRESH_CONTROL_ASSIGNMENTS};
constexpr int kScreens = sizeof kOrder / sizeof kOrder[0];
ScreenRefresh refreshes[kScreens] = {};

}  // namespace

// A bit missing from kOrder is ignored; null unregisters.
void RegisterScreenRefresh(unsigned long bit, ScreenRefresh refresh) {
    for (int i = 0; i < kScreens; ++i)
        if (kOrder[i] == bit) refreshes[i] = refresh;
}

void UpdateSynthSettingEx(unsigned long screens, unsigned char reread) {
    if (reread) GetCurrentSetting(&synthSetting);
    LockModified();
    for (int i = 0; i < kScreens; ++i)
        if ((screens & kOrder[i]) && refreshes[i] != nullptr) refreshes[i](synthSetting);
    UnlockModified();
}

void UpdateSynthSetting() { UpdateSynthSettingEx(~0ul, 1); }
