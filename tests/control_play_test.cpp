// What a player hears, scenario by scenario: neck states, touches on the pad
// and on the strings, and the neck while the menus are open, fed through the
// controller's cycle; after each checked step, the exact streams on the
// synthesizer link and the MIDI output. Each scenario guards a rule that a
// one-line slip in the play logic would break while every note still
// sounds: which touch or latch keeps a string ringing, and which release
// ends it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ControllerFixture.h"

namespace {

constexpr unsigned kW1 = 550;  // window 1 with the strings shown
constexpr int kH = 600;
// Middle of each band at spacing 12 (band 5 at the top).
constexpr unsigned kBandY[6] = {536, 440, 344, 248, 152, 56};

neckstate frets(int f0, int f1, int f2, int f3, int f4, int f5) {
    return neckstate{{static_cast<unsigned char>(f0), static_cast<unsigned char>(f1), static_cast<unsigned char>(f2),
                      static_cast<unsigned char>(f3), static_cast<unsigned char>(f4), static_cast<unsigned char>(f5)}};
}

const neckstate kOpen = frets(0, 0, 0, 0, 0, 0);

Point onString(int s) { return Point{kW1 + 100, kBandY[s]}; }

int note(int s, int f) { return Expected::note(s, f); }

// One step: what goes in, and what must come out (nothing checked, only
// drained, without `out`).
struct Step {
    std::string what;
    std::optional<neckstate> neck;             // the neck in play mode
    std::optional<std::vector<Point>> touches;  // the panel in play mode
    std::optional<neckstate> menuNeck;          // the neck as the menu loop plays it
    std::function<void(Expected&)> out;
};

Step neck(std::string what, neckstate n, std::function<void(Expected&)> out = nullptr) {
    return Step{std::move(what), n, std::nullopt, std::nullopt, std::move(out)};
}
Step touch(std::string what, std::vector<Point> t, std::function<void(Expected&)> out = nullptr) {
    return Step{std::move(what), std::nullopt, std::move(t), std::nullopt, std::move(out)};
}
Step both(std::string what, neckstate n, std::vector<Point> t, std::function<void(Expected&)> out = nullptr) {
    return Step{std::move(what), n, std::move(t), std::nullopt, std::move(out)};
}
Step inMenus(std::string what, neckstate n, std::function<void(Expected&)> out) {
    return Step{std::move(what), std::nullopt, std::nullopt, n, std::move(out)};
}

struct Modes {
    bool strings = false;
    bool tap = false;
    bool sustain = false;
    bool ball = false;
};

struct Scenario {
    const char* name;
    Modes modes;
    std::vector<Step> steps;
};

// Failures name the scenario, not its bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class Play : public ControllerFixture, public ::testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        start();
    }
    void run(const Step& s) {
        if (s.menuNeck) {
            neckstate n = *s.menuNeck;
            cs->playNotes(&n);
            return;
        }
        if (s.neck) neckReader->addToEventQueue(*s.neck);
        if (s.touches) {
            Point p[5] = {};
            for (std::size_t k = 0; k < s.touches->size() && k < 5; ++k) p[k] = (*s.touches)[k];
            panel->addToEventQueue(touchReport({p[0], p[1], p[2], p[3], p[4]}));
        }
        cycle();
    }
};

TEST_P(Play, StreamsOfEachStep) {
    const Scenario& sc = GetParam();
    cs->showStrings(sc.modes.strings);
    cs->SetTapmode(sc.modes.tap);
    cs->setSustainEnabled(sc.modes.sustain);
    cs->showBall(sc.modes.ball);
    drain();
    for (const Step& s : sc.steps) {
        run(s);
        if (!s.out) {
            drain();
            continue;
        }
        Expected e = expected();
        s.out(e);
        expect(e, s.what);
    }
}

// The latch made in the scenarios below: string 1 fretted at 5, struck from
// the pad, the pad dragged 250 pixels up, then pad and neck let go (the
// drag controls return to the middle of window 1, `w1` wide).
std::vector<Step> latchString1(unsigned padX, int w1) {
    return {both("fret 5 on string 1, pad touched", frets(0, 5, 0, 0, 0, 0), {Point{padX, 400}}),
            touch("dragged 250 up: string 1 latched", {Point{padX, 150}}),
            both("neck and pad let go: the latched string rings on", kOpen, {},
                 [w1](Expected& e) { e.control(4, w1 / 2, w1).control(5, kH / 2, kH); })};
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> all;

    // While the menus are open the neck plays at once, and letting go stops
    // the note it started there (on the synthesizer and on the MIDI output).
    all.push_back({"MenuNeckReleaseStopsItsNote",
                   {},
                   {inMenus("frets 5 and 3 pressed in the menus", frets(0, 0, 5, 0, 0, 3),
                            [](Expected& e) { e.strike(2, 5).strike(5, 3); }),
                    inMenus("let go in the menus", kOpen, [](Expected& e) { e.ringOff(2, 5).ringOff(5, 3); }),
                    inMenus("nothing left to stop", kOpen, [](Expected&) {}),
                    // Let go means silent: the next press ends nothing.
                    inMenus("frets 3 and 2 pressed", frets(0, 0, 3, 0, 0, 2),
                            [](Expected& e) { e.strike(2, 3).strike(5, 2); })}});

    // A pad touch that strikes nothing stops the other strings but not the
    // latched one; the neck press after it (the first press) starts the
    // other strings silently, the latched one still untouched.
    {
        Scenario s{"PadTouchStrikingNothingAndTheFirstPressLeaveTheLatchRinging", {false, false, true},
                   latchString1(300, 800)};
        s.steps.push_back(touch("pad touched with no fret", {Point{300, 300}}, [](Expected& e) {
            e.control(0, 500, 800).control(1, 300, kH);
            for (int u : {0, 2, 3, 4}) e.silentOpen(u, note(u, 0));
            for (int u : {0, 2, 3, 4, 5}) e.stopSound(u, u == 5 ? -1 : note(u, 0));
        }));
        s.steps.push_back(neck("first press after it: fret 7 on string 3", frets(0, 0, 0, 7, 0, 0), [](Expected& e) {
            e.silentOpen(0).silentOpen(2).glide(3, 7, -1, true).silentOpen(4);
        }));
        all.push_back(std::move(s));
    }

    // A latched string struck again on its band rings on when the band is
    // let go.
    {
        Scenario s{"LatchedStringRingsOnWhenItsBandIsLetGo", {true, false, true}, latchString1(200, kW1)};
        s.steps.push_back(touch("band 1 touched: the open string struck", {onString(1)}, [](Expected& e) {
            e.control(6 + 1, 150, 250).control(12 + 1, 125, 250).strike(1, 0, note(1, 5));
        }));
        s.steps.push_back(touch("band 1 let go", {}, [](Expected&) {}));
        all.push_back(std::move(s));
    }

    // In tap mode the neck sounds by itself; the pad strikes again, and
    // lifting it leaves the fretted note sounding.
    all.push_back({"TapModePadLiftLeavesTheFrettedNote",
                   {false, true, false},
                   {neck("fret 3 on string 2", frets(0, 0, 3, 0, 0, 0)),
                    touch("pad touched: string 2 struck again", {Point{300, 300}},
                          [](Expected& e) {
                              e.control(0, 500, 800).control(1, 300, kH);
                              for (int u : {0, 1}) e.silentOpen(u, note(u, 0));
                              e.strike(2, 3, note(2, 3));
                              for (int u : {3, 4}) e.silentOpen(u, note(u, 0));
                          }),
                    touch("pad lifted", {}, [](Expected& e) { e.control(4, 400, 800).control(5, 300, kH); }),
                    neck("fret let go", kOpen, [](Expected& e) { e.mute(2, 3); })}});

    // The pad holds fretted strings only: an open string struck on its band
    // while the pad is touched ends when the band is let go.
    all.push_back({"PadDoesNotHoldAnOpenString",
                   {true, false, false},
                   {touch("pad touched, no fret", {Point{200, 300}}),
                    touch("band 1 touched", {Point{200, 300}, onString(1)},
                          [](Expected& e) {
                              e.control(6 + 1, 150, 250).control(12 + 1, 125, 250).strike(1, 0);
                          }),
                    touch("band 1 let go, pad still touched", {Point{200, 300}, Point{}},
                          [](Expected& e) { e.ringOff(1, 0); })}});

    // The ball let go while a pad touch stays: the touch still holds the
    // struck string; lifting it ends the note.
    all.push_back({"PadTouchHoldsTheStringWhenTheBallIsLetGo",
                   {false, false, false, true},
                   {neck("fret 5 on string 2", frets(0, 0, 5, 0, 0, 0)),
                    touch("pad touched: string 2 struck", {Point{600, 300}}),
                    touch("the ball grabbed", {Point{600, 300}, Point{275, 300}}),
                    touch("the ball let go, the pad touch stays", {Point{600, 300}, Point{}}, [](Expected&) {}),
                    touch("the pad touch lifted", {},
                          [](Expected& e) { e.control(4, 400, 800).control(5, 300, kH).ringOff(2, 5); })}});

    // Without a touch, tap mode or a latch the neck starts nothing, and
    // letting go has nothing to end.
    all.push_back({"NeckAloneNeitherStartsNorEnds",
                   {},
                   {neck("frets 5 and 3 on strings 2 and 5", frets(0, 0, 5, 0, 0, 3), [](Expected&) {}),
                    neck("let go", kOpen, [](Expected&) {})}});

    // Lifting the last pad touch ends every string it struck, the outer
    // ones included.
    all.push_back({"PadLiftEndsEveryStringItStruck",
                   {},
                   {both("frets 4 and 3 on strings 0 and 5, pad touched", frets(4, 0, 0, 0, 0, 3), {Point{300, 300}}),
                    touch("pad lifted", {}, [](Expected& e) {
                        e.control(4, 400, 800).control(5, 300, kH).ringOff(0, 4).ringOff(5, 3);
                    })}});

    return all;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Play, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
