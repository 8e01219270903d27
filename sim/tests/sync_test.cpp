// The script's sync: once it returns, everything the inputs sent so far has
// been taken by the program and what the program wrote for them is in the
// recordings. A script that ends with a lift and a sync (no wait) must find
// the lift's note-off in link.mid, on every run: also when the panel's
// reader or a port's end is slow to pass on what it has read (a preloaded
// library makes those reads come back late).
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "SimRun.h"
#include "SmfReader.h"
#include "TempDir.h"

namespace {

// Whether link.mid has note `note` of link channel `channel` (0..31)
// struck after the start-up, and a note-off for it after the last strike.
struct Strike {
    bool struck = false;
    bool released = false;
};

Strike strikeOf(const Smf& smf, int channel, int note) {
    Strike s;
    for (std::size_t t = 0; t < smf.tracks.size(); ++t) {
        for (const SmfEvent& e : smf.tracks[t]) {
            if (e.bytes.size() != 3 || static_cast<int>(16 * t) + (e.bytes[0] & 0x0F) != channel || e.bytes[1] != note)
                continue;
            const int kind = e.bytes[0] & 0xF0;
            if (kind == 0x90 && e.bytes[2] > 0 && e.tick > 0) s = {true, false};
            if (kind == 0x80 || (kind == 0x90 && e.bytes[2] == 0)) s.released = s.struck;
        }
    }
    return s;
}

struct Case {
    const char* name;
    const char* slowReads;  // what the preloaded library slows down; nullptr: nothing preloaded
    int runs;
};

}  // namespace

TEST(Sync, TheLiftsNoteOffIsRecordedBeforeTheRunEnds) {
    // Fret 5 of string 2 held and the pad touched plays note 48 on channel 2
    // of [default] (the strings not held are struck silenced); where on the
    // pad the finger goes changes how it plays, never that the note stops
    // when it lifts.
    const Case cases[] = {
        {"as it runs", nullptr, 8},
        {"the panel's reports queued late", "panel", 6},
        {"the ports' bytes handed on late", "ports", 6},
    };
    std::mt19937 positions(20261218);
    std::uniform_int_distribution<int> x(100, 500), y(100, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        if (c.slowReads != nullptr) continue;  // a sanitizer's runtime must come first: nothing can be preloaded
#endif
        SimProcess::Options options;
        if (c.slowReads != nullptr)
            options.setEnvironment = {
                {"LD_PRELOAD", SLOW_READS_LIBRARY}, {"SLOW_READS", c.slowReads}, {"SLOW_READS_MS", "150"}};
        for (int run = 0; run < c.runs; ++run) {
            const int px = x(positions), py = y(positions);
            SCOPED_TRACE("run " + std::to_string(run) + ", touched at " + std::to_string(px) + ", " +
                         std::to_string(py));
            TempDir dir;
            SimProcess sim(dir,
                           "fret 2 5\nsync\ntouch 0 " + std::to_string(px) + " " + std::to_string(py) +
                               "\nsync\nlift 0\nsync\n",
                           options);
            ASSERT_EQ(sim.wait(std::chrono::seconds(60)), 0) << sim.err();
            EXPECT_EQ(sim.out().find("did not settle"), std::string::npos) << sim.out();
            const Smf link = readSmf(sim.recordDir() + "/link.mid");
            ASSERT_EQ(link.error, "");
            const Strike strike = strikeOf(link, 2, 48);
            EXPECT_TRUE(strike.struck) << "no note-on for the touch in link.mid";
            EXPECT_TRUE(strike.released) << "no note-off in link.mid after the touch's note-on";
        }
    }
}
