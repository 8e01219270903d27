#pragma once
// The performance controller on a temporary root and working directory, with
// the renderer on a simulated display and both readers without devices, so
// that a test feeds neck states and raw touch reports through the readers'
// queues and runs whole update cycles.
//
// The working directory's "[default]" preset (kDefaultPreset) gives strings 0
// to 4 one voice each, on channels 0 to 4 (volume 100, portamento 20,
// velocity 127), and routes string 5 to MIDI output channel 15. Every pad and
// string control is assigned to the MIDI output so that the values the
// controller reports can be read there: kinds 0 to 11 as a pitch bend on the
// channel of the kind's number (fine-grained), the string drags 12 to 17 as
// controller number `kind` on channel 12.

#include <initializer_list>
#include <memory>
#include <string>

#include "BoardFixture.h"
#include "DeathTests.h"
#include "Wire.h"
#include "control/ControlScreen.h"
#include "display/Graphics.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"

inline constexpr int kTuning[6] = {52, 47, 43, 38, 33, 28};
inline constexpr int kOutChannel = 15;  // string 5's MIDI output channel
inline constexpr int kPortamento = 20;
inline constexpr int kDragControlChannel = 12;

extern const char* const kDefaultPreset;

// A touch in screen pixels; {0, 0} leaves its slot free.
struct Point {
    unsigned x = 0;
    unsigned y = 0;
};

// The raw 22-byte panel report that the reader decodes into these screen
// points, slot by slot (at most five).
touchpanel_event touchReport(std::initializer_list<Point> slots);

// The bytes that the fixture preset's strings and controls should produce,
// written from what the note engine and the assignments do with each call.
class Expected {
public:
    explicit Expected(int linkPort) : link(true, linkPort), out(false) {}
    static int note(int s, int f) { return kTuning[s] + f; }

    Expected& strike(int s, int f, int last = -1);        // a struck, audible note
    Expected& glide(int s, int f, int last, bool fresh);  // hammer-on or pull-off
    Expected& silentOpen(int s, int last = -1);           // the open string started silently
    Expected& mute(int s, int f);                         // a note-off outside ringing notes
    Expected& ringOff(int s, int f);                      // a real note-off
    Expected& stopSound(int s, int last = -1);            // the string stopped at once
    Expected& allNotesOff(std::initializer_list<int> lasts = {-1, -1, -1, -1, -1, -1});
    // A control value as the fixture's assignment reports it.
    Expected& control(int kind, int value, int range);

    Wire link;
    Wire out;
};

class ControllerFixture : public BoardFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the controller (its console output goes to `startOutput`), then
    // puts every string at rest and drains both ports: the engine starts with
    // each string's last note at 0, which would only lengthen every expected
    // stream.
    void start();
    // Builds the controller and nothing more; console output is not captured.
    void construct();
    // Puts the sample presets, the wave catalogue and the sample scenes
    // (SampleScenes.h) in the working directory, for a controller built
    // after it.
    void useSampleWorkDir();
    // start(), then hands the controller, readers and renderer to the
    // program's globals as the start-up does (the facade and the menus reach
    // them there); TearDown takes them back.
    void startPublished();

    // One update cycle after queuing the given input.
    void cycle();
    void cycle(const neckstate& n);
    void cycle(std::initializer_list<Point> touches);
    void cycle(const neckstate& n, std::initializer_list<Point> touches);
    void cycles(int count);

    // Everything the link / the MIDI output received since the last call.
    Bytes linkBytes();
    Bytes outBytes();
    void drain();
    Expected expected() const;
    // Compares both ports with `e` (each difference reported with `what`).
    void expect(const Expected& e, const std::string& what = "");

    Synth& synth() { return *cs->GetSynth(); }

    std::string workDir;
    std::string startOutput;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Neck> neckReader;
    std::unique_ptr<Touchpanel> panel;
    std::unique_ptr<ControlScreen> cs;
};

