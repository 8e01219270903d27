/*
 * Keeps one shared copy of the sound setting and hands it to the registered screens in a fixed
 * order. The order must be set first, since a registration only fills a slot whose bit is already
 * there. A refresh then walks the slots, skipping the screens not asked for and those without a
 * function.
 */
#include "menu/framework/SynthSettingRefresh.h"

#include "sound/SoundFacade.h"

#include <algorithm>
#include <iostream>

synth_setting synthSetting;

namespace {

// Parallel to refreshes: the screen at index i has its bit here and its function there.
unsigned long order[kRefreshedScreensMax] = {};
int ordered = 0;
ScreenRefresh refreshes[kRefreshedScreensMax] = {};
void (*getSynthInfo)(__SYNTH_INFO*) = nullptr;
void (*updateSynthInfo)(__SYNTH_INFO*) = nullptr;

void refreshSynthScreen(const synth_setting& setting) {
    if (getSynthInfo == nullptr || updateSynthInfo == nullptr) return;
    __SYNTH_INFO info{};
    // The record starts out empty; the screen supplies the voice slots the loop below writes
    // through, so this call comes first.
    getSynthInfo(&info);
    for (int s = 0; s < kStrings; ++s) {
        info.tune[s] = setting.tuning[s];
        // A string with more than five voices shows its first five; the
        // slots beyond its voices are emptied, or a voice removed since (a
        // preset with fewer voices loaded) would still be shown.
        const int shown = std::min<int>(5, static_cast<int>(setting.voices[s].size()));
        for (int v = 0; v < 5; ++v) {
            // The slots lie five to a string in one row: string 2, voice 3 is slot 13.
            __VOICE_INFO* slot = info.voices[5 * s + v];
            if (slot == nullptr) continue;
            if (v < shown)
                FillVoiceInfo(setting.voices[s][static_cast<std::size_t>(v)], *slot);
            else
                *slot = __VOICE_INFO{};
        }
    }
    updateSynthInfo(&info);
}

}  // namespace

void RegisterSynthScreenRefresh(void (*get)(__SYNTH_INFO*), void (*update)(__SYNTH_INFO*)) {
    getSynthInfo = get;
    updateSynthInfo = update;
    RegisterScreenRefresh(REFRESH_SYNTH, get && update ? refreshSynthScreen : nullptr);
}

void SetScreenRefreshOrder(const unsigned long* bits, int count) {
    ordered = 0;
    for (int i = 0; i < count && i < kRefreshedScreensMax; ++i) {
        order[ordered] = bits[i];
        refreshes[ordered++] = nullptr;
    }
}

void RegisterScreenRefresh(unsigned long bit, ScreenRefresh refresh) {
    for (int i = 0; i < ordered; ++i)
        if (order[i] == bit) {
            refreshes[i] = refresh;
            return;
        }
    if (refresh != nullptr)
        std::cout << "Menu: the screen of bit 0x" << std::hex << bit << std::dec << " has no place in the refresh."
                  << std::endl;
}

void UpdateSynthSettingEx(unsigned long screens, unsigned char reread) {
    if (reread) GetCurrentSetting(&synthSetting);
    LockModified();
    for (int i = 0; i < ordered; ++i)
        if ((screens & order[i]) && refreshes[i] != nullptr) refreshes[i](synthSetting);
    UnlockModified();
}

// ~0ul has every bit set, so each registered screen is refreshed from a fresh copy.
void UpdateSynthSetting() { UpdateSynthSettingEx(~0ul, 1); }
