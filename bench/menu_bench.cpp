// Opening an effect screen: its top operation, the refresh of its record
// from the setting, and the kit's full repaint of the screen, into the
// simulated frame buffer. The menus are built as the start-up builds them,
// without an engine (the facade then does nothing): the figures are the
// menus' own work.

#include <benchmark/benchmark.h>

#include "board/Display.h"
#include "display/LCDDriver.h"
#include "gui/GUI.h"
#include "gui/WM.h"
#include "main/Tirnel.h"
#include "menu/framework/MainMenu.h"
#include "menu/screens/BitCrusherScreen.h"
#include "menu/screens/CompressionScreen.h"
#include "menu/screens/DelayScreen.h"
#include "menu/screens/DistortionScreen.h"
#include "menu/screens/ModulationScreen.h"
#include "menu/screens/ReverbScreen.h"
#include "menu/screens/SynthSettingRefresh.h"

namespace {

struct Menus {
    Menus() {
        board::useSimulatedDisplay();
        TirnelInit();
        WM_Activate();
        TopMainMenu(0);
        GUI_Exec();
    }
    ~Menus() {
        TirnelExit();
        board::useBoardDisplay();
    }
};

// One opening, as the main menu's button does it; a function of its own so
// that bench/count-instructions.sh can count it (openScreen).
__attribute__((noinline)) void openScreen(int (*top)(long), unsigned long bit) {
    top(MainMenuWindow());
    UpdateSynthSettingEx(bit, 1);
    GUI_Exec();
}

template <int (*Top)(long), long (*Window)(), unsigned long Bit>
void BM_OpenScreen(benchmark::State& state) {
    Menus menus;
    for (auto _ : state) {
        openScreen(Top, Bit);
        // Back to the main menu for the next opening, not measured.
        state.PauseTiming();
        TopMainMenu(Window());
        GUI_Exec();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenScreen<TopDistortionScreen, DistortionScreenWindow, REFRESH_DISTORTION>)->Name("BM_OpenDistortion");
BENCHMARK(BM_OpenScreen<TopBitCrusherScreen, BitCrusherScreenWindow, REFRESH_BITCRUSHER>)->Name("BM_OpenBitCrusher");
BENCHMARK(BM_OpenScreen<TopCompressionScreen, CompressionScreenWindow, REFRESH_COMPRESSION>)->Name("BM_OpenCompression");
BENCHMARK(BM_OpenScreen<TopDelayScreen, DelayScreenWindow, REFRESH_DELAY>)->Name("BM_OpenDelay");
BENCHMARK(BM_OpenScreen<TopModulationScreen, ModulationScreenWindow, REFRESH_MODULATION>)->Name("BM_OpenModulation");
BENCHMARK(BM_OpenScreen<TopReverbScreen, ReverbScreenWindow, REFRESH_REVERB>)->Name("BM_OpenReverb");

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
