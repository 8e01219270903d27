#pragma once
// The distortion screen: the type chosen with two arrows, drive, tone and
// level faders and the greyed booster, for the effect block chosen by FX1
// and FX2.

#include <cstddef>

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

extern const char* const strDistype[7];

int CreateDistortionScreen(void*);
void DeleteDistortionScreen();
int TopDistortionScreen(long from);
int DistortionGetFX();
void GetDistortionInfo(__DISTORTION_INFO* info);
void UpdateDistortionInfo(__DISTORTION_INFO* info);
// The record a refresh shows, from the setting (the block is the record's own).
void FillDistortionInfo(const synth_setting& s, __DISTORTION_INFO& out);
void DistortionProc(WM_MESSAGE* msg);
// The booster's value text: its step 0..3.
void DistortionBoosterCB(int value, char* text, std::size_t size);
long DistortionScreenWindow();
