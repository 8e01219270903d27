// Opening a menu screen as the player reaches it: the screen's top
// operation (with whatever the button that leads there does first), the
// refresh of its record from the setting, and the kit's full repaint of the
// screen, into the simulated frame buffer. One benchmark over every screen,
// BM_OpenScreen/N, N the row of kScreens (its name is the benchmark's label).
// The menus are built as the start-up builds them, without an engine (the
// facade then does nothing), on a working directory with five presets: the
// figures are the menus' own work.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/Display.h"
#include "display/LCDDriver.h"
#include "gui/GUI.h"
#include "gui/WM.h"
#include "main/Globals.h"
#include "main/Tirnel.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/QuickScreen.h"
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
#include "menu/framework/SynthSettingRefresh.h"
#include "menu/screens/SystemScreen.h"
#include "menu/screens/VoiceScreen.h"

namespace {

struct Menus {
    Menus() {
        // Five presets, as in the sample working directory.
        root = std::filesystem::temp_directory_path() / ("tirnel-menu-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "presets");
        for (const char* name : {"[default]", "chorus", "drive", "midiout", "pad"})
            std::ofstream(root / "presets" / (std::string(name) + ".mz")) << "<preset/>\n";
        std::ofstream(root / "wavetable.txt") << "Nylon Guitar\n";
        working_directory = root.string();
        board::useSimulatedDisplay();
        TirnelInit();
        WM_Activate();
        TopMainMenu(0);
        GUI_Exec();
    }
    ~Menus() {
        TirnelExit();
        board::useBoardDisplay();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

long mainMenu() { return MainMenuWindow(); }
long quickSet() { return pQuickScreen != nullptr ? pQuickScreen->hWin : 0; }

// One screen: how it is opened (from where), the refresh its opening asks
// for (0: none), and how the benchmark goes back (not measured).
struct Screen {
    const char* name;
    void (*open)();
    unsigned long bit;
    void (*back)();
};

template <auto Top, long (*From)()>
void topFrom() {
    Top(From());
}
template <long (*Window)()>
void toMainMenu() {
    TopMainMenu(Window());
}

// The synth screen's voice slot: its record loaded into the editor.
void openVoice() {
    const long string = SynthScreenString(0);
    UpdateVoiceInfo(VeskSynthString_GetVoice(string, VeskSynthString_GetVoiceIndex(string)));
    TopVoiceScreen(SynthScreenWindow());
}
// The control assignments' NEW: an empty assignment in the editor.
void openMidiControl() {
    __MIDICTRL_INFO empty{};
    UpdateMIDIControlInfo(&empty);
    TopMIDIControlScreen(ControlAssignmentsScreenWindow());
}
// Menu mode begins on the quick-set screen; its ADVANCED leads to the main menu.
void openQuickSet() {
    WM_HideWindow(static_cast<WM_HWIN>(MainMenuWindow()));
    BeginVeskquicksetScreen();
}
void quickSetToMainMenu() {
    EndVeskquicksetScreen();
    TopMainMenu(0);
}
void presetsToMainMenu() {
    TopMainMenu(PresetsScreenWindow());
    PresetSlideDeleteItems();
}
void openMainMenu() { TopMainMenu(quickSet()); }

const Screen kScreens[] = {
    {"distortion", topFrom<TopDistortionScreen, mainMenu>, REFRESH_DISTORTION, toMainMenu<DistortionScreenWindow>},
    {"bit crusher", topFrom<TopBitCrusherScreen, mainMenu>, REFRESH_BITCRUSHER, toMainMenu<BitCrusherScreenWindow>},
    {"compression", topFrom<TopCompressionScreen, mainMenu>, REFRESH_COMPRESSION, toMainMenu<CompressionScreenWindow>},
    {"delay", topFrom<TopDelayScreen, mainMenu>, REFRESH_DELAY, toMainMenu<DelayScreenWindow>},
    {"modulation", topFrom<TopModulationScreen, mainMenu>, REFRESH_MODULATION, toMainMenu<ModulationScreenWindow>},
    {"reverb", topFrom<TopReverbScreen, mainMenu>, REFRESH_REVERB, toMainMenu<ReverbScreenWindow>},
    {"mixer", topFrom<TopMixerScreen, mainMenu>, REFRESH_MIXER, toMainMenu<MixerScreenWindow>},
    {"equaliser", topFrom<TopEqScreen, MixerScreenWindow>, REFRESH_EQ, toMainMenu<EqScreenWindow>},
    {"presets", topFrom<TopPresetsScreen, mainMenu>, 0, presetsToMainMenu},
    {"scenes", topFrom<TopScenesScreen, mainMenu>, 0, toMainMenu<ScenesScreenWindow>},
    {"system", topFrom<TopSystemScreen, mainMenu>, 0, toMainMenu<SystemScreenWindow>},
    {"synth", topFrom<TopSynthScreen, mainMenu>, REFRESH_SYNTH, toMainMenu<SynthScreenWindow>},
    {"voice editor", openVoice, 0, toMainMenu<VoiceScreenWindow>},
    {"control assignments", topFrom<TopControlAssignmentsScreen, SynthScreenWindow>, REFRESH_CONTROL_ASSIGNMENTS,
     toMainMenu<ControlAssignmentsScreenWindow>},
    {"MIDI control", openMidiControl, 0, toMainMenu<MIDIControlScreenWindow>},
    {"quick-set", openQuickSet, 0, quickSetToMainMenu},
    {"main menu", openMainMenu, 0, openQuickSet},
};
constexpr int kScreenCount = static_cast<int>(sizeof kScreens / sizeof kScreens[0]);

// One opening; a function of its own so that bench/count-instructions.sh
// can count it (openScreen).
__attribute__((noinline)) void openScreen(const Screen& s) {
    s.open();
    if (s.bit != 0) UpdateSynthSettingEx(s.bit, 1);
    GUI_Exec();
}

void BM_OpenScreen(benchmark::State& state) {
    const Screen& s = kScreens[state.range(0)];
    Menus menus;
    // The main menu's own opening starts from the quick-set screen.
    if (s.open == openMainMenu) openQuickSet(), GUI_Exec();
    for (auto _ : state) {
        openScreen(s);
        // Back for the next opening, not measured.
        state.PauseTiming();
        s.back();
        GUI_Exec();
        state.ResumeTiming();
    }
    state.SetLabel(s.name);
}
BENCHMARK(BM_OpenScreen)->DenseRange(0, kScreenCount - 1);

// A preset load's refresh of every screen while the main menu shows: the
// hidden screens take their values and paint nothing.
void BM_RefreshHiddenScreens(benchmark::State& state) {
    Menus menus;
    for (auto _ : state) {
        UpdateSynthSetting();
        GUI_Exec();
    }
}
BENCHMARK(BM_RefreshHiddenScreens);

}  // namespace
