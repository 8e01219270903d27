// The synth screen and the voice editor driven as the player would: opened
// from SYNTH/MIDI, string widgets tapped, voices carried between strings,
// the editor's selectors, arrows, boxes and option strip worked; checked by
// the engine's setting, the bytes on the link and the panel's pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EffectScreenFixture.h"
#include "main/Globals.h"
#include "menu/framework/CommComponent.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskSynthString.h"
#include "menu/screens/ControlAssignmentsScreen.h"
#include "menu/screens/SynthScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "menu/screens/VoiceScreen.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

// Most of these tests seed the engine directly, refresh the widgets, work the screen by touch or
// by a widget call, let the menu loop run, and then compare engine, widgets and link. The engine's
// setting is what the string widgets are refreshed from, so a change made behind the screen needs
// UpdateSynthSettingEx before the next touch. The link is drained after the setup, so that
// linkBytes holds what the gesture sent; sent() gives the bytes of the same engine calls for
// comparison. String and voice indices of -1 mean that no voice is being edited.
constexpr int kSynthTile = 2;

// The fixture starts each test on the synth screen and turns string and slot numbers into kit
// points taken from the live window positions. Voice records lie five to a string, so voice v of
// string s has index 5 * s + v.
class SynthScreenTest : public EffectScreens {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on touching a
    // screen that did not open.
    void SetUp() override {
        EffectScreens::SetUp();
        open(kSynthTile);
        ASSERT_TRUE(WM_IsVisible(screen()));
    }
    static WM_HWIN screen() { return static_cast<WM_HWIN>(SynthScreenWindow()); }
    static WM_HWIN voiceScreen() { return static_cast<WM_HWIN>(VoiceScreenWindow()); }
    static WM_HWIN string(int s) { return static_cast<WM_HWIN>(SynthScreenString(s)); }
    // The kit point of slot k of string s, and of a widget point.
    static int slotX(int s, int k) { return WM_GetWindowOrgX(string(s)) + 201 + 73 * k + 36; }
    // The vertical middle of a string's row, 36 pixels below its top; slots and arrows are all
    // touched at this height.
    static int rowY(int s) { return WM_GetWindowOrgY(string(s)) + 36; }
    // The passes after the tap let the menu act on the touch before the caller checks anything.
    void tapSlot(int s, int k) { tap(slotX(s, k), rowY(s)), passes(); }
    // The point x counts from the string widget's left edge, for the arrows and mode buttons,
    // which have no slot number.
    void tapAt(int s, int x) { tap(WM_GetWindowOrgX(string(s)) + x, rowY(s)), passes(); }
    // String s given n voices in the engine, the screen refreshed.
    void voices(int s, std::size_t n) {
        while (synth().setting.voices[s].size() > n) SynthRemoveVoice(s, static_cast<int>(synth().setting.voices[s].size()) - 1);
        while (synth().setting.voices[s].size() < n) SynthInsertVoice(s, 0);
        // The loops above change the engine only, so the screen has to be refreshed before a slot
        // is touched, and the link drained so that the setup's bytes are not taken for the
        // screen's.
        UpdateSynthSettingEx(REFRESH_SYNTH, 1);
        passes();
        drain();
    }
    // Asks the string widget for its packed word of voices. The low ten bits hold two bits per
    // voice, filled from the bottom by count: one voice gives 3, two give 0xF, three 0x3F.
    // WM_SendMessage returns after the widget has handled the message, so the answer can be read
    // at once.
    int voicesWord(int s) {
        WM_MESSAGE m{};
        m.MsgId = VESK_STRING_GET_VOICES;
        WM_SendMessage(string(s), &m);
        return m.Data.v;
    }
    // The editor opened on voice k of string s.
    void edit(int s, int k) {
        // The slot must hold a voice: a tap on the first empty slot would add one instead. The
        // drain below it leaves the link empty, so a test can compare exactly what its next action
        // sends.
        tapSlot(s, k);
        ASSERT_TRUE(WM_IsVisible(voiceScreen()));
        drain();
    }
    // The selectors are children of the editor's sliding window, while the close button, the boxes
    // and the wave arrows are found on the editor's window itself.
    static WM_HWIN selector(int id) { return WM_GetDialogItem(static_cast<WM_HWIN>(VoiceScreenSlide()), id); }
};

// Tuning runs from 0 to 127 and wraps at both ends: up from 127 gives 0, down from 0 gives 127.
// The down arrow is touched 30 pixels into the widget and the up arrow at 139 + 30 = 169.
TEST_F(SynthScreenTest, TuneArrowsWrapAndChangeTheEnginesTuning) {
    struct Case {
        int tune, arrowX, expected;
    } const cases[] = {{127, 139 + 30, 0}, {0, 30, 127}, {52, 139 + 30, 53}, {52, 30, 51}};
    for (const Case& c : cases) {
        SynthTuning(2, c.tune);
        UpdateSynthSettingEx(REFRESH_SYNTH, 1);
        tapAt(2, c.arrowX);
        EXPECT_EQ(synth().setting.tuning[2], c.expected) << c.tune;
        // The widget is asked as well, since the engine could take the new tuning while the string
        // went on showing the old one.
        EXPECT_EQ(VeskSynthString_GetTune(string(2)), c.expected);
    }
}

// Channels run from 0 to 15 and wrap like the tuning; -1 is the engine's answer for a string that
// is back on the synth. The string keeps its two voices while it plays on the MIDI output.
TEST_F(SynthScreenTest, MidiModeChannelArrowsWrapAndNeitherDrawsNorTakesVoices) {
    voices(1, 2);
    tapAt(1, 679 + 50);  // MIDI
    EXPECT_EQ(SynthGetMidiOutChannel(1), 0);
    tapAt(1, 201 + 30);  // channel down from 0
    EXPECT_EQ(SynthGetMidiOutChannel(1), 15);
    EXPECT_EQ(VeskSynthString_GetChannel(string(1)), 15);
    tapAt(1, 504 + 30);  // up from 15
    EXPECT_EQ(SynthGetMidiOutChannel(1), 0);
    tapAt(1, 504 + 30);
    EXPECT_EQ(SynthGetMidiOutChannel(1), 1);
    // The voice area shows the channel, no slot; a tap on a slot opens nothing.
    EXPECT_NE(kit(slotX(1, 3), rowY(1) + 30), bitmapPixel(bmSM_WF_OP, 36, 66));
    tapSlot(1, 0);
    EXPECT_FALSE(WM_IsVisible(voiceScreen()));
    EXPECT_EQ(synth().setting.voices[1].size(), 2u);
    tapAt(1, 566 + 50);  // SYNTH
    EXPECT_EQ(SynthGetMidiOutChannel(1), -1);
}

// With three voices the slots 0 to 2 show a voice, slot 3 the empty-slot bitmap and slot 4
// nothing, so all three looks are covered by one string.
TEST_F(SynthScreenTest, SlotsShowVoicesTheEmptySlotAndBlanks) {
    voices(4, 3);
    const WM_HWIN w = string(4);
    // Slot k's pixels against a bitmap.
    const auto shows = [&](int k, const GUI_BITMAP& b) {
        const int x0 = WM_GetWindowOrgX(w) + 201 + 73 * k, y0 = WM_GetWindowOrgY(w);
        std::vector<std::uint32_t> expected;
        for (int y = 0; y < b.YSize; ++y)
            for (int x = 0; x < b.XSize; ++x) expected.push_back(bitmapPixel(b, x, y));
        // The corners are inclusive, hence the -1, and the expected pixels are gathered row by row
        // to match the order of kitPixels.
        return kitPixels(x0, y0, x0 + b.XSize - 1, y0 + b.YSize - 1) == expected;
    };
    // A voice slot may carry either of two bitmaps; the test accepts both, as it is only about
    // which slots show a voice.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(shows(k, bmSM_WF_UN) || shows(k, bmSM_WF_SE)) << k;
    EXPECT_TRUE(shows(3, bmSM_WF_OP));
    EXPECT_FALSE(shows(4, bmSM_WF_OP));
    const int x4 = WM_GetWindowOrgX(w) + 201 + 4 * 73;
    // An x1 of -1 means no ink was found: inside a margin of two pixels slot 4 is black all over.
    EXPECT_EQ(ink(x4 + 2, WM_GetWindowOrgY(w) + 2, x4 + 70, WM_GetWindowOrgY(w) + 68, GUI_BLACK).x1, -1);
    picture("menu-synth");
}

TEST_F(SynthScreenTest, MidiControlLeadsToTheControlAssignments) {
    tap(2 + 100, 540);
    passes();
    EXPECT_TRUE(WM_IsVisible(static_cast<WM_HWIN>(ControlAssignmentsScreenWindow())));
    EXPECT_FALSE(WM_IsVisible(screen()));
}

// Present records are counted, not placed: records 0 and 2 give 15, the same low bits as two
// neighbouring voices would.
TEST_F(SynthScreenTest, RecordMaskCountsPresentRecords) {
    __VOICE_INFO records[5] = {};
    records[0].present = records[2].present = 1;
    __SYNTH_INFO info{};
    GetSynthInfo(&info);
    // GetSynthInfo hands out pointers to the records, so this writes through them; string 5 has
    // the records 25 to 29. UpdateSynthInfo then brings the widgets into line.
    for (int v = 0; v < 5; ++v) *info.voices[5 * 5 + v] = records[v];
    UpdateSynthInfo(&info);
    EXPECT_EQ(voicesWord(5), 15 | (1 << 16));
    // The records are emptied again the same way, and the word must fall back to zero with no bit
    // left over.
    for (int v = 0; v < 5; ++v) *info.voices[5 * 5 + v] = __VOICE_INFO{};
    UpdateSynthInfo(&info);
    EXPECT_EQ(voicesWord(5), 0);
}

// The fifth voice is used because it sits in the last slot. After the close button both indices
// must be -1, or later edits would still have a current voice.
TEST_F(SynthScreenTest, ATapOpensThatVoiceAndTheEditorIsLeftWithoutCurrentString) {
    voices(0, 5);
    edit(0, 4);
    EXPECT_EQ(SynthGetStringIndex(), 0);
    EXPECT_EQ(SynthGetVoiceIndex(), 4);
    tap(WM_GetWindowOrgX(static_cast<WM_HWIN>(WM_GetDialogItem(voiceScreen(), COMM_ID_CLOSE))) + 50, 540);
    passes();
    EXPECT_TRUE(WM_IsVisible(screen()));
    EXPECT_FALSE(WM_IsVisible(voiceScreen()));
    EXPECT_EQ(SynthGetStringIndex(), -1);
    EXPECT_EQ(SynthGetVoiceIndex(), -1);
}

// The tune as the player reads it: the note's name and its octave, drawn
// as the widget draws it (compared with the same text drawn by hand there).
TEST_F(SynthScreenTest, TheTuneShowsNoteNameAndOctave) {
    // The octave is the note divided by 12, less one, and the remainder picks the name: 61 is 5
    // times 12 and 1 over, so C# in octave 4; note 0 falls in octave -1.
    const struct {
        unsigned char note;
        const char* shown;
    } cases[] = {{0, "C  -1"}, {127, "G  9"}, {61, "C#  4"}, {52, "E  3"}};
    const int x0 = WM_GetWindowOrgX(string(0)) + 62, y0 = WM_GetWindowOrgY(string(0)) + 2;
    for (const auto& c : cases) {
        VeskSynthString_SetTune(static_cast<long>(string(0)), c.note);
        passes();
        // Up to the up arrow's first column, which it draws itself.
        const std::vector<std::uint32_t> shown = kitPixels(x0, y0, x0 + 76, y0 + 69);
        // The reference is drawn over the very spot the widget used, so the widget's pixels have
        // to be copied before this. The background goes first because the text is drawn
        // transparent and would otherwise mix with the old note.
        GUI_DrawBitmap(&bmSM_SCENTRE, x0, y0);
        GUI_SetFont(&GUI_Font24B_ASCII);
        GUI_SetColor(GUI_WHITE);
        GUI_SetTextMode(GUI_TEXTMODE_TRANS);
        GUI_RECT area{static_cast<short>(x0), static_cast<short>(y0), static_cast<short>(x0 + 77),
                      static_cast<short>(y0 + 70)};
        GUI_DispStringInRect(c.shown, &area, GUI_TA_HCENTER | GUI_TA_VCENTER);
        EXPECT_EQ(shown, kitPixels(x0, y0, x0 + 76, y0 + 69)) << c.shown;
    }
}

// Looking at a voice, its options and back changes nothing the player
// chose: the preset keeps no modified mark.
TEST_F(SynthScreenTest, OpeningAndLeavingAVoiceLeavesThePresetUnmodified) {
    voices(0, 2);
    // Cleared after the setup, so that only opening, looking and leaving can raise the mark.
    ClearModified();
    edit(0, 1);
    const WM_HWIN plus = static_cast<WM_HWIN>(WM_GetDialogItem(voiceScreen(), VOICE_PLUS));
    tap(WM_GetWindowOrgX(plus) + 40, 540);  // the option strip, then its hide button
    passes();
    tap(355, 548);
    passes();
    tap(WM_GetWindowOrgX(static_cast<WM_HWIN>(WM_GetDialogItem(voiceScreen(), COMM_ID_CLOSE))) + 50, 540);
    passes();
    EXPECT_FALSE(WM_IsVisible(voiceScreen()));
    EXPECT_FALSE(PresetModified);
}

// Two voices fill slots 0 and 1, so slot 2 is the empty one and the new voice gets index 2.
TEST_F(SynthScreenTest, TheEmptySlotAddsAVoiceOnAFreeChannelAndOpensIt) {
    voices(2, 2);
    tapSlot(2, 2);
    const Bytes viaScreen = linkBytes();
    ASSERT_EQ(synth().setting.voices[2].size(), 3u);
    EXPECT_TRUE(WM_IsVisible(voiceScreen()));
    EXPECT_EQ(SynthGetStringIndex(), 2);
    EXPECT_EQ(SynthGetVoiceIndex(), 2);
    // The channel must differ from that of every other voice on all six strings, not just on this
    // one.
    const int channel = synth().setting.voices[2][2].channel;
    for (int s = 0; s < 6; ++s)
        for (std::size_t v = 0; v < synth().setting.voices[s].size(); ++v)
            if (!(s == 2 && v == 2)) {
                EXPECT_NE(synth().setting.voices[s][v].channel, channel);
            }
    // The new voice's construction is on the link: resending it gives the same bytes.
    EXPECT_TRUE(contains(viaScreen, sent([] { SendVoiceParamToSynth(2, 2); })));
    // Three voices at two bits each: 0x3F. The widget learnt of the new voice without a refresh by
    // the test.
    EXPECT_EQ(voicesWord(2) & 0x3FF, 0x3F);
}

TEST_F(SynthScreenTest, PressAndReleaseOnAVoiceIsATapOnAnotherVoiceNothing) {
    voices(0, 3);
    press(slotX(0, 1), rowY(0));
    lift();
    passes();
    EXPECT_TRUE(WM_IsVisible(voiceScreen()));
    EXPECT_EQ(SynthGetVoiceIndex(), 1);
    tap(WM_GetWindowOrgX(static_cast<WM_HWIN>(WM_GetDialogItem(voiceScreen(), COMM_ID_CLOSE))) + 50, 540);
    passes();
    ASSERT_TRUE(WM_IsVisible(screen()));
    // Presses without a lift between them are one finger moving. It starts on voice 1 and is let
    // go on voice 2 of the same string, which neither opens, moves nor copies a voice.
    press(slotX(0, 1), rowY(0));
    press(slotX(0, 2), rowY(0));
    press(slotX(0, 2), rowY(0) + 1);
    lift();
    passes();
    EXPECT_FALSE(WM_IsVisible(voiceScreen()));
    EXPECT_EQ(synth().setting.voices[0].size(), 3u);
    // The drag state at rest: no string and no drag window. Anything left here would carry over
    // into the next touch.
    EXPECT_EQ(Drag.string, -1);
    EXPECT_EQ(Drag.hDragWin, 0);
}

TEST_F(SynthScreenTest, ADroppedVoiceIsCopiedWithItsAssignmentsOnItsOwnChannel) {
    voices(0, 2);
    voices(3, 1);
    // The source voice is given a pan, filter type, routing and wave of its own, so that a freshly
    // made voice could not pass for a copy.
    SynthVoicePan(0, 1, 5);
    SynthVoiceFilterType(0, 1, 6);
    SynthVoiceSetFX(0, 1, 1, true);
    SynthVoiceSetWave(0, 1, 1);
    // Assignments are kept under the engine's effect numbers, not the widget ids, so the ids are
    // translated first.
    const int pan = SynthTranslateEffect(VOICE_PAN), level = SynthTranslateEffect(VOICE_AMP_ATTACK);
    VoiceAssignEffect(4, pan, 0, 1, 1, 0, 0);
    VoiceAssignEffect(18, level, 0, 1, 0, 10, 300);
    UpdateSynthSettingEx(REFRESH_SYNTH, 1);
    drain();
    // The finger goes from voice 1 of string 0 by way of string 1 to slot 1 of string 3, the first
    // empty slot there.
    press(slotX(0, 1), rowY(0));
    press(slotX(0, 1) + 20, rowY(1));
    press(slotX(3, 1), rowY(3));
    passes();
    // The drag window exists only while the finger is down, so it is checked before the lift.
    EXPECT_NE(Drag.hDragWin, 0);
    lift();
    passes();
    const Bytes viaScreen = linkBytes();
    ASSERT_EQ(synth().setting.voices[3].size(), 2u);
    voice copy = synth().setting.voices[0][1];
    const voice made = synth().setting.voices[3][1];
    EXPECT_NE(made.channel, copy.channel);
    // The channel is the one field that must differ. It is evened out here so that the comparison
    // below covers all the others.
    copy.channel = made.channel;
    EXPECT_EQ(made, copy);
    EXPECT_EQ(VoiceFindEffect(pan, 3, 1), VoiceFindEffect(pan, 0, 1));
    EXPECT_EQ(VoiceFindEffect(level, 3, 1), VoiceFindEffect(level, 0, 1));
    // Two empty lists would also compare equal, so this makes sure there was an assignment to
    // copy.
    EXPECT_FALSE(VoiceFindEffect(pan, 3, 1).empty());
    EXPECT_TRUE(contains(viaScreen, sent([] { SendVoiceParamToSynth(3, 1); })));
    EXPECT_EQ(voicesWord(3) & 0x3FF, 0xF);
    EXPECT_EQ(Drag.string, -1);
    EXPECT_FALSE(WM_IsVisible(voiceScreen()));
}

// A voice let go over a string that plays on the MIDI output: the string
// takes no voice, the drag ends with the lift, and the next tap acts.
TEST_F(SynthScreenTest, AVoiceDroppedOnAMidiStringEndsTheDragAndTheNextTapActs) {
    voices(0, 2);
    voices(3, 1);
    tapAt(3, 679 + 50);  // string 3 to the MIDI output
    ASSERT_EQ(SynthGetMidiOutChannel(3), 0);
    press(slotX(0, 1), rowY(0));
    press(slotX(0, 1) + 20, rowY(1));
    press(slotX(3, 1), rowY(3));
    passes();
    // Without this the checks after the lift would also hold for a drag that never began.
    ASSERT_NE(Drag.hDragWin, 0);
    lift();
    passes();
    EXPECT_EQ(Drag.string, -1);
    EXPECT_EQ(Drag.hDragWin, 0);
    EXPECT_EQ(synth().setting.voices[3].size(), 1u);
    tapSlot(0, 0);
    EXPECT_TRUE(WM_IsVisible(voiceScreen()));
    EXPECT_EQ(SynthGetVoiceIndex(), 0);
}

// Positions run from 0 to 127, but the engine stores them by kind: the pan as it is, the pitch
// wheel times 128 (127 gives 16256), the filter as a type from 1 to 7. Positions 125 to 127 must
// all stay on type 7, the last one.
TEST_F(SynthScreenTest, FilterTypeAndPitchWheelSendTheirValues) {
    voices(0, 1);
    edit(0, 0);
    struct Case {
        int id, position, stored;
        const char* text;
    } const cases[] = {{VOICE_FILTER_TYPE, 54, 4, "FILT TYPE: OFF"},
                       {VOICE_FILTER_TYPE, 125, 7, "FILT TYPE: HP 24dB"},
                       {VOICE_FILTER_TYPE, 126, 7, "FILT TYPE: HP 24dB"},
                       {VOICE_FILTER_TYPE, 127, 7, "FILT TYPE: HP 24dB"},
                       {VOICE_FILTER_TYPE, 0, 1, "FILT TYPE: LP 12dB"},
                       {VOICE_PITCH_WHEEL, 127, 16256, nullptr},
                       {VOICE_PAN, 127, 127, nullptr}};
    for (const Case& c : cases) {
        VeskSmallProgressCombo_SetPercentEx(selector(c.id), c.position, 1);
        passes();
        const voice& v = synth().setting.voices[0][0];
        EXPECT_EQ(c.id == VOICE_FILTER_TYPE ? v.filter_type : c.id == VOICE_PAN ? v.pan : v.pitch_wheel, c.stored)
            << c.position;
        if (c.text != nullptr) {
            char text[32] = "";
            // The label is made from the selector's position, not from the stored type, so both
            // are checked for the same position.
            FilterTypeInfo(c.position, text, sizeof text);
            EXPECT_STREQ(text, c.text);
        }
    }
}

// The voice opened is the one the editor works on: its own string and
// index, not string 0's, and leaving stores the editor's values into that
// voice's slot and ends the edit.
TEST_F(SynthScreenTest, TheEditorWorksOnTheVoiceOpenedOnItsOwnString) {
    voices(0, 1);
    // Voices on two strings tell the cases apart: an editor that worked on string 0 would change
    // the pan of voice 0 there, which must stay 64.
    voices(4, 3);
    edit(4, 2);
    EXPECT_EQ(SynthGetStringIndex(), 4);
    EXPECT_EQ(SynthGetVoiceIndex(), 2);
    VeskSmallProgressCombo_SetPercentEx(selector(VOICE_PAN), 17, 1);
    passes();
    EXPECT_EQ(synth().setting.voices[4][2].pan, 17);
    EXPECT_EQ(synth().setting.voices[0][0].pan, 64);
    tap(WM_GetWindowOrgX(static_cast<WM_HWIN>(WM_GetDialogItem(voiceScreen(), COMM_ID_CLOSE))) + 50, 540);
    passes();
    EXPECT_TRUE(WM_IsVisible(screen()));
    EXPECT_EQ(SynthGetStringIndex(), -1);
    __SYNTH_INFO info{};
    GetSynthInfo(&info);
    ASSERT_NE(info.voices[5 * 4 + 2], nullptr);
    // The record's parameters are counted from VOICE_AMP_ATTACK, so a widget id becomes an index
    // by subtracting it. This is string 4, voice 2, so record 22.
    EXPECT_EQ(info.voices[5 * 4 + 2]->params[VOICE_PAN - VOICE_AMP_ATTACK], 17);
}

TEST_F(SynthScreenTest, WaveArrowsWrapTurnNotesOffAndSendTheWave) {
    voices(0, 1);
    edit(0, 0);
    // With exactly two waves, left from 0 wraps to 1 and right from 1 wraps to 0, so each arrow is
    // seen wrapping.
    ASSERT_EQ(strVoicetype.size(), 2u);
    const WM_HWIN left = WM_GetDialogItem(voiceScreen(), VOICE_WAVE_LEFT), right = WM_GetDialogItem(voiceScreen(), VOICE_WAVE_RIGHT);
    release(left);
    EXPECT_EQ(VoiceScreenWaveIndex(), 1);
    EXPECT_EQ(synth().setting.voices[0][0].wave, 1);
    release(right);
    const Bytes viaScreen = linkBytes();
    EXPECT_EQ(VoiceScreenWaveIndex(), 0);
    // The link holds the bytes of both arrow presses, so the test looks for the notes-off and the
    // wave within them rather than comparing the whole.
    EXPECT_TRUE(contains(viaScreen, sent([] { SynthTurnNotesOff(); })));
    EXPECT_TRUE(contains(viaScreen, sent([] { SynthVoiceSetWave(0, 0, 0); })));
}

// A voice goes to one block at most. The bytes are compared whole, so the order counts too: the
// switching off must come before the switching on.
TEST_F(SynthScreenTest, FxBoxesSwitchTheOtherBlockOffFirst) {
    voices(0, 1);
    edit(0, 0);
    release(WM_GetDialogItem(voiceScreen(), COMM_ID_FX1));
    EXPECT_TRUE(synth().setting.voices[0][0].fxb0_on);
    drain();
    release(WM_GetDialogItem(voiceScreen(), COMM_ID_FX2));
    Bytes viaScreen = linkBytes();
    EXPECT_FALSE(synth().setting.voices[0][0].fxb0_on);
    EXPECT_TRUE(synth().setting.voices[0][0].fxb1_on);
    EXPECT_EQ(viaScreen, sent([] {
                  SynthVoiceSetFX(0, 0, 0, false);
                  SynthVoiceSetFX(0, 0, 1, true);
              }));
    // Unticking sends off for both blocks, also for block 0, which was off already.
    release(WM_GetDialogItem(voiceScreen(), COMM_ID_FX2));  // unchecked: both off
    viaScreen = linkBytes();
    EXPECT_FALSE(synth().setting.voices[0][0].fxb1_on);
    EXPECT_EQ(viaScreen, sent([] {
                  SynthVoiceSetFX(0, 0, 0, false);
                  SynthVoiceSetFX(0, 0, 1, false);
              }));
    // FX1 ticked while FX2 is on: block 1 off first, then block 0 on.
    release(WM_GetDialogItem(voiceScreen(), COMM_ID_FX2));
    drain();
    release(WM_GetDialogItem(voiceScreen(), COMM_ID_FX1));
    viaScreen = linkBytes();
    EXPECT_TRUE(synth().setting.voices[0][0].fxb0_on);
    EXPECT_FALSE(synth().setting.voices[0][0].fxb1_on);
    EXPECT_EQ(viaScreen, sent([] {
                  SynthVoiceSetFX(0, 0, 1, false);
                  SynthVoiceSetFX(0, 0, 0, true);
              }));
}

// A voice routed to FX1, and one routed to FX2, open with that box ticked.
TEST_F(SynthScreenTest, TheEditorTicksTheBlockTheVoiceIsRoutedTo) {
    voices(0, 3);
    SynthVoiceSetFX(0, 1, 0, true);
    SynthVoiceSetFX(0, 2, 1, true);
    UpdateSynthSettingEx(REFRESH_SYNTH, 1);
    struct Case {
        int voice;
        // Voice 0, routed to neither block, is opened last, so a tick left over from the voices
        // before it would show.
        bool fx1, fx2;
    } const cases[] = {{1, true, false}, {2, false, true}, {0, false, false}};
    for (const Case& c : cases) {
        edit(0, c.voice);
        EXPECT_EQ(VeskCheckbox_GetStatus(WM_GetDialogItem(voiceScreen(), COMM_ID_FX1)) != 0, c.fx1) << c.voice;
        EXPECT_EQ(VeskCheckbox_GetStatus(WM_GetDialogItem(voiceScreen(), COMM_ID_FX2)) != 0, c.fx2) << c.voice;
        tap(WM_GetWindowOrgX(static_cast<WM_HWIN>(WM_GetDialogItem(voiceScreen(), COMM_ID_CLOSE))) + 50, 540);
        passes();
        ASSERT_TRUE(WM_IsVisible(screen()));
    }
}

// The option strip hidden with SOLO ticked, and the editor left: the solo
// is switched off, the string's other voices sound again.
TEST_F(SynthScreenTest, LeavingTheEditorWithSoloOnSwitchesItOff) {
    voices(0, 3);
    edit(0, 1);
    release(WM_GetDialogItem(voiceScreen(), VOICE_PLUS));
    // The strip is reached through its static pointer, which is set while the strip exists and
    // null again once the editor is left.
    OptionSubWin* strip = OptionSubWin::pOptionSubWin;
    ASSERT_NE(strip, nullptr);
    release(static_cast<WM_HWIN>(strip->soloBox));
    // Solo works by muting the string's other voices: with voice 1 soloed, 0 and 2 are muted. The
    // checks after the editor is left therefore look at the mutes.
    ASSERT_TRUE(synth().setting.voices[0][0].mute);
    ASSERT_TRUE(synth().setting.voices[0][2].mute);
    release(static_cast<WM_HWIN>(strip->hideButton));  // the strip hidden keeps the solo
    EXPECT_TRUE(synth().setting.voices[0][0].mute);
    tap(WM_GetWindowOrgX(static_cast<WM_HWIN>(WM_GetDialogItem(voiceScreen(), COMM_ID_CLOSE))) + 50, 540);
    passes();
    EXPECT_EQ(OptionSubWin::pOptionSubWin, nullptr);
    EXPECT_TRUE(WM_IsVisible(screen()));
    for (const voice& v : synth().setting.voices[0]) EXPECT_FALSE(v.mute) << "solo left on";
}

// Opening the editor marks every parameter that has an assignment for the
// voice, the first one (LEVEL, assignable only from a preset file) and the
// last (PORTM TIME) among them, and no other.
TEST_F(SynthScreenTest, OpeningTheEditorMarksEveryAssignedParameter) {
    voices(0, 1);
    const int marked[] = {VOICE_LEVEL, VOICE_PAN, VOICE_PORTAMENTO_TIME};
    // The assignments are made before the editor opens, as the marks are set on opening.
    for (int id : marked) VoiceAssignEffect(touch_x, SynthTranslateEffect(id), 0, 0, 0, 0, 127);
    edit(0, 0);
    // Two parameters without an assignment stand among the three marked ones, so marking
    // everything would fail as well.
    for (int id : {VOICE_LEVEL, VOICE_AMP_ATTACK, VOICE_PAN, VOICE_FILTER_RELEASE, VOICE_PORTAMENTO_TIME}) {
        const bool assigned = std::find(std::begin(marked), std::end(marked), id) != std::end(marked);
        EXPECT_EQ(VeskGetRecord<VESKPROGRESSCOMBO>(selector(id)).checked, assigned ? 1 : 0) << id;
    }
}

TEST_F(SynthScreenTest, OnlyAssignableLabelsOpenTheMenuAndPortamentoGetsNoDragCentre) {
    voices(0, 1);
    edit(0, 0);
    const int portamento = SynthTranslateEffect(VOICE_PORTAMENTO_TIME);
    VoiceAssignEffect(4, portamento, 0, 0, 0, 0, 0);
    // A known drag centre to watch: after the selector is moved to 90 and the editor left, every
    // portamento assignment must still have 33.
    VoiceSetDragCentre(portamento, 0, 0, 33);
    for (int i = 0; i < 3; ++i) tap(780, 250), passes();  // the last column in view
    struct Case {
        int id;
        bool menu;
    } const cases[] = {{VOICE_PORTAMENTO_TIME, true}, {VOICE_LEVEL, false}, {VOICE_FILTER_TYPE, false}};
    for (const Case& c : cases) {
        const WM_HWIN h = selector(c.id);
        // The selector is paged into the touchable middle: its left edge at 50 or beyond, its
        // right edge, 328 pixels on, at 750 or before. Six taps at most, so a strip that does not
        // move cannot hang the test.
        for (int i = 0; i < 6 && WM_GetWindowOrgX(h) < 50; ++i) tap(20, 250), passes();
        for (int i = 0; i < 6 && WM_GetWindowOrgX(h) + 328 > 750; ++i) tap(780, 250), passes();
        tapOn(h, 150, 8);
        EXPECT_EQ(WM_IsVisible(menu()) != 0, c.menu) << c.id;
        // The open menu is put away by a tap in the corner before the next label is tried.
        if (WM_IsVisible(menu())) tap(790, 590), passes();
    }
    VeskSmallProgressCombo_SetPercentEx(selector(VOICE_PORTAMENTO_TIME), 90, 1);
    tap(WM_GetWindowOrgX(static_cast<WM_HWIN>(WM_GetDialogItem(voiceScreen(), COMM_ID_CLOSE))) + 50, 540);
    passes();
    for (const auto& kind : synth().setting.controls)
        for (const assignable_effect& a : kind)
            if (a.name == portamento) {
                EXPECT_EQ(a.drag_center, 33);
            }
}

// Mute and solo exclude each other on the voice being edited: ticking solo clears its mute and
// mutes the other voice instead. Deleting that voice must lift the other one's mute, or the string
// would stay silent.
TEST_F(SynthScreenTest, SoloUnmutesAndDeletingASoloedVoiceClearsBothFirst) {
    voices(0, 2);
    edit(0, 1);
    release(WM_GetDialogItem(voiceScreen(), VOICE_PLUS));
    OptionSubWin* strip = OptionSubWin::pOptionSubWin;
    ASSERT_NE(strip, nullptr);
    picture("menu-voice-options");
    release(static_cast<WM_HWIN>(strip->muteBox));
    EXPECT_TRUE(synth().setting.voices[0][1].mute);
    release(static_cast<WM_HWIN>(strip->soloBox));
    EXPECT_FALSE(synth().setting.voices[0][1].mute);
    EXPECT_TRUE(synth().setting.voices[0][0].mute) << "solo leaves the string's other voice sounding";
    EXPECT_FALSE(VeskCheckbox_GetStatus(strip->muteBox));
    EXPECT_TRUE(VeskCheckbox_GetStatus(strip->soloBox));
    // Delete, and OK in the box.
    const WM_HWIN del = static_cast<WM_HWIN>(strip->deleteButton);
    tap(WM_GetWindowOrgX(del) + 20, WM_GetWindowOrgY(del) + 20);
    tap(200, 540);
    passes();
    EXPECT_EQ(OptionSubWin::pOptionSubWin, nullptr);
    ASSERT_EQ(synth().setting.voices[0].size(), 1u);
    EXPECT_FALSE(synth().setting.voices[0][0].mute);
    EXPECT_TRUE(WM_IsVisible(screen()));
    // One voice left gives two bits, 3: the string widget has followed the deletion.
    EXPECT_EQ(voicesWord(0) & 0x3FF, 3);
    for (const voice& v : synth().setting.voices[0]) EXPECT_FALSE(v.mute) << "solo left on";
}

// Each line is a name: a blank line counts as an empty one, a closing newline adds none, and an
// empty or missing file gives the single name "error".
TEST_F(SynthScreenTest, VoiceTypesFileLines) {
    struct Case {
        const char* content;  // null: no file
        std::vector<std::string> names;
    } const cases[] = {{"a\nb", {"a", "b"}}, {"a\n\nb\n", {"a", "", "b"}}, {"", {"error"}}, {nullptr, {"error"}}};
    const std::string path = working_directory + "/wavetable.txt";
    for (const Case& c : cases) {
        // The file of the case before is removed first, so that the last case really finds none.
        std::remove(path.c_str());
        if (c.content != nullptr) std::ofstream(path) << c.content;
        ReadVoiceTypesFromFile();
        EXPECT_EQ(strVoicetype, c.names) << (c.content ? c.content : "(none)");
    }
    // A loaded wave beyond the list shows the first name.
    __VOICE_INFO info{};
    info.present = 1;
    // The last case left one name in the list, so wave 9 lies beyond it and the index must fall
    // back to 0.
    info.wave = 9;
    UpdateVoiceInfo(&info);
    EXPECT_EQ(VoiceScreenWaveIndex(), 0);
}

}  // namespace
