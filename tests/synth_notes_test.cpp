/*
 * Checks which bytes playing a string puts on the synthesizer link and on the MIDI output, and how
 * voices take and give back channels. Tests preset lastNote, call the synth and compare the whole
 * stream with a hand-built Wire, so the order of messages counts as much as their content.
 * lastNote ties the calls together: it holds the string's last note, or -1 for none, and decides
 * which note-off a later call sends. Reading a stream empties it, so successive checks in one test
 * see only the bytes sent since the last one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SynthFixture.h"
#include "board/Board.h"

namespace {

// String 2 plays two voices on channels 0 and 1 (volumes 100 and 90,
// portamento 30 and 40); string 4 is routed to MIDI output channel 9.
// Strings are tuned so that fret f plays note 50 + f.
class Notes : public SynthFixture {
protected:
    // The order fixes the channels: string 2's voices are inserted first and get 0 and 1, and
    // string 4's voice gets 2. Any link traffic on channel 2 would show that the routing failed to
    // ignore that voice.
    void SetUp() override {
        SynthFixture::SetUp();
        for (int s = 0; s < kStrings; ++s) synth->setTuning(s, 50);
        synth->insertNewVoice(2, 0);
        synth->insertNewVoice(2, 1);
        synth->setChannelVolume(2, 1, 90);
        synth->setPortamentoTime(2, 0, 30);
        synth->setPortamentoTime(2, 1, 40);
        synth->insertNewVoice(4, 0);  // a voice the MIDI output routing must ignore
        synth->setMidiOutChannel(4, 9);
        // Construction leaves 0 here, which would make a first strike end note 0; -1 means nothing
        // to end.
        for (auto& n : synth->lastNote) n = -1;
        // Throws away what the set-up itself sent, so that tests compare only their own traffic.
        linkBytes();
        outBytes();
    }
    void expectLink(const Wire& w) { EXPECT_EQ(streamDifference(linkBytes(), w.bytes), ""); }
    void expectOut(const Wire& w) { EXPECT_EQ(streamDifference(outBytes(), w.bytes), ""); }
};

// Fret 5 on a string tuned to 50 gives note 55. The voices are served one after the other, each
// with note-off, volume and note-on; muting takes away just the note-on, so the old note still
// ends on channel 1.
TEST_F(Notes, StrikeOnTheSynthesizerEndsTheOldNoteFirst) {
    synth->lastNote[2] = 50;
    synth->SetMuteChannelForString(2, 1, true);
    synth->sendNoteOn(2, 5, true, true, false);
    Wire w = linkWire();
    w.noteOff(0, 50).cc(0, 7, 100).noteOn(0, 55, 127);
    w.noteOff(1, 50).cc(1, 7, 90);  // muted: volume but no note-on
    expectLink(w);
    expectOut(outWire());
    EXPECT_EQ(synth->lastNote[2], 55);
}

// With the fourth argument false, volume 0 goes out ahead of the note-on, so the note starts
// inaudibly. Both voices were idle, hence no note-offs.
TEST_F(Notes, SilentStrikeMutesTheChannelsBeforeTheNote) {
    synth->sendNoteOn(2, 0, true, false, false);
    expectLink(Wire().cc(0, 7, 0).noteOn(0, 50, 127).cc(1, 7, 0).noteOn(1, 50, 127));
}

// The new note starts before the old one ends. That overlap, with the voice's portamento time (30
// and 40) sent just before, lets the synthesizer slide from 50 to 52; the strike's order would
// leave no note to slide from.
TEST_F(Notes, HammerOnGlidesFromTheOldNote) {
    synth->lastNote[2] = 50;
    synth->sendNoteOn(2, 2, false, true, false);
    expectLink(Wire().cc(0, 7, 100).cc(0, 5, 30).noteOn(0, 52, 127).noteOff(0, 50).cc(1, 7, 90).cc(1, 5, 40)
                   .noteOn(1, 52, 127).noteOff(1, 50));
}

// With no earlier note there is nothing to glide from. The voice's portamento time is sent and
// then replaced by 0 before the note-on, so the pitch starts directly at 57.
TEST_F(Notes, FreshNoteWithoutStrikeJumps) {
    synth->lastNote[2] = -1;
    synth->sendNoteOn(2, 7, false, true, true);
    expectLink(Wire().cc(0, 7, 100).cc(0, 5, 30).cc(0, 5, 0).noteOn(0, 57, 127).cc(1, 7, 90).cc(1, 5, 40)
                   .cc(1, 5, 0).noteOn(1, 57, 127));
}

// Fret 3 is note 53, the one already held, so it is not started again. The volume still has to be
// sent, because an ordinary note-off silences a voice by volume 0 and keeps lastNote.
TEST_F(Notes, SameNoteWithoutStrikeOnlyRestoresVolume) {
    synth->lastNote[2] = 53;
    synth->sendNoteOn(2, 3, false, true, false);
    expectLink(Wire().cc(0, 7, 100).cc(1, 7, 90));
}

// The muted voice gets no portamento time and no note-on, yet its old note has to end or it would
// go on sounding. Voice 1 glides as usual.
TEST_F(Notes, MutedVoiceWithoutStrikeGetsOnlyTheNoteOff) {
    synth->lastNote[2] = 50;
    synth->setMute(2, 0, true);
    synth->sendNoteOn(2, 2, false, true, false);
    expectLink(Wire().cc(0, 7, 100).noteOff(0, 50).cc(1, 7, 90).cc(1, 5, 40).noteOn(1, 52, 127).noteOff(1, 50));
}

// In this mode no volume messages are sent. Striking 54 twice sends two note-ons and no note-off;
// moving to 56 ends 54 after the new note has started.
TEST_F(Notes, RingingNotesSendNoteOnsWithoutEndingTheSameNote) {
    synth->setModeRingingNotes(true);
    synth->setMute(2, 1, true);  // muted voices ring too
    synth->sendNoteOn(2, 4, true, true, false);
    synth->sendNoteOn(2, 4, true, true, false);
    synth->sendNoteOn(2, 6, false, true, false);
    expectLink(Wire()
                   .noteOn(0, 54, 127).noteOn(1, 54, 127)
                   .noteOn(0, 54, 127).noteOn(1, 54, 127)
                   .noteOn(0, 56, 127).noteOff(0, 54).noteOn(1, 56, 127).noteOff(1, 54));
}

// The note-ons carry the string's velocity of 100. The last call repeats note 55 and sends another
// note-on, where a synthesizer string would only restore its volume.
TEST_F(Notes, MidiOutputStringWithoutStopControllers) {
    synth->setVelocity(4, 100);
    synth->lastNote[4] = 50;
    synth->sendNoteOn(4, 3, true, true, false);   // strike: old note off first
    synth->sendNoteOn(4, 5, false, true, false);  // hammer-on: new note first
    synth->sendNoteOn(4, 5, false, true, false);  // same note again: no note-off
    expectOut(Wire(false).noteOff(9, 50).noteOn(9, 53, 100).noteOn(9, 55, 100).noteOff(9, 53).noteOn(9, 55, 100));
    expectLink(linkWire());  // nothing on the synthesizer, whatever the string's voices
    EXPECT_EQ(synth->lastNote[4], 55);
}

// An external instrument may drop a note-on that follows its own note-off
// too closely: a string on the MIDI output struck again pauses 5
// microseconds between the two. The pause is marked in the stream where it
// falls; a first strike and a hammer-on do not pause.
TEST_F(Notes, MidiOutputStringStruckAgainPausesBetweenNoteOffAndNoteOn) {
    // A system-exclusive block that none of these calls sends by itself, so its place in the
    // output shows where the pause fell.
    const unsigned char mark[] = {0xF0, 0x7E, 0x00, 0xF7};
    std::vector<unsigned> pauses;
    // Takes the place of the real pause: it records the length and writes the mark to the MIDI
    // output.
    board::setShortSleeper([&](unsigned us) {
        pauses.push_back(us);
        synth->midi.sendSysex(1, mark, 4);
    });
    synth->sendNoteOn(4, 3, true, true, false);   // first strike: nothing to end
    synth->sendNoteOn(4, 5, true, true, false);   // struck again
    synth->sendNoteOn(4, 7, false, true, false);  // hammer-on
    // Removed before the test ends, because the lambda refers to local variables that go out of
    // scope with it.
    board::setShortSleeper(nullptr);
    expectOut(Wire(false)
                  .noteOn(9, 53, 127)
                  .noteOff(9, 53)
                  .raw({0xF0, 0x7E, 0x00, 0xF7})
                  .noteOn(9, 55, 127)
                  .noteOn(9, 57, 127)
                  .noteOff(9, 55));
    // Exactly one pause for three calls: the one between the note-off of 53 and the note-on of 55.
    EXPECT_EQ(pauses, std::vector<unsigned>{5});
}

// Both stop controllers go out before a note-on, with their recorded values 127 and 100, or with 0
// for a silent strike. On the same note they are sent alone, which undoes an earlier silencing
// without starting the note again. A strike still ends the old note first, a hammer-on last.
TEST_F(Notes, MidiOutputStringWithStopControllers) {
    synth->assignMidiStopSound(4, 64, 127);
    synth->assignMidiStopSound(4, 11, 100);
    synth->lastNote[4] = 50;
    synth->sendNoteOn(4, 2, true, true, false);
    synth->sendNoteOn(4, 2, false, true, false);  // same note: controllers only
    synth->sendNoteOn(4, 4, false, true, false);
    synth->sendNoteOn(4, 0, true, false, false);  // silent strike: controllers at 0
    expectOut(Wire(false)
                  .noteOff(9, 50).cc(9, 64, 127).cc(9, 11, 100).noteOn(9, 52, 127)
                  .cc(9, 64, 127).cc(9, 11, 100)
                  .cc(9, 64, 127).cc(9, 11, 100).noteOn(9, 54, 127).noteOff(9, 52)
                  .noteOff(9, 54).cc(9, 64, 0).cc(9, 11, 0).noteOn(9, 50, 127));
    expectLink(linkWire());
}

struct NoteOffCase {
    const char* name;
    bool ringing;
    int string;
    bool stopControllers;
    // Only -1 means that a string is not routed, so 0 must not be taken for "no channel".
    int outChannel = 9;  // string 4's MIDI output channel; 0 is a channel like any other
};

class NoteOff : public Notes, public ::testing::WithParamInterface<NoteOffCase> {};

// The string decides how its note ends. On the synthesizer the volume drops to 0 and the note
// itself runs on, unless notes ring, when real note-offs are sent. On the MIDI output a note-off
// is sent, or the stop controllers at 0 in its place.
TEST_P(NoteOff, EndsTheNoteTheStringsWay) {
    synth->setModeRingingNotes(GetParam().ringing);
    synth->setMidiOutChannel(4, GetParam().outChannel);
    if (GetParam().stopControllers) synth->assignMidiStopSound(4, 64, 127);
    // Matches fret 3 (50 + 3), the fret that is released below.
    synth->lastNote[GetParam().string] = 53;
    synth->sendNoteOff(GetParam().string, 3);
    Wire link = linkWire();
    Wire out(false);
    if (GetParam().string == 2 && !GetParam().ringing) link.cc(0, 7, 0).cc(1, 7, 0);
    if (GetParam().string == 2 && GetParam().ringing) link.noteOff(0, 53).noteOff(1, 53);
    const int ch = GetParam().outChannel;
    if (GetParam().string == 4 && !GetParam().stopControllers) out.noteOff(ch, 53);
    if (GetParam().string == 4 && GetParam().stopControllers) out.cc(ch, 64, 0);
    expectLink(link);
    expectOut(out);
    // The note is kept because the next strike has to end it, and the same fret without a strike
    // needs only its volume back.
    EXPECT_EQ(synth->lastNote[GetParam().string], 53);  // note-off keeps the note
}

INSTANTIATE_TEST_SUITE_P(Cases, NoteOff,
                         ::testing::Values(NoteOffCase{"SynthSilencesByVolume", false, 2, false},
                                           NoteOffCase{"SynthRinging", true, 2, false},
                                           NoteOffCase{"MidiOutNoteOff", false, 4, false},
                                           NoteOffCase{"MidiOutStopControllers", false, 4, true},
                                           NoteOffCase{"MidiOutOnChannelZero", false, 4, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Notes, NoteOffRingingClearsTheNote) {
    synth->lastNote[2] = 53;
    synth->lastNote[4] = 53;
    synth->sendNoteOffRinging(2, 3);
    // Fret 1 sends a note-off for 51 although lastNote holds 53: on the MIDI output the note comes
    // from the fret given.
    synth->sendNoteOffRinging(4, 1);
    expectLink(Wire().noteOff(0, 53).noteOff(1, 53));
    expectOut(Wire(false).noteOff(9, 51));
    EXPECT_EQ(synth->lastNote[2], -1);
    EXPECT_EQ(synth->lastNote[4], -1);
}

// The call amounts to a silent strike of fret 0 followed by a note-off, which explains the second
// round of volume 0. The arguments 7 and 100 leave no trace in the stream: the note is 50, the
// open string.
TEST_F(Notes, StartEnvelopeStartsTheOpenStringSilently) {
    synth->lastNote[2] = 55;
    synth->startEnvelope(2, 7, 100);
    expectLink(Wire().noteOff(0, 55).cc(0, 7, 0).noteOn(0, 50, 127).noteOff(1, 55).cc(1, 7, 0).noteOn(1, 50, 127)
                   .cc(0, 7, 0).cc(1, 7, 0));
    EXPECT_EQ(synth->lastNote[2], 50);

    // Where the open string cannot start silently (a MIDI output without
    // stop controllers, ringing notes) the string's last note ends instead:
    // the caller takes the string for silent from here on.
    synth->startEnvelope(4);  // nothing sounding there: nothing
    expectOut(Wire(false));
    synth->lastNote[4] = 55;
    synth->startEnvelope(4);
    expectOut(Wire(false).noteOff(9, 55));
    EXPECT_EQ(synth->lastNote[4], -1);
    // Ringing voices are not silenced by volume, so the open note 50 left by the first call is
    // ended with note-offs and forgotten.
    synth->setModeRingingNotes(true);
    synth->startEnvelope(2);
    expectLink(linkWire().noteOff(0, 50).noteOff(1, 50));
    EXPECT_EQ(synth->lastNote[2], -1);
    synth->startEnvelope(2);  // nothing sounding any more: nothing
    expectLink(linkWire());

    synth->setModeRingingNotes(false);
    // With a stop controller the MIDI output string can start silently too. Its lastNote is -1 by
    // now, so no note-off comes before the controller at 0.
    synth->assignMidiStopSound(4, 64, 127);
    synth->startEnvelope(4);
    expectOut(Wire(false).cc(9, 64, 0).noteOn(9, 50, 127).cc(9, 64, 0));
}

// Controller 120 is MIDI's All Sound Off, which also cuts release tails. It goes to each voice of
// string 2 even when no note is left to end, as the second call shows. String 4 is silenced by its
// stop controller alone, so its note is still on and lastNote must keep it.
TEST_F(Notes, StopSound) {
    synth->lastNote[2] = 55;
    synth->lastNote[4] = 55;
    synth->assignMidiStopSound(4, 64, 127);
    synth->sendStopSound(2, 9);
    synth->sendStopSound(4);
    synth->sendStopSound(2);  // nothing sounding: no note-offs
    expectLink(Wire().noteOff(0, 55).cc(0, 120, 0).noteOff(1, 55).cc(1, 120, 0).cc(0, 120, 0).cc(1, 120, 0));
    expectOut(Wire(false).cc(9, 64, 0));
    EXPECT_EQ(synth->lastNote[2], -1);
    EXPECT_EQ(synth->lastNote[4], 55);  // the MIDI output string keeps its note
}

// After the note-off and controller 120, the volumes return to 100 and 90 and the stop controller
// to 127, so that the next note can be heard. Strings without a note or a voice add nothing to
// either stream.
TEST_F(Notes, CurrentSynthNotesOffStopsEveryString) {
    synth->lastNote[2] = 55;
    synth->lastNote[4] = 60;
    synth->assignMidiStopSound(4, 64, 127);
    synth->sendCurrentSynthNotesOff();
    expectLink(Wire().noteOff(0, 55).cc(0, 120, 0).cc(0, 7, 100).noteOff(1, 55).cc(1, 120, 0).cc(1, 7, 90));
    expectOut(Wire(false).noteOff(9, 60).cc(9, 120, 0).cc(9, 64, 127));
    for (int s = 0; s < kStrings; ++s) EXPECT_EQ(synth->lastNote[s], -1);
}

TEST_F(Notes, SoloMutesOnlyTheFirstFiveOtherVoices) {
    for (int i = 0; i < 5; ++i) synth->insertNewVoice(1, 0);  // string 1: six voices with...
    synth->insertNewVoice(1, 0);
    synth->SetSoloChannelForString(1, 2, true);
    std::vector<bool> mute;
    for (const voice& v : synth->setting.voices[1]) mute.push_back(v.mute);
    // Solo on voice 2 mutes voices 0, 1, 3 and 4; the sixth voice, index 5, stays unmuted.
    EXPECT_EQ(mute, (std::vector<bool>{true, true, false, true, true, false}));
    synth->SetSoloChannelForString(1, 2, false);
    for (const voice& v : synth->setting.voices[1]) EXPECT_FALSE(v.mute);
}

// Valid strings are 0 to 5. Indexes outside that range must be turned away before they reach the
// per-string arrays, and the getter answers -1, as for a string that is not routed.
TEST_F(Notes, InvalidStringsDoNothing) {
    synth->sendNoteOn(6, 1, true, true, false);
    synth->sendNoteOn(-1, 1, true, true, false);
    synth->sendNoteOff(6, 1);
    synth->sendStopSound(7);
    synth->setTuning(6, 1);
    synth->setMidiOutChannel(6, 1);
    EXPECT_EQ(synth->getMidiOutChannel(6), -1);
    expectLink(linkWire());
    expectOut(Wire(false));
}

// ---- channel allocation

using Voices = SynthFixture;

// 32 channels less channel 16 leave room for 31 voices. Dealt out over six strings, they give
// string 0 six voices (i = 0, 6, 12, 18, 24, 30) and string 5 five.
TEST_F(Voices, ChannelsAreLowestFreeAndNeverSixteen) {
    std::vector<int> channels;
    for (int i = 0; i < 31; ++i) {
        const int string = i % kStrings;
        const int index = synth->insertNewVoice(string, i % kFixtureWaves);
        ASSERT_GE(index, 0);
        channels.push_back(synth->setting.voices[string][static_cast<std::size_t>(index)].channel);
    }
    std::vector<int> expected;
    for (int c = 0; c < 32; ++c)
        if (c != 16) expected.push_back(c);
    EXPECT_EQ(channels, expected);

    testing::internal::CaptureStderr();
    // A refused voice gives -1 and a message on stderr, and leaves the string's list at six.
    EXPECT_EQ(synth->insertNewVoice(0, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No free synthesizer channel: voice not added to string 0.\n");
    EXPECT_EQ(synth->setting.voices[0].size(), 6u);

    // The voice on channel 3 is string 3's first voice; freeing it makes 3
    // the next channel.
    ASSERT_EQ(synth->setting.voices[3][0].channel, 3);
    synth->removeVoice(3, 0);
    // String 5 holds five voices, so the new one gets index 5, while its channel is the 3 just
    // freed: index and channel are independent.
    EXPECT_EQ(synth->insertNewVoice(5, 0), 5);
    EXPECT_EQ(synth->setting.voices[5].back().channel, 3);
}

TEST_F(Voices, NewVoiceIsSentWithItsDefaults) {
    // Occupies channel 0, so the voice under test lands on channel 1 and a stream fixed to channel
    // 0 would be noticed.
    synth->insertNewVoice(0, 0);  // channel 0
    linkBytes();
    Wire w = linkWire();
    EXPECT_EQ(synth->insertNewVoice(1, 6), 0);  // channel 1
    expectedNewVoiceStream(w, 1, 6);
    EXPECT_EQ(streamDifference(linkBytes(), w.bytes), "");
    const voice& v = synth->setting.voices[1][0];
    EXPECT_EQ(v.wave, 6);
    EXPECT_EQ(v.velocity, 127);
    EXPECT_FALSE(v.mute);
}

// Assignments name a voice by string and index, so removing voice 1 of string 2 must drop its own
// records and lower the index in those of later voices. Otherwise they would point at the wrong
// voice or past the end.
TEST_F(Voices, RemovalDropsAndRenumbersAssignments) {
    for (int i = 0; i < 3; ++i) synth->insertNewVoice(2, 0);
    synth->assignSynthVoiceParam(touch_x, 72, 2, 1, false, 0, 127);  // voice 1: removed
    synth->assignSynthVoiceParam(touch_y, 72, 2, 2, false, 0, 127);  // voice 2: becomes 1
    synth->assignSynthVoiceParam(touch_y, 72, 3, 2, false, 0, 127);  // other string: kept
    synth->assignSynthVoiceParam(touch_y, 72, 2, 0, false, 0, 127);  // voice 0: kept
    synth->assignSynthEffect(touch_y, 3, 2, false, 0, 127);          // effect, "string" unused: kept
    // Puts voice 2's record into a per-string list as well, to show that renumbering covers those
    // lists too.
    synth->addToControl(string_drag_0 + 2, synth->setting.controls[touch_y][0]);
    // Read before the removal, since the voice moves from index 2 to 1 but must keep its channel.
    const int channelOfVoice2 = synth->setting.voices[2][2].channel;
    linkBytes();

    synth->removeVoice(2, 1);
    EXPECT_EQ(hex(linkBytes()), "");  // nothing is sent
    ASSERT_EQ(synth->setting.voices[2].size(), 2u);
    EXPECT_EQ(synth->setting.voices[2][1].channel, channelOfVoice2);
    EXPECT_TRUE(synth->setting.controls[touch_x].empty());
    // The four records keep their order. Only the first changes, from index 2 to 1; the second
    // also names voice 2, but of string 3.
    const auto& ty = synth->setting.controls[touch_y];
    ASSERT_EQ(ty.size(), 4u);
    EXPECT_EQ(ty[0].index, 1);
    EXPECT_EQ(ty[1].index, 2);
    EXPECT_EQ(ty[2].index, 0);
    EXPECT_EQ(ty[3].name, 3);
    ASSERT_EQ(synth->setting.controls[string_drag_0 + 2].size(), 1u);
    EXPECT_EQ(synth->setting.controls[string_drag_0 + 2][0].index, 1);

    synth->removeVoice(2, 5);  // no such voice
    EXPECT_EQ(synth->setting.voices[2].size(), 2u);
}

}  // namespace
