#pragma once
// The mixer screen: low cut, high cut, input gain, level, reverb send and
// pan of the effect block chosen by FX1 and FX2, on a slide; its EQ button
// leads to the equaliser screen.

#include <cstddef>

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

int CreateMixerScreen(void*);
void DeleteMixerScreen();
int TopMixerScreen(long from);
int MixerGetFX();
void GetMixerInfo(__MIXER_INFO* info);
void UpdateMixerInfo(__MIXER_INFO* info);
// The record a refresh shows, from the setting (the block is the record's own).
void FillMixerInfo(const synth_setting& s, __MIXER_INFO& out);
void MixerProc(WM_MESSAGE* msg);
// Value texts of the faders (and of the set-control menu's range lines).
void MixerLowcutInfo(int position, char* text, std::size_t size);
void MixerHeighcutInfo(int position, char* text, std::size_t size);
void MixerReverbsendInfo(int position, char* text, std::size_t size);
long MixerScreenWindow();
