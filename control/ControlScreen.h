#pragma once
// The performance controller of play mode: once per cycle of the main loop
// it turns the newest neck and touch states into control messages and
// handles them: notes through the sound engine, continuous controls through
// the engine's control assignments, indicators through the renderer. It also
// keeps the player's configuration file and the six scenes.
//
// Main thread only.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "control/ControlMessage.h"
#include "control/ControlMessageQueue.h"
#include "control/Scene.h"
#include "control/TouchSlots.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "sound/Synth.h"

namespace tinyxml2 {
class XMLElement;
}

class Graphics;

class ControlScreen {
public:
    explicit ControlScreen(Graphics* g);
    ControlScreen(const ControlScreen&) = delete;
    ControlScreen& operator=(const ControlScreen&) = delete;

    // ---- update cycle
    int update(Neck* neckReader, Touchpanel* touchpanel);
    void draw(Neck* neckReader, Touchpanel* touchpanel);
    void processEventQueue();
    void changeScreen(unsigned char screen);
    void updatePresetList();
    Synth* GetSynth() { return &synth; }

    // ---- play modes
    bool GetTapmode() const { return tapMode; }
    void SetTapmode(bool on);
    bool isShowBall() const { return ballShown; }
    void showBall(bool on);
    bool isShowStrings() const { return stringsShown; }
    void showStrings(bool on);
    bool getLeftHandMode() const { return leftHandMode; }
    void setLeftHandMode(bool on);
    bool getBallTravelOn() const { return ballTravelOn; }
    void setBallTravelOn(bool on) { ballTravelOn = on; }
    bool isSustainEnabled() const { return sustainEnabled; }
    void setSustainEnabled(bool on) { sustainEnabled = on; }
    bool isRingingNotes() const { return ringingNotes; }
    void setRingingNotes(bool on);
    bool isScenesEnabled() const { return scenesEnabled; }
    void setScenesEnabled(bool on) { scenesEnabled = on; }

    // ---- strings and notes
    int setStringSpacing(int spacing);
    void updateStringWindow();
    void processEventButtonPressed(control_message_t* m);
    void processEventButtonReleased(control_message_t* m);
    void processEventStringPressed(control_message_t* m);
    void processEventStringDragged(control_message_t* m);
    void processEventStringReleased(control_message_t* m);
    void playNotes(neckstate* ns);
    void turnCurrentNotesOff(neckstate* ns = nullptr);
    void setDragPointOrigin(int touch, const coord* c);
    static unsigned getDistance(unsigned a, unsigned b) { return a > b ? a - b : b - a; }
    static unsigned processDrag(unsigned x, unsigned width, unsigned origin);

    // ---- touches, ball and corners
    void updateBallWindow();
    void processEventTouchPressed(control_message_t* m);
    void processEventTouchDragged(control_message_t* m);
    void processEventTouchReleased(control_message_t* m);
    void processEventBallPressed(control_message_t*) {}
    void processEventBallPushed(control_message_t*) {}
    void processEventBallDragged(control_message_t* m);
    void processEventBallMoved(control_message_t* m);
    void processEventBallReleased();
    bool isInXYControlBounds(unsigned x, unsigned y) const;
    bool testForCornerSwitches();

    // ---- configuration file and scenes
    void loadConfigFile();
    // Takes the settings and scenes from the root element of a parsed file;
    // returns whether the file is to be written anew (no firmware line, or
    // another version's).
    bool readConfig(const tinyxml2::XMLElement* root);
    // Returns whether the file was written; the state in memory holds
    // either way.
    bool saveConfigFile();
    // Both return false for an index outside 0..5 (nothing changes) and when
    // the file was to be written and could not be (the scene in memory has
    // changed all the same).
    bool initScene(int index, bool save);
    bool saveScene(int index, const std::string& preset, int volume, int ball_mode, int string_mode,
                   int ball_travel, int sustain_mode, int ringing_mode, int tap_mode);
    const std::string& getSceneName(int index) const;
    bool SwitchToScene(int index);
    void loadSceneFromConfig(const tinyxml2::XMLElement* element, int index);
    void saveSceneInConfig(tinyxml2::XMLElement* root, int index);
    std::string configPath() const;

    // The neck combination that hands the instrument to the factory test
    // program when the menus are asked for: both outer strings at fret 24
    // and the two middle strings at fret 1, the others open. No chord is
    // played that way.
    static bool isFactoryTestCombination(const neckstate& n);

    // Members, in the order the controller keeps them.
    scene_t scenes[6];
    std::deque<unsigned char> screenStack;
    std::vector<std::string> presetList;
    struct band_t {
        unsigned top = 0;
        unsigned bottom = 0;
    };
    band_t stringBands[6];
    std::int8_t stringFret[6] = {-1, -1, -1, -1, -1, -1};
    std::int8_t soundingFret[6] = {-1, -1, -1, -1, -1, -1};
    int ballX = 0;
    int ballY = 0;
    int ballHistory[10][2] = {};
    int ballVelocityX = 0;
    int ballVelocityY = 0;
    int ballHistoryIndex = 0;
    bool ballTravelOn = false;
    bool firstPress = true;
    TouchSlots touchList;
    TouchSlots ballTouches;
    TouchSlots bandTouches[6];
    bool tapMode = false;
    bool leftHandMode = false;
    bool sustainEnabled = false;
    bool ringingNotes = false;
    bool scenesEnabled = false;
    bool cornerTouched[4] = {};
    bool menuPending = false;
    Synth synth;
    touchstate touches{};
    unsigned window1X[5] = {};
    unsigned window1Y[5] = {};
    unsigned window2X[5] = {};
    unsigned window2Y[5] = {};
    neckstate neck{};
    Graphics* graphics;
    ControlMessageQueue messageQueue;
    coord dragOrigin[5];
    coord lastDrag[5];
    int travelCounter = 0;
    bool sustained[6] = {};
    bool ballShown = false;
    bool stringsShown = false;
    bool spacingGesture = false;
    int stringSpacing = 12;

    // Frets of the neck as the previous cycles saw them.
    int oldButton[6] = {};
    // The string-spacing gesture: 0 idle, 1 timing, 2 following the fingers.
    int spacingState = 0;
    std::int64_t spacingStart = 0;
    bool spacingSave = false;

    static constexpr int kScreenHeight = 600;
    static constexpr int kScreenWidth = 800;

private:
    int mirror(int band) const { return leftHandMode ? 5 - band : band; }
    int yPrime(int y) const { return leftHandMode ? kScreenHeight - y : y; }
    bool window1Active() const;
    static bool holds(const TouchSlots& slots, unsigned slot) { return slots.contains(slot); }
    bool noWindow1Touch() const { return touchList.empty() && ballTouches.empty(); }
    void queue(const control_message_t& m) { messageQueue.push(m); }
    void newButtonEvent(int kind, int string, int fret);
    void newTouchEvent(int kind, int touch, coord position);
    void newStringEvent(int kind, int touch, int string, coord position);
    void newAutoEvent(int kind, coord position);
    void switchSceneFromNeck(int string);
    void recordBallDisplacement(int x, int y);
    void moveBall(control_message_t* m);
    // Stops the notes of strings that nothing holds any more.
    void releaseUnheldStrings();
    void openMenus();
};

// The menu loop the corner gesture runs (the start-up sets it to the menu
// driver's TirnelMenu); the controller does not know the menus otherwise.
// Without one the gesture only pauses and resumes play mode.
using MenuRunner = int (*)();
void SetMenuRunner(MenuRunner runner);
