/*
 * Turns each cycle's neck and touch readings into queued messages and handles them before the
 * cycle returns. update compares the frets with those of the previous cycle, splits the touches
 * between the ball window and the string window, lets the window methods look at them while screen
 * 0 is on top, and then empties the queue. The mode setters keep a flag here and pass the same
 * value on to the renderer or the sound engine, so both sides agree. The constructor sets defaults
 * before it reads the configuration file, and it ends the program when there is no preset to play.
 */
#include "control/ControlScreen.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "board/ProgramEnd.h"
#include "display/Graphics.h"
#include "main/Globals.h"
#include "sound/AtomicFile.h"

ControlScreen::ControlScreen(Graphics* g) : graphics(g) {
    // Saves killed half-way (power cut) leave their temporary files behind.
    removeStaleSaveFiles({working_directory, working_directory + "/presets"});
    // Scenes and string spacing get their defaults in memory first, without writing the file, so
    // that loadConfigFile works on initialised state.
    for (int i = 0; i < 6; ++i) initScene(i, false);
    setStringSpacing(12);
    loadConfigFile();
    ballShown = false;
    stringsShown = false;
    graphics->showBall(false);
    graphics->showStrings(false);
    changeScreen(0);
    graphics->clearScreen(0);
    graphics->hideFloatingWindows();
    graphics->setLCDScaled();
    for (int s = 0; s < 6; ++s) {
        stringFret[s] = soundingFret[s] = -1;
        sustained[s] = false;
    }
    firstPress = true;
    const int w1 = graphics->getWindow1Width();
    ballX = w1 / 2;
    ballY = 300;
    graphics->setXYControlPosition(static_cast<unsigned>(ballX), static_cast<unsigned>(ballY));
    // The touch controls start at their centre.
    synth.sendControl(touch_x, w1 / 2, w1);
    synth.sendControl(touch_y, kScreenHeight / 2, kScreenHeight);
    graphics->setDragOriginIndicator(static_cast<unsigned>(w1 / 2), kScreenHeight / 2);
    ballVelocityX = ballVelocityY = ballHistoryIndex = 0;
    for (auto& h : ballHistory) h[0] = h[1] = 0;
    for (bool& c : cornerTouched) c = false;
    menuPending = false;
    updatePresetList();
    // endProgram does not return, so the default preset below is loaded only when the list holds
    // at least one name.
    if (presetList.empty()) {
        std::cerr << "No presets found. Exiting." << std::endl;
        board::endProgram(1);
    }
    synth.loadPresetFromFile("[default]");
}

// Rebuilds the list from the directory. If the directory cannot be opened the list stays empty,
// which the constructor treats as having no presets.
void ControlScreen::updatePresetList() {
    presetList.clear();
    DIR* dir = opendir((working_directory + "/presets/").c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The length test rejects a file named just ".mz", which would give an empty preset name;
        // "a.mz" is listed as "a".
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".mz") == 0)
            presetList.push_back(name.substr(0, name.size() - 3));
    }
    closedir(dir);
    // readdir returns entries in no particular order.
    std::sort(presetList.begin(), presetList.end());
}

// Screen 0 takes the place of the top entry, while another number is stacked above it: from [0],
// screen 2 gives [0, 2].
void ControlScreen::changeScreen(unsigned char screen) {
    if (screen == 0) {
        if (!screenStack.empty()) screenStack.pop_back();
        graphics->setGraphicsModeNormal(tapMode);
    }
    screenStack.push_back(screen);
}

void ControlScreen::draw(Neck*, Touchpanel*) { graphics->draw(); }

// ---- messages

// Each message sets only its own fields: type, position, string, fret, touch.
void ControlScreen::newButtonEvent(int kind, int string, int fret) {
    queue(control_message_t{kind, coord{}, string, fret, 0});
}

void ControlScreen::newTouchEvent(int kind, int touch, coord position) {
    queue(control_message_t{kind, position, 0, 0, touch});
}

void ControlScreen::newStringEvent(int kind, int touch, int string, coord position) {
    queue(control_message_t{kind, position, string, 0, touch});
}

void ControlScreen::newAutoEvent(int kind, coord position) { queue(control_message_t{kind, position, 0, 0, 0}); }

// ---- the cycle

int ControlScreen::update(Neck* neckReader, Touchpanel* touchpanel) {
    touchpanel->getTouchState(&touches);
    neckReader->getNeckState(&neck, leftHandMode);

    // A fret change becomes one message per string. Sliding down from fret 7 to 5 queues
    // BUTTON_RELEASED with fret 5, the one still held; letting go queues it with fret 0. A rise to
    // fret 24 recalls a scene instead when scenes are enabled.
    for (int i = 0; i < 6; ++i) {
        const int now = neck.fret[i];
        const int old = oldButton[i];
        if (now == old) continue;
        if (now == 0)
            newButtonEvent(BUTTON_RELEASED, i, 0);
        else if (now > old && scenesEnabled && now == 24)
            switchSceneFromNeck(i);
        else
            newButtonEvent(now > old ? BUTTON_PRESSED : BUTTON_RELEASED, i, now);
        // Stored after a scene switch too, so holding fret 24 does not recall the scene again in
        // the next cycle.
        oldButton[i] = now;
    }

    if (stringsShown) {
        graphics->setWindow1Width(550);
        graphics->setWindow2Width(graphics->getScreenWidth() - 550);
    } else {
        graphics->setWindow1Width(kScreenWidth);
        graphics->setWindow2Width(0);
    }
    const unsigned w1 = static_cast<unsigned>(graphics->getWindow1Width());
    for (int k = 0; k < 5; ++k) {
        const unsigned x = touches.x[k];
        const unsigned y = touches.y[k];
        // Window 2 coordinates count from its own left edge: with the strings shown, a touch at x
        // = 600 becomes 50. The slot's entry in the other window is zeroed so that no old position
        // remains there.
        if (x < w1) {
            window1X[k] = x;
            window1Y[k] = y;
            window2X[k] = window2Y[k] = 0;
        } else {
            window2X[k] = x - w1;
            window2Y[k] = y;
            window1X[k] = window1Y[k] = 0;
        }
    }

    // On other screens touches queue nothing here, but neck changes found above are still handled
    // below.
    if (!screenStack.empty() && screenStack.back() == 0) {
        updateBallWindow();
        // Once a corner gesture sets the flag, it stays set for as long as exactly two touches
        // remain.
        if (testForCornerSwitches())
            spacingGesture = true;
        else if (touches.numTouches != 2)
            spacingGesture = false;
        if (stringsShown) updateStringWindow();
    }
    processEventQueue();
    return 0;
}

// The messages queued here are handled only at the end of the cycle, after SwitchToScene has
// already run. The held touch must be read with front() before its band is cleared.
void ControlScreen::switchSceneFromNeck(int string) {
    newTouchEvent(BALL_RELEASED, 0, coord{0, 0});
    touchList.clear();
    ballTouches.clear();
    for (int b = 0; b < 6; ++b) {
        // The fingers on a string are forgotten here, so a finger that
        // leaves it in this cycle is never released: each held string is
        // let go now as its last finger's leaving would (its string
        // released; the same message the string window queues). An empty
        // scene silences nothing, and in tap mode nothing else ends an open
        // string.
        if (!bandTouches[b].empty())
            newStringEvent(STRING_RELEASED, static_cast<int>(bandTouches[b].front()), mirror(b), coord{0, 0});
        bandTouches[b].clear();
        sustained[b] = false;
        graphics->setSustainIndicator(static_cast<unsigned char>(b), false);
    }
    SwitchToScene(string);
}

void ControlScreen::processEventQueue() {
    // The end of the range is taken once, so a message queued by a handler would not be visited
    // and would be dropped by the clear below. The pointer given to a handler refers to the
    // queue's own storage.
    for (control_message_t& message : messageQueue) {
        control_message_t* m = &message;
        switch (m->type) {
            case BUTTON_PRESSED: processEventButtonPressed(m); break;
            case BUTTON_RELEASED: processEventButtonReleased(m); break;
            case BALL_DRAGGED: processEventBallDragged(m); break;
            case BALL_RELEASED: processEventBallReleased(); break;
            case BALL_MOVED: processEventBallMoved(m); break;
            case TOUCH_PRESSED: processEventTouchPressed(m); break;
            case TOUCH_DRAGGED: processEventTouchDragged(m); break;
            case TOUCH_RELEASED: processEventTouchReleased(m); break;
            case STRING_PRESSED: processEventStringPressed(m); break;
            case STRING_DRAGGED: processEventStringDragged(m); break;
            case STRING_RELEASED: processEventStringReleased(m); break;
            default: break;  // ball pressed, ball pushed: nothing to do
        }
    }
    messageQueue.clear();
}

// ---- play modes

void ControlScreen::SetTapmode(bool on) {
    tapMode = on;
    // Tap mode selects the renderer's red palette; changeScreen(0) applies the same choice again.
    graphics->setGraphicsModeNormal(on);
}

void ControlScreen::showBall(bool on) {
    ballShown = on;
    graphics->showBall(on);
}

void ControlScreen::showStrings(bool on) {
    // update reads this flag to set the window widths, so the split of the touches follows from
    // the next time it gets there.
    stringsShown = on;
    graphics->showStrings(on);
}

void ControlScreen::setRingingNotes(bool on) {
    ringingNotes = on;
    synth.setModeRingingNotes(on);
}

bool ControlScreen::window1Active() const {
    // True only with screen 0 on top and at least one touch held by the pad or the ball; touches
    // on the string bands do not count.
    return !screenStack.empty() && screenStack.back() == 0 && !noWindow1Touch();
}
