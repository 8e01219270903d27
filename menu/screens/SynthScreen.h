#pragma once
// The synth screen ("Synth / MIDI"): one string-voice widget per string
// (tune, voices, synthesizer or MIDI output with its channel) and the MIDI
// CONTROL button. It owns the current string and voice, which the voice
// editor sends every value for.

#include "gui/WM.h"
#include "menu/screens/InfoRecords.h"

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
int SynthEditVoice();
int SynthDeleteVoice();
// The current string (-1 when there is none) and its current voice.
int SynthGetStringIndex();
int SynthGetStringIndex(long widget);
int SynthGetVoiceIndex();
// The string widget under screen point (x, y), the point made relative to it.
long SynthScreen_GetStringHWin(int& x, int& y);
void SynthProc(WM_MESSAGE* msg);
long SynthScreenWindow();
long SynthScreenString(int string);
