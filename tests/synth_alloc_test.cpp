// The play path of the sound engine must not allocate: every string strike,
// hammer-on and control event runs on a small core.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "BoardFixture.h"
#include "main/Globals.h"
#include "sound/Synth.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class PlayPathAllocations : public BoardFixture {
protected:
    void SetUp() override {
        // Ports that swallow everything, with no reader thread of our own
        // that could allocate while we count.
        std::filesystem::create_directories(root.path() + "/dev");
        std::filesystem::create_symlink("/dev/null", root.path() + "/dev/ttyS1");
        std::filesystem::create_symlink("/dev/null", root.path() + "/dev/ttyS2");
        working_directory = root.path();
        testing::internal::CaptureStdout();
        synth = std::make_unique<Synth>();
        testing::internal::GetCapturedStdout();
        for (int i = 0; i < 3; ++i) synth->insertNewVoice(2, 0);
        synth->setMidiOutChannel(5, 1);
        synth->assignMidiStopSound(5, 64, 127);
        synth->assignCC(touch_x, 1, 0, 74, false, 0, 127);
        synth->assignSynthEffect(touch_x, 3, 0, false, 0, 127);
        synth->assignSynthVoiceParam(touch_x, 72, 2, 1, true, 0, 127);
        synth->assignMidiPitch(touch_x, 2, false, 0, 127);
        synth->assignCC(drag_x, 1, 0, 1, false, 0, 127);
        synth->assignSynthEffect(variation, 4, 1, false, 10, 20);
    }
    std::unique_ptr<Synth> synth;
};

TEST_F(PlayPathAllocations, StrikeHammerOnAndControlsAllocateNothing) {
    const long before = allocations.load();
    for (int round = 0; round < 10; ++round) {
        synth->sendNoteOn(2, 3, true, true, false);   // strike, three voices
        synth->sendNoteOn(2, 5, false, true, false);  // hammer-on
        synth->sendNoteOff(2, 5);
        synth->sendNoteOn(5, 2, true, true, false);   // MIDI output string
        synth->sendControl(touch_x, round * 50, 550);
        synth->sendControl(drag_x, round * 20, 200);
        synth->setModeRingingNotes(round % 2 == 1);
    }
    synth->sendCurrentSynthNotesOff();
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
