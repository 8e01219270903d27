// Update cycles of the performance controller, on the simulated display,
// with both serial ports writing into drained FIFOs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "DrainedPorts.h"
#include "board/Display.h"
#include "control/ControlScreen.h"
#include "display/Graphics.h"

namespace {

// One raw panel report with `count` touches in a row from (x, y).
touchpanel_event report(int count, unsigned x, unsigned y) {
    touchstate screen{};
    for (int k = 0; k < count; ++k) {
        screen.x[k] = x + 40u * static_cast<unsigned>(k);
        screen.y[k] = y;
    }
    return Touchpanel::encode(screen);
}

struct Controller {
    DrainedPorts ports;
    std::shared_ptr<board::SimulatedDisplay> display = board::useSimulatedDisplay();
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<ControlScreen> controller;
    std::unique_ptr<Neck> neck;
    std::unique_ptr<Touchpanel> touchpanel;

    Controller() {
        std::filesystem::create_directories(ports.root() + "/presets");
        std::ofstream(ports.root() + "/wavetable.txt") << "Nylon Guitar\n";
        std::ofstream(ports.root() + "/presets/[default].mz") << "<preset/>\n";
        silenceStdout(true);
        graphics = std::make_unique<Graphics>(0, nullptr);
        controller = std::make_unique<ControlScreen>(graphics.get());
        neck = std::make_unique<Neck>();
        touchpanel = std::make_unique<Touchpanel>();
        silenceStdout(false);
    }
    ~Controller() {
        controller.reset();
        graphics.reset();
        board::useBoardDisplay();
    }
    void cycle() {
        controller->update(neck.get(), touchpanel.get());
        controller->draw(neck.get(), touchpanel.get());
    }
};

void BM_IdleCycle(benchmark::State& state) {
    Controller c;
    for (auto _ : state) c.cycle();
}
BENCHMARK(BM_IdleCycle);

// A pad touch that strikes fret 5 of a string with three voices, then the
// lift that ends it: two cycles per iteration.
void BM_StrikeAndLiftThreeVoices(benchmark::State& state) {
    Controller c;
    Synth* synth = c.controller->GetSynth();
    for (int i = 0; i < 3; ++i) synth->insertNewVoice(2, 0);
    neckstate fretted{};
    fretted.fret[2] = 5;
    c.neck->addToEventQueue(fretted);
    c.cycle();
    for (auto _ : state) {
        c.touchpanel->addToEventQueue(report(1, 300, 300));
        c.cycle();
        c.touchpanel->addToEventQueue(report(0, 0, 0));
        c.cycle();
    }
}
BENCHMARK(BM_StrikeAndLiftThreeVoices);

// Five touches moving together, with two assignments on each pad control.
void BM_FiveMovingTouches(benchmark::State& state) {
    Controller c;
    Synth* synth = c.controller->GetSynth();
    for (unsigned char kind = touch_x; kind <= drag_y; ++kind) {
        synth->assignCC(kind, 1, 0, static_cast<unsigned char>(20 + kind), false, 0, 127);
        synth->assignSynthEffect(kind, 14, 0, false, 0, 127);  // modulation level
    }
    unsigned step = 0;
    for (auto _ : state) {
        c.touchpanel->addToEventQueue(report(5, 100 + (step % 2) * 60, 200 + (step % 3) * 30));
        c.cycle();
        ++step;
    }
}
BENCHMARK(BM_FiveMovingTouches);

}  // namespace
