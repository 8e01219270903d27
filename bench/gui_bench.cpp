// The window kit: a full repaint of a screen of 40 bitmap buttons (16 bits
// per pixel, 120 x 100, a text each) into the simulated frame buffer, and
// beside it a plain copy of the same number of pixels.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "board/Display.h"
#include "display/LCDDriver.h"
#include "gui/BUTTON.h"
#include "gui/GUI.h"
#include "gui/WM.h"

namespace {

constexpr int kButtons = 40, kWidth = 120, kHeight = 100;

struct Screen {
    Screen() : pixels(static_cast<std::size_t>(kWidth) * kHeight * 2) {
        board::useSimulatedDisplay();
        GUI_Init();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned index = GUI_Color2Index(x < 3 || y < 3 ? 0xFF8080 : 0x402820 + (y << 16));
                pixels[(y * kWidth + x) * 2] = static_cast<unsigned char>(index);
                pixels[(y * kWidth + x) * 2 + 1] = static_cast<unsigned char>(index >> 8);
            }
        bitmap = GUI_BITMAP{kWidth, kHeight, kWidth * 2, 16, pixels.data(), nullptr, nullptr};
        window = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, nullptr, 0);
        for (int i = 0; i < kButtons; ++i) {
            // Eight columns of 100 pixels, five rows of 120: the buttons
            // overlap a little, as the bitmaps' frames do on the menus.
            const WM_HWIN b = BUTTON_CreateEx((i % 8) * 100, (i / 8) * 120, kWidth, kHeight, window,
                                              WM_CF_SHOW | WM_CF_MEMDEV, 0, i + 1);
            BUTTON_SetBitmap(b, 0, &bitmap);
            BUTTON_SetText(b, "PRESET");
            BUTTON_SetFont(b, &GUI_Font24B_ASCII);
        }
        GUI_Exec();
    }
    ~Screen() {
        LCD_L0_Exit();
        board::useBoardDisplay();
    }
    std::vector<unsigned char> pixels;
    GUI_BITMAP bitmap{};
    WM_HWIN window = 0;
};

void BM_RepaintFortyButtons(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        WM_InvalidateWindow(screen.window);
        for (int i = 0; i < kButtons; ++i) WM_InvalidateWindow(screen.window + 1 + i);
        GUI_Exec();
    }
    state.SetItemsProcessed(state.iterations() * kButtons * kWidth * kHeight);
}
BENCHMARK(BM_RepaintFortyButtons)->Unit(benchmark::kMicrosecond);

void BM_CopySamePixels(benchmark::State& state) {
    std::vector<std::uint32_t> from(static_cast<std::size_t>(kButtons) * kWidth * kHeight, 0x123456);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kButtons * kWidth * kHeight);
}
BENCHMARK(BM_CopySamePixels)->Unit(benchmark::kMicrosecond);

}  // namespace
