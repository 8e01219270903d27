#pragma once
// The equaliser screen: gain and frequency of four bands and the Q of the
// two middle ones, as small value selectors on a slide, with ON and a
// button back to the mixer. One equaliser for both effect blocks.

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

int CreateEqScreen(void*);
void DeleteEqScreen();
int TopEqScreen(long from);
void UpdateEqInfo(__EQ_INFO* info);
void EqProc(WM_MESSAGE* msg);
long EqScreenWindow();

// The selectors' texts (label and value) ...
void EqLowGainInfo(int position, char* text);
void EqLowMidGainInfo(int position, char* text);
void EqMidHighGainInfo(int position, char* text);
void EqHighGainInfo(int position, char* text);
void EqLowFreqInfo(int position, char* text);
void EqLowMidFreqInfo(int position, char* text);
void EqHighMidFreqInfo(int position, char* text);
void EqHighFreqInfo(int position, char* text);
// ... and the set-control menu's range lines (the value alone).
void EqGainInfo(int position, char* text);
void EqLowBandFreqInfo(int position, char* text);
void EqLowMidBandFreqInfo(int position, char* text);
void EqHighMidBandFreqInfo(int position, char* text);
void EqHighBandFreqInfo(int position, char* text);
