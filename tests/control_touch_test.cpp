// The pad (window 1): touches and their drags, the ball, its throw and
// travel, the sustain gesture, and the corner gesture that opens the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ControllerFixture.h"
#include "board/Board.h"
#include "board/Display.h"

namespace {

neckstate frets(int f0, int f1, int f2, int f3, int f4, int f5) {
    return neckstate{{static_cast<unsigned char>(f0), static_cast<unsigned char>(f1), static_cast<unsigned char>(f2),
                      static_cast<unsigned char>(f3), static_cast<unsigned char>(f4), static_cast<unsigned char>(f5)}};
}

constexpr int kH = 600;

class Pad : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        start();
    }
    // A new pad touch at (x, y) on strings at rest, with the neck at `fret`
    // (per string): the touch controls, then each string struck (fretted) or
    // started silently (open), then, when nothing was struck, every string
    // stopped.
    Expected padPress(unsigned x, unsigned y, const int (&fret)[6], int w1 = 800) {
        Expected e = expected();
        e.control(0, w1 - static_cast<int>(x), w1).control(1, static_cast<int>(y), kH);
        bool struck = false;
        for (int s = 0; s < 6; ++s) {
            if (fret[s] != 0) {
                e.strike(s, fret[s]);
                struck = true;
            } else {
                e.silentOpen(s);
            }
        }
        if (!struck)
            for (int s = 0; s < 6; ++s) e.stopSound(s, s == 5 ? -1 : Expected::note(s, 0));
        return e;
    }
};

TEST_F(Pad, TouchStrikesTheFrettedStringsAndStartsTheOthersSilently) {
    cycle(frets(0, 3, 0, 5, 0, 2));
    expect(expected(), "frets alone");
    const int fret[6] = {0, 3, 0, 5, 0, 2};
    Expected e = padPress(300, 200, fret);
    cycle({Point{300, 200}});
    expect(e, "touch");
    EXPECT_TRUE(graphics->isTouchShown(0));
    EXPECT_FALSE(cs->firstPress);

    cycle({});  // the last pad touch ends: drags centred, unheld strings end
    expect(expected().control(4, 400, 800).control(5, 300, kH).ringOff(1, 3).ringOff(3, 5).ringOff(5, 2), "release");
    EXPECT_FALSE(graphics->isTouchShown(0));
}

TEST_F(Pad, TouchWithoutFretsStopsTheStringsAndArmsTheFirstPress) {
    const int open[6] = {0, 0, 0, 0, 0, 0};
    Expected e = padPress(100, 500, open);
    cycle({Point{100, 500}});
    expect(e);
    EXPECT_TRUE(cs->firstPress);
}

TEST_F(Pad, OnlyTheNewestTouchDrivesTheDrags) {
    cycle({Point{300, 300}});
    cycle({Point{300, 300}, Point{500, 100}});
    drain();
    cycle({Point{340, 300}, Point{500, 100}});  // the older one moves: indicator only
    expect(expected(), "older touch");
    cycle({Point{340, 300}, Point{460, 100}});  // the newer one: 40 left of its origin
    // x: 400 + 400 * (480 - 460) / 480 = 416; y: at the origin
    expect(expected().control(4, 416, 800).control(5, 300, kH), "newer touch");
    cycle({Point{340, 300}, Point{461, 102}});  // within 2 pixels of the last drag
    expect(expected(), "tiny move");

    cycle({Point{}, Point{460, 100}});  // a free touch lifted while another stays
    expect(expected(), "one of two lifted");
}

TEST_F(Pad, TouchStayingWithinTwoPixelsNeverDrags) {
    cycle({Point{300, 300}});
    drain();
    for (const Point p : {Point{302, 298}, Point{298, 302}, Point{301, 300}}) cycle({p});
    expect(expected());
}

struct BoxCase {
    const char* name;
    Point touch;
    bool grabs;
};

class BallBox : public Pad, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BallBox, TouchNearTheBallGrabsIt) {
    const BoxCase& c = GetParam();
    cs->showBall(true);
    cycle(frets(0, 0, 5, 0, 0, 0));
    ASSERT_EQ(cs->ballX, 275);
    ASSERT_EQ(cs->ballY, 300);
    const int fret[6] = {0, 0, 5, 0, 0, 0};
    // A grab brings the ball to the finger in the same cycle.
    Expected e = c.grabs ? expected() : padPress(c.touch.x, c.touch.y, fret);
    if (c.grabs && (c.touch.x != 275 || c.touch.y != 300))
        e.control(2, static_cast<int>(c.touch.x), 800).control(3, static_cast<int>(c.touch.y), kH);
    cycle({c.touch});
    expect(e);
    EXPECT_EQ(graphics->isTouchShown(0), !c.grabs);
}

INSTANTIATE_TEST_SUITE_P(Cases, BallBox,
                         ::testing::Values(BoxCase{"InnerCorner", {374, 399}, true},
                                           BoxCase{"OtherInnerCorner", {176, 201}, true},
                                           BoxCase{"Centre", {275, 300}, true},
                                           BoxCase{"RightEdge", {375, 300}, false},
                                           BoxCase{"LeftEdge", {175, 300}, false},
                                           BoxCase{"BottomEdge", {275, 400}, false},
                                           BoxCase{"TopEdge", {275, 200}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pad, HiddenBallIsNotGrabbed) {
    const int open[6] = {0, 0, 0, 0, 0, 0};
    Expected e = padPress(275, 300, open);
    cycle({Point{275, 300}});
    expect(e);
}

// The neck's first press starts the other five strings silently and nothing
// else: the hidden ball is still where it was drawn when it is shown again.
TEST_F(Pad, FirstPressLeavesTheHiddenBallInPlace) {
    cs->SetTapmode(true);  // the neck sounds by itself
    ASSERT_TRUE(cs->firstPress);
    cycle(frets(0, 0, 3, 0, 0, 0));
    expect(expected().silentOpen(0).silentOpen(1).glide(2, 3, -1, true).silentOpen(3).silentOpen(4), "first press");
    cs->showBall(true);
    cycle({Point{275, 300}});  // on the ball: grabbed, nothing struck
    expect(expected(), "grab");
    cycle({Point{300, 320}});
    expect(expected().control(2, 300, 800).control(3, 320, kH), "drag");
}

TEST_F(Pad, DraggedBallDrivesTheBallControls) {
    cs->showBall(true);
    cycle({Point{275, 300}});
    cycle({Point{277, 302}});  // less than 3 pixels: the ball stays
    expect(expected(), "small move");
    cycle({Point{400, 150}});
    expect(expected().control(2, 400, 800).control(3, 150, kH), "drag");
    EXPECT_EQ(graphics->getBallX(), 400);
    EXPECT_EQ(graphics->getBallY(), 150);
    cycle({});  // let go without travel: the ball rests, nothing else
    expect(expected(), "let go");
    cycles(600);
    EXPECT_EQ(graphics->getBallX(), 400);
    expect(expected(), "at rest");
}

struct ThrowCase {
    const char* name;
    bool stringsShown;
    int dx, dy;  // each of five drags
    Point released;
    Point step1, step2;
    Point grab{275, 300};  // where the ball is grabbed: the drags start there
};

class Throw : public Pad, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(Throw, BallTravelsOnAndBounces) {
    const ThrowCase& c = GetParam();
    cs->showBall(true);
    cs->showStrings(c.stringsShown);
    cs->setBallTravelOn(true);
    const int w1 = c.stringsShown ? 550 : 800;
    // A grab off the ball's centre drags it there at once; the five drags
    // that follow push that sample out of the history.
    cycle({c.grab});
    for (int i = 1; i <= 5; ++i)
        cycle({Point{static_cast<unsigned>(static_cast<int>(c.grab.x) + i * c.dx),
                     static_cast<unsigned>(static_cast<int>(c.grab.y) + i * c.dy)}});
    ASSERT_EQ(cs->ballX, static_cast<int>(c.released.x));
    ASSERT_EQ(cs->ballY, static_cast<int>(c.released.y));
    cycle({});  // thrown
    drain();
    // A step comes when more than 500 cycles passed since the last drag.
    cycles(499);
    EXPECT_EQ(graphics->getBallX(), static_cast<int>(c.released.x));
    EXPECT_EQ(graphics->getBallY(), static_cast<int>(c.released.y));
    expect(expected(), "before the first step");
    cycle();
    EXPECT_EQ(graphics->getBallX(), static_cast<int>(c.step1.x));
    EXPECT_EQ(graphics->getBallY(), static_cast<int>(c.step1.y));
    expect(expected().control(2, static_cast<int>(c.step1.x), w1).control(3, static_cast<int>(c.step1.y), kH),
           "first step");
    cycles(500);
    EXPECT_EQ(graphics->getBallX(), static_cast<int>(c.step1.x));
    cycle();
    EXPECT_EQ(graphics->getBallX(), static_cast<int>(c.step2.x));
    EXPECT_EQ(graphics->getBallY(), static_cast<int>(c.step2.y));
    expect(expected().control(2, static_cast<int>(c.step2.x), w1).control(3, static_cast<int>(c.step2.y), kH),
           "second step");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Throw,
    ::testing::Values(
        // Five drags of +10: dx sum -50, velocity -5, a step of +2 (-5 / 2 = -2).
        ThrowCase{"Slow", false, 10, 0, {325, 300}, {327, 300}, {329, 300}},
        // Velocity -26: 540 + 13 reaches W1 = 550: 549, and back by 13.
        ThrowCase{"RightEdge", true, 53, 0, {540, 300}, {549, 300}, {536, 300}},
        ThrowCase{"LeftEdge", true, -53, 0, {10, 300}, {0, 300}, {13, 300}},
        // Velocity -29: 590 + 14 reaches H: 599, and back.
        ThrowCase{"BottomEdge", false, 0, 58, {275, 590}, {275, 599}, {275, 585}},
        ThrowCase{"TopEdge", false, 0, -58, {275, 10}, {275, 0}, {275, 14}},
        // A step ending on W1 or H itself is held one pixel inside and
        // bounces; at 0 only a step past it bounces, so a ball landing on 0
        // rests there for one more step.
        ThrowCase{"OntoTheRightEdge", true, 54, 0, {537, 300}, {549, 300}, {536, 300}, {267, 300}},
        ThrowCase{"OntoTheLeftEdge", true, -54, 0, {13, 300}, {0, 300}, {0, 300}, {283, 300}},
        ThrowCase{"OntoTheBottomEdge", false, 0, 54, {275, 587}, {275, 599}, {275, 586}, {275, 317}},
        ThrowCase{"OntoTheTopEdge", false, 0, -54, {275, 13}, {275, 0}, {275, 0}, {275, 283}},
        // Velocities between -3 and 3 are none; -4 (dx sum -40) is the slowest travel.
        ThrowCase{"TooSlow", false, 7, 0, {310, 300}, {310, 300}, {310, 300}},
        ThrowCase{"Slowest", false, 8, 0, {315, 300}, {317, 300}, {319, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count of cycles since the ball last moved runs on while it is held
// still; after 2^31 cycles (half an hour at the loop's idle pace) letting go
// must still be a release (unheld notes end), not a throw.
TEST_F(Pad, BallHeldStillForHoursIsReleasedNotThrown) {
    cs->showBall(true);
    cs->setBallTravelOn(true);
    cycle(frets(0, 0, 5, 0, 0, 0));
    cycle({Point{600, 300}});                   // a pad touch strikes string 2
    cycle({Point{600, 300}, Point{275, 300}});  // another grabs the ball
    cycle({Point{}, Point{275, 300}});          // the pad touch ends
    cs->travelCounter = std::numeric_limits<int>::max() - 2;  // stands in for 2^31 still cycles
    for (int i = 0; i < 5; ++i) cycle({Point{}, Point{275, 300}});
    drain();
    cycle({});
    // Released: the note ends; the ball, long at rest, is placed where it is.
    expect(expected().ringOff(2, 5).control(2, 275, 800).control(3, 300, kH), "ball let go");
    EXPECT_EQ(graphics->getBallX(), 275);
}

// A ball let go less than 1500 update cycles after its last drag is thrown
// and travels on; from 1500 cycles on it is released where it is.
struct ThrowWindowCase {
    const char* name;
    int stillCycles;  // cycles held still after the last drag, the drag's own cycle counted
    bool thrown;
};

class ThrowWindow : public Pad, public ::testing::WithParamInterface<ThrowWindowCase> {};

TEST_P(ThrowWindow, DecidesBetweenThrowAndRelease) {
    cs->showBall(true);
    cs->setBallTravelOn(true);
    cycle({Point{275, 300}});
    for (unsigned i = 1; i <= 5; ++i) cycle({Point{275 + 10 * i, 300}});  // velocity -5: steps of +2
    for (int i = 1; i < GetParam().stillCycles; ++i) cycle({Point{325, 300}});
    cycle({});
    cycles(501);
    // Long at rest, the ball takes a step at once and another 501 cycles
    // later: two steps of +2 when thrown, none when released.
    EXPECT_EQ(graphics->getBallX(), GetParam().thrown ? 329 : 325);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowWindow,
                         ::testing::Values(ThrowWindowCase{"Cycles1499", 1499, true},
                                           ThrowWindowCase{"Cycles1500", 1500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Movement of at least 3 pixels on either axis counts; 2 does not.
struct ThresholdCase {
    const char* name;
    bool ball;  // the ball is grabbed, else a pad touch drags
    int dx, dy;
    bool moves;
};

class MovementThreshold : public Pad, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(MovementThreshold, ThreePixelsMove) {
    const ThresholdCase& c = GetParam();
    cs->showBall(c.ball);
    const Point start = c.ball ? Point{275, 300} : Point{200, 200};  // the ball starts at (275, 300)
    cycle({start});
    drain();
    const Point to{static_cast<unsigned>(static_cast<int>(start.x) + c.dx),
                   static_cast<unsigned>(static_cast<int>(start.y) + c.dy)};
    cycle({to});
    Expected e = expected();
    // A drag this short stays in the 19-pixel dead zone: the drag controls report their centre.
    if (c.moves && c.ball) e.control(2, static_cast<int>(to.x), 800).control(3, static_cast<int>(to.y), kH);
    if (c.moves && !c.ball) e.control(4, 400, 800).control(5, 300, kH);
    expect(e);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovementThreshold,
    ::testing::Values(ThresholdCase{"BallX2", true, 2, 0, false}, ThresholdCase{"BallX3", true, 3, 0, true},
                      ThresholdCase{"BallYMinus3", true, 0, -3, true}, ThresholdCase{"BallBoth2", true, -2, 2, false},
                      ThresholdCase{"TouchX2", false, 2, 0, false}, ThresholdCase{"TouchX3", false, 3, 0, true},
                      ThresholdCase{"TouchYMinus3", false, 0, -3, true},
                      ThresholdCase{"TouchBoth2", false, -2, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// In left-hand mode the instrument is held the other way up: every vertical
// control, drag origin and the sustain direction are measured from the
// bottom of the screen.
class LeftHand : public Pad {
protected:
    void SetUp() override {
        Pad::SetUp();
        cs->setLeftHandMode(true);
        drain();
    }
};

TEST_F(LeftHand, TouchAndDragAreMeasuredFromTheBottom) {
    cycle({Point{300, 100}});
    const int open[6] = {0, 0, 0, 0, 0, 0};
    // The drag test compares the screen position with the mirrored origin,
    // so a new touch away from the middle drags at once, at the centre.
    expect(padPress(300, 500, open).control(4, 400, 800).control(5, 300, kH), "touch_y from the bottom");
    cycle({Point{300, 150}});
    // Origin 500 (mirrored), now 450: 300 + 300 * (480 - 450) / 480 = 318;
    // right-handed the same move gives 282.
    expect(expected().control(4, 400, 800).control(5, 318, kH), "drag_y from the bottom");
}

TEST_F(LeftHand, SustainNeedsADragDownTheScreen) {
    cs->setSustainEnabled(true);
    cycle(frets(0, 5, 0, 0, 0, 0), {Point{300, 100}});
    cycle({Point{300, 300}});
    EXPECT_FALSE(cs->sustained[4]) << "200 pixels";
    cycle({Point{300, 303}});  // the next 3-pixel step
    EXPECT_TRUE(cs->sustained[4]) << "the reader mirrors the neck: the fretted string is 4";
    EXPECT_TRUE(graphics->isSustainShown(1));
}

TEST_F(LeftHand, BallYIsMeasuredFromTheBottom) {
    cs->showBall(true);
    cycle({Point{275, 300}});  // the ball starts in the middle of the 550-pixel window
    drain();
    cycle({Point{350, 200}});
    expect(expected().control(2, 350, 800).control(3, 400, kH), "ball_y from the bottom");
}

// The sustain gesture is a drag of more than 200 pixels up the screen.
TEST_F(Pad, SustainNeedsADragUpTheScreen) {
    cs->setSustainEnabled(true);
    cycle(frets(0, 5, 0, 0, 0, 0), {Point{300, 400}});
    cycle({Point{300, 200}});
    EXPECT_FALSE(cs->sustained[1]) << "200 pixels";
    cycle({Point{300, 197}});  // the next 3-pixel step
    EXPECT_TRUE(cs->sustained[1]);
}

TEST_F(Pad, BallReleasedEndsUnheldNotes) {
    cs->showBall(true);
    cycle(frets(0, 0, 5, 0, 0, 0));
    cycle({Point{600, 300}});  // a pad touch strikes string 2
    cycle({Point{600, 300}, Point{275, 300}});  // another grabs the ball
    drain();
    cycle({Point{}, Point{275, 300}});  // the pad touch ends; the ball still holds
    expect(expected().control(4, 400, 800).control(5, 300, kH), "pad touch ends");
    cycle({});  // ball let go (travel off): the note ends
    expect(expected().ringOff(2, 5), "ball let go");
}

// Frets on strings 1 and 3 during an upward drag of more than 200 pixels
// latch those strings; an earlier latch on string 0 is undone and its note
// ends, while a string touched on screen keeps sounding.
TEST_F(Pad, SustainGesture) {
    cs->setSustainEnabled(true);
    cs->showStrings(true);
    cycle(frets(4, 2, 0, 0, 0, 0), {Point{300, 400}});
    cycle({Point{300, 199}});  // 201 up
    EXPECT_TRUE(cs->sustained[0]);
    EXPECT_TRUE(cs->sustained[1]);
    EXPECT_TRUE(graphics->isSustainShown(0));
    EXPECT_TRUE(graphics->isSustainShown(1));
    cycle(frets(0, 0, 0, 0, 0, 0), {});
    drain();

    // String 4 held on screen (band 4), then the gesture with frets 1 and 3.
    cycle({Point{650, 152}});
    drain();
    cycle(frets(0, 5, 0, 7, 0, 0), {Point{650, 152}, Point{300, 400}});
    // The neck presses glide (the pad holds the strings); the pad touch then
    // strikes 1 and 3 and starts string 2 silently; string 0 is latched and
    // rings on, string 4 is held on screen.
    expect(expected()
               .glide(1, 5, Expected::note(1, 2), false)
               .glide(3, 7, Expected::note(3, 0), true)  // its silent open string
               .control(0, 250, 550)
               .control(1, 400, kH)
               .strike(1, 5, Expected::note(1, 5))
               .silentOpen(2, Expected::note(2, 0))
               .strike(3, 7, Expected::note(3, 7)),
           "pad touch");
    cycle({Point{650, 152}, Point{300, 200}});  // exactly 200 up: nothing yet
    // y: 300 + 300 * (380 - 200) / 380 = 442
    expect(expected().control(4, 275, 550).control(5, 442, kH), "200 up");
    EXPECT_TRUE(cs->sustained[0]);
    cycle({Point{650, 152}, Point{300, 150}});  // 250 up
    expect(expected().control(4, 275, 550).ringOff(0, 4).control(5, 481, kH), "250 up");
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(cs->sustained[s], s == 1 || s == 3) << s;
        EXPECT_EQ(graphics->isSustainShown(static_cast<unsigned>(s)), s == 1 || s == 3) << s;
    }
    // Everything let go: the latched strings ring on, string 4 ends.
    cycle(frets(0, 0, 0, 0, 0, 0), {Point{650, 152}, Point{}});
    expect(expected().control(4, 275, 550).control(5, 300, kH), "pad and neck let go");
    cycle({});
    expect(expected().ringOff(4, 0), "string let go");
}

TEST_F(Pad, SustainGestureNeedsTheOption) {
    cycle(frets(0, 5, 0, 0, 0, 0), {Point{300, 400}});
    cycle({Point{300, 100}});
    EXPECT_FALSE(cs->sustained[1]);
    EXPECT_FALSE(graphics->isSustainShown(1));
}

// The menus open when both left corners were touched together and every
// finger has been lifted; the menus themselves do not exist yet, so the
// opening shows as the centred pad controls and the silenced strings.
struct MenuStep {
    std::vector<Point> touches;
    bool opens;
};

struct MenuCase {
    const char* name;
    std::vector<MenuStep> steps;
};

class MenuGesture : public Pad, public ::testing::WithParamInterface<MenuCase> {
protected:
    void feed(const std::vector<Point>& touches) {
        Point p[5] = {};
        for (std::size_t k = 0; k < touches.size(); ++k) p[k] = touches[k];
        cycle({p[0], p[1], p[2], p[3], p[4]});
    }
};

constexpr Point kTopLeft{40, 40}, kBottomLeft{40, 560}, kMiddle{400, 300};

TEST_P(MenuGesture, OpensOnlyOnLiftingBothCorners) {
    const Bytes centre =
        Expected(1).control(0, 400, 800).control(1, 300, kH).control(4, 400, 800).control(5, 300, kH).out.bytes;
    int step = 0;
    for (const MenuStep& s : GetParam().steps) {
        feed(s.touches);
        const Bytes out = outBytes();
        const Bytes link = linkBytes();
        const bool opened = out.size() >= centre.size() && std::equal(centre.begin(), centre.end(), out.begin());
        EXPECT_EQ(opened, s.opens) << "step " << step << ": " << hex(out);
        if (s.opens) {
            EXPECT_EQ(streamDifference(link, Expected(1).allNotesOff().link.bytes), "");
            EXPECT_FALSE(graphics->isPaused());
            EXPECT_TRUE(board::simulatedDisplay()->scaled());
        }
        ++step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuGesture,
    ::testing::Values(
        MenuCase{"BothCornersThenLift", {{{kTopLeft, kBottomLeft}, false}, {{}, true}, {{kMiddle}, false}, {{}, false}}},
        MenuCase{"LiftOneAtATime",
                 {{{kTopLeft, kBottomLeft}, false}, {{Point{}, kBottomLeft}, false}, {{}, true}}},
        MenuCase{"WithAThirdFinger",
                 {{{kTopLeft, kBottomLeft, kMiddle}, false}, {{Point{}, Point{}, kMiddle}, false}, {{}, true}}},
        MenuCase{"TopLeftOnly", {{{kTopLeft}, false}, {{}, false}}},
        MenuCase{"OneAfterTheOther", {{{kTopLeft}, false}, {{}, false}, {{kBottomLeft}, false}, {{}, false}}},
        // The corners reach 80 pixels in: x <= 80, y <= 80 and y >= 520.
        MenuCase{"AtTheLimits", {{{Point{80, 80}, Point{80, 520}}, false}, {{}, true}}},
        MenuCase{"InsideTheLimits", {{{Point{79, 79}, Point{79, 521}}, false}, {{}, true}}},
        MenuCase{"XPastTheLimit", {{{Point{81, 40}, Point{40, 560}}, false}, {{}, false}}},
        MenuCase{"TopYPastTheLimit", {{{Point{40, 81}, Point{40, 560}}, false}, {{}, false}}},
        MenuCase{"BottomYPastTheLimit", {{{Point{40, 40}, Point{40, 519}}, false}, {{}, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pad, MenuGestureCentresAShownBall) {
    cs->showBall(true);
    cycle({Point{275, 300}});
    cycle({Point{500, 500}});
    cycle({});
    cycle({kTopLeft, kBottomLeft});
    drain();
    cycle({});
    EXPECT_EQ(graphics->getBallX(), 400);
    EXPECT_EQ(graphics->getBallY(), 300);
    const Bytes out = outBytes();
    const Bytes centre = Expected(1)
                             .control(0, 400, 800)
                             .control(1, 300, kH)
                             .control(4, 400, 800)
                             .control(5, 300, kH)
                             .control(2, 400, 800)
                             .control(3, 300, kH)
                             .out.bytes;
    ASSERT_GE(out.size(), centre.size());
    EXPECT_EQ(streamDifference(Bytes(out.begin(), out.begin() + static_cast<long>(centre.size())), centre), "");
    // Still shown and still the ball: a touch there grabs it, nothing sounds.
    drain();
    cycle({Point{400, 300}});
    expect(expected(), "the centred ball grabbed");
    EXPECT_FALSE(graphics->isTouchShown(0));
}

TEST_F(Pad, MenuGestureClearsTheSustain) {
    cs->setSustainEnabled(true);
    cycle(frets(0, 5, 0, 0, 0, 0), {Point{300, 400}});
    cycle({Point{300, 100}});
    cycle(frets(0, 0, 0, 0, 0, 0), {});
    ASSERT_TRUE(graphics->isSustainShown(1));
    cycle({kTopLeft, kBottomLeft});
    cycle({});
    EXPECT_FALSE(cs->sustained[1]);
    EXPECT_FALSE(graphics->isSustainShown(1));
}

TEST(FactoryTest, CombinationIsBothOuterStringsAt24AndTheMiddleOnesAt1) {
    EXPECT_TRUE(ControlScreen::isFactoryTestCombination(frets(24, 0, 1, 1, 0, 24)));
    EXPECT_FALSE(ControlScreen::isFactoryTestCombination(frets(24, 0, 1, 1, 0, 23)));
    EXPECT_FALSE(ControlScreen::isFactoryTestCombination(frets(24, 3, 1, 1, 0, 24)));
}

// The test program takes over a display that the renderer has left: paused,
// frame A black and shown, not enlarged.
TEST_F(Pad, FactoryTestCombinationHandsOverToTheTestProgram) {
    SKIP_DEATH_TEST_UNDER_EMULATOR();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Graphics* g = graphics.get();
    board::setShell([g](const std::string& c) {
        const auto display = board::simulatedDisplay();
        std::fprintf(stderr, "paused=%d scaled=%d shown=%s black=%d shell: %s\n", g->isPaused(), display->scaled(),
                     display->shownFrame() == board::LcdFrame::A ? "A" : "B",
                     display->pixel(board::DisplayRegion::FrameA, 10, 10) == 0, c.c_str());
        return 0;
    });
    board::simulatedDisplay()->mapRegion(board::DisplayRegion::FrameA)[10 + 800 * 10] = 0xFFFFFF;
    EXPECT_EXIT(
        {
            cycle(frets(24, 0, 1, 1, 0, 24), {kTopLeft, kBottomLeft});
            cycle({});
        },
        ::testing::ExitedWithCode(1), "paused=1 scaled=0 shown=A black=1 shell: /usr/test_mode/testmode; reboot");
}

// Opening the menus pauses the renderer and gives it 60 ms to finish its
// picture before frame A is cleared and shown for the menus.
TEST_F(Pad, MenuEntryPausesWaitsAndClearsFrameA) {
    const auto display = board::simulatedDisplay();
    display->mapRegion(board::DisplayRegion::FrameA)[10 + 800 * 10] = 0xFFFFFF;
    const std::uint64_t selections = display->frameSelections();
    cycle({kTopLeft, kBottomLeft});
    display->holdFrameSelection(true);
    const auto start = std::chrono::steady_clock::now();
    std::thread lift([&] { cycle({}); });
    const bool held = display->waitUntilSelectionHeld(std::chrono::seconds(10));
    const auto reached = std::chrono::steady_clock::now();
    const bool pausedThen = graphics->isPaused();
    display->holdFrameSelection(false);
    lift.join();
    ASSERT_TRUE(held);
    EXPECT_TRUE(pausedThen);
    EXPECT_GE(reached - start, std::chrono::milliseconds(60));
    EXPECT_EQ(display->frameSelections(), selections + 1);
    EXPECT_EQ(display->shownFrame(), board::LcdFrame::A);
    EXPECT_EQ(display->pixel(board::DisplayRegion::FrameA, 10, 10), 0u);
    EXPECT_FALSE(graphics->isPaused());
    EXPECT_TRUE(display->scaled());
}

TEST_F(Pad, OtherNeckPositionsOpenTheMenusNormally) {
    cycle(frets(24, 0, 1, 1, 0, 23), {kTopLeft, kBottomLeft});
    drain();
    cycle({});
    EXPECT_TRUE(commands.empty());
}

}  // namespace
