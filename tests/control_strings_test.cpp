// Strings and notes: the bands on screen, strikes with the neck, hammer-on
// and pull-off, tap mode, string drags and the string-spacing gesture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ControllerFixture.h"
#include "board/Board.h"

namespace {

constexpr unsigned kW1 = 550;  // window 1 with the strings shown

neckstate frets(int f0, int f1, int f2, int f3, int f4, int f5) {
    return neckstate{{static_cast<unsigned char>(f0), static_cast<unsigned char>(f1), static_cast<unsigned char>(f2),
                      static_cast<unsigned char>(f3), static_cast<unsigned char>(f4), static_cast<unsigned char>(f5)}};
}

const neckstate kOpen = frets(0, 0, 0, 0, 0, 0);

// A point on the strings: x and y in window 2.
Point onStrings(unsigned x, unsigned y) { return Point{kW1 + x, y}; }

// Middle of each band at spacing 12 (band 5 at the top).
constexpr unsigned kBandY[6] = {536, 440, 344, 248, 152, 56};

class Strings : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        start();
        cs->showStrings(true);
    }
    // What a first touch on string s at window-2 x reports, before its note.
    static Expected& touchControls(Expected& e, int s, int x) {
        return e.control(6 + s, 250 - x, 250).control(12 + s, 125, 250);
    }
};

struct BandCase {
    const char* name;
    int spacing;
    bool leftHanded;
    unsigned y;
    int string;  // -1: on no band
};

class BandLimits : public Strings, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandLimits, TouchStrikesTheStringOfItsBand) {
    const BandCase& c = GetParam();
    cs->setStringSpacing(c.spacing);
    cs->setLeftHandMode(c.leftHanded);
    drain();
    cycle({onStrings(100, c.y)});
    Expected e = expected();
    if (c.string >= 0) {
        touchControls(e, c.string, 100);
        e.strike(c.string, 0);
    }
    expect(e);
    for (unsigned b = 0; b < 6; ++b) {
        const int s = c.leftHanded ? 5 - static_cast<int>(b) : static_cast<int>(b);
        EXPECT_EQ(graphics->isStringPressed(b), s == c.string) << "band " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BandLimits,
    ::testing::Values(BandCase{"Spacing12Top", 12, false, 100, 5}, BandCase{"Spacing12Gap104", 12, false, 104, -1},
                      BandCase{"Spacing12Gap105", 12, false, 105, -1}, BandCase{"Spacing12Above", 12, false, 9, -1},
                      BandCase{"Spacing12FirstRow", 12, false, 10, 5}, BandCase{"Spacing12Band4", 12, false, 106, 4},
                      BandCase{"Spacing12Band4Last", 12, false, 199, 4},
                      BandCase{"Spacing12Bottom", 12, false, 583, 0}, BandCase{"Spacing12Below", 12, false, 584, -1},
                      BandCase{"LeftHandTop", 12, true, 100, 0}, BandCase{"LeftHandBottom", 12, true, 500, 5},
                      BandCase{"Spacing6TopFirst", 6, false, 154, 5}, BandCase{"Spacing6Above", 6, false, 153, -1},
                      BandCase{"Spacing6TopLast", 6, false, 199, 5}, BandCase{"Spacing6Gap", 6, false, 200, -1},
                      BandCase{"Spacing6BottomFirst", 6, false, 394, 0},
                      BandCase{"Spacing6BottomLast", 6, false, 439, 0}, BandCase{"Spacing6Below", 6, false, 440, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Strings, HeldFretWaitsForTheStrike) {
    cycle(frets(0, 0, 5, 0, 0, 0));
    expect(expected(), "fret alone");
    cycle({onStrings(100, kBandY[2])});
    Expected e = expected();
    touchControls(e, 2, 100);
    expect(e.strike(2, 5), "strike");
    EXPECT_TRUE(graphics->isStringPressed(2));

    cycle({});  // the touch ends: the note ends
    expect(expected().ringOff(2, 5), "release");
    EXPECT_FALSE(graphics->isStringPressed(2));
}

// While the string is held the neck changes the note without a strike and
// without ending it in between: fret 7, fret 5, then the open string glide.
TEST_F(Strings, HammerOnAndPullOffWhileTheStringIsHeld) {
    cycle(frets(0, 0, 5, 0, 0, 0));
    cycle(frets(0, 0, 5, 0, 0, 0), {onStrings(100, kBandY[2])});
    drain();
    const int n5 = Expected::note(2, 5), n7 = Expected::note(2, 7);

    cycle(frets(0, 0, 7, 0, 0, 0));
    // The first press after start also starts the other strings silently.
    expect(expected().silentOpen(0).silentOpen(1).glide(2, 7, n5, false).silentOpen(3).silentOpen(4), "5 -> 7");
    cycle(frets(0, 0, 5, 0, 0, 0));
    expect(expected().glide(2, 5, n7, false), "7 -> 5");
    cycle(kOpen);
    expect(expected().glide(2, 0, n5, false), "5 -> 0");
    cycle({});
    expect(expected().ringOff(2, 0), "string let go");
}

TEST_F(Strings, TapModeSoundsTheNeckAlone) {
    cs->SetTapmode(true);
    cycle(frets(0, 0, 3, 0, 0, 0));
    expect(expected().silentOpen(0).silentOpen(1).glide(2, 3, -1, true).silentOpen(3).silentOpen(4), "press");
    cycle(kOpen);
    expect(expected().mute(2, 3), "release to no fret");
}

TEST_F(Strings, TapModeKeepsAFrettedNoteAfterTheStringIsLetGo) {
    cs->SetTapmode(true);
    cycle(frets(0, 0, 3, 0, 0, 0));
    cycle({onStrings(100, kBandY[2])});
    cycle({onStrings(100, kBandY[1])});  // slides to string 1 (open): string 2 keeps sounding
    drain();
    cycle({});
    expect(expected().ringOff(1, 0), "an open string stops");
}

TEST_F(Strings, SecondFingerOnABandChangesNothingWhenLifted) {
    cycle({onStrings(60, kBandY[1])});
    cycle({onStrings(60, kBandY[1]), onStrings(180, kBandY[1])});
    drain();
    cycle({onStrings(60, kBandY[1]), Point{}});
    expect(expected(), "one of two lifted");
    EXPECT_TRUE(graphics->isStringPressed(1));
    cycle({});
    expect(expected().ringOff(1, 0), "both lifted");
    EXPECT_FALSE(graphics->isStringPressed(1));
}

// Only the first finger on a band centres the string's drag control; a
// second finger strikes again and reports its position only.
TEST_F(Strings, OnlyTheFirstFingerOnABandCentresTheDrag) {
    cycle({onStrings(60, kBandY[1])});
    Expected first = expected();
    touchControls(first, 1, 60);
    expect(first.strike(1, 0), "first finger");
    cycle({onStrings(60, kBandY[1]), onStrings(180, kBandY[1])});
    expect(expected().control(6 + 1, 250 - 180, 250).strike(1, 0, Expected::note(1, 0)), "second finger");
}

// A pad touch with the string fretted keeps the note when the finger leaves
// the string; without it the note ends (HeldFretWaitsForTheStrike).
TEST_F(Strings, PadTouchWithAHeldFretKeepsTheNoteAtStringRelease) {
    cycle(frets(0, 0, 5, 0, 0, 0));
    cycle({Point{200, 300}});
    cycle({Point{200, 300}, onStrings(100, kBandY[2])});
    drain();
    cycle({Point{200, 300}, Point{}});
    expect(expected(), "string let go, pad still touched");
    EXPECT_FALSE(graphics->isStringPressed(2));
    cycle({});
    expect(expected().control(4, 275, 550).control(5, 300, 600).ringOff(2, 5), "pad let go");
}

// A pull-off on the neck while the pad is touched glides to the lower fret.
TEST_F(Strings, PullOffWhileThePadIsTouched) {
    cycle(frets(0, 0, 7, 0, 0, 0));
    cycle({Point{200, 300}});
    drain();
    cycle(frets(0, 0, 5, 0, 0, 0), {Point{200, 300}});
    expect(expected().glide(2, 5, Expected::note(2, 7), false), "7 -> 5");
    // Letting go of the neck altogether ends the note: only a finger on the
    // string itself makes that a pull-off to the open string.
    cycle(frets(0, 0, 0, 0, 0, 0), {Point{200, 300}});
    expect(expected().mute(2, 5), "5 -> no fret");
}

TEST_F(Strings, SlidingAcrossBandsReleasesAndStrikes) {
    cycle({onStrings(100, kBandY[3])});
    drain();
    cycle({onStrings(100, kBandY[2])});
    // Bands are visited in order: band 2's press comes before band 3's release.
    Expected e = expected();
    touchControls(e, 2, 100);
    expect(e.strike(2, 0).ringOff(3, 0));
    EXPECT_FALSE(graphics->isStringPressed(3));
    EXPECT_TRUE(graphics->isStringPressed(2));
}

TEST_F(Strings, DragAlongTheStringDrivesItsDragControl) {
    cycle({onStrings(100, kBandY[2])});
    drain();
    cycle({onStrings(102, kBandY[2] + 30)});  // 2 pixels along, 30 across: no drag
    expect(expected(), "small move");
    cycle({onStrings(103, kBandY[2])});  // 3 along: a drag, still in the dead zone
    expect(expected().control(14, 125, 250), "3 pixels");
    cycle({onStrings(60, kBandY[2])});  // 40 left of the origin: 156 of 250
    expect(expected().control(14, 156, 250), "drag");
    cycle({onStrings(81, kBandY[2])});  // back inside the dead zone: the centre
    expect(expected().control(14, 125, 250), "dead zone");
}

struct DragCase {
    unsigned x, width, origin, value;
};

class DragValue : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragValue, FromDistanceToOrigin) {
    const DragCase& c = GetParam();
    EXPECT_EQ(ControlScreen::processDrag(c.x, c.width, c.origin), c.value)
        << "x " << c.x << " width " << c.width << " origin " << c.origin;
}

INSTANTIATE_TEST_SUITE_P(Cases, DragValue,
                         ::testing::Values(DragCase{119, 250, 100, 125},  // 19 right: dead zone
                                           DragCase{81, 250, 100, 125},   // 19 left: dead zone
                                           DragCase{100, 250, 100, 125},  // at the origin
                                           DragCase{120, 250, 100, 125},  // scale starts at 20
                                           DragCase{185, 250, 100, 63},   // 125 - 125 * 65 / 130
                                           DragCase{250, 250, 100, 0},    // far edge
                                           DragCase{60, 250, 100, 156},   // 125 + 125 * 20 / 80
                                           DragCase{0, 250, 100, 250},    // near edge
                                           DragCase{0, 250, 20, 250},     // scale of one pixel
                                           DragCase{250, 250, 229, 0},    // scale of one pixel
                                           // A touch reaches the far edge itself (the panel holds
                                           // raw values beyond it there): from an origin 20 short
                                           // of it the scale has no pixel and counts as one.
                                           DragCase{250, 250, 230, 125}, DragCase{600, 600, 580, 300},
                                           DragCase{300, 600, 300, 300}, DragCase{90, 600, 300, 503}));

// Two fingers in the right-hand corners, held more than 4 seconds, then set
// the spacing from their vertical distance; the file is written once, when
// the gesture ends.
TEST_F(Strings, SpacingGesture) {
    std::int64_t now = 1000;
    board::setClock([&now] { return now; });
    const Point cornerA{760, 560}, cornerB{760, 40};
    cycle({cornerA, cornerB});
    EXPECT_TRUE(cs->spacingGesture);
    now = 1004;
    cycle();
    EXPECT_EQ(graphics->getFlashLevel(), 0) << "4 seconds are not more than 4";
    now = 1005;
    cycle();
    EXPECT_EQ(graphics->getFlashLevel(), 200);
    cycle({Point{760, 360}, cornerB});  // 320 apart: spacing 8
    EXPECT_EQ(graphics->getStringSpacing(), 8);
    cycle({Point{760, 300}, cornerB});  // 260 apart: 6 at least
    EXPECT_EQ(graphics->getStringSpacing(), 6);
    cycle({Point{760, 440}, cornerB});  // 400 apart: 10
    EXPECT_EQ(graphics->getStringSpacing(), 10);
    expect(expected(), "no string is struck during the gesture");
    EXPECT_TRUE(commands.empty());

    testing::internal::CaptureStdout();
    cycle({});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Config file " + workDir + "/config.xml saved.\n");
    EXPECT_NE(root.readFile("usr/ap/config.xml").find("<string_spacing space=\"10\"/>"), std::string::npos);
    cycle();
    EXPECT_EQ(commands.size(), 4u) << "one save: remount, pause, sync, remount";

    // Spacing 10: offset 12, band 5 holds y 58..135.
    cycle({onStrings(100, 57)});
    expect(expected(), "above band 5");
    cycle({onStrings(100, 58)});
    Expected e = expected();
    touchControls(e, 5, 100);
    expect(e.strike(5, 0), "band 5");
}

// The right-hand corners reach 80 pixels in: x >= 720 with y <= 80 and
// y >= 520. Inside them the two fingers start the spacing gesture and strike
// nothing; one pixel further in they are plain string touches.
struct SpacingCornerCase {
    const char* name;
    Point top, bottom;
    bool gesture;
};

class SpacingCorners : public Strings, public ::testing::WithParamInterface<SpacingCornerCase> {};

TEST_P(SpacingCorners, StartTheGestureOnlyInsideTheLimits) {
    cycle({GetParam().top, GetParam().bottom});
    EXPECT_EQ(cs->spacingGesture, GetParam().gesture);
    EXPECT_EQ(graphics->isStringPressed(5), !GetParam().gesture);
    EXPECT_EQ(graphics->isStringPressed(0), !GetParam().gesture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpacingCorners,
    ::testing::Values(SpacingCornerCase{"AtTheLimits", {720, 80}, {720, 520}, true},
                      SpacingCornerCase{"InsideTheLimits", {721, 79}, {721, 521}, true},
                      SpacingCornerCase{"XPastTheLimit", {719, 40}, {760, 560}, false},
                      SpacingCornerCase{"TopYPastTheLimit", {760, 81}, {760, 560}, false},
                      SpacingCornerCase{"BottomYPastTheLimit", {760, 40}, {760, 519}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A second use of the gesture, after one that set the spacing, waits its
// own four seconds before the fingers count: every use starts timing anew.
TEST_F(Strings, EachUseOfTheSpacingGestureWaitsAgain) {
    std::int64_t now = 1000;
    board::setClock([&now] { return now; });
    const Point cornerA{760, 560}, cornerB{760, 40};
    cycle({cornerA, cornerB});
    now = 1005;
    cycle();
    cycle({Point{760, 360}, cornerB});  // 320 apart: spacing 8
    ASSERT_EQ(graphics->getStringSpacing(), 8);
    testing::internal::CaptureStdout();
    cycle({});
    testing::internal::GetCapturedStdout();

    now = 2000;
    cycle({cornerA, cornerB});
    now = 2004;
    for (const Point p : {Point{760, 440}, Point{760, 460}}) {  // 400 and 420 apart: 10
        cycle({p, cornerB});
        EXPECT_EQ(graphics->getStringSpacing(), 8) << "4 seconds into the second use";
    }
    now = 2005;
    cycle({Point{760, 440}, cornerB});
    cycle({Point{760, 440}, cornerB});
    EXPECT_EQ(graphics->getStringSpacing(), 10) << "more than 4 seconds into the second use";
    testing::internal::CaptureStdout();
    cycle({});
    testing::internal::GetCapturedStdout();
}

TEST_F(Strings, SpacingGestureLetGoEarlyChangesNothing) {
    std::int64_t now = 1000;
    board::setClock([&now] { return now; });
    cycle({Point{760, 560}, Point{760, 40}});
    now = 1003;
    cycle({Point{760, 300}, Point{760, 40}});
    EXPECT_EQ(graphics->getStringSpacing(), 12);
    cycle({});
    EXPECT_TRUE(commands.empty());
}

TEST_F(Strings, LeftHandModeMirrorsBandsAndNeck) {
    cs->setLeftHandMode(true);
    expect(expected().allNotesOff(), "switching silences everything");
    // The reader mirrors the neck: the player's string 0 (physical 5) at fret 4.
    cycle(frets(0, 0, 0, 0, 0, 4));
    expect(expected(), "fret alone");
    cycle({onStrings(100, kBandY[5])});  // band 5 is string 0
    Expected e = expected();
    touchControls(e, 0, 100);
    expect(e.strike(0, 4));
    EXPECT_TRUE(graphics->isStringPressed(5));
}

}  // namespace
