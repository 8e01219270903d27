// The menu screens as the player reaches them: each button of the main
// menu's strip, in its place and with its look, opens its own screen (and
// SYSTEM below the strip its own); and after a preset is loaded every screen
// that shows the sound shows the loaded preset, whether it was ever opened
// or not. The expectations are the instrument's, written out here, not read
// from the menus' screen table: a table that puts a screen under the wrong
// button, or leaves a screen out of the refresh, fails here.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "EffectScreenFixture.h"
#include "main/Tirnel.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/PresetSlideList.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/VeskProgressbar.h"
#include "menu/framework/VeskSynthString.h"
#include "menu/screens/BitCrusherScreen.h"
#include "menu/screens/CompressionScreen.h"
#include "menu/screens/ControlAssignmentsScreen.h"
#include "menu/screens/DelayScreen.h"
#include "menu/screens/DistortionScreen.h"
#include "menu/screens/EqScreen.h"
#include "menu/screens/MIDIControlScreen.h"
#include "menu/screens/MixerScreen.h"
#include "menu/screens/ModulationScreen.h"
#include "menu/screens/PresetsScreen.h"
#include "menu/screens/ReverbScreen.h"
#include "menu/screens/ScenesScreen.h"
#include "menu/screens/SynthScreen.h"
#include "menu/screens/SystemScreen.h"
#include "menu/screens/VoiceScreen.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

// Every full-screen window a button could show.
struct Screen {
    const char* name;
    long (*window)();
};
const Screen kAllScreens[] = {
    {"presets", PresetsScreenWindow},
    {"scenes", ScenesScreenWindow},
    {"synth", SynthScreenWindow},
    {"bit crusher", BitCrusherScreenWindow},
    {"compression", CompressionScreenWindow},
    {"distortion", DistortionScreenWindow},
    {"modulation", ModulationScreenWindow},
    {"delay", DelayScreenWindow},
    {"reverb", ReverbScreenWindow},
    {"mixer", MixerScreenWindow},
    {"equaliser", EqScreenWindow},
    {"system", SystemScreenWindow},
    {"MIDI control", MIDIControlScreenWindow},
    {"control assignments", ControlAssignmentsScreenWindow},
    {"voice editor", VoiceScreenWindow},
};

// A button of the main menu: its place on the strip (1 the leftmost; 0 for
// SYSTEM, below it), the look it shows and the screen it opens.
struct Button {
    int place;
    const GUI_BITMAP* look;
    const char* opens;
};
const Button kButtons[] = {
    {1, &bmPRESETS_NORMAL, "presets"},
    {2, &bmSCENES_NORMAL, "scenes"},
    {3, &bmSYNTHMIDI_NORMAL, "synth"},
    {4, &bmBITCRUSHER_NORMAL, "bit crusher"},
    {5, &bmCOMPRESSION_NORMAL, "compression"},
    {6, &bmDISTORTION_NORMAL, "distortion"},
    {7, &bmMODULATION_NORMAL, "modulation"},
    {8, &bmDELAY_NORMAL, "delay"},
    {9, &bmREVERB_NORMAL, "reverb"},
    {10, &bmEQ_NORMAL, "mixer"},  // the mixer leads on to the equaliser
    {0, &bmMMSYSTEM_NORMAL, "system"},
};

void PrintTo(const Button& b, std::ostream* os) { *os << "the " << b.opens << " button"; }

class MainMenuButtons : public EffectScreens, public ::testing::WithParamInterface<Button> {
protected:
    // The strip's indicator shows what lies between its side zones.
    static constexpr int kLeft = 48, kRight = 800 - 48;
    // Frame A shows the bitmap `b` at (x, y) in every column the strip's
    // indicator lets through.
    bool showsThrough(int x, int y, const GUI_BITMAP& b) const {
        for (int j = 0; j < b.YSize; j += 3)
            for (int i = 0; i < b.XSize; ++i)
                if (x + i >= kLeft && x + i < kRight && kit(x + i, y + j) != bitmapPixel(b, i, j)) return false;
        return true;
    }
};

std::string caseName(const ::testing::TestParamInfo<Button>& info) {
    std::string name = info.param.opens;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

TEST_P(MainMenuButtons, OpensItsOwnScreen) {
    const Button& b = GetParam();
    openMainMenu();
    int x = 0, y = 0;
    if (b.place == 0) {
        x = 1;
        y = bmSYNTHMIDI_NORMAL.YSize + 8;
        ASSERT_TRUE(shows(x, y, *b.look)) << "SYSTEM does not show its look";
    } else {
        // Paged until the button's middle lies between the side zones.
        const WM_HWIN slide = static_cast<WM_HWIN>(MainMenuSlide());
        const int width = bmPRESETS_NORMAL.XSize;
        const auto left = [&] { return WM_GetWindowOrgX(slide) + (b.place - 1) * width; };
        for (int i = 0; i < 3 && left() + width / 2 > kRight - 10; ++i) tap(780, 250), passes();
        for (int i = 0; i < 3 && left() + width / 2 < kLeft + 10; ++i) tap(20, 250), passes();
        x = left();
        y = WM_GetWindowOrgY(slide);
        ASSERT_TRUE(x + width / 2 > kLeft && x + width / 2 < kRight) << "the strip does not page to place " << b.place;
        ASSERT_TRUE(showsThrough(x, y, *b.look)) << "place " << b.place << " does not show the look of the "
                                                 << b.opens << " button";
    }
    tap(x + b.look->XSize / 2, y + b.look->YSize / 2);
    passes();
    for (const Screen& s : kAllScreens)
        EXPECT_EQ(WM_IsVisible(static_cast<WM_HWIN>(s.window())) != 0, std::string(s.name) == b.opens)
            << "after the " << b.opens << " button, the " << s.name << " screen";
}

INSTANTIATE_TEST_SUITE_P(EachButton, MainMenuButtons, ::testing::ValuesIn(kButtons), caseName);

// A screen that shows the sound: a change of the preset it shows (none: the
// change is made in the file), and what its widget shows of that.
struct Shown {
    const char* screen;
    void (*change)(synth_setting& s);
    int (*shows)();
    int loaded;  // what the widget shows of the changed preset
};
int fader(long (*screen)(), int id) {
    return VeskProgressbar_GetPercent(WM_GetDialogItem(static_cast<WM_HWIN>(screen()), id));
}
const Shown kShown[] = {
    {"synth", [](synth_setting& s) { s.tuning[0] = 61; },
     [] { return static_cast<int>(VeskSynthString_GetTune(SynthScreenString(0))); }, 61},
    {"compression", [](synth_setting& s) { s.fx[0].compression.attack = 11; },
     [] { return fader(CompressionScreenWindow, COMPRESSION_ATTACK); }, 11},
    {"distortion", [](synth_setting& s) { s.fx[0].distortion.drive = 12; },
     [] { return fader(DistortionScreenWindow, DISTORTION_DRIVE); }, 12},
    {"bit crusher", [](synth_setting& s) { s.fx[0].bitcrusher.bitresolution = 13; },
     [] { return fader(BitCrusherScreenWindow, BITCRUSHER_RESOLUTION); }, 13},
    {"modulation", [](synth_setting& s) { s.fx[0].modulation.rate = 14; },
     [] { return fader(ModulationScreenWindow, MODULATION_RATE); }, 14},
    {"delay", [](synth_setting& s) { s.fx[0].delay.time = 15; },
     [] { return fader(DelayScreenWindow, DELAY_TIME); }, 15},
    {"reverb", [](synth_setting& s) { s.reverb.time = 16; }, [] { return fader(ReverbScreenWindow, REVERB_TIME); },
     16},
    {"mixer", [](synth_setting& s) { s.fx[0].mixer.input_gain = 17; },
     [] { return fader(MixerScreenWindow, MIXER_INPUT_GAIN); }, 17},
    {"equaliser", [](synth_setting& s) { s.equalizer.lowest.gain = 18; },
     [] { return fader(EqScreenWindow, EQ_LOW_GAIN); }, 18},
    // The fixture's preset assigns every gesture to the MIDI output; the
    // loaded one assigns none.
    {"control assignments", nullptr, [] { return ControlAssignmentsRowCount(); }, 0},
};

using PresetLoad = EffectScreens;

TEST_F(PresetLoad, EveryScreenThatShowsTheSoundShowsTheLoadedPreset) {
    // The preset: the current one with every screen's shown value changed.
    synth_setting changed;
    synth().GetCurrentSetting(&changed);
    for (const Shown& s : kShown)
        if (s.change != nullptr) s.change(changed);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(synth().savePresetToFile(&changed, "bright"));
    testing::internal::GetCapturedStdout();
    // A saved preset carries the engine's own assignments: they are taken
    // out of the file.
    const std::string file = "usr/ap/presets/bright.mz";
    std::istringstream saved(root.readFile(file));
    std::string withoutAssignments;
    for (std::string line; std::getline(saved, line);)
        if (line.find("<control ") == std::string::npos) withoutAssignments += line + "\n";
    root.writeFile(file, withoutAssignments);
    for (const Shown& s : kShown) ASSERT_NE(s.shows(), s.loaded) << s.screen << " shows the value before the load";
    // Chosen on the quick-set screen's list ("bright" second), then LOAD.
    pQuickScreen->Hide();
    pQuickScreen->Show();
    passes();
    ASSERT_EQ(preset_filenames[1], "bright");
    tap(281 + 10 + 50, 16 + bmSELECT.YSize + bmSELECT.YSize / 2);
    passes();
    tap(250 + 50, 520);  // LOAD
    passes();
    ASSERT_EQ(GetCurrentPresetName(), "bright");
    for (const Shown& s : kShown) EXPECT_EQ(s.shows(), s.loaded) << "the " << s.screen << " screen";
}

}  // namespace
