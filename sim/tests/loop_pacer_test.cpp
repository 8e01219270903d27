// The play loop's pace in the simulator: a stated number of cycles a second,
// in bursts of two milliseconds' worth.
#include <gtest/gtest.h>

#include <chrono>

#include "sim/LoopPacer.h"

namespace {

TEST(LoopPacer, RatesAreKeptInRangeAndRunInBurstsOfTwoMilliseconds) {
    struct Case {
        unsigned asked, rate, burst;
    };
    for (const Case c : {Case{50000, 50000, 100}, Case{1000, 1000, 2}, Case{1500, 1500, 3}, Case{10, LoopPacer::kMinRate, 1},
                         Case{5000000, LoopPacer::kMaxRate, 2000}}) {
        const LoopPacer pacer(c.asked);
        EXPECT_EQ(pacer.rate(), c.rate) << c.asked;
        EXPECT_EQ(pacer.burst(), c.burst) << c.asked;
    }
}

// However fast the cycles themselves are, a second's worth takes a second:
// here a tenth of one (a lower bound, which sleeping guarantees).
TEST(LoopPacer, CyclesTakeAtLeastTheirShareOfASecond) {
    LoopPacer pacer(100000);
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < 10000; ++n) pacer.cycle();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(98));
}

}  // namespace
