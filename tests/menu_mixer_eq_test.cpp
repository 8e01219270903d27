// The mixer and equaliser screens: their value texts against the exact
// formulas, and, through touches, the high cut sent inverted, the way
// between the two screens, the equaliser's on/off and its selectors'
// set-control menu with their own texts, assigned with block 0.

#include <gtest/gtest.h>

#include <string>

#include "EffectScreenFixture.h"
#include "gui/TEXT.h"
#include "menu/framework/CommComponent.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskProgressbar.h"
#include "menu/framework/VeskRadio.h"
#include "menu/screens/EqScreen.h"
#include "menu/screens/MixerScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "sound/ControlIds.h"
#include "menu/screens/BitCrusherScreen.h"
#include "menu/screens/CompressionScreen.h"
#include "menu/screens/DelayScreen.h"
#include "menu/screens/DistortionScreen.h"
#include "menu/screens/ModulationScreen.h"
#include "menu/screens/ReverbScreen.h"
#include "sound/SoundFacade.h"
#include "sound/SoundParameters.h"

namespace {

TEST(MixerEqTexts, EachTextFollowsItsFormula) {
    struct Case {
        const char* name;
        void (*text)(int, char*, std::size_t);
        int position;
        const char* shown;
    } const cases[] = {
        {"low cut", MixerLowcutInfo, 0, "OFF"},
        {"low cut", MixerLowcutInfo, 1, "2Hz"},
        {"low cut", MixerLowcutInfo, 126, "297Hz"},
        {"low cut", MixerLowcutInfo, 127, "300Hz"},
        {"high cut", MixerHeighcutInfo, 0, "OFF"},
        {"high cut", MixerHeighcutInfo, 1, "7.170KHz"},
        {"high cut", MixerHeighcutInfo, 127, "1.500KHz"},
        {"reverb send", MixerReverbsendInfo, 0, "-oo"},
        {"reverb send", MixerReverbsendInfo, 1, "-42.000dB"},
        {"reverb send", MixerReverbsendInfo, 126, "-0.333dB"},
        {"reverb send", MixerReverbsendInfo, 127, "0dB"},
        {"gain", EqGainInfo, 0, "-12.000dB"},
        {"gain", EqGainInfo, 63, "-0.093dB"},
        {"gain", EqGainInfo, 64, "0.000dB"},
        {"gain", EqGainInfo, 65, "+0.285dB"},
        {"gain", EqGainInfo, 126, "+11.814dB"},
        {"gain", EqGainInfo, 127, "+12.000dB"},
        {"low gain widget", EqLowGainInfo, 64, "Low Gain: 0.000dB"},
        {"low-mid gain widget", EqLowMidGainInfo, 127, "Low-mid Gain: +12.000dB"},
        {"mid-high gain widget", EqMidHighGainInfo, 0, "Mid-high Gain: -12.000dB"},
        {"high gain widget", EqHighGainInfo, 65, "High Gain: +0.285dB"},
        {"low freq", EqLowBandFreqInfo, 64, "400Hz"},
        {"low freq", EqLowBandFreqInfo, 65, "406Hz"},
        {"low freq", EqLowBandFreqInfo, 126, "793Hz"},
        {"low freq", EqLowBandFreqInfo, 127, "800Hz"},
        {"low freq widget", EqLowFreqInfo, 127, "Low Freq: 800Hz"},
        {"low-mid freq", EqLowMidBandFreqInfo, 0, "0.000kHz"},
        {"low-mid freq", EqLowMidBandFreqInfo, 127, "2.540kHz"},
        {"low-mid freq widget", EqLowMidFreqInfo, 50, "Low-mid Freq: 1.000kHz"},
        {"mid-high freq", EqHighMidBandFreqInfo, 64, "5.100kHz"},
        {"mid-high freq", EqHighMidBandFreqInfo, 65, "5.189kHz"},
        {"mid-high freq", EqHighMidBandFreqInfo, 127, "10.700kHz"},
        {"mid-high freq widget", EqHighMidFreqInfo, 127, "Mid-high Freq: 10.700kHz"},
        {"high freq", EqHighBandFreqInfo, 0, "1.000kHz"},
        {"high freq", EqHighBandFreqInfo, 127, "5.800kHz"},
        {"high freq widget", EqHighFreqInfo, 127, "High Freq: 5.800kHz"},
    };
    for (const Case& c : cases) {
        char text[64] = "";
        c.text(c.position, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.name << " at " << c.position;
    }
}

using MixerEq = EffectScreens;

TEST_F(MixerEq, TheHighCutIsSentInvertedForTheSelectedBlock) {
    open(kMixer);
    const WM_HWIN mixer = static_cast<WM_HWIN>(MixerScreenWindow());
    ASSERT_TRUE(WM_IsVisible(mixer));
    release(fx(mixer, COMM_ID_FX2));
    drain();
    const WM_HWIN f = control(MIXER_HIGH_CUT, mixer);
    touchFader(f, 100);
    const int position = VeskProgressbar_GetPercent(f);
    ASSERT_EQ(position, static_cast<int>(100 * 0.847f));
    const Bytes viaScreen = linkBytes();
    EXPECT_EQ(viaScreen, sent([&] { MixerSetHighcut(1, 127 - position); }));
    EXPECT_EQ(synth().setting.fx[1].mixer.high_cut_filter_frequency, 127 - position);
    // The record holds the engine's value; shown back, the fader is where it was.
    __MIXER_INFO info{};
    GetMixerInfo(&info);
    EXPECT_EQ(info.block, 1);
    EXPECT_EQ(info.highCut, 127 - position);
    info.highCut = 0;
    UpdateMixerInfo(&info);
    EXPECT_EQ(VeskProgressbar_GetPercent(f), 127);
    picture("menu-mixer");
}

TEST_F(MixerEq, TheEqButtonKeepsTheMixersBlockAndLeadsBack) {
    open(kMixer);
    const WM_HWIN mixer = static_cast<WM_HWIN>(MixerScreenWindow()), eq = static_cast<WM_HWIN>(EqScreenWindow());
    EXPECT_FALSE(PresetModified);
    release(fx(mixer, COMM_ID_FX2));
    EXPECT_FALSE(PresetModified);
    release(control(MIXER_TO_EQ, mixer));
    EXPECT_FALSE(PresetModified);  // moving between screens changes nothing
    EXPECT_FALSE(WM_IsVisible(mixer));
    EXPECT_TRUE(WM_IsVisible(eq));
    EXPECT_EQ(MixerGetFX(), 1);
    // The equaliser has no FX radios.
    EXPECT_EQ(fx(eq, COMM_ID_FX1), 0);
    EXPECT_EQ(fx(eq, COMM_ID_FX2), 0);
    picture("menu-eq");
    release(control(EQ_TO_MIXER, eq));
    EXPECT_TRUE(WM_IsVisible(mixer));
    EXPECT_FALSE(WM_IsVisible(eq));
    EXPECT_EQ(MixerGetFX(), 1);
}

// A refresh shows the equaliser's switch as the setting has it.
TEST_F(MixerEq, ARefreshShowsTheEqualisersSwitch) {
    open(kMixer);
    release(control(MIXER_TO_EQ, static_cast<WM_HWIN>(MixerScreenWindow())));
    const WM_HWIN box = fx(static_cast<WM_HWIN>(EqScreenWindow()), COMM_ID_ONOFF);
    for (bool on : {true, false, true}) {
        synth().setting.equalizer.on = on;
        UpdateSynthSettingEx(REFRESH_EQ, 1);
        passes();
        EXPECT_EQ(VeskCheckbox_GetStatus(box), on ? 1 : 0) << on;
    }
}

TEST_F(MixerEq, TheEqualiserSwitchesOnAndOff) {
    open(kMixer);
    release(control(MIXER_TO_EQ, static_cast<WM_HWIN>(MixerScreenWindow())));
    const WM_HWIN eq = static_cast<WM_HWIN>(EqScreenWindow());
    const WM_HWIN box = fx(eq, COMM_ID_ONOFF);
    const bool wasOn = synth().setting.equalizer.on;
    drain();
    release(box);
    Bytes first = linkBytes();
    EXPECT_EQ(first, sent([&] { EqOn(wasOn ? 0 : 1); }));
    EXPECT_EQ(synth().setting.equalizer.on, !wasOn);
    release(box);
    EXPECT_EQ(synth().setting.equalizer.on, wasOn);
}

TEST_F(MixerEq, ASelectorsMenuShowsItsOwnTextsAndAssignsWithBlockZero) {
    open(kMixer);
    release(control(MIXER_TO_EQ, static_cast<WM_HWIN>(MixerScreenWindow())));
    const WM_HWIN eq = static_cast<WM_HWIN>(EqScreenWindow());
    const WM_HWIN gain = control(EQ_LOW_GAIN, eq);
    // The selector's label, above its track.
    tapOn(gain, 100, 10);
    ASSERT_TRUE(WM_IsVisible(menu()));
    EXPECT_EQ(VeskSetcontrolmenu_GetSrcWin(), static_cast<long>(gain));
    char range[2][64];
    for (int i = 0; i < 2; ++i) TEXT_GetText(WM_GetDialogItem(menu(), 2657 + i), range[i], sizeof range[i]);
    // Too wide with "min:" / "max:" before them: the values alone.
    EXPECT_STREQ(range[0], "-12.000dB");
    EXPECT_STREQ(range[1], "-12.000dB");
    picture("menu-eq-set-control");
    choose(5);  // ball x
    const int code = SynthTranslateEffect(EQ_LOW_GAIN);
    const auto words = SynthFindEffect(code, 0);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0] & 0xFF, static_cast<unsigned>(ball_x));
    EXPECT_EQ(VeskGetRecord<VESKPROGRESSCOMBO>(gain).checked, 1);
    // A change sends without a block.
    drain();
    VeskSmallProgressCombo_SetPercent(gain, 90);
    passes();
    const Bytes viaScreen = linkBytes();
    EXPECT_EQ(viaScreen, sent([] { EqSetLowestBandGain(90); }));
}

}  // namespace

namespace {

// The screen that shows a record's parameters: the effect blocks' groups,
// the reverb, the equaliser and its bands.
WM_HWIN screenShowing(const std::string& record) {
    const struct {
        const char* record;
        long (*window)();
    } screens[] = {{"bitcrusher", BitCrusherScreenWindow}, {"distortion", DistortionScreenWindow},
                   {"compression", CompressionScreenWindow}, {"modulation", ModulationScreenWindow},
                   {"delay", DelayScreenWindow},           {"mixer", MixerScreenWindow},
                   {"reverb", ReverbScreenWindow}};
    for (const auto& s : screens)
        if (record == s.record) return static_cast<WM_HWIN>(s.window());
    return static_cast<WM_HWIN>(EqScreenWindow());  // the equaliser and its bands
}

}  // namespace

// Every parameter row that names a control, whatever the tables hold: its
// control stands on the screen of its record, and after the setting changes
// under the screens (a preset loaded), the refresh shows the row's own value
// there. A row without its screen row, or whose byte the info record's fill
// forgets, fails here by its name.
TEST_F(MixerEq, EveryParameterWithAControlStandsOnItsScreenAndShowsItsValue) {
    struct Shown {
        std::string name;
        WM_HWIN screen;
        int control, value;
    };
    std::vector<Shown> rows;
    int next = 3;
    const auto take = [&](const std::string& record, const auto& parameters, auto& values, auto... block) {
        for (const auto& row : parameters) {
            if (row.control == 0 || row.field == nullptr) continue;
            const std::string name = record + " " + (row.attribute ? row.attribute : "?");
            // A control without a parameter shows nothing of the setting.
            if (!isSent(row)) continue;
            applyParameter(synth(), row, next, block...);
            ASSERT_EQ(values.*row.field, next) << name;
            rows.push_back({name, screenShowing(record), row.control, next});
            next += 2;
        }
    };
    forEachBlockGroup([&](const auto& group) { take(group.element, group.parameters, synth().setting.fx[0].*group.group, 0); });
    take("reverb", kReverbParameters, synth().setting.reverb);
    take("equalizer", kEqualizerParameters, synth().setting.equalizer);
    for (const EqBand& band : kEqBands) take(band.type, band.parameters, synth().setting.equalizer.*band.band);
    ASSERT_LT(next, 128);
    UpdateSynthSetting();
    for (const Shown& r : rows) {
        const WM_HWIN f = control(r.control, r.screen);
        ASSERT_NE(f, 0) << r.name << ": no control " << r.control << " on its screen";
        const bool small = r.screen == static_cast<WM_HWIN>(EqScreenWindow());
        const int position = small ? VeskSmallProgressCombo_GetPercent(f) : VeskProgressbar_GetPercent(f);
        // The high cut's fader stands at 127 - the engine's value.
        EXPECT_EQ(position, r.control == MIXER_HIGH_CUT ? 127 - r.value : r.value) << r.name;
    }
}
