// One glow-field picture in its worst case: ball shown, six strings shown and
// pressed (broad glows reach most cells), five touches down, sustain bands on.
// The renderer has 20 ms per picture.

#include <benchmark/benchmark.h>


#include "board/Display.h"
#include "display/Graphics.h"

namespace {

void BM_DrawAlgorithmWorstCase(benchmark::State& state) {
    board::useSimulatedDisplay();
    {
        Graphics graphics(0, nullptr);
        graphics.showBall(true);
        graphics.setXYControlPosition(300, 240);
        graphics.showStrings(true);
        for (unsigned char s = 0; s < 6; ++s) {
            graphics.setStringPressed(s, true);
            graphics.setSustainIndicator(s, true);
        }
        for (unsigned n = 0; n < 5; ++n) graphics.setTouchIndicator(n, 80 + 150 * n, 60 + 110 * n);
        // The renderer thread has nothing queued; the picture is drawn here.
        for (auto _ : state) graphics.drawAlgorithm();
        state.SetItemsProcessed(state.iterations() * 7500);
    }
    board::useBoardDisplay();
}
BENCHMARK(BM_DrawAlgorithmWorstCase)->Unit(benchmark::kMicrosecond);

}  // namespace
