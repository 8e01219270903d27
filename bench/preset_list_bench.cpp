// The menus with a long preset list: opening the quick-set screen (reading
// the presets directory, one row per preset, the current preset brought into
// view, the first paint) and closing it again (the rows deleted), with 5
// presets in the directory and with 5,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "DrainedPorts.h"
#include "board/Display.h"
#include "control/ControlScreen.h"
#include "display/Graphics.h"
#include "display/LCDDriver.h"
#include "gui/GUI.h"
#include "main/Globals.h"
#include "menu/framework/QuickScreen.h"

namespace {

struct QuickSetScreen {
    DrainedPorts ports;
    std::shared_ptr<board::SimulatedDisplay> display = board::useSimulatedDisplay();
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<ControlScreen> controller;

    explicit QuickSetScreen(int presets) {
        const std::string dir = ports.root() + "/presets/";
        std::filesystem::create_directories(dir);
        std::ofstream(ports.root() + "/wavetable.txt") << "Nylon Guitar\n";
        std::ofstream(dir + "[default].mz") << "<preset/>\n";
        for (int i = 0; i < presets - 1; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%04d.mz", i);
            std::filesystem::create_hard_link(dir + "[default].mz", dir + name);
        }
        silenceStdout(true);
        graphics = std::make_unique<Graphics>(0, nullptr);
        controller = std::make_unique<ControlScreen>(graphics.get());
        silenceStdout(false);
        // The current preset halfway down the list: it is scrolled to.
        char current[32];
        std::snprintf(current, sizeof current, "p%04d", presets / 2);
        controller->GetSynth()->presetName = current;
        pSynth = controller->GetSynth();
        pcs = controller.get();
        GUI_Init();
        CreateVeskquicksetScreen(nullptr);
    }
    ~QuickSetScreen() {
        DeleteVeskquicksetScreen();
        pSynth = nullptr;
        pcs = nullptr;
        controller.reset();
        graphics.reset();
        LCD_L0_Exit();
        std::filesystem::remove_all(ports.root() + "/presets");
        board::useBoardDisplay();
    }
};

void BM_OpenAndCloseQuickSet(benchmark::State& state) {
    QuickSetScreen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BeginVeskquicksetScreen();
        GUI_Exec();
        EndVeskquicksetScreen();
        GUI_Exec();
    }
}
BENCHMARK(BM_OpenAndCloseQuickSet)->Arg(5)->Arg(5000)->Unit(benchmark::kMillisecond);

// One step of a finger dragging the open list by 10 pixels, up and down in
// turn, with the repaint it causes.
void BM_DragQuickSetList(benchmark::State& state) {
    QuickSetScreen screen(static_cast<int>(state.range(0)));
    BeginVeskquicksetScreen();
    GUI_PID_STATE finger{400, 300, 1};
    GUI_TOUCH_StoreStateEx(&finger);
    GUI_Exec();
    for (auto _ : state) {
        finger.y = finger.y == 300 ? 310 : 300;
        GUI_TOUCH_StoreStateEx(&finger);
        GUI_Exec();
    }
    finger.Pressed = 0;
    GUI_TOUCH_StoreStateEx(&finger);
    GUI_Exec();
    EndVeskquicksetScreen();
}
BENCHMARK(BM_DragQuickSetList)->Arg(40)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
