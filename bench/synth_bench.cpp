// The sound engine's play path, with both ports writing into FIFOs that a
// thread keeps drained, as a fast serial port would.
#include <benchmark/benchmark.h>

#include <memory>

#include "DrainedPorts.h"
#include "sound/Synth.h"

namespace {

// ports is declared before synth, so the FIFOs and their reader exist when the Synth is made and
// outlive it on destruction.
struct Engine {
    DrainedPorts ports;
    std::unique_ptr<Synth> synth;
    Engine() {
        synth = quietly([] { return std::make_unique<Synth>(); });
        for (int i = 0; i < 3; ++i) synth->insertNewVoice(2, 0);
        // All four assignments hang on touch_x, so one sendControl call for that control has four
        // to serve.
        synth->assignCC(touch_x, 1, 0, 74, false, 0, 127);
        synth->assignSynthEffect(touch_x, 3, 0, false, 0, 127);
        synth->assignSynthVoiceParam(touch_x, 72, 2, 1, true, 0, 127);
        synth->assignMidiPitch(touch_x, 2, false, 0, 127);
    }
};

void BM_StrikeThreeVoices(benchmark::State& state) {
    Engine e;
    for (auto _ : state) e.synth->sendNoteOn(2, 3, true, true, false);
}
BENCHMARK(BM_StrikeThreeVoices);

void BM_HammerOnThreeVoices(benchmark::State& state) {
    Engine e;
    int fret = 5;
    for (auto _ : state) {
        e.synth->sendNoteOn(2, fret, false, true, false);
        // Alternates 5 and 7, so each call names a different fret from the one before.
        fret = fret == 5 ? 7 : 5;
    }
}
BENCHMARK(BM_HammerOnThreeVoices);

void BM_SendControlFourAssignments(benchmark::State& state) {
    Engine e;
    int value = 0;
    for (auto _ : state) {
        e.synth->sendControl(touch_x, value, 550);
        // 37 and 551 share no factor, so value takes every number from 0 to 550 before repeating:
        // 0, 37, ... 518, then 555 % 551 = 4.
        value = (value + 37) % 551;
    }
}
BENCHMARK(BM_SendControlFourAssignments);

}  // namespace
