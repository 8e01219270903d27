#pragma once
// The reverb screen: the type chosen with two arrows, and level,
// pre-lowpass, time, delay feedback and pre-delay faders on a slide. The
// reverb is one for both effect blocks: no FX choice, no on/off.

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

extern const char* const strRevtype[8];

int CreateReverbScreen(void*);
void DeleteReverbScreen();
int TopReverbScreen(long from);
void GetReverbInfo(__REVERB_INFO* info);
void UpdateReverbInfo(__REVERB_INFO* info);
// The record a refresh shows, from the setting (the block is the record's own).
void FillReverbInfo(const synth_setting& s, __REVERB_INFO& out);
void ReverbProc(WM_MESSAGE* msg);
long ReverbScreenWindow();
