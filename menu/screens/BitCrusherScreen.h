#pragma once
// The bit crusher screen: bit resolution and downsampling faders for the
// effect block chosen by FX1 and FX2.

#include <cstddef>

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

int CreateBitCrusherScreen(void*);
void DeleteBitCrusherScreen();
int TopBitCrusherScreen(long from);
int BitCrusherGetFX();
void GetBitCrusherInfo(__BITCRUSHER_INFO* info);
void UpdateBitCrusherInfo(__BITCRUSHER_INFO* info);
// The record a refresh shows, from the setting (the block is the record's own).
void FillBitCrusherInfo(const synth_setting& s, __BITCRUSHER_INFO& out);
void BitCrusherProc(WM_MESSAGE* msg);
// Value texts: the resolution in bits 0..16, the downsampling factor 1..16.
void BitResolutionDisplay(int value, char* text, std::size_t size);
void DownsamplingFactorDisplay(int value, char* text, std::size_t size);
long BitCrusherScreenWindow();
