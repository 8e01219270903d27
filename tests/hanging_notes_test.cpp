// Notes left sounding after the player let go, as the random player
// sequences (no_hanging_note_test) found them, each kept as a plain case:
// the receivers decoded from the wires must hear nothing at the end.
#include <gtest/gtest.h>

#include <string>

#include "ControllerFixture.h"
#include "Receivers.h"

namespace {

// The fixture's strings (0..4 on channels 0..4, string 5 on the MIDI
// output), with the ball's x driving string 3's channel volume as a preset
// may have it.
const std::string kBallDrivesVolume = std::string(kDefaultPreset).insert(
    std::string(kDefaultPreset).find("</preset>"),
    "    <control type=\"2\" name=\"70\" string=\"3\" index=\"0\" output=\"0\" channel=\"0\"/>\n");

class HangingNotes : public ControllerFixture {
protected:
    void listen() {
        rx.feedLink(linkBytes());
        rx.feedOut(outBytes());
    }
    Receivers rx;
};

// A fret pressed while a finger rests on the pad sounds its string and
// starts every other open string silently, its channels at volume 0; the
// notes run on there. The ball's travel step (every 501 cycles with travel
// on, the ball shown or not) then sets string 3's channel volume through the
// assignment: the volume waits for the string's next note instead of making
// the silent one heard, then and after every finger and fret let go.
TEST_F(HangingNotes, AVolumeControlDoesNotBringBackANoteSilencedByVolume) {
    root.writeFile("usr/ap/presets/[default].mz", kBallDrivesVolume);
    testing::internal::CaptureStdout();
    construct();
    testing::internal::GetCapturedStdout();
    listen();
    cs->setBallTravelOn(true);
    neckstate fret{};
    fret.fret[0] = 1;
    cycle({{300, 100}});
    cycle(fret, {{300, 100}});
    cycles(501);
    listen();
    EXPECT_EQ(Receivers::describe(rx.audible()), "link channel 0 note 53");
    cycle(neckstate{}, {});
    cycles(2);
    listen();
    EXPECT_EQ(Receivers::describe(rx.audible()), "");

    // The volume the control set is the one the string's next strike uses.
    drain();
    cs->showStrings(true);
    const unsigned band3 = 8 * (2 * 12 + 7);
    cycle({{700, band3}});
    Bytes got = linkBytes();
    const Bytes volume = {0xB3, 7};
    const auto at = std::search(got.begin(), got.end(), volume.begin(), volume.end());
    ASSERT_NE(at, got.end()) << hex(got);
    EXPECT_EQ(at[2], synth().setting.voices[3][0].channel_volume) << hex(got);
    EXPECT_NE(at[2], 0);
}

// The first fret pressed after a pad touch that struck nothing starts the
// other open strings silently, and the controller takes them for silent.
// With ringing notes (real note-offs), and on a MIDI output string without
// stop-sound controllers, no silent start exists: the string's note, here
// struck on screen and still held, must end then, or its release finds the
// string silent and never ends it.
TEST_F(HangingNotes, AFirstFretEndsTheOtherStringsItTakesForSilent) {
    struct Case {
        const char* name;
        bool ringing;
        unsigned y;  // the struck band
        const char* heardBeforeTheFret;
    };
    const unsigned band2 = 8 * (3 * 12 + 7), band5 = 8 * 7;
    const Case cases[] = {
        {"ringing notes, synthesizer string 2", true, band2, "link channel 2 note 43"},
        {"MIDI output string 5", false, band5, "MIDI output channel 15 note 28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        rx = Receivers();
        cs->showStrings(true);
        cs->setRingingNotes(c.ringing);
        const unsigned band4 = 8 * (1 * 12 + 7);
        cycle({{}, {}, {}, {}, {580, band4}});
        cycle({{}, {}, {}, {610, c.y}, {580, band4}});
        listen();
        EXPECT_NE(Receivers::describe(rx.audible()).find(c.heardBeforeTheFret), std::string::npos);
        neckstate n{};
        n.fret[4] = 2;
        cycle(n, {{}, {}, {}, {610, c.y}, {580, band4}});
        cycle(n, {});
        cycle(neckstate{}, {});
        cycles(2);
        listen();
        EXPECT_EQ(Receivers::describe(rx.audible()), "");
        cs.reset();
    }
}

// A scene recall from the neck lets go of every finger the controller knew
// on the strings. When the scene is empty nothing is recalled and nothing is
// silenced, so a finger that leaves its string in that same cycle is never
// released: in tap mode the open string it held (a pull-off) rang on for
// ever, as nothing else ends an open string there. The recall must let it go
// as the finger's leaving would.
TEST_F(HangingNotes, AnEmptySceneRecalledAsTheFingerLeavesEndsTheStringItHeld) {
    const unsigned band0 = 8 * (5 * 12 + 7), band2 = 8 * (3 * 12 + 7);
    const Point lifts{};
    struct Case {
        const char* name;
        bool tap;
        bool pad;       // a finger rests on the pad throughout
        bool leftHand;  // band 2 and the neck's third string are string 3
        int fret;       // the fret the string sounds when the recall comes
        Point goes;     // where the string's finger goes as the recall comes
        const char* heard;       // before the recall
        const char* heardAfter;  // once the recall's cycles ran (null: not asked)
    };
    const Case cases[] = {
        {"tap mode, pulled off to the open string", true, false, false, 0, lifts, "link channel 2 note 43", ""},
        // In tap mode a fretted note rings on after the touch, as always,
        // until its fret lets go.
        {"tap mode, fretted", true, false, false, 3, lifts, "link channel 2 note 46", "link channel 2 note 46"},
        {"fretted", false, false, false, 3, lifts, "link channel 2 note 46", ""},
        // A finger on the pad keeps the ball's release from ending the
        // string; the string's finger strikes another string.
        {"a finger on the pad, the string's finger to string 0", false, true, false, 0, {610, band0},
         "link channel 2 note 43", nullptr},
        // The band's string, not the band's number, is let go.
        {"left hand, tap mode, pulled off to the open string", true, false, true, 0, lifts, "link channel 3 note 38",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        rx = Receivers();
        cs->showStrings(true);
        cs->SetTapmode(c.tap);
        cs->setScenesEnabled(true);
        cs->setLeftHandMode(c.leftHand);
        const Point pad = c.pad ? Point{349, 325} : Point{};
        neckstate fretted{};
        fretted.fret[2] = 3;
        cycle(fretted, {pad, {610, band2}});
        neckstate now{};
        now.fret[2] = static_cast<unsigned char>(c.fret);
        cycle(now, {pad, {610, band2}});
        listen();
        EXPECT_EQ(Receivers::describe(rx.audible()), c.heard);
        // Fret 24 of the neck's last string (the fixture stores no scene)
        // as the finger leaves the string.
        neckstate recall = now;
        recall.fret[5] = 24;
        cycle(recall, {pad, c.goes});
        cycles(2);
        listen();
        if (c.heardAfter != nullptr) {
            EXPECT_EQ(Receivers::describe(rx.audible()), c.heardAfter);
        }
        EXPECT_FALSE(graphics->isStringPressed(2));
        cycle(neckstate{}, {});
        cycles(2);
        listen();
        EXPECT_EQ(Receivers::describe(rx.audible()), "");
        cs.reset();
    }
}

// The same, as the random player sequences found it on the sample presets
// (seed 127972, three steps): a finger on the pad, another strikes the open
// string 4 and goes to string 0 as fret 24 of string 5 recalls the empty
// scene 5. The pad's finger kept the ball's release from ending string 4,
// and nothing else ever did.
TEST_F(HangingNotes, AnEmptySceneRecalledAsTheFingerGoesToAnotherStringOnTheSamplePreset) {
    useSampleWorkDir();
    testing::internal::CaptureStdout();
    construct();
    testing::internal::GetCapturedStdout();
    listen();
    rx = Receivers();
    cs->showStrings(true);
    cs->showBall(true);
    cs->setBallTravelOn(true);
    cs->setScenesEnabled(true);
    cycle({{349, 325}});
    cycle({{349, 325}, {}, {}, {}, {760, 194}});
    listen();
    EXPECT_EQ(Receivers::describe(rx.audible()), "link channel 4 note 33");
    neckstate recall{};
    recall.fret[5] = 24;
    cycle(recall, {{349, 325}, {}, {}, {}, {615, 496}});
    cycle(recall, {});
    cycle(neckstate{}, {});
    cycles(3);
    listen();
    EXPECT_EQ(Receivers::describe(rx.audible()), "");
}

}  // namespace

namespace {

Neck* menuNeck = nullptr;
ControlScreen* menuController = nullptr;

// The menus as the menu loop runs them: the neck plays directly, and the
// player holds fret 24 of strings 0 and 5 there; then CLOSE.
int menusPlayingFret24() {
    neckstate n{};
    n.fret[0] = n.fret[5] = 24;
    menuNeck->addToEventQueue(n);
    neckstate got{};
    menuNeck->getNeckState(&got, false);
    menuController->playNotes(&got);
    return 0;
}

// Frets pressed in the menus sound at once. With tap mode on, the lift that
// opened the menus ends none of them at CLOSE; back in play mode the frets'
// first change recalls a scene (fret 24, scenes on; the fixture has none
// stored) instead of reaching the strings. Their release must still end the
// notes the menus started.
TEST_F(HangingNotes, FretsPlayedInTheMenusEndOnTheirReleaseAfterThem) {
    start();
    cs->SetTapmode(true);
    cs->setScenesEnabled(true);
    menuNeck = neckReader.get();
    menuController = cs.get();
    SetMenuRunner(&menusPlayingFret24);
    cycle({{40, 560}, {40, 40}});
    cycle({});
    SetMenuRunner(nullptr);
    listen();
    EXPECT_EQ(Receivers::describe(rx.audible()), "link channel 0 note 76, MIDI output channel 15 note 52");
    neckstate held{};
    held.fret[0] = held.fret[5] = 24;
    cycle(held, {});
    cycle(neckstate{}, {});
    cycles(2);
    listen();
    EXPECT_EQ(Receivers::describe(rx.audible()), "");
}

}  // namespace
