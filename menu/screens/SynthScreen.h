#pragma once
// The synth screen ("Synth / MIDI"): one string-voice widget per string
// (tune, voices, synthesizer or MIDI output with its channel) and the MIDI
// CONTROL button. It chooses the current string and voice (CurrentVoice),
// which the voice editor sends every value for.

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"
#include "menu/screens/CurrentVoice.h"

enum {
    SYNTH_MIDI_CONTROL = 2198,
    SYNTH_FIRST_STRING = 2199,  // strings 0..5: 2199..2204
};

int CreateSynthScreen(void*);
void DeleteSynthScreen();
void SynthDeleteItems();
int TopSynthScreen(long from);
void UpdateSynthInfo(__SYNTH_INFO* info);
void GetSynthInfo(__SYNTH_INFO* info);
// The string of a string widget.
int SynthGetStringIndex(long widget);
// The string widget under screen point (x, y), the point made relative to it.
long SynthScreen_GetStringHWin(int& x, int& y);
void SynthProc(WM_MESSAGE* msg);
long SynthScreenWindow();
long SynthScreenString(int string);
