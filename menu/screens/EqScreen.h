#pragma once
// The equaliser screen: gain and frequency of four bands and the Q of the
// two middle ones, as small value selectors on a slide, with ON and a
// button back to the mixer. One equaliser for both effect blocks.

#include <cstddef>

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

int CreateEqScreen(void*);
void DeleteEqScreen();
int TopEqScreen(long from);
void UpdateEqInfo(__EQ_INFO* info);
// The record a refresh shows, from the setting (the block is the record's own).
void FillEqInfo(const synth_setting& s, __EQ_INFO& out);
void EqProc(WM_MESSAGE* msg);
long EqScreenWindow();

// The selectors' texts (label and value) ...
void EqLowGainInfo(int position, char* text, std::size_t size);
void EqLowMidGainInfo(int position, char* text, std::size_t size);
void EqMidHighGainInfo(int position, char* text, std::size_t size);
void EqHighGainInfo(int position, char* text, std::size_t size);
void EqLowFreqInfo(int position, char* text, std::size_t size);
void EqLowMidFreqInfo(int position, char* text, std::size_t size);
void EqHighMidFreqInfo(int position, char* text, std::size_t size);
void EqHighFreqInfo(int position, char* text, std::size_t size);
// ... and the set-control menu's range lines (the value alone).
void EqGainInfo(int position, char* text, std::size_t size);
void EqLowBandFreqInfo(int position, char* text, std::size_t size);
void EqLowMidBandFreqInfo(int position, char* text, std::size_t size);
void EqHighMidBandFreqInfo(int position, char* text, std::size_t size);
void EqHighBandFreqInfo(int position, char* text, std::size_t size);
