#pragma once
// The delay screen: mono or stereo, and pre-lowpass, time, level, feedback
// and feedback-filter faders on a slide, for the effect block chosen by FX1
// and FX2.

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

int CreateDelayScreen(void*);
void DeleteDelayScreen();
int TopDelayScreen(long from);
int DelayGetFX();
void GetDelayInfo(__DELAY_INFO* info);
void UpdateDelayInfo(__DELAY_INFO* info);
// The record a refresh shows, from the setting (the block is the record's own).
void FillDelayInfo(const synth_setting& s, __DELAY_INFO& out);
void DelayProc(WM_MESSAGE* msg);
long DelayScreenWindow();
