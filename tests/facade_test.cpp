// The menus' sound facade over a running controller: the modified mark and
// the title it shows, forwarding checked by the bytes on the link, the
// records of found assignments, the translation tables, the hand mode on the
// simulated panel, and the soundbank update through the shell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>

#include "ControllerFixture.h"
#include "board/Board.h"
#include "board/Display.h"
#include "display/LCDDriver.h"
#include "gui/GUI.h"
#include "gui/WM.h"
#include "main/Globals.h"
#include "sound/SoundFacade.h"
#include "sound/SoundParameters.h"

namespace {

// Kept at file scope because the window callback is a plain function and can't carry state. The
// count is not reset between tests, so a test that uses it has to zero it first.
int titlePaints = 0;
GUI_RECT lastPaintArea{};
void titleWindow(WM_MESSAGE* msg) {
    if (msg->MsgId == WM_PAINT) {
        ++titlePaints;
        // The rectangle is copied so that it can be examined once GUI_Exec has returned.
        lastPaintArea = *static_cast<const GUI_RECT*>(msg->Data.p);
    }
}

class Facade : public ControllerFixture {
protected:
    // The modified mark, its lock and the window to redraw are globals that outlive a test, so
    // each one is put back to a known state after the engine and the GUI are up.
    void SetUp() override {
        ControllerFixture::SetUp();
        startPublished();
        GUI_Init();
        ClearModified();
        UnlockModified();
        SetWindowToUpdateIfPresetModified(0);
    }
    void TearDown() override {
        // Forgets the window first, so that a change made in a later test doesn't try to redraw
        // one that belonged to this test.
        SetWindowToUpdateIfPresetModified(0);
        LCD_L0_Exit();
        ControllerFixture::TearDown();
    }
};

TEST_F(Facade, TheFirstChangeAfterALoadRedrawsTheTitleOnce) {
    const WM_HWIN screen = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, titleWindow, 0);
    SetWindowToUpdateIfPresetModified(screen);
    // Delivers the paint owed for creating the window. The counter is zeroed afterwards, so that
    // it counts just the paints caused by changes.
    GUI_Exec();
    titlePaints = 0;
    // Two changes come before the next GUI_Exec, but the title has to be painted once: the mark is
    // already set when the second one arrives.
    ReverbSetLevel(30);
    DelaySetTime(1, 40);
    GUI_Exec();
    EXPECT_TRUE(PresetModified);
    EXPECT_EQ(titlePaints, 1);
    EXPECT_EQ(lastPaintArea.y1, 62);  // the title area only
    EXPECT_EQ(lastPaintArea.x1, 799);
    // A load clears the mark; the next change shows it again.
    std::string name = "[default]";
    SynthLoadPreset(name);
    EXPECT_FALSE(PresetModified);
    // The total of 2 is one paint for the two changes before the load and one for this change
    // after it.
    SynthVoicePan(0, 0, 10);
    GUI_Exec();
    EXPECT_EQ(titlePaints, 2);
}

TEST_F(Facade, NothingIsMarkedWhileLockedOrByReadsMuteSoloAndVolume) {
    LockModified();
    EqSetLowMidQ(12);
    EXPECT_FALSE(PresetModified);
    // Unlocking must not bring back the change made under the lock: the mark is still expected
    // clear after the calls below.
    UnlockModified();
    SynthSetMastervolume(90);
    SynthMuteVoice(0, 0, 1);
    SynthSoloVoice(1, 0, 1);
    SynthSendLearnCC(3, 7);
    (void)SynthFindEffect(3, 0);
    EXPECT_FALSE(PresetModified);
    // The same setter as under the lock, now with the lock off: this shows that the lock, not the
    // setter, kept the mark clear.
    EqSetLowMidQ(13);
    EXPECT_TRUE(PresetModified);
}

TEST_F(Facade, TheTitleNamesThePresetAndItsMark) {
    synth().presetName = "Lead";
    // The title is passed as a variable and set again before each call, so each check starts from
    // the bare word.
    std::string title = "SYNTH";
    EXPECT_EQ(GetTitleWithPreset(title), "SYNTH (Lead)");
    MixerSetPan(0, 20);
    title = "SYNTH";
    EXPECT_EQ(GetTitleWithPreset(title), "SYNTH (*Lead)");
    // Without a name both the brackets and the star go, although the preset is still marked from
    // the pan change above.
    synth().presetName.clear();
    title = "SYNTH";
    EXPECT_EQ(GetTitleWithPreset(title), "SYNTH");
}

TEST_F(Facade, AssignmentsWithoutATargetChangeNothing) {
    synth_setting before;
    // The whole setting is compared before and after, so a stray write to any part of it that the
    // comparison covers is found, not just one to the assignment lists. Effect code 0 is the "no
    // target" here, the same value SynthTranslateEffect gives for an id it doesn't know.
    GetCurrentSetting(&before);
    VoiceAssignEffect(touch_x, 0, 0, 0, 0, 0, 127);
    SynthAssignEffect(touch_x, 0, 0, 0, 0, 127);
    SynthAssignEffect(19, 3, 0, 0, 0, 127);  // no such control kind
    VoiceRemoveEffect(0, 0, 0);
    SynthRemoveEffect(0, 0);
    synth_setting after;
    GetCurrentSetting(&after);
    EXPECT_TRUE(before == after);
    EXPECT_FALSE(PresetModified);
    EXPECT_TRUE(VoiceFindEffect(0, 0, 0).empty());
}

TEST_F(Facade, MutingEndsEverySoundingNoteFirst) {
    cycle(neckstate{{3, 0, 0, 0, 0, 0}}, {{700, 560}});  // strike string 0 at fret 3
    cycle(neckstate{{3, 0, 0, 0, 0, 0}}, {});
    // Throws away the bytes of the strike, so that what is searched below was sent by the mute.
    drain();
    SynthMuteVoice(0, 0, 1);
    // Every string is silenced (all sound off on each voice's channel);
    // muting itself sends nothing more.
    const Bytes link = linkBytes();
    for (unsigned char channel = 0; channel < 5; ++channel) {
        // 0xB0 plus the channel is a MIDI control change, and controller 0x78 (120) is all sound
        // off.
        const Bytes allOff{static_cast<unsigned char>(0xB0 + channel), 0x78, 0x00};
        EXPECT_NE(std::search(link.begin(), link.end(), allOff.begin(), allOff.end()), link.end()) << int(channel);
    }
    EXPECT_TRUE(synth().setting.voices[0][0].mute);
    EXPECT_FALSE(synth().setting.voices[1][0].mute);
}

// Changes of where a string's notes go, or of which voices sound, first end
// every sounding note where it sounds now: a note-off sent after the change
// would go where the note never was and leave it hanging.
TEST_F(Facade, RoutingChangesEndTheSoundingNotesWhereTheySound) {
    // True if the needle occurs as one unbroken run of bytes. Other messages may come before or
    // after it, so the checks don't depend on the order in which notes are ended.
    auto has = [](const Bytes& stream, const Bytes& needle) {
        return std::search(stream.begin(), stream.end(), needle.begin(), needle.end()) != stream.end();
    };
    // A note is the string's tuning plus its fret, so these are the notes of the two strings held
    // below.
    const int note0 = kTuning[0] + 3, note5 = kTuning[5] + 4;
    struct Case {
        const char* what;
        void (*change)();
        int newOutChannel;  // an output channel that must carry nothing (-1: none)
    } const cases[] = {
        {"mute", [] { SynthMuteVoice(0, 0, 1); }, -1},
        {"solo", [] { SynthSoloVoice(0, 0, 1); }, -1},
        {"string 5 to output channel 3", [] { SynthSetMidiOutChannel(5, 3); }, 3},
        {"string 5 to the synthesizer", [] { SynthSetMidiOutChannel(5, -1); }, -1},
        {"string 0 to output channel 7", [] { SynthSetMidiOutChannel(0, 7); }, 7},
    };
    for (const Case& c : cases) {
        // Loading the preset again undoes the mute, solo or routing of the case before, so every
        // case starts from the same channels.
        std::string name = "[default]";
        SynthLoadPreset(name);  // string 5 on output channel 15, strings 0..4 on the link
        // Strings at rest and the pad untouched, then the frets held and a
        // pad touch: strings 0 (fret 3) and 5 (fret 4) are struck and held.
        cycle(neckstate{{0, 0, 0, 0, 0, 0}}, {});
        cycle(neckstate{{3, 0, 0, 0, 0, 4}});
        cycle({Point{300, 200}});
        // Drops the note-ons. Whatever is read after the change was therefore sent by the change.
        drain();
        c.change();
        const Bytes link = linkBytes(), out = outBytes();
        // String 0's note ends on the link's channel 0, string 5's on output
        // channel 15, and every voice's channel gets all sound off.
        EXPECT_TRUE(has(link, Bytes{0x80, static_cast<unsigned char>(note0), 0x00})) << c.what;
        for (unsigned char channel = 0; channel < 5; ++channel) {
            EXPECT_TRUE(has(link, Bytes{static_cast<unsigned char>(0xB0 + channel), 0x78, 0x00}))
                << c.what << ": all sound off on channel " << int(channel);
        }
        // The low four bits of a status byte are its channel: 0x8F is a note-off and 0xBF a
        // control change, both on channel 15, where string 5 was sounding before the change.
        EXPECT_TRUE(has(out, Bytes{0x8F, static_cast<unsigned char>(note5), 0x00})) << c.what;
        EXPECT_TRUE(has(out, Bytes{0xBF, 0x78, 0x00})) << c.what;
        for (unsigned char b : out) {
            // Bytes from 0x80 to 0xEF are status bytes that carry a channel; data bytes lie below
            // and system messages above. For the move to channel 3, a 0x83 or 0xB3 here would mean
            // that a note was ended where it never sounded.
            if (b >= 0x80 && b < 0xF0 && c.newOutChannel >= 0) {
                EXPECT_NE(b & 0x0F, c.newOutChannel) << c.what << ": status " << int(b);
            }
        }
        // Nothing is left to end afterwards.
        SynthTurnNotesOff();
        const Bytes later = outBytes();
        EXPECT_FALSE(has(later, Bytes{0x8F, static_cast<unsigned char>(note5), 0x00})) << c.what;
        // Empties the link so that the bytes of this last request don't leak into the next case.
        linkBytes();
    }
}

// Variation ranges reach up to 255 on the screens; the word and the MIDI
// control records keep all 8 bits of each end.
TEST_F(Facade, VariationRangesKeepEightBitsInTheWord) {
    // The cases cover ends on both sides of 127, and one whose start is above its end, which must
    // come back unswapped.
    struct Case {
        int start, end;
    } const cases[] = {{10, 200}, {130, 255}, {0, 127}, {200, 128}};
    for (const Case& c : cases) {
        // Removes what the previous case assigned, since the checks below expect exactly one word
        // for each target.
        SynthRemoveEffect(26, 1);
        VoiceRemoveEffect(61, 1, 0);
        SynthAssignEffect(variation, 26, 1, 0, c.start, c.end);
        VoiceAssignEffect(variation, 61, 1, 0, 1, c.start, c.end);
        // Kind 18 is in the low byte, the start in bits 16 to 23 and the end in bits 24 to 31:
        // 10..200 gives 0xC80A0012. The voice's assignment is inverse, which adds bit 8:
        // 0xC80A0112. The casts come before the shifts because 200 << 24 doesn't fit a signed int.
        const std::uint32_t effect = 18u | static_cast<std::uint32_t>(c.start) << 16 | static_cast<std::uint32_t>(c.end) << 24;
        EXPECT_EQ(SynthFindEffect(26, 1), std::vector<std::uint32_t>{effect}) << c.start << ".." << c.end;
        EXPECT_EQ(VoiceFindEffect(61, 1, 0), std::vector<std::uint32_t>{effect | 0x100u}) << c.start << ".." << c.end;
        // The MIDI control records carry the ends the same way.
        SynthUnassignCC(ball_x, 4, 74);
        SynthAssignCC(ball_x, 4, 74, 0, c.start, c.end);
        const auto records = MidiCCFindEffect(4);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].start, c.start);
        EXPECT_EQ(records[0].end, c.end);
    }
}

TEST_F(Facade, SettersForwardToTheEngineSetterOfTheSameParameter) {
    // Each case pairs a facade call with the engine call it must amount to. Both are lambdas
    // without captures, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*facade)();
        void (*engine)(Synth&);
        bool sends = true;  // the velocity is stored for the next notes only
    } cases[] = {
        {"EqSetLowMidQ", [] { EqSetLowMidQ(21); }, [](Synth& s) { s.setEQLowMidQ(21); }},
        {"EqSetHighestBandFrequency", [] { EqSetHighestBandFrequency(90); },
         [](Synth& s) { s.setEQHighestBandFrequency(90); }},
        {"ReverbSetPreDelay", [] { ReverbSetPreDelay(17); }, [](Synth& s) { s.setReverbPreDelay(17); }},
        {"MixerSetLowcut", [] { MixerSetLowcut(1, 33); }, [](Synth& s) { s.setMixerLowCutFilterFrequency(1, 33); }},
        {"MixerSetHighcut", [] { MixerSetHighcut(0, 34); }, [](Synth& s) { s.setMixerHighCutFilterFrequency(0, 34); }},
        {"MixerSetReverbsend", [] { MixerSetReverbsend(1, 9); }, [](Synth& s) { s.setMixerReverbSend(1, 9); }},
        {"ModulationSetPreset", [] { ModulationSetPreset(0, 3); }, [](Synth& s) { s.setModulationType(0, 3); }},
        {"CompressorSetAttack", [] { CompressorSetAttack(1, 44); }, [](Synth& s) { s.setCompressorAttack(1, 44); }},
        {"CompressorSetRelease", [] { CompressorSetRelease(1, 45); }, [](Synth& s) { s.setCompressorRelease(1, 45); }},
        {"DistortionSetDrive", [] { DistortionSetDrive(0, 50); }, [](Synth& s) { s.setDistortionDrive(0, 50); }},
        {"DistortionOn", [] { DistortionOn(1, 7); }, [](Synth& s) { s.setDistortionOn(1, true); }},
        {"BitCrusherSetDownsampling", [] { BitCrusherSetDownsampling(0, 5); },
         [](Synth& s) { s.setBitcrusherDownsampling(0, 5); }},
        {"SynthVoiceDetuneFine", [] { SynthVoiceDetuneFine(0, 0, 70); }, [](Synth& s) { s.setDetuneFine(0, 0, 70); }},
        {"SynthVoiceDetuneCourse", [] { SynthVoiceDetuneCourse(1, 0, 60); },
         [](Synth& s) { s.setDetuneCourse(1, 0, 60); }},
        {"SynthVoiceFilterAttack", [] { SynthVoiceFilterAttack(2, 0, 11); },
         [](Synth& s) { s.setFilterAttack(2, 0, 11); }},
        {"SynthVoiceVoiceVelocity", [] { SynthVoiceVoiceVelocity(0, 0, 99); },
         [](Synth& s) { s.setVoiceVelocity(0, 0, 99); }, false},
        {"SynthVoiceSetFX", [] { SynthVoiceSetFX(3, 0, 1, 1); }, [](Synth& s) { s.setFxBlockOn(3, 0, 1, true); }},
    };
    for (const Case& c : cases) {
        ClearModified();
        drain();
        // The facade goes first and the engine then repeats the same value. If the setting is
        // unchanged by the repeat and the bytes are equal, the facade reached the same parameter
        // with the same value.
        c.facade();
        const Bytes viaFacade = linkBytes();
        synth_setting afterFacade;
        GetCurrentSetting(&afterFacade);
        EXPECT_TRUE(PresetModified) << c.what;
        c.engine(synth());
        const Bytes direct = linkBytes();
        // Guards the comparison below: two empty streams would also be equal. For the velocity
        // both are expected empty, and the comparison of the settings does the checking.
        EXPECT_EQ(direct.empty(), !c.sends) << c.what;
        EXPECT_EQ(viaFacade, direct) << c.what;
        synth_setting afterEngine;
        GetCurrentSetting(&afterEngine);
        EXPECT_TRUE(afterFacade == afterEngine) << c.what;
    }
}

// A screen row without a sending function of its own sends through the
// parameter row that names its control: every such row, of block 1 where
// it has blocks, sends what its setter sends and marks the preset.
TEST_F(Facade, EveryControlSendsThroughTheRowThatNamesIt) {
    int rows = 0;
    // The lambda is called once per row, and the rows differ in the type of their setter. A return
    // in it skips to the next row and doesn't end the test.
    forEachSoundParameter([&](const auto& row) {
        using Set = decltype(row.set);
        if (row.control == 0 || !isSent(row)) return;
        const std::string name = row.attribute != nullptr ? row.attribute : std::to_string(row.control);
        ClearModified();
        drain();
        SynthSetParameter(row.control, 1, 33);
        const Bytes viaControl = linkBytes();
        // Taken before the row is applied directly, so that the mark can come from nothing but
        // SynthSetParameter.
        const bool marked = PresetModified;
        // The setter's arguments tell the kind of row: three ints are string, voice and value, two
        // are block and value, one is the value alone. The choice is made at compile time because
        // each row type fits just one form of the call.
        if constexpr (std::is_invocable_v<Set, Synth&, int, int, int>) {
            // A voice's parameter needs its string and voice: nothing is sent.
            EXPECT_TRUE(viaControl.empty()) << name;
            EXPECT_FALSE(marked) << name;
            return;
        } else if constexpr (std::is_invocable_v<Set, Synth&, int, int>) {
            applyParameter(synth(), row, 33, 1);
        } else {
            applyParameter(synth(), row, 33);
        }
        ++rows;
        EXPECT_TRUE(marked) << name;
        EXPECT_FALSE(viaControl.empty()) << name;
        EXPECT_EQ(viaControl, linkBytes()) << name;
    });
    // Without this the test would pass even if every row had been skipped.
    EXPECT_GT(rows, 0);
    // A control that names no parameter sends nothing.
    drain();
    // Control 0 is the value that rows without a control carry, so it must not match the first of
    // them.
    ClearModified();
    SynthSetParameter(0, 0, 10);
    SynthSetParameter(DISTORTION_TYPE_LEFT, 0, 10);
    EXPECT_TRUE(linkBytes().empty());
    EXPECT_FALSE(PresetModified);
}

TEST_F(Facade, FoundAssignmentsArePackedForTheScreens) {
    // The range is deliberately too wide: 300 & 0xFF is 44 (0x2C), so with end 20, the inverse bit
    // and kind 18 the word becomes 0x142C0112.
    SynthAssignEffect(variation, 26, 1, 1, 300, 20);  // delay time, block 1
    SynthAssignEffect(touch_y, 26, 1, 0, 5, 6);
    const auto words = SynthFindEffect(26, 1);
    ASSERT_EQ(words.size(), 2u);
    // Sorted so that the test doesn't depend on the order of the result; the touch_y word, which
    // leaves out its range 5..6, is the smaller one.
    std::vector<std::uint32_t> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    // touch_y: kind and inverse only; variation: start and end in bytes 2, 3.
    EXPECT_EQ(sorted[0], 0x00000001u);
    EXPECT_EQ(sorted[1], (20u << 24) | ((300u & 0xFF) << 16) | (1u << 8) | 18u);

    SynthAssignCC(ball_x, 4, 74, 1, 260, 3);
    const auto records = MidiCCFindEffect(4);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, ball_x);
    EXPECT_EQ(records[0].inverse, 1);
    // 260 & 0xFF is 4. Unlike the words above, these records carry the range for ball_x as well as
    // for variation.
    EXPECT_EQ(records[0].start, 260 & 0xFF);  // for every kind
    EXPECT_EQ(records[0].end, 3);
    EXPECT_EQ(records[0].cc, 74);

    SynthAssignStopSound(5, 64, 100);
    const auto stops = MidiStopSoundFind(5);
    ASSERT_FALSE(stops.empty());
    // The newest entry is expected last, whatever the list held before. The controller is in the
    // low byte and the value above it: 64 and 100 give 0x6440.
    EXPECT_EQ(stops.back(), 64u | (100u << 8));
}

TEST_F(Facade, TranslationTables) {
    // The menu order isn't the order of the kinds, so the tables are used one after the other:
    // control 2651 gives kind 4, and kind 4 gives menu item 3.
    const int menu[][2] = {{0, 1}, {1, 2}, {4, 3}, {5, 4}, {2, 5}, {3, 6}, {18, 7}, {6, -1}, {12, -1}, {-1, -1}};
    for (auto [kind, item] : menu) EXPECT_EQ(AssigneMentMenuTranslate(kind), item) << kind;
    const int ctrl[][2] = {{2649, 0}, {2650, 1}, {2651, 4}, {2652, 5}, {2653, 2}, {2654, 3}, {2655, 18},
                           {2648, -1}, {2656, -1}};
    for (auto [id, kind] : ctrl) EXPECT_EQ(SynthTranslateCtrl(id), kind) << id;
    // An unknown id gives 0 here but -1 in the control table, where 0 is itself a valid kind. Ids
    // just outside the ranges, such as 2299, 2822 and 2950, check their edges.
    const int effect[][2] = {
        {2300, 7},  {2301, 8},  {2302, 11}, {2303, 9},  {2304, 10}, {2350, 4},  {2351, 5},  {2352, 3},
        {2400, 19}, {2401, 20}, {2402, 14}, {2403, 16}, {2404, 18}, {2405, 21}, {2406, 15}, {2450, 24},
        {2451, 26}, {2452, 25}, {2453, 27}, {2454, 28}, {2500, 31}, {2501, 30}, {2502, 32}, {2503, 33},
        {2504, 34}, {2505, 35}, {2549, 46}, {2550, 47}, {2551, 48}, {2552, 49}, {2553, 51}, {2554, 50},
        {2599, 36}, {2600, 40}, {2601, 44}, {2602, 37}, {2603, 41}, {2604, 38}, {2605, 42}, {2606, 45},
        {2607, 39}, {2608, 43}, {2801, 60}, {2802, 61}, {2803, 62}, {2804, 63}, {2805, 64}, {2806, 65},
        {2807, 66}, {2808, 67}, {2809, 68}, {2810, 69}, {2811, 71}, {2812, 72}, {2813, 73}, {2814, 74},
        {2815, 75}, {2816, 76}, {2817, 70}, {2818, 77}, {2819, 78}, {2820, 79}, {2821, 80}, {2948, 53},
        {2949, 54}, {2299, 0},  {2800, 0},  {2822, 0},  {2950, 0},  {0, 0},
    };
    for (auto [id, code] : effect) EXPECT_EQ(SynthTranslateEffect(id), code) << id;
}

TEST_F(Facade, HandModeTurnsThePanelAndTheController) {
    // One call has two effects, and they run opposite ways: mode 1 rotates the panel and switches
    // the controller's left-hand mode off, mode 0 does the reverse.
    EXPECT_EQ(VeskSetHandMode(1), 1);
    EXPECT_TRUE(board::simulatedDisplay()->rotated());
    EXPECT_EQ(GetLcdFlip(), 1);
    EXPECT_FALSE(cs->getLeftHandMode());
    EXPECT_EQ(VeskGetHandMode(), 1);
    VeskSetHandMode(0);
    EXPECT_FALSE(board::simulatedDisplay()->rotated());
    EXPECT_TRUE(cs->getLeftHandMode());
    EXPECT_EQ(VeskGetHandMode(), 0);
    // The getter has to ask the controller and not remember the last value set through the facade.
    cs->setLeftHandMode(false);  // changed elsewhere (a scene): the getter follows
    EXPECT_EQ(VeskGetHandMode(), 1);
}

TEST_F(Facade, ControllerSwitchesForward) {
    struct Case {
        const char* what;
        int (*get)();
        void (*set)(int);
    } cases[] = {
        {"tap", SynthGetTapmode, SynthSetTapmode},           {"ball", SynthGetBallmode, SynthSetBallmode},
        {"strings", SynthGetStringmode, SynthSetStringmode}, {"travel", VeskGetBallTravel, VeskSetBallTravel},
        {"sustain", VeskGetEnableSustain, VeskSetEnableSustain}, {"ringing", VeskGetRingingNotes, VeskSetRingingNotes},
        {"scenes", VeskGetEnableScenes, VeskSetEnableScenes},
    };
    for (const Case& c : cases) {
        // Setting 5 and reading 1 shows that the value is reduced to on or off on its way through.
        c.set(5);  // any non-zero value is "on"
        EXPECT_EQ(c.get(), 1) << c.what;
        c.set(0);
        EXPECT_EQ(c.get(), 0) << c.what;
    }
    SynthSetTapmode(1);
    // The pairs above would also agree if the facade kept the values to itself, so one switch is
    // checked in the controller.
    EXPECT_TRUE(cs->GetTapmode());
}

TEST_F(Facade, SoundbankUpdateRunsWithThePortsClosed) {
    bool closedDuringCommand = false;
    std::string command;
    // Takes the place of the shell. Whether the ports are closed has to be noted at the moment the
    // command runs, since they are open again afterwards; a negative descriptor means closed. The
    // 3 is an arbitrary status that must come back as the result and in the printed text.
    board::setShell([&](const std::string& c) {
        command = c;
        closedDuringCommand = synth().midi.synthFd < 0 && synth().midi.midiOutFd < 0;
        return 3;
    });
    std::vector<unsigned> pauses;
    // Records the pauses instead of sleeping. The empty function passed below takes this one out
    // again, because it refers to a local vector.
    board::setShortSleeper([&](unsigned us) { pauses.push_back(us); });
    testing::internal::CaptureStdout();
    const int status = UpdateSoundbank();
    const std::string out = testing::internal::GetCapturedStdout();
    board::setShortSleeper({});
    EXPECT_EQ(status, 3);
    EXPECT_EQ(command, "nice -n -20 samprom " + board::shellQuote(working_directory + "/wavetable.bin"));
    EXPECT_TRUE(closedDuringCommand);
    EXPECT_EQ(pauses, std::vector<unsigned>{100});
    EXPECT_NE(out.find("Initialising MIDI... "), std::string::npos);
    EXPECT_NE(out.find("Return value=3\n"), std::string::npos);
    // The ports work again.
    drain();
    // A change that puts bytes on the link shows that the update opened the ports again after the
    // command, even though the command returned a non-zero status.
    ReverbSetLevel(10);
    EXPECT_FALSE(linkBytes().empty());

    board::setShell([&](const std::string& c) {
        command = c;
        return 0;
    });
    EXPECT_EQ(RebootSystem(), 0);
    EXPECT_EQ(command, "reboot");
}

// Doesn't use the fixture, so no engine or controller has been started. The two assertions stop
// the test if one is there after all, because the calls below would then reach it.
TEST(FacadeWithoutEngine, DoesNothing) {
    ASSERT_EQ(pSynth, nullptr);
    ASSERT_EQ(pcs, nullptr);
    ClearModified();
    ReverbSetLevel(3);
    SynthVoicePan(0, 0, 3);
    SynthAssignCC(0, 1, 2, 0, 0, 127);
    SynthTurnNotesOff();
    // With nothing to ask, the getters answer with 0, an empty list, a null pointer or an empty
    // name.
    EXPECT_EQ(SynthGetTapmode(), 0);
    EXPECT_TRUE(MidiCCFindEffect(1).empty());
    EXPECT_EQ(GetCurrentSettingPtr(), nullptr);
    EXPECT_EQ(GetCurrentPresetName(), "");
    std::string title = "SYNTH";
    EXPECT_EQ(GetTitleWithPreset(title), "SYNTH");
    // The setters above had no engine to change, so they must not leave the preset marked either.
    EXPECT_FALSE(PresetModified);
}

}  // namespace
