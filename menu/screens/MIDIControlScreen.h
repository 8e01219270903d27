#pragma once
// The MIDI control screen: the editor of one new gesture -> MIDI assignment
// for the control assignments list. The gesture (touch, drag or ball x/y,
// variation, stop sound), what it drives (pitch of a channel, velocity of a
// string, a controller of a channel), inversion, a range for the variation
// and a centre for drags; OK commits and returns to the list.

#include <cstddef>

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

enum {
    MIDICTRL_OK = 2748,
    MIDICTRL_CLOSE = 2749,
    MIDICTRL_LEFT = 2750,
    MIDICTRL_RIGHT = 2751,
    MIDICTRL_PITCH = 2752,
    MIDICTRL_VELOCITY = 2753,
    MIDICTRL_CC = 2754,
    MIDICTRL_CHANNEL = 2755,
    MIDICTRL_STRING = 2756,
    MIDICTRL_CONTROLLER = 2757,
    MIDICTRL_INVERT = 2758,
    MIDICTRL_MIN = 2759,
    MIDICTRL_MAX = 2760,
    MIDICTRL_CENTRE = 2761,
};

extern const char* const strControltype[8];

void CreateMIDIControlScreen(void*);
void DeleteMIDIControlScreen();
void TopMIDIControlScreen(long from);
void UpdateMIDIControlInfo(__MIDICTRL_INFO* info);
void MIDIControlProc(WM_MESSAGE* msg);
void MIDIControlVaMin(int value, char* text, std::size_t size);
void MIDIControlVaMax(int value, char* text, std::size_t size);
void MIDIControlDragCentre(int value, char* text, std::size_t size);
long MIDIControlScreenWindow();
// The gesture shown (0..7) and the kind chosen (0 pitch, 1 velocity, 2 CC,
// 3 stop sound).
int MIDIControlGesture();
int MIDIControlKind();
