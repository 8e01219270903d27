// The synth screen's voice slots as the refresh fills them: every one of the
// 21 parameter bytes carries its own field of the voice, so a voice whose
// fields all differ shows any two fields swapped or one byte shifted.

#include <gtest/gtest.h>

#include <cstddef>

#include "main/MenuScreens.h"
#include "menu/framework/SynthSettingRefresh.h"

namespace {

// A voice whose every shown field has a value no other field has.
voice distinctVoice() {
    voice v;
    v.wave = 77;
    v.amplitude_attack = 1;
    v.amplitude_decay = 2;
    v.amplitude_release = 3;
    v.filter_frequency = 4;
    v.filter_resonance = 5;
    v.detune_course = 6;
    v.detune_fine = 7;
    v.vibrate_rate = 8;
    v.vibrate_depth = 9;
    v.vibrate_delay = 10;
    v.portamento_time = 11;
    v.pan = 12;
    v.pitch_bend_semitones = 13;
    v.pitch_wheel = 14 * 128 + 100;  // positions drop the low 7 bits
    v.velocity = 15;
    v.reverb_send = 16;
    v.channel_volume = 17;
    v.filter_type = 2;  // position 18 x 2 - 18
    v.filter_attack = 19;
    v.filter_decay = 20;
    v.filter_release = 21;
    return v;
}

struct Byte {
    int offset;  // in the 24-byte slot
    int expected;
    const char* field;
};

const Byte kSlot[] = {
    {0, 1, "present"},
    {2, 77, "wave"},
    {3, 1, "amplitude_attack"},
    {4, 2, "amplitude_decay"},
    {5, 3, "amplitude_release"},
    {6, 4, "filter_frequency"},
    {7, 5, "filter_resonance"},
    {8, 6, "detune_course"},
    {9, 7, "detune_fine"},
    {10, 8, "vibrate_rate"},
    {11, 9, "vibrate_depth"},
    {12, 10, "vibrate_delay"},
    {13, 11, "portamento_time"},
    {14, 12, "pan"},
    {15, 13, "pitch_bend_semitones"},
    {16, 14, "pitch_wheel / 128"},
    {17, 15, "velocity"},
    {18, 16, "reverb_send"},
    {19, 17, "channel_volume"},
    {20, 18, "18 x filter_type - 18"},
    {21, 19, "filter_attack"},
    {22, 20, "filter_decay"},
    {23, 21, "filter_release"},
};

int at(const __VOICE_INFO& slot, int offset) {
    return reinterpret_cast<const unsigned char*>(&slot)[offset];
}

TEST(VoiceSlot, EveryByteCarriesItsOwnField) {
    __VOICE_INFO slot{};
    FillVoiceInfo(distinctVoice(), slot);
    for (const Byte& b : kSlot) EXPECT_EQ(at(slot, b.offset), b.expected) << "byte " << b.offset << ": " << b.field;
}

TEST(VoiceSlot, EffectRouteFollowsTheFirstBlockOn) {
    struct Case {
        bool fxb0, fxb1;
        int route;
    } const cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 1}};
    for (const Case& c : cases) {
        voice v = distinctVoice();
        v.fxb0_on = c.fxb0;
        v.fxb1_on = c.fxb1;
        __VOICE_INFO slot{};
        slot.fxRoute = 99;
        FillVoiceInfo(v, slot);
        EXPECT_EQ(slot.fxRoute, c.route) << "fxb0 " << c.fxb0 << " fxb1 " << c.fxb1;
    }
}

TEST(VoiceSlot, FilterTypesAndPitchWheelEndsMapToPositions) {
    struct Case {
        int filterType, pitchWheel;
        int typePosition, wheelPosition;
    } const cases[] = {{1, 0, 0, 0}, {4, 8192, 54, 64}, {8, 16383, 126, 127}};
    for (const Case& c : cases) {
        voice v = distinctVoice();
        v.filter_type = c.filterType;
        v.pitch_wheel = c.pitchWheel;
        __VOICE_INFO slot{};
        FillVoiceInfo(v, slot);
        EXPECT_EQ(slot.params[17], c.typePosition) << "filter type " << c.filterType;
        EXPECT_EQ(slot.params[13], c.wheelPosition) << "pitch wheel " << c.pitchWheel;
    }
}

// The synth screen standing in: five slots per string, filled with a marker
// so that slots the refresh must leave alone show it.
__VOICE_INFO screenSlots[30];
__SYNTH_INFO updated;

void screenGet(__SYNTH_INFO* info) {
    for (int i = 0; i < 30; ++i) info->voices[i] = &screenSlots[i];
}
void screenUpdate(__SYNTH_INFO* info) { updated = *info; }

TEST(VoiceSlot, RefreshFillsTheFirstFiveVoicesOfEachStringInPlace) {
    const synth_setting saved = synthSetting;
    for (__VOICE_INFO& s : screenSlots) {
        s = __VOICE_INFO{};
        s.present = 0xEE;
        s.wave = 0xEE;
    }
    synth_setting setting;
    const int counts[kStrings] = {7, 1, 0, 5, 2, 3};
    for (int s = 0; s < kStrings; ++s) {
        setting.tuning[s] = static_cast<std::uint8_t>(40 + s);
        for (int v = 0; v < counts[s]; ++v) {
            voice x = distinctVoice();
            x.wave = 10 * s + v;  // each voice tells where it came from
            x.pan = 100 + v;
            setting.voices[s].push_back(x);
        }
    }
    synthSetting = setting;
    // The refresh visits the screens in the order the menus are built with.
    const std::span<const unsigned long> order = MenuScreenRefreshOrder();
    SetScreenRefreshOrder(order.data(), static_cast<int>(order.size()));
    RegisterSynthScreenRefresh(screenGet, screenUpdate);
    UpdateSynthSettingEx(REFRESH_SYNTH, 0);
    for (int s = 0; s < kStrings; ++s) {
        EXPECT_EQ(updated.tune[s], 40 + s) << "string " << s;
        for (int v = 0; v < 5; ++v) {
            const __VOICE_INFO& slot = screenSlots[5 * s + v];
            if (v < counts[s]) {
                EXPECT_EQ(slot.present, 1) << "string " << s << " voice " << v;
                EXPECT_EQ(slot.wave, 10 * s + v) << "string " << s << " voice " << v;
                EXPECT_EQ(slot.params[11], 100 + v) << "string " << s << " voice " << v;
            } else {
                // Emptied: a voice the string no longer has must not show.
                EXPECT_EQ(slot.present, 0) << "string " << s << " slot " << v << " still shows a voice";
                EXPECT_EQ(slot.wave, 0) << "string " << s << " slot " << v;
            }
        }
    }
    RegisterSynthScreenRefresh(nullptr, nullptr);
    synthSetting = saved;
}

}  // namespace
