#pragma once
// One string of the synth screen: its open-string tune with two arrows, up
// to five voice slots (and the empty slot where a new voice goes), and the
// choice between the internal synthesizer and the MIDI output with its
// channel. The widget only shows and collects; its parent turns the
// notifications into sound-engine calls:
//   2  a voice slot was tapped (the current voice index tells which)
//   4  the MIDI output was chosen or its channel changed
//   5  the tune changed
//   17 the internal synthesizer was chosen
//   18 a new voice was asked for (tap on the empty slot)
// A voice pressed and carried to another string's empty slot is copied
// there, with its control assignments, on a channel of its own.

#include "gui/GUI.h"
#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

enum {
    VESK_STRING_NOTIFY_SYNTH = 17,
    VESK_STRING_NOTIFY_NEW_VOICE = 18,
    VESK_STRING_GET_VOICES = 1029,  // the message's data field receives the voices word
};
enum { VESK_STRING_TUNE_DOWN = 0xF001, VESK_STRING_TUNE_UP, VESK_STRING_SYNTH, VESK_STRING_MIDI,
       VESK_STRING_CHANNEL_DOWN, VESK_STRING_CHANNEL_UP };

// What the voice-mask helpers work on.
struct __VESKSTRING {
    unsigned char tune;  // open-string note 0..127
    // Bits 0..9: five two-bit groups, bit 2k voice k exists, bit 2k + 1 voice
    // k is shown selected; bits 16 and up: the current voice index.
    int voices;
    unsigned char channel;  // MIDI output channel 0..15
    unsigned char mode;     // 0 synthesizer, 1 MIDI output
};

// The widget's record, kept in its window's extra bytes.
struct __VESKSYNTHSTRING {
    int id;
    long hTuneDown, hTuneUp, hChannelDown, hChannelUp, hSynthRadio, hMidiRadio;
    __VESKSTRING s;
    __VOICE_INFO* voiceInfo[5];  // allocated with the widget
};

// Slot k of the voice area, in the widget's coordinates.
extern const GUI_RECT rectVoice[5];
extern const GUI_RECT rectVoiceArea;

long VeskSynthString_Create(int x, int y, int w, int h, long parent, int id);
void VeskSynthString_CreateItems(long h);
void VeskSynthString_DeleteItems(long h);
void VeskSynthString_Delete(long h);
void VeskSynthString_SetTune(long h, unsigned char note);
unsigned char VeskSynthString_GetTune(long h);
unsigned char VeskSynthString_GetChannel(long h);
unsigned char VeskSynthString_GetMode(long h);
void VeskSynthString_SwitchSynthMode(long h, unsigned char mode, unsigned char channel);
void VeskSynthString_SetVoice(long h, int voices);
int VeskSynthString_GetVoiceIndex(long h);
__VOICE_INFO* VeskSynthString_GetVoice(long h, int k);
// Removes the current voice: the last slot goes, the records after the
// current one move down.
void VeskSynthString_DelSynthoice(long h);

int AddSynthoice(__VESKSTRING* s);
int SelSynthoice(__VESKSTRING* s, unsigned char k, unsigned char on);
int GetFirstUnavailableSynthoice(const __VESKSTRING* s);
// The slot under a touch point; isNew tells the empty slot. -1 for none.
int GetTouchedVoice(const GUI_PID_STATE* state, const __VESKSYNTHSTRING* r, bool& isNew);
void SwitchSynthMode(unsigned char mode, __VESKSYNTHSTRING* r);

// The screen the widgets stand on: the string of a widget, the widget under
// a screen point (the point made relative to it), and the refresh of the
// widgets from the sound setting after a drop. Set by the synth screen.
struct VeskSynthStringScreen {
    int (*stringOf)(long widget);
    long (*stringAt)(int& x, int& y);
    void (*refresh)();
};
void VeskSynthString_SetScreen(const VeskSynthStringScreen& screen);

// The voice being carried from one string to another.
class DragVoice {
public:
    int string = -1;  // source string, -1 while no drag is in progress
    int voice = 0;
    long hDragWin = 0;  // the floating window under the finger
    // Shows the drag window centred on screen point (x, y) over `parent`.
    void MoveOn(int x, int y, long parent);
    void Finish();
};
extern DragVoice Drag;
