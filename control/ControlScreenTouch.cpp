// The expressive pad (window 1): touches, drags, the ball and its travel,
// the sustain gesture, and the two corner gestures.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "board/Board.h"
#include "board/ProgramEnd.h"
#include "control/ControlScreen.h"
#include "display/Graphics.h"

namespace {

int distance(int a, int b) { return std::abs(a - b); }

// Null until SetMenuRunner is called; openMenus then skips the menus.
MenuRunner menuRunner = nullptr;

}  // namespace

// The ball is grabbed through a square around its centre, edges excluded: with ballX at 400, x
// from 301 to 499 counts. The casts keep the comparison signed, since ballX - 100 goes negative
// near the left edge.
bool ControlScreen::isInXYControlBounds(unsigned x, unsigned y) const {
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    return ballX - 100 < ix && ix < ballX + 100 && ballY - 100 < iy && iy < ballY + 100;
}

// Turns the five slots into events by comparing each with touchList and ballTouches as the last
// call left them. A slot joins one list at its press and stays there until it lifts, so a finger
// sliding onto the ball does not grab it. travelCounter counts calls, not time.
void ControlScreen::updateBallWindow() {
    for (unsigned t = 0; t < 5; ++t) {
        const unsigned x = window1X[t];
        const unsigned y = window1Y[t];
        const coord at{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        if (x == 0 && y == 0) {
            if (holds(touchList, t)) {
                newTouchEvent(TOUCH_RELEASED, static_cast<int>(t), at);
                touchList.remove(t);
            }
            if (ballShown && holds(ballTouches, t)) {
                // A drag within the last 1500 calls makes the lift a throw. A quick tap passes
                // too, but its press zeroed the velocity, so the ball stays put.
                if (travelCounter < 1500 && ballTravelOn) {
                    newTouchEvent(BALL_PUSHED, static_cast<int>(t), at);  // thrown: it travels on
                } else {
                    ballVelocityX = ballVelocityY = ballHistoryIndex = 0;
                    newTouchEvent(BALL_RELEASED, static_cast<int>(t), at);
                }
                ballTouches.remove(t);
            }
        } else if (!holds(touchList, t) && !holds(ballTouches, t)) {
            if (ballShown && isInXYControlBounds(x, y)) {
                newTouchEvent(BALL_PRESSED, static_cast<int>(t), at);
                // Clears what an earlier throw left, so the next velocity is built from this
                // grab's movements alone.
                travelCounter = ballVelocityX = ballVelocityY = ballHistoryIndex = 0;
                for (auto& h : ballHistory) h[0] = h[1] = 0;
                ballTouches.push_back(t);
            } else {
                newTouchEvent(TOUCH_PRESSED, static_cast<int>(t), at);
                setDragPointOrigin(static_cast<int>(t), &at);
                touchList.push_back(t);
            }
        }
    }

    if (ballTouches.empty() || !ballShown) {
        if (ballTravelOn && travelCounter > 500) {
            const int w1 = graphics->getWindow1Width();
            // Velocity is old position minus new, hence the subtraction: at ballX 400 and velocity
            // -10 the ball goes on to 405. Nothing here slows it down; it only turns round at the
            // edges.
            int nx = ballX - ballVelocityX / 2;
            int ny = ballY - ballVelocityY / 2;
            // Bounce off the window's edges.
            if (nx >= w1) {
                nx = w1 - 1;
                ballVelocityX = -ballVelocityX;
            }
            if (nx < 0) {
                nx = 0;
                ballVelocityX = -ballVelocityX;
            }
            if (ny >= kScreenHeight) {
                ny = kScreenHeight - 1;
                ballVelocityY = -ballVelocityY;
            }
            if (ny < 0) {
                ny = 0;
                ballVelocityY = -ballVelocityY;
            }
            newAutoEvent(BALL_MOVED, coord{nx, ny});
            travelCounter = 0;
        }
    } else {
        const unsigned t = ballTouches.front();
        const int x = static_cast<int>(window1X[t]);
        const int y = static_cast<int>(window1Y[t]);
        // Movements under 3 pixels on both axes are ignored. The displacement is recorded before
        // the event because it is measured from ballX and ballY, which moveBall overwrites.
        if (distance(x, ballX) >= 3 || distance(y, ballY) >= 3) {
            if (ballTravelOn) recordBallDisplacement(x, y);
            newTouchEvent(BALL_DRAGGED, static_cast<int>(t), coord{x, y});
            travelCounter = 0;
        }
    }
    // Saturates: only its small values matter, and a ball held still for
    // hours must not look freshly thrown.
    if (travelCounter < std::numeric_limits<int>::max()) ++travelCounter;

    for (unsigned t : touchList) {
        const int x = static_cast<int>(window1X[t]);
        const int y = static_cast<int>(window1Y[t]);
        // A drag must be 3 pixels from its origin and 3 from the last point reported: the first
        // test ignores a resting finger, the second limits the number of events.
        const bool leftOrigin = distance(x, dragOrigin[t].x) >= 3 || distance(y, dragOrigin[t].y) >= 3;
        const bool moved = distance(x, lastDrag[t].x) >= 3 || distance(y, lastDrag[t].y) >= 3;
        if (leftOrigin && moved) {
            newTouchEvent(TOUCH_DRAGGED, static_cast<int>(t), coord{x, y});
            lastDrag[t] = coord{x, y};
        }
    }
}

// The velocity is the last five displacements summed and divided by 10, half their mean. Five
// moves of 20 pixels to the right store -20 each, sum to -100 and give -10. After a grab, slots
// not yet written count as 0, so a short flick throws more slowly.
void ControlScreen::recordBallDisplacement(int x, int y) {
    // dx values go to the even slots, dy values to the odd ones: the history
    // holds the last five samples.
    const int i = ballHistoryIndex;
    ballHistory[i][0] = ballX - x;
    ballHistory[i + 1][1] = ballY - y;
    // The index runs 0, 2, 4, 6, 8 and back to 0, which keeps i + 1 at 9 or below.
    ballHistoryIndex = i + 2 > 9 ? 0 : i + 2;
    int sumX = 0, sumY = 0;
    for (const auto& h : ballHistory) {
        sumX += h[0];
        sumY += h[1];
    }
    ballVelocityX = sumX / 10;
    ballVelocityY = sumY / 10;
    // Velocities up to 3 either way become 0, so a ball let go almost at rest does not creep.
    if (ballVelocityX >= -3 && ballVelocityX <= 3) ballVelocityX = 0;
    if (ballVelocityY >= -3 && ballVelocityY <= 3) ballVelocityY = 0;
}

void ControlScreen::processEventTouchPressed(control_message_t* m) {
    const int w1 = graphics->getWindow1Width();
    const int x = m->position.x;
    const int y = m->position.y;
    synth.sendControl(touch_x, w1 - x, w1);
    synth.sendControl(touch_y, yPrime(y), kScreenHeight);

    // A touch on the pad strikes every fretted string not held on screen.
    bool struck = false;
    for (int u = 0; u < 6; ++u) {
        if (!bandTouches[mirror(u)].empty()) continue;
        const int f = neck.fret[u];
        if (f != 0) {
            // A string is fresh when no note is recorded for it and no latch holds it; otherwise
            // it is struck again as not fresh.
            const bool fresh = stringFret[u] == -1 && !sustained[u];
            stringFret[u] = soundingFret[u] = static_cast<std::int8_t>(f);
            synth.sendNoteOn(u, f, true, true, fresh);
            // An open string that is latched keeps its note and its fret records; an unlatched one
            // is marked with -1, meaning no note.
            struck = true;
        } else if (!sustained[u]) {
            synth.startEnvelope(u, 0, 0);
            stringFret[u] = soundingFret[u] = -1;
        }
    }
    if (struck) {
        firstPress = false;
    } else {
        firstPress = true;
        for (int u = 0; u < 6; ++u) {
            if (sustained[u] || !bandTouches[mirror(u)].empty()) continue;
            synth.sendStopSound(u, soundingFret[u]);
            stringFret[u] = soundingFret[u] = -1;
        }
    }
    graphics->setDragOriginIndicator(static_cast<unsigned>(x), static_cast<unsigned>(y));
    graphics->setTouchIndicator(static_cast<unsigned>(m->touch), static_cast<unsigned>(x), static_cast<unsigned>(y));
}

void ControlScreen::processEventTouchDragged(control_message_t* m) {
    if (touchList.empty()) {
        std::cout << "This should not have happened." << std::endl;
        return;
    }
    const unsigned t = static_cast<unsigned>(m->touch);
    const int x = m->position.x;
    const int y = m->position.y;
    // Only the newest touch drives the drag controls.
    if (t != touchList.back()) {
        graphics->setTouchIndicator(t, static_cast<unsigned>(x), static_cast<unsigned>(y));
        return;
    }
    const int w1 = graphics->getWindow1Width();
    const unsigned vx = processDrag(static_cast<unsigned>(x), static_cast<unsigned>(w1),
                                    static_cast<unsigned>(dragOrigin[t].x));
    synth.sendControl(drag_x, static_cast<int>(vx), w1);
    const int yp = yPrime(y);
    const unsigned vy = processDrag(static_cast<unsigned>(yp), kScreenHeight, static_cast<unsigned>(dragOrigin[t].y));
    const int dy = dragOrigin[t].y - yp;

    // Sustain gesture: a long drag upwards latches the fretted strings.
    if (dy > 200 && sustainEnabled) {
        for (int u = 0; u < 6; ++u) {
            const int b = mirror(u);
            const int f = neck.fret[u];
            if (f == 0) {
                sustained[u] = false;
                if (stringFret[u] != -1 && bandTouches[b].empty()) {
                    synth.sendNoteOffRinging(u, stringFret[u]);
                    stringFret[u] = -1;
                }
                graphics->setSustainIndicator(static_cast<unsigned char>(b), false);
            } else {
                sustained[u] = true;
                stringFret[u] = static_cast<std::int8_t>(f);
                graphics->setSustainIndicator(static_cast<unsigned char>(b), true);
            }
        }
    }
    synth.sendControl(drag_y, static_cast<int>(vy), kScreenHeight);
    graphics->setTouchIndicator(t, static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// Ends the notes that nothing holds any longer. stringFret becomes -1, so a second call sends
// nothing for that string, while soundingFret still names the fret that was left ringing.
void ControlScreen::releaseUnheldStrings() {
    for (int u = 0; u < 6; ++u) {
        if (stringFret[u] == -1 || !bandTouches[mirror(u)].empty() || tapMode || sustained[u]) continue;
        synth.sendNoteOffRinging(u, stringFret[u]);
        stringFret[u] = -1;
    }
}

void ControlScreen::processEventTouchReleased(control_message_t* m) {
    // The drag controls return to the middle only when no pad touch is left. A finger still on the
    // ball keeps the strings sounding; processEventBallReleased can release them later.
    if (touchList.empty()) {
        const int w1 = graphics->getWindow1Width();
        synth.sendControl(drag_x, w1 / 2, w1);
        synth.sendControl(drag_y, kScreenHeight / 2, kScreenHeight);
        if (ballTouches.empty()) releaseUnheldStrings();
    }
    graphics->hideTouchIndicator(static_cast<unsigned>(m->touch));
}

// Stores the position as well as sending it, because updateBallWindow takes its hit test, its
// 3-pixel test and the next travel step from ballX and ballY and never sets them itself.
void ControlScreen::moveBall(control_message_t* m) {
    const int w1 = graphics->getWindow1Width();
    const int x = m->position.x;
    const int y = m->position.y;
    synth.sendControl(ball_x, x, w1);
    synth.sendControl(ball_y, yPrime(y), kScreenHeight);
    ballX = x;
    ballY = y;
    graphics->setXYControlPosition(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

void ControlScreen::processEventBallDragged(control_message_t* m) { moveBall(m); }
void ControlScreen::processEventBallMoved(control_message_t* m) { moveBall(m); }

void ControlScreen::processEventBallReleased() {
    if (noWindow1Touch() && !tapMode) releaseUnheldStrings();
}

bool ControlScreen::isFactoryTestCombination(const neckstate& n) {
    static const unsigned char combination[6] = {24, 0, 1, 1, 0, 24};
    return std::equal(n.fret, n.fret + 6, combination);
}

bool ControlScreen::testForCornerSwitches() {
    constexpr unsigned W = kScreenWidth;
    constexpr unsigned H = kScreenHeight;
    // Rebuilt on each call, so a pair counts only when both corners are touched at the same
    // moment.
    for (bool& c : cornerTouched) c = false;
    for (int k = 0; k < 5; ++k) {
        const unsigned x = touches.x[k];
        const unsigned y = touches.y[k];
        if (x == 0 && y == 0) continue;
        if (x >= W - 80 && y >= H - 80) cornerTouched[0] = true;  // A
        if (x >= W - 80 && y <= 80) cornerTouched[1] = true;      // B
        if (x <= 80 && y >= H - 80) cornerTouched[2] = true;      // C
        if (x <= 80 && y <= 80) cornerTouched[3] = true;          // D
    }
    if (stringsShown && cornerTouched[0] && cornerTouched[1]) return true;
    // menuPending must outlive the touch: cornerTouched is false again once the fingers lift,
    // which is when the menus open.
    if (cornerTouched[2] && cornerTouched[3]) menuPending = true;
    bool anyTouch = false;
    for (int k = 0; k < 5; ++k) anyTouch = anyTouch || touches.x[k] != 0 || touches.y[k] != 0;
    // The menus open when the fingers are lifted, not when they touch.
    if (menuPending && !anyTouch) openMenus();
    return false;
}

void ControlScreen::openMenus() {
    const int w1 = graphics->getWindow1Width();
    // Must come before the sleep: the renderer reads the pause only before it starts a set, so a
    // picture under way still finishes, including the 20 ms wait in its flip.
    graphics->setPaused(true);
    // Lets the renderer finish its picture; through the board's pause, which
    // a test or a fuzzer may make instant.
    board::sleepMicroseconds(60000);
    synth.sendControl(touch_x, w1 / 2, w1);
    synth.sendControl(touch_y, kScreenHeight / 2, kScreenHeight);
    synth.sendControl(drag_x, w1 / 2, w1);
    synth.sendControl(drag_y, kScreenHeight / 2, kScreenHeight);
    if (ballShown) {
        synth.sendControl(ball_x, w1 / 2, w1);
        synth.sendControl(ball_y, kScreenHeight / 2, kScreenHeight);
        ballX = w1 / 2;
        ballY = kScreenHeight / 2;
        graphics->setXYControlPosition(static_cast<unsigned>(ballX), static_cast<unsigned>(ballY));
    }
    graphics->hideFloatingWindows();
    graphics->setLCDUnScaled();
    if (isFactoryTestCombination(neck)) {
        board::shell("/usr/test_mode/testmode; reboot");
        board::endProgram(1);
    }
    synth.sendCurrentSynthNotesOff();
    // Here b numbers strings for sustained and bands for the indicator, which are elsewhere paired
    // through mirror(). The order makes no difference, as all six are cleared.
    for (int b = 0; b < 6; ++b) {
        sustained[b] = false;
        graphics->setSustainIndicator(static_cast<unsigned char>(b), false);
    }
    // The menus run here, on this thread, until the player closes them.
    if (menuRunner != nullptr) menuRunner();
    // The neck played the strings directly in the menus: the notes it left
    // sounding are play mode's to end now. Its first cycle may not reach a
    // string (fret 24 recalls a scene; a fret unchanged since before the
    // menus sends nothing), and a release ends only a string's sounding fret.
    for (int s = 0; s < 6; ++s) soundingFret[s] = stringFret[s];
    graphics->setLCDScaled();
    graphics->setDragOriginIndicator(static_cast<unsigned>(w1 / 2), kScreenHeight / 2);
    // Drawing resumes only after scaling is back on, so no picture is shown in the menus' display
    // mode.
    graphics->setPaused(false);
    cornerTouched[2] = cornerTouched[3] = false;
    // Left set, this would reopen the menus on the next call without a touch.
    menuPending = false;
}

void SetMenuRunner(MenuRunner runner) { menuRunner = runner; }
