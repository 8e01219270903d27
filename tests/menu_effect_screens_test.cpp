// The effect screens (distortion, bit crusher, compression, delay,
// modulation, reverb) driven as the player would: opened from the main menu,
// faders touched, arrows and radios pressed, and the bytes that reach the
// synthesizer link compared with what the facade's own operation sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <functional>
#include <string>

#include "EffectScreenFixture.h"
#include "main/Tirnel.h"
#include "menu/framework/CommComponent.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/PresetSlideList.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressbar.h"
#include "menu/framework/VeskRadio.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "menu/screens/BitCrusherScreen.h"
#include "menu/screens/CompressionScreen.h"
#include "menu/screens/DelayScreen.h"
#include "menu/screens/DistortionScreen.h"
#include "menu/screens/MixerScreen.h"
#include "menu/screens/ModulationScreen.h"
#include "menu/screens/ReverbScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

// Every parameter control of every screen: where a player touches it, what
// a change sends (the facade's operation with the selected block and the
// value), and whether its label offers the set-control menu.
struct Row {
    const char* name;
    int tile;
    int id;
    // Both arguments go to the facade in this order. The reverb operations take a value but no
    // block, so their rows wrap them in lambdas that drop the block.
    void (*send)(int block, int value);
    // With blocks false, the fader test leaves the FX radios alone and expects block 0. With
    // assignable false, a tap on the label must leave the set-control menu hidden; the booster is
    // the one row marked so.
    bool blocks, assignable;
    // Turns the fader's position into the value handed to send. The preset load test also uses it
    // as a filter: it takes the rows whose pointer equals same, because there one number serves
    // both as the value sent and as the position read back.
    int (*sentFor)(int position);
};
// Its address matters as well as its result. A row with its own identity lambda here would still
// pass the fader test but would silently drop out of the preset load test.
int same(int v) { return v; }
// Four steps of 32 positions: 31 gives 0, 32 gives 1, 95 gives 2 and 96 gives 3. Position 127
// divides to 3 as well, so the second branch changes the result from 128 upwards, where it holds
// the step at 3.
int booster(int v) { return v <= 126 ? v / 32 : 3; }
// The order counts in the preset load test, where a row's value is derived from its index among
// the rows collected. A row added here is picked up by the fader test without further code,
// provided screenOf knows its tile.
const Row kRows[] = {
    {"drive", kDistortion, DISTORTION_DRIVE, DistortionSetDrive, true, true, same},
    {"tone", kDistortion, DISTORTION_TONE, DistortionSetTone, true, true, same},
    {"distortion level", kDistortion, DISTORTION_LEVEL, DistortionSetLevel, true, true, same},
    {"booster", kDistortion, DISTORTION_BOOSTER, DistortionSetBooster, true, false, booster},
    {"bit resolution", kBitCrusher, BITCRUSHER_RESOLUTION, BitCrusherSetBitResolution, true, true, same},
    {"downsampling", kBitCrusher, BITCRUSHER_DOWNSAMPLING, BitCrusherSetDownsampling, true, true, same},
    {"attack", kCompression, COMPRESSION_ATTACK, CompressorSetAttack, true, true, same},
    {"release", kCompression, COMPRESSION_RELEASE, CompressorSetRelease, true, true, same},
    {"boost", kCompression, COMPRESSION_BOOST, CompressorSetBoost, true, true, same},
    {"threshold", kCompression, COMPRESSION_THRESHOLD, CompressorSetThreshold, true, true, same},
    {"ratio", kCompression, COMPRESSION_RATIO, CompressorSetRatio, true, true, same},
    {"pre lpf", kDelay, DELAY_PRE_LPF, DelaySetPreLp, true, true, same},
    {"delay time", kDelay, DELAY_TIME, DelaySetTime, true, true, same},
    {"delay level", kDelay, DELAY_LEVEL, DelaySetLevel, true, true, same},
    {"delay feedback", kDelay, DELAY_FEEDBACK, DelaySetFeedback, true, true, same},
    {"delay feedback filter", kDelay, DELAY_FEEDBACK_FILTER, DelaySetFeedbackFilter, true, true, same},
    {"mod rate", kModulation, MODULATION_RATE, ModulationSetRate, true, true, same},
    {"mod depth", kModulation, MODULATION_DEPTH, ModulationSetDepth, true, true, same},
    {"mod level", kModulation, MODULATION_LEVEL, ModulationSetLevel, true, true, same},
    {"reverb level", kReverb, REVERB_LEVEL, [](int, int v) { ReverbSetLevel(v); }, false, true, same},
    {"reverb pre lpf", kReverb, REVERB_PRE_LPF, [](int, int v) { ReverbSetPreLpf(v); }, false, true, same},
    {"reverb time", kReverb, REVERB_TIME, [](int, int v) { ReverbSetTime(v); }, false, true, same},
    {"reverb delay feedback", kReverb, REVERB_DELAY_FEEDBACK, [](int, int v) { ReverbSetDelayFeedback(v); }, false,
     true, same},
    {"reverb pre delay", kReverb, REVERB_PRE_DELAY, [](int, int v) { ReverbSetPreDelay(v); }, false, true, same},
};

// The reverb comes from the default branch, so a tile missing from the cases would be tested
// against the reverb's window instead of failing here. A new screen needs its own case.
long screenOf(int tile) {
    switch (tile) {
        case kDistortion: return DistortionScreenWindow();
        case kBitCrusher: return BitCrusherScreenWindow();
        case kCompression: return CompressionScreenWindow();
        case kDelay: return DelayScreenWindow();
        case kModulation: return ModulationScreenWindow();
        case kMixer: return MixerScreenWindow();
        default: return ReverbScreenWindow();
    }
}

// For each row the bytes of a real touch are collected first, then the facade operation is run by
// itself through sent and the two byte strings must be equal. Each pass walks back out of the
// menus, so the next row opens its screen from the same starting point.
TEST_F(EffectScreens, EveryFaderSendsItsParameterForTheSelectedBlockAndOffersTheMenu) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        open(r.tile);
        const WM_HWIN screen = static_cast<WM_HWIN>(screenOf(r.tile));
        ASSERT_TRUE(WM_IsVisible(screen));
        // Effect block 1 where the screen has blocks.
        const int block = r.blocks ? 1 : 0;
        if (r.blocks) release(fx(screen, COMM_ID_FX2));
        // Choosing a block can itself send, as the compression does for fields that differ between
        // its blocks. Draining after the FX2 press leaves the fader's own bytes to be compared.
        drain();
        WM_HWIN f = control(r.id, screen);
        ASSERT_NE(f, 0);
        // A slide's fader is brought into view by paging right as needed.
        for (int i = 0; i < 3 && WM_GetWindowOrgX(f) + 100 > 750; ++i) tap(780, 250), passes();
        // After at most three page taps the fader's 100 pixels must end at x 750 or before, clear
        // of the paging spot at 780. Otherwise the touch below could land on something other than
        // the fader.
        ASSERT_LE(WM_GetWindowOrgX(f) + 100, 750);
        touchFader(f, 60);
        const int position = VeskProgressbar_GetPercent(f);
        // The touch at 60 is scaled and cut to a whole number: 60 * 0.847 = 50.82, so the fader
        // stands at 50. The cast has to cut rather than round, or the expected position would be
        // 51.
        EXPECT_EQ(position, static_cast<int>(60 * 0.847f));
        const Bytes viaScreen = linkBytes();
        EXPECT_FALSE(viaScreen.empty());
        // The expected value comes from the position read back, not from the touch. Most rows send
        // 50 unchanged, while the booster sends step 50 / 32 = 1. The screen's bytes must be taken
        // before sent runs, since the facade operation writes to the same link.
        EXPECT_EQ(viaScreen, sent([&] { r.send(block, r.sentFor(position)); }));
        // The label: the set-control menu, or nothing for the booster.
        tapLabel(f);
        EXPECT_EQ(WM_IsVisible(menu()) != 0, r.assignable);
        if (WM_IsVisible(menu())) {
            // The menu is shared by the faders, so it has to know which one opened it; a stale
            // source window would assign the gesture to another parameter.
            EXPECT_EQ(VeskSetcontrolmenu_GetSrcWin(), static_cast<long>(f));
            tap(790, 590);  // outside: closed without a choice
            passes();
            EXPECT_FALSE(WM_IsVisible(menu()));
        }
        tap(WM_GetWindowOrgX(fx(screen, COMM_ID_CLOSE)) + 50, 540);  // close: back to the main menu
        passes();
        EXPECT_FALSE(WM_IsVisible(screen));
        // The x is built from the width of the system button's bitmap, a gap of 5 and 100 pixels
        // more, so the tap moves along if that bitmap changes size.
        tap(bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540);  // main menu CLOSE: the quick-set screen
        passes();
    }
}

// A preset loaded from the quick-set screen shows on every effect screen
// and the mixer, also on those shown before the load: each fader at the
// loaded value of block 0.
TEST_F(EffectScreens, AfterALoadEveryScreenShowsTheLoadedValues) {
    // The mixer's faders are kept out of kRows, so the touch test does not run on them; here they
    // join the other rows through the same structure. The arrays are static, which keeps the
    // pointers collected below valid for the whole test.
    static const Row kMixerRows[] = {
        {"mixer input gain", kMixer, MIXER_INPUT_GAIN, MixerSetInputgain, true, true, same},
        {"mixer reverb send", kMixer, MIXER_REVERB_SEND, MixerSetReverbsend, true, true, same},
    };
    std::vector<const Row*> rows;
    for (const Row& r : kRows)
        if (r.sentFor == same) rows.push_back(&r);
    for (const Row& r : kMixerRows) rows.push_back(&r);
    // Gives each row a value of its own, so a fader that shows its neighbour's parameter fails.
    // The 23 rows taken from kRows and the 2 of the mixer get 10, 14 and so on up to 10 + 4 * 24 =
    // 106. At this spacing 30 rows would reach 126, and one more would pass the fader's 127.
    auto loaded = [&](std::size_t i) { return 10 + 4 * static_cast<int>(i); };
    // The preset: every fader's parameter at its own value, saved from the
    // engine, which then goes back to the default preset.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->send(0, loaded(i));
    synth_setting copy;
    synth().GetCurrentSetting(&copy);
    // What saving and loading print is captured and thrown away, so it does not clutter the test's
    // output. The capture has to be ended by GetCapturedStdout before another can start.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(synth().savePresetToFile(&copy, "bright"));
    ASSERT_TRUE(synth().loadPresetFromFile("[default]"));
    testing::internal::GetCapturedStdout();
    auto closeScreen = [&](int tile) {
        tap(WM_GetWindowOrgX(fx(static_cast<WM_HWIN>(screenOf(tile)), COMM_ID_CLOSE)) + 50, 540);
        passes();
        tap(bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540);
        passes();
    };
    const int tiles[] = {kDistortion, kBitCrusher, kCompression, kDelay, kModulation, kReverb, kMixer};
    // This round fills the screens with the default preset's values before the load. Without it, a
    // screen that reads the engine just once, when first opened, would pass although it misses
    // later loads.
    for (int tile : tiles) {
        open(tile);
        closeScreen(tile);
    }
    // The quick-set list again, with "bright" second; chosen, then LOAD.
    pQuickScreen->Hide();
    pQuickScreen->Show();
    passes();
    // The tap below chooses by place, not by name, so the test stops here if the saved preset is
    // not at index 1.
    ASSERT_EQ(preset_filenames[1], "bright");
    const int rowH = bmSELECT.YSize;
    // The y is the list's top at 16, one whole row, then half a row, which is the middle of the
    // second row. The height comes from the row's bitmap, so it follows a change of that picture.
    tap(281 + 10 + 50, 16 + rowH + rowH / 2);
    passes();
    tap(250 + 50, 520);  // LOAD
    passes();
    // Checked before the faders are read, so that a missed tap on the row or on LOAD shows up as
    // such and not as a long run of wrong fader values.
    ASSERT_EQ(GetCurrentPresetName(), "bright");
    for (int tile : tiles) {
        open(tile);
        // The index runs over the whole vector and skips other tiles, rather than counting within
        // a tile, because loaded(i) must get the same index that was used when the value was sent
        // before saving.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->tile != tile) continue;
            const WM_HWIN f = control(rows[i]->id, static_cast<WM_HWIN>(screenOf(tile)));
            EXPECT_EQ(VeskProgressbar_GetPercent(f), loaded(i)) << rows[i]->name;
        }
        closeScreen(tile);
    }
}

// Each screen as the player sees it, for the README; its title and the
// frame of its first control are on the panel.
TEST_F(EffectScreens, EachScreenPaintsItsTitleAndControls) {
    // A screen is listed with the name its picture is stored under and one fader whose place is
    // checked. The tile also selects the window through screenOf.
    const struct {
        int tile;
        const char* picture;
        int firstControl;
    } screens[] = {{kDistortion, "menu-distortion", DISTORTION_DRIVE},   {kBitCrusher, "menu-bitcrusher", BITCRUSHER_RESOLUTION},
                   {kCompression, "menu-compression", COMPRESSION_ATTACK}, {kDelay, "menu-delay", DELAY_PRE_LPF},
                   {kModulation, "menu-modulation", MODULATION_RATE},     {kReverb, "menu-reverb", REVERB_LEVEL}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.picture);
        open(s.tile);
        const WM_HWIN screen = static_cast<WM_HWIN>(screenOf(s.tile));
        ASSERT_TRUE(WM_IsVisible(screen));
        // The title bar's text, and the fader's groove, are drawn.
        EXPECT_NE(ink(200, 5, 600, 40, bitmapPixel(bmEMPTYTITLEBAR, 200, 5)).x1, -1);
        const WM_HWIN f = control(s.firstControl, screen);
        // The pixel 5 across and 200 down inside the fader must equal the same pixel of the slider
        // bitmap. A fader that is misplaced, covered or not painted would normally show another
        // colour there.
        EXPECT_EQ(kit(WM_GetWindowOrgX(f) + 5, WM_GetWindowOrgY(f) + 200),
                  bitmapPixel(bmSLIDER, 5, 200));
        picture(s.picture);
        tap(WM_GetWindowOrgX(fx(screen, COMM_ID_CLOSE)) + 50, 540);
        passes();
        tap(bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540);
        passes();
    }
}

// Every fader's label, on every effect screen and the mixer, is set in its
// screen's size (the compression's small bold one, every other screen's
// one middle size) and shows whole: its ink stays inside the fader, off
// both edges, and the longest ("Sampling", "RELEASE") is there, not a stub.
TEST_F(EffectScreens, EveryFaderLabelHasOneSizeAndFits) {
    struct Fader {
        int tile, id;
        long (*screen)();
    } const faders[] = {{kBitCrusher, BITCRUSHER_DOWNSAMPLING, BitCrusherScreenWindow},
                        {kCompression, COMPRESSION_ATTACK, CompressionScreenWindow},
                        {kCompression, COMPRESSION_RELEASE, CompressionScreenWindow},
                        {kDistortion, DISTORTION_BOOSTER, DistortionScreenWindow},
                        {kDelay, DELAY_FEEDBACK_FILTER, DelayScreenWindow},
                        {kModulation, MODULATION_DEPTH, ModulationScreenWindow},
                        {kReverb, REVERB_DELAY_FEEDBACK, ReverbScreenWindow},
                        {kMixer, MIXER_REVERB_SEND, MixerScreenWindow}};
    // A value of -1 means no size is known yet. The bit crusher's fader comes first in the list
    // and sets it, and the later screens except the compression must match. The test thus demands
    // one common size without naming it.
    int font = -1;
    for (const Fader& c : faders) {
        SCOPED_TRACE(c.id);
        open(c.tile);
        const WM_HWIN f = control(c.id, static_cast<WM_HWIN>(c.screen()));
        ASSERT_NE(f, 0);
        for (int i = 0; i < 3 && WM_GetWindowOrgX(f) + 100 > 750; ++i) tap(780, 250), passes();
        const VESKPROGRESSBAR r = VeskGetRecord<VESKPROGRESSBAR>(f);
        if (c.tile == kCompression) {
            EXPECT_EQ(r.labelFont, 1) << "the small bold size";
        } else {
            if (font < 0) font = r.labelFont;
            EXPECT_EQ(r.labelFont, font);
        }
        const int x0 = WM_GetWindowOrgX(f), y0 = WM_GetWindowOrgY(f);
        // The starting values lie outside the fader on the wrong sides, so the first ink pixel
        // replaces both. If there is no ink, right stays at -1 and the assertion after the scan
        // reports a missing label.
        int left = 100, right = -1;
        // Rows 316 to 365 of the fader are compared pixel by pixel with the bare slider bitmap,
        // and whatever differs is taken as the label's ink. Comparing with the bitmap instead of
        // one colour keeps the slider's own shading from being counted as text.
        for (int y = 316; y < 366; ++y)
            for (int x = 0; x < 100; ++x)
                if (kit(x0 + x, y0 + y) != bitmapPixel(bmSLIDER, x, y)) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, 0) << "no label";
        // Ink in column 0 or 99 would mean the text runs to the fader's edge and is probably cut
        // off, so both outer columns must still match the bitmap. The width check that follows
        // catches the opposite case, where just a few letters are drawn.
        EXPECT_GT(left, 0);
        EXPECT_LT(right, 99);
        EXPECT_GT(right - left, 40);
        tap(WM_GetWindowOrgX(fx(static_cast<WM_HWIN>(c.screen()), COMM_ID_CLOSE)) + 50, 540);
        passes();
        tap(bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540);
        passes();
    }
}

// The compression's knee and the delay's mode: each radio unchecks the
// other and sends its value for the selected block; the record reads it.
TEST_F(EffectScreens, TheTwoWayChoicesSendTheirValueForTheSelectedBlock) {
    // The left radio stands for 0 and the right one for 1, for the knee as for the delay mode. The
    // read function fetches the screen's own record, so the test compares three things: the bytes
    // sent, the radios and the record.
    struct Case {
        const char* name;
        int tile, left, right;
        void (*send)(int block, int value);
        int (*read)();
    } const cases[] = {
        {"knee", kCompression, COMPRESSION_KNEE_HARD, COMPRESSION_KNEE_SOFT, CompressorSetKnee,
         [] {
             __COMPRESSION_INFO i{};
             GetCompressionInfo(&i);
             return static_cast<int>(i.knee);
         }},
        {"mode", kDelay, DELAY_MONO, DELAY_STEREO, DelaySetMode,
         [] {
             __DELAY_INFO i{};
             GetDelayInfo(&i);
             return static_cast<int>(i.mode);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.tile);
        const WM_HWIN screen = static_cast<WM_HWIN>(screenOf(c.tile));
        release(fx(screen, COMM_ID_FX2));
        // The right choice is pressed first and the left one after it, so the second press has to
        // undo the first and both directions are covered. For value 1 the left radio must read 1 -
        // 1 = 0 and the right one 1.
        for (const int value : {1, 0}) {
            // On the first pass this also discards what the change to block 1 may have sent. On
            // the second it separates the two presses.
            drain();
            release(control(value ? c.right : c.left, screen));
            const Bytes viaScreen = linkBytes();
            EXPECT_EQ(viaScreen, sent([&] { c.send(1, value); })) << value;
            EXPECT_EQ(VeskRadio_GetStatus(control(c.left, screen)), 1 - value);
            EXPECT_EQ(VeskRadio_GetStatus(control(c.right, screen)), value);
            EXPECT_EQ(c.read(), value);
        }
        tap(WM_GetWindowOrgX(fx(screen, COMM_ID_CLOSE)) + 50, 540);
        passes();
        tap(bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540);
        passes();
    }
}

// The cases sit on both sides of the step borders at 32 and 96, with the top end at 127. The fader
// keeps its fine position while the engine's block stores the step, and the text callback has to
// reach the same step from the position, or the screen would show a number other than the one in
// use.
TEST_F(EffectScreens, BoosterStepsAreSentAndShown) {
    open(kDistortion);
    const WM_HWIN f = control(DISTORTION_BOOSTER, static_cast<WM_HWIN>(DistortionScreenWindow()));
    struct Case {
        int position, step;
    } const cases[] = {{31, 0}, {32, 1}, {95, 2}, {96, 3}, {127, 3}};
    for (const Case& c : cases) {
        drain();
        VeskProgressbar_SetPercent(f, c.position);
        passes();
        EXPECT_EQ(synth().setting.fx[0].distortion.booster, c.step) << c.position;
        char text[32] = "";
        DistortionBoosterCB(c.position, text, sizeof text);
        EXPECT_EQ(std::string(text), std::to_string(c.step)) << c.position;
    }
}

// The text functions are called directly, with no screen open. Downsampling fits position / 8 + 1,
// so 7 gives 1, 8 gives 2 and 120 gives 16. Resolution starts at 0 and already reaches 16 at 126,
// where a plain division by 8 would give 15, so the two cannot share one formula.
TEST_F(EffectScreens, BitCrusherTextsAtTheirEnds) {
    struct Case {
        void (*text)(int, char*, std::size_t);
        int position;
        const char* shown;
    } const cases[] = {{BitResolutionDisplay, 0, "0"},       {BitResolutionDisplay, 7, "0"},
                       {BitResolutionDisplay, 8, "1"},       {BitResolutionDisplay, 126, "16"},
                       {BitResolutionDisplay, 127, "16"},    {DownsamplingFactorDisplay, 0, "1"},
                       {DownsamplingFactorDisplay, 7, "1"},  {DownsamplingFactorDisplay, 8, "2"},
                       {DownsamplingFactorDisplay, 120, "16"}, {DownsamplingFactorDisplay, 127, "16"}};
    for (const Case& c : cases) {
        char text[32] = "";
        c.text(c.position, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.position;
    }
}

TEST_F(EffectScreens, DistortionTypeArrowsWrapAndAnOutOfRangeTypeShowsModuloSeven) {
    open(kDistortion);
    const WM_HWIN screen = static_cast<WM_HWIN>(DistortionScreenWindow());
    const WM_HWIN left = control(DISTORTION_TYPE_LEFT, screen), right = control(DISTORTION_TYPE_RIGHT, screen);
    __DISTORTION_INFO info{};
    // Starting at type 0 puts the left arrow at the wrap: one press must give 6, the last of
    // seven, and the right arrow must lead back to 0.
    info.type = 0;
    UpdateDistortionInfo(&info);
    passes();
    // The name's area is kept before the press, because a type that changes in the record and the
    // engine could still leave the old name on the panel.
    const std::vector<std::uint32_t> warmDrive = kitPixels(300, 62, 500, 120);
    release(left);  // from "warm drive" to "fuzz"
    EXPECT_NE(kitPixels(300, 62, 500, 120), warmDrive) << "the type's name is not repainted";
    GetDistortionInfo(&info);
    EXPECT_EQ(info.type, 6);
    EXPECT_EQ(synth().setting.fx[0].distortion.type, 6);
    release(right);
    GetDistortionInfo(&info);
    EXPECT_EQ(info.type, 0);
    // Both presses are collected together, so their order is tested too: type 6 first, then type
    // 0, both for block 0.
    const Bytes arrows = linkBytes();
    EXPECT_EQ(arrows, sent([] {
                  DistortionSetType(0, 6);
                  DistortionSetType(0, 0);
              }));
    // Type 9 lies past the last of the seven, and reading the record back gives 9 % 7 = 2. The
    // reduced value is what makes it usable as an index into the names.
    info.type = 9;
    UpdateDistortionInfo(&info);
    GetDistortionInfo(&info);
    EXPECT_EQ(info.type, 2);
    EXPECT_STREQ(strDistype[info.type], "cry");
}

TEST_F(EffectScreens, Fx2ShowsBlockOneWithoutSendingOnDistortionAndResendsOnCompression) {
    // These values are written straight into the engine's setting, past the facade, so writing
    // them sends nothing and the screens do not learn of them until they read the engine again.
    synth().setting.fx[1].distortion.drive = 99;
    synth().setting.fx[1].compression.attack = 88;
    synth().setting.fx[0].compression.attack = 11;
    open(kDistortion);
    WM_HWIN screen = static_cast<WM_HWIN>(DistortionScreenWindow());
    release(fx(screen, COMM_ID_FX2));
    EXPECT_EQ(VeskProgressbar_GetPercent(control(DISTORTION_DRIVE, screen)), 99);
    EXPECT_EQ(DistortionGetFX(), 1);
    // The distortion merely shows the other block, so the link must stay silent even though the
    // drive differs. The compression below is held to the opposite rule.
    EXPECT_TRUE(linkBytes().empty());
    tap(WM_GetWindowOrgX(fx(screen, COMM_ID_CLOSE)) + 50, 540);
    passes();
    tap(bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540);
    passes();

    open(kCompression);
    screen = static_cast<WM_HWIN>(CompressionScreenWindow());
    // The refresh makes the screen take over block 0's attack of 11 before FX2 is pressed. It
    // comes before the drain, so that whatever it sends is not counted with the resend.
    UpdateSynthSettingEx(REFRESH_COMPRESSION, 1);
    passes();
    drain();
    release(fx(screen, COMM_ID_FX2));
    EXPECT_EQ(VeskProgressbar_GetPercent(control(COMPRESSION_ATTACK, screen)), 88);
    // Only the attack differed between the blocks: it alone is sent again.
    const Bytes resent = linkBytes();
    EXPECT_EQ(resent, sent([] { CompressorSetAttack(1, 88); }));
}

// Each of the compression's faders in turn differs between the blocks:
// FX2 sends that field again for block 1, and nothing else.
TEST_F(EffectScreens, ChangingTheCompressionBlockResendsEachFieldThatDiffers) {
    struct Field {
        const char* name;
        // A pointer to member lets one loop set the same field in both blocks, whichever fader it
        // belongs to.
        int compression_t::*member;
        void (*send)(int block, int value);
    } const fields[] = {{"attack", &compression_t::attack, CompressorSetAttack},
                        {"release", &compression_t::release, CompressorSetRelease},
                        {"boost", &compression_t::boost, CompressorSetBoost},
                        {"threshold", &compression_t::threshold, CompressorSetThreshold},
                        {"ratio", &compression_t::ratio, CompressorSetRatio}};
    open(kCompression);
    const WM_HWIN screen = static_cast<WM_HWIN>(CompressionScreenWindow());
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        // The previous pass ended on FX2, and pressing FX2 again would be no change of block.
        // Whatever going back to FX1 sends is dropped by the drain further down.
        release(fx(screen, COMM_ID_FX1));
        // Levels the blocks so that the field set next is the single difference. After the
        // attack's pass, for instance, block 0 holds 11 and block 1 holds 88; the copy makes both
        // 11 before the release is set apart.
        synth().setting.fx[1].compression = synth().setting.fx[0].compression;
        synth().setting.fx[0].compression.*f.member = 11;
        synth().setting.fx[1].compression.*f.member = 88;
        UpdateSynthSettingEx(REFRESH_COMPRESSION, 1);
        passes();
        drain();
        release(fx(screen, COMM_ID_FX2));
        const Bytes resent = linkBytes();
        EXPECT_EQ(resent, sent([&] { f.send(1, 88); }));
    }
}

// A refresh shows the selected block's switch and choices, which the screens
// fill by hand beside their faders: each screen with blocks, on either
// block, with the two blocks' values apart.
TEST_F(EffectScreens, ARefreshShowsTheSwitchAndChoicesOfTheSelectedBlock) {
    // The set function writes a block's values into the engine, shown reads the screen's record,
    // and expected gives the numbers for that block. The block number leads both vectors, so a
    // screen that refreshes the right values under the wrong block fails too.
    struct Case {
        const char* name;
        int tile;
        unsigned long bit;
        void (*set)(fx_block& b, int k);          // the block's values for k = 0 or 1
        std::vector<int> (*shown)();              // what the screen holds: its record's own bytes
        std::vector<int> (*expected)(int k);
    } const cases[] = {
        {"bit crusher", kBitCrusher, REFRESH_BITCRUSHER, [](fx_block& b, int k) { b.bitcrusher.on = k == 1; },
         [] {
             __BITCRUSHER_INFO i{};
             GetBitCrusherInfo(&i);
             return std::vector<int>{i.block, i.on};
         },
         [](int k) { return std::vector<int>{k, k}; }},
        {"distortion", kDistortion, REFRESH_DISTORTION,
         [](fx_block& b, int k) {
             b.distortion.on = k == 1;
             b.distortion.type = k == 1 ? 3 : 5;
             // The engine stores the booster's step but the record holds a fader position, so step
             // 2 is expected back as 64 and step 1 as 32, the first position of each step.
             b.distortion.booster = k == 1 ? 2 : 1;
         },
         [] {
             __DISTORTION_INFO i{};
             GetDistortionInfo(&i);
             return std::vector<int>{i.block, i.on, i.type, i.booster};
         },
         [](int k) { return std::vector<int>{k, k, k == 1 ? 3 : 5, k == 1 ? 64 : 32}; }},
        {"compression", kCompression, REFRESH_COMPRESSION,
         [](fx_block& b, int k) {
             b.compression.on = k == 1;
             b.compression.knee = k;
         },
         [] {
             __COMPRESSION_INFO i{};
             GetCompressionInfo(&i);
             return std::vector<int>{i.block, i.on, i.knee};
         },
         [](int k) { return std::vector<int>{k, k, k}; }},
        {"delay", kDelay, REFRESH_DELAY,
         [](fx_block& b, int k) {
             b.delay.on = k == 1;
             b.delay.mode = k;
         },
         [] {
             __DELAY_INFO i{};
             GetDelayInfo(&i);
             return std::vector<int>{i.block, i.on, i.mode};
         },
         [](int k) { return std::vector<int>{k, k, k}; }},
        {"modulation", kModulation, REFRESH_MODULATION,
         [](fx_block& b, int k) {
             b.modulation.on = k == 1;
             // Both types differ from 0 on purpose: with preset 0 shown, the modulation screen
             // does not stay on FX2.
             b.modulation.type = k == 1 ? 5 : 9;
         },
         [] {
             __MODULATION_INFO i{};
             GetModulationInfo(&i);
             return std::vector<int>{i.block, i.on, i.type};
         },
         [](int k) { return std::vector<int>{k, k, k == 1 ? 5 : 9}; }},
    };
    for (const Case& c : cases) {
        // Block 0 has to be shown first for the modulation. That pass leaves type 9 in block 0, so
        // when the second pass presses FX2 the screen is no longer on "OFF", which would throw the
        // choice back to FX1.
        for (int shownBlock = 0; shownBlock < 2; ++shownBlock) {
            SCOPED_TRACE(std::string(c.name) + " showing block " + std::to_string(shownBlock));
            open(c.tile);
            const WM_HWIN screen = static_cast<WM_HWIN>(screenOf(c.tile));
            release(fx(screen, shownBlock == 1 ? COMM_ID_FX2 : COMM_ID_FX1));
            passes();
            // The values are written after the block was chosen, so the screen cannot have read
            // them while switching. What it shows afterwards must come from the refresh, and the
            // two blocks differ so that a mix-up is visible.
            for (int k = 0; k < 2; ++k) c.set(synth().setting.fx[k], k);
            UpdateSynthSettingEx(c.bit, 1);
            passes();
            EXPECT_EQ(c.shown(), c.expected(shownBlock));
            tap(WM_GetWindowOrgX(fx(screen, COMM_ID_CLOSE)) + 50, 540);
            passes();
            tap(bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540);
            passes();
        }
    }
}

// Every entry of a fader's set-control menu assigns that gesture, the last
// one (variation, chosen beside its range boxes) included.
TEST_F(EffectScreens, EveryEntryOfTheMenuAssignsItsGesture) {
    open(kDelay);
    const WM_HWIN f = control(DELAY_TIME, static_cast<WM_HWIN>(DelayScreenWindow()));
    // The engine files assignments under its own effect code, not under the control's id, so the
    // id is translated once for the lookups below.
    const int code = SynthTranslateEffect(DELAY_TIME);
    // Indexed by the menu's row. Row 0 is "none" and assigns nothing, so its place holds -1 and
    // the loop starts at 1.
    const int kinds[] = {-1, touch_x, touch_y, drag_x, drag_y, ball_x, ball_y, variation};
    for (int row = 1; row <= 7; ++row) {
        tapLabel(f);
        ASSERT_TRUE(WM_IsVisible(menu())) << row;
        const WM_HWIN m = menu();
        // The entry is tapped twice at the same spot, 20 pixels below the top edge given by
        // CtlItems, and the menu must be gone after that. Taking the place from the table keeps
        // the test in step with the menu's layout.
        for (int i = 0; i < 2; ++i) {
            tap(WM_GetWindowOrgX(m) + 120, WM_GetWindowOrgY(m) + CtlItems[row].rect[1] + 20);
            passes();
        }
        EXPECT_FALSE(WM_IsVisible(menu())) << row;
        const auto words = SynthFindEffect(code, 0);
        // Nothing is cleared between the rows, so a single entry here also shows that a new choice
        // replaces the former assignment instead of adding to it. The gesture is in the entry's
        // low byte.
        ASSERT_EQ(words.size(), 1u) << row;
        EXPECT_EQ(static_cast<int>(words[0] & 0xFF), kinds[row]) << row;
        EXPECT_EQ(VeskGetRecord<VESKPROGRESSBAR>(f).labelColour, 1) << row;
    }
}

TEST_F(EffectScreens, AChoiceOfTheMenuAssignsMarksAndPresetsTheMenuNextTime) {
    open(kDelay);
    const WM_HWIN screen = static_cast<WM_HWIN>(DelayScreenWindow());
    const WM_HWIN f = control(DELAY_TIME, screen);
    tapLabel(f);
    ASSERT_TRUE(WM_IsVisible(menu()));
    choose(3);  // drag x
    const int code = SynthTranslateEffect(DELAY_TIME);
    const auto words = SynthFindEffect(code, 0);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0] & 0xFF, static_cast<unsigned>(drag_x));
    EXPECT_EQ(VeskGetRecord<VESKPROGRESSBAR>(f).labelColour, 1);  // red: assigned
    // Opened again, the menu shows the assignment chosen.
    tapLabel(f);
    ASSERT_TRUE(WM_IsVisible(menu()));
    // State 2 on entry 3 shows that the menu was filled from the fader's present assignment when
    // it opened, not left as it was built.
    EXPECT_EQ(CtlItems[3].state, 2);
    choose(0);  // "none": the assignment goes, and the mark
    EXPECT_TRUE(SynthFindEffect(code, 0).empty());
    EXPECT_EQ(VeskGetRecord<VESKPROGRESSBAR>(f).labelColour, 0);
}

TEST_F(EffectScreens, ModulationArrowsSkipOffAndTheLayoutFollowsThePreset) {
    open(kModulation);
    const WM_HWIN screen = static_cast<WM_HWIN>(ModulationScreenWindow());
    const WM_HWIN left = control(MODULATION_PRESET_LEFT, screen), right = control(MODULATION_PRESET_RIGHT, screen);
    __MODULATION_INFO info{};
    release(left);  // from "OFF": "rotary slow"
    GetModulationInfo(&info);
    EXPECT_EQ(info.type, 23);
    release(right);  // past the end: "chorus light 1", not "OFF"
    GetModulationInfo(&info);
    EXPECT_EQ(info.type, 1);
    // Off: the seven values are sent, the preset number is not.
    drain();
    release(right);
    const Bytes off = linkBytes();
    // The first right press stopped at preset 1 and the second went on to 2, so entry 2 supplies
    // the expected numbers. The seven operations must be listed in the screen's own sending order,
    // because the byte strings are compared as a whole.
    const __MODULATION_PRESET& p = pModpresets[2];
    EXPECT_EQ(off, sent([&] {
                  ModulationSetRate(0, p.rate);
                  ModulationSetDepth(0, p.depth);
                  ModulationSetLevel(0, p.level);
                  ModulationSetChorusFeedback(0, p.chorusFeedback);
                  ModulationSetDelayFeedbackFilter(0, p.feedbackFilter);
                  ModulationSetTremolo(0, p.shape);
                  ModulationSetChorusDelayTime(0, p.chorusTime);
              }));
    // Switched on: the seven fader values again, still no preset number.
    release(fx(screen, COMM_ID_ONOFF));
    const Bytes switchedOn = linkBytes();
    EXPECT_EQ(switchedOn, sent([&] {
                  ModulationSetOn(0, 1);
                  ModulationSetRate(0, p.rate);
                  ModulationSetDepth(0, p.depth);
                  ModulationSetLevel(0, p.level);
                  ModulationSetChorusFeedback(0, p.chorusFeedback);
                  ModulationSetDelayFeedbackFilter(0, p.feedbackFilter);
                  ModulationSetTremolo(0, p.shape);
                  ModulationSetChorusDelayTime(0, p.chorusTime);
              }));
    // On: an arrow sends the preset number first.
    release(right);
    const Bytes on = linkBytes();
    const Bytes preset = sent([] { ModulationSetPreset(0, 3); });
    // Guards the iterators below: with fewer bytes than the preset message, taking its length from
    // the front would run past the end.
    ASSERT_GE(on.size(), preset.size());
    // Just the front is compared. The arrow has moved from preset 2 to 3, and the bytes that
    // follow the number are left unchecked here.
    EXPECT_EQ(Bytes(on.begin(), on.begin() + static_cast<long>(preset.size())), preset);

    // Layouts: which faders show, where (from the slide's left), and arrows.
    struct Case {
        int preset;
        std::vector<int> shown;
        // Runs parallel to shown: the offset at an index belongs to the fader at that index, so
        // both lists must have the same length and order.
        std::vector<int> at;
        int width;
        bool arrows;
    } const cases[] = {
        {18, {MODULATION_RATE, MODULATION_DEPTH, MODULATION_FEEDBACK}, {100, 300, 500}, 700, false},
        {19, {MODULATION_RATE, MODULATION_DEPTH, MODULATION_SHAPE}, {100, 300, 500}, 700, false},
        {23,
         {MODULATION_RATE, MODULATION_DEPTH, MODULATION_LEVEL, MODULATION_FEEDBACK, MODULATION_FEEDBACK_FILTER,
          MODULATION_TIME},
         {0, 200, 400, 600, 800, 1000},
         1100,
         true},
    };
    // The loop goes over the whole set of seven faders instead of a case's own list, so a fader
    // left visible from the preceding layout is noticed as well.
    const int all[] = {MODULATION_RATE,  MODULATION_DEPTH, MODULATION_LEVEL, MODULATION_FEEDBACK,
                       MODULATION_FEEDBACK_FILTER, MODULATION_SHAPE, MODULATION_TIME};
    const WM_HWIN slide = static_cast<WM_HWIN>(ModulationSlide());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        info = __MODULATION_INFO{};
        info.type = static_cast<unsigned char>(c.preset);
        UpdateModulationInfo(&info);
        passes();
        for (int id : all) {
            const auto it = std::find(c.shown.begin(), c.shown.end(), id);
            const WM_HWIN f = control(id, screen);
            EXPECT_EQ(WM_IsVisible(f) != 0, it != c.shown.end()) << id;
            if (it != c.shown.end()) {
                const std::size_t k = static_cast<std::size_t>(it - c.shown.begin());
                // Measured from the slide's left edge and not from the panel's, so the expected
                // offsets hold wherever the slide has been moved to.
                EXPECT_EQ(WM_GetWindowOrgX(f) - WM_GetWindowOrgX(slide), c.at[k]) << id;
            }
        }
        // The wide layout ends with its last fader: 1000 + 100 = 1100. The layouts with three
        // faders are centred with 100 pixels free on both sides, 500 + 100 + 100 = 700, and need
        // no arrows.
        EXPECT_EQ(WM_GetWindowSizeX(slide), c.width);
        EXPECT_EQ(ModulationShowArrow() != 0, c.arrows);
    }
}

// Block 1 holds a real preset, type 5, yet the press must have no lasting effect while block 0
// shows type 0. Both radios are checked besides the block number, because the press may already
// have moved the mark to FX2, and it has to be put back.
TEST_F(EffectScreens, WithOffShownFx2SnapsBackToFx1) {
    synth().setting.fx[0].modulation.type = 0;
    synth().setting.fx[1].modulation.type = 5;
    open(kModulation);
    const WM_HWIN screen = static_cast<WM_HWIN>(ModulationScreenWindow());
    UpdateSynthSettingEx(REFRESH_MODULATION, 1);
    passes();
    release(fx(screen, COMM_ID_FX2));
    EXPECT_EQ(VeskRadio_GetStatus(fx(screen, COMM_ID_FX1)), 1);
    EXPECT_EQ(VeskRadio_GetStatus(fx(screen, COMM_ID_FX2)), 0);
    EXPECT_EQ(ModulationGetFX(), 0);
}

TEST_F(EffectScreens, ReverbArrowsWrapAndSendTheType) {
    open(kReverb);
    const WM_HWIN screen = static_cast<WM_HWIN>(ReverbScreenWindow());
    __REVERB_INFO info{};
    // A zeroed record puts the screen on type 0, so the left arrow has to wrap to 7, the last of
    // eight.
    UpdateReverbInfo(&info);
    release(control(REVERB_TYPE_LEFT, screen));
    GetReverbInfo(&info);
    EXPECT_EQ(info.type, 7);
    EXPECT_STREQ(strRevtype[info.type], "pan delay");
    release(control(REVERB_TYPE_RIGHT, screen));
    GetReverbInfo(&info);
    EXPECT_EQ(info.type, 0);
    const Bytes arrows = linkBytes();
    EXPECT_EQ(arrows, sent([] {
                  ReverbSetType(7);
                  ReverbSetType(0);
              }));
    // No FX radios, no on/off box on this screen.
    EXPECT_EQ(fx(screen, COMM_ID_FX1), 0);
    EXPECT_EQ(fx(screen, COMM_ID_ONOFF), 0);
    info.type = 12;  // a hand-edited preset
    UpdateReverbInfo(&info);
    GetReverbInfo(&info);
    // With eight types the number is brought into range by the remainder: 12 % 8 = 4.
    EXPECT_EQ(info.type, 4);
}

using MenusBuilt = MenuFixture;

TEST_F(MenusBuilt, BuildingTheMenusLeavesTheLoadedPresetAlone) {
    // The modulation screen lays out preset "OFF" when it is built: had it
    // sent those values, block 0 would have lost the loaded preset's
    // modulation and the preset would carry the modified mark.
    TirnelExit();
    // Written after TirnelExit and before TirnelInit, so the new menus find these values when they
    // are built. The second field is the type, 9, and the third the level, 70, which are read back
    // from the screen at the end.
    synth().setting.fx[0].modulation = modulation_t{false, 9, 70, 30, 80, 0, 0, 40, 20, 0};
    // Must come before the rebuild, so that a mark found afterwards can be blamed on building the
    // menus and not on earlier steps.
    ClearModified();
    drain();
    TirnelInit();
    // The whole structure is compared, so a single value replaced by one of preset "OFF" is enough
    // to fail.
    EXPECT_EQ(synth().setting.fx[0].modulation, (modulation_t{false, 9, 70, 30, 80, 0, 0, 40, 20, 0}));
    EXPECT_FALSE(PresetModified);
    // And the screen shows what the engine holds.
    __MODULATION_INFO info{};
    GetModulationInfo(&info);
    EXPECT_EQ(info.type, 9);
    EXPECT_EQ(info.level, 70);
}

}  // namespace
