// The update cycle of play mode (update and draw) allocates nothing after
// start-up: it runs thousands of times a second on a small core, beside the
// renderer. Counted on the main thread only: the readers, the renderer and
// the tests' port collectors run threads of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "ControllerFixture.h"

namespace {
thread_local long allocations = 0;
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

neckstate frets(int f0, int f1, int f2, int f3, int f4, int f5) {
    return neckstate{{static_cast<unsigned char>(f0), static_cast<unsigned char>(f1), static_cast<unsigned char>(f2),
                      static_cast<unsigned char>(f3), static_cast<unsigned char>(f4), static_cast<unsigned char>(f5)}};
}

class CycleAllocations : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        start();
    }
    // Queues the input (queuing allocates, as the readers' threads do on the
    // board) and counts the allocations of the update cycle that takes it.
    long counted(const neckstate* n, std::initializer_list<Point> touches, bool withTouches = true) {
        if (n != nullptr) neckReader->addToEventQueue(*n);
        if (withTouches) panel->addToEventQueue(touchReport(touches));
        const long before = allocations;
        cs->update(neckReader.get(), panel.get());
        cs->draw(neckReader.get(), panel.get());
        return allocations - before;
    }
    long counted(std::initializer_list<Point> touches) { return counted(nullptr, touches); }
    long idle(int cycles) {
        long total = 0;
        for (int i = 0; i < cycles; ++i) total += counted(nullptr, {}, false);
        return total;
    }
};

TEST_F(CycleAllocations, IdleCycles) { EXPECT_EQ(idle(1000), 0); }

TEST_F(CycleAllocations, StrikesOnThePadAndOnTheStrings) {
    cs->showStrings(true);
    const neckstate held = frets(3, 5, 0, 7, 0, 2);
    EXPECT_EQ(counted(&held, {}), 0) << "frets";
    EXPECT_EQ(counted({Point{200, 300}}), 0) << "pad strike";
    EXPECT_EQ(counted({}), 0) << "lift";
    for (unsigned y : {140u, 200u, 300u, 420u}) {
        EXPECT_EQ(counted({Point{700, y}}), 0) << "string strike at " << y;
        EXPECT_EQ(counted({Point{760, y}}), 0) << "drag along the string";
        EXPECT_EQ(counted({}), 0) << "release";
    }
    const neckstate hammer = frets(5, 5, 0, 9, 0, 2);
    EXPECT_EQ(counted(&hammer, {Point{700, 300}}), 0) << "hammer-on while held";
    EXPECT_EQ(idle(10), 0);
}

TEST_F(CycleAllocations, FiveMovingTouches) {
    for (unsigned step = 0; step < 40; ++step) {
        const unsigned d = step * 7;
        EXPECT_EQ(counted({Point{100 + d, 100}, Point{200, 150 + d}, Point{300 + d, 200 + d}, Point{400, 500 - d},
                           Point{500 - d, 350}}),
                  0)
            << "step " << step;
    }
    EXPECT_EQ(counted({}), 0) << "all lifted";
}

TEST_F(CycleAllocations, BallThrowAndTravel) {
    cs->showBall(true);
    cs->setBallTravelOn(true);
    EXPECT_EQ(counted({Point{400, 300}}), 0) << "grab";
    for (unsigned i = 1; i <= 5; ++i) EXPECT_EQ(counted({Point{400 + 20 * i, 300 + 10 * i}}), 0) << "drag " << i;
    EXPECT_EQ(counted({}), 0) << "throw";
    EXPECT_EQ(idle(2000), 0) << "travel and bounces";
}

// The clean-up of a scene switch from the neck (lists, sustain, ball) stays in
// the cycle's own storage; loading the scene's preset file is the file
// loader's work and is left out here by an empty scene.
TEST_F(CycleAllocations, SceneSwitchFromTheNeck) {
    cs->setScenesEnabled(true);
    cs->setSustainEnabled(true);
    EXPECT_EQ(counted({Point{300, 500}}), 0) << "touch";
    const neckstate scene = frets(0, 0, 24, 0, 0, 0);
    EXPECT_EQ(counted(&scene, {Point{300, 500}}), 0) << "fret 24";
    EXPECT_EQ(counted({}), 0) << "lift";
}

}  // namespace
