// What the controller does with states it cannot place: coordinates beyond
// the panel, reports whose every slot is garbage, a sixth finger, releases
// repeated or missing, a neck report with every bit set. Each case is raw
// device bytes through the readers' decoding and whole update cycles on the
// fixture's strings (0..4 on the link's channels 0..4, 5 on MIDI output
// channel 15); what it plays is written down, and once every finger lifts
// and every fret lets go nothing may sound.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ControllerFixture.h"
#include "Receivers.h"

namespace {

// One device read: a touch-panel report (22 bytes) or a neck matrix report
// (18 bytes).
struct Read {
    bool panel = true;
    std::vector<unsigned char> bytes;
};

// A panel report with raw (X, Y) in its first slots, the others empty.
Read report(std::vector<std::pair<unsigned, unsigned>> slots) {
    Read r{true, std::vector<unsigned char>(Touchpanel::kReportSize, 0)};
    for (unsigned k = 0; k < Touchpanel::kSlots; ++k) {
        const auto [x, y] = k < slots.size() ? slots[k] : std::pair<unsigned, unsigned>{0xFFFF, 0};
        r.bytes[2 + 4 * k] = static_cast<unsigned char>(x);
        r.bytes[3 + 4 * k] = static_cast<unsigned char>(x >> 8);
        r.bytes[4 + 4 * k] = static_cast<unsigned char>(y);
        r.bytes[5 + 4 * k] = static_cast<unsigned char>(y >> 8);
    }
    return r;
}
Read panelFilled(unsigned char b) { return {true, std::vector<unsigned char>(Touchpanel::kReportSize, b)}; }
// The raw values that decode to screen point (x, y).
std::pair<unsigned, unsigned> at(unsigned x, unsigned y) { return {799 - x, 599 - y}; }

Read neckFilled(unsigned char b) { return {false, std::vector<unsigned char>(Neck::kReportSize, b)}; }
// Fret f (1..24) of string s held, nothing else.
Read neckFret(int s, int f) {
    Read r = neckFilled(0);
    r.bytes[static_cast<std::size_t>(6 * ((f - 1) / 8) + s)] = static_cast<unsigned char>(1u << ((f - 1) % 8));
    return r;
}

// Screen y of string band 0 (string 0) with the start spacing.
constexpr unsigned kBand0 = 8 * (5 * 12 + 7);
const auto kPadPoint = at(200, 300);

struct Case {
    const char* name;
    bool stringsShown;
    bool scenesEnabled;
    std::vector<Read> reads;
    const char* heard;        // what sounds after the reads
    std::size_t padTouches;   // touches the pad holds then
    std::size_t bandsHeld;    // string bands held then
};

class UnplaceableStates : public ControllerFixture {};

TEST_F(UnplaceableStates, PlayOnAndEndSilent) {
    const std::string all24 = "link channel 0 note 76, link channel 1 note 71, link channel 2 note 67, "
                              "link channel 3 note 62, link channel 4 note 57, MIDI output channel 15 note 52";
    const Case cases[] = {
        // The reader holds a coordinate beyond the panel at its edge: (800,
        // 600), one pixel past the last. That lies in window 2: below every
        // string band with the strings shown, in a window of no width
        // without them. No touch is placed, nothing plays.
        {"beyond the right and bottom edges, strings shown", true, false,
         {neckFret(0, 5), report({{900, 700}})}, "", 0, 0},
        {"beyond the right and bottom edges, strings hidden", false, false,
         {neckFret(0, 5), report({{900, 700}})}, "", 0, 0},
        {"0xAB in every byte: five slots beyond the panel", true, false,
         {neckFret(0, 5), panelFilled(0xAB)}, "", 0, 0},
        {"0xFF in every byte: five empty slots", false, false,
         {neckFret(0, 5), panelFilled(0xFF)}, "", 0, 0},
        // Raw 0 is the panel's far corner (799, 599): five fingers on one
        // pad pixel, each striking the fretted string again.
        {"0x00 in every byte: five slots on the pad's corner", false, false,
         {neckFret(0, 5), panelFilled(0x00)}, "link channel 0 note 57", 5, 0},
        // A sixth finger: the panel has five slots, so it can only come as
        // an occupied slot jumping: the controller takes it for that touch
        // dragged, and the strings struck by the five stay.
        {"a sixth finger reported in slot 2", false, false,
         {neckFret(0, 5), report({at(100, 100), at(200, 100), at(300, 100), at(400, 100), at(500, 100)}),
          report({at(100, 100), at(200, 100), at(700, 500), at(400, 100), at(500, 100)})},
         "link channel 0 note 57", 5, 0},
        {"a release repeated", true, false,
         {neckFret(0, 5), report({at(700, kBand0)}), report({}), report({}), report({})}, "", 0, 0},
        // The finger on string 0 reappears on the pad without a report of
        // it lifting: the string is released and the pad touch strikes it
        // again, so it goes on sounding, held by the pad.
        {"a release missing between a string and the pad", true, false,
         {neckFret(0, 5), report({at(700, kBand0)}), report({kPadPoint})}, "link channel 0 note 57", 1, 0},
        {"a release missing between two strings", true, false,
         {neckFret(0, 5), report({at(700, kBand0)}), report({at(700, kBand0 - 96)})}, "link channel 1 note 47", 0, 1},
        // Every button: each string's highest, fret 24. It waits for a
        // strike; the pad strikes all six.
        {"every neck bit set, then the pad", false, false, {neckFilled(0xFF), report({kPadPoint})}, all24.c_str(), 1,
         0},
        // With scenes on, fret 24 of every string recalls a scene (the
        // fixture has none, so only the latches drop); the pad then strikes
        // fret 24 all the same.
        {"every neck bit set with scenes on, then the pad", false, true, {neckFilled(0xFF), report({kPadPoint})},
         all24.c_str(), 1, 0},
        {"every neck bit set and cleared, over and over", false, false,
         {neckFilled(0xFF), neckFilled(0), neckFilled(0xFF), neckFilled(0), report({kPadPoint})}, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        cs->showStrings(c.stringsShown);
        cs->setScenesEnabled(c.scenesEnabled);
        Receivers rx;
        neckstate frets{};
        for (const Read& r : c.reads) {
            if (r.panel) {
                touchpanel_event e{};
                std::copy(r.bytes.begin(), r.bytes.end(), e.report);
                panel->addToEventQueue(e);
            } else {
                frets = Neck::decodeReport(r.bytes.data());
            }
            neckReader->addToEventQueue(frets);
            cycle();
        }
        rx.feedLink(linkBytes());
        rx.feedOut(outBytes());
        EXPECT_EQ(Receivers::describe(rx.audible()), c.heard);
        EXPECT_EQ(cs->touchList.size(), c.padTouches);
        std::size_t bands = 0;
        for (const auto& b : cs->bandTouches) bands += b.empty() ? 0 : 1;
        EXPECT_EQ(bands, c.bandsHeld);

        // Every finger lifts, every fret lets go.
        panel->addToEventQueue(touchReport({}));
        neckReader->addToEventQueue(neckstate{});
        cycles(3);
        rx.feedLink(linkBytes());
        rx.feedOut(outBytes());
        EXPECT_EQ(Receivers::describe(rx.audible()), "");
        cs.reset();
    }
}

}  // namespace
