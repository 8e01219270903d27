#pragma once
// The modulation screen: one of 24 modulation presets chosen with two
// arrows, which sets rate, depth, level, feedback, feedback filter, shape
// and time; the faders shown follow the preset's kind (phaser and tremolo
// presets show three). For the effect block chosen by FX1 and FX2.

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

struct __MODULATION_PRESET {
    const char* name;
    // level, chorus time, chorus feedback, feedback filter, rate, depth, shape
    unsigned char level, chorusTime, chorusFeedback, feedbackFilter, rate, depth, shape;
};
extern const __MODULATION_PRESET pModpresets[24];

int CreateModulationScreen(void*);
void DeleteModulationScreen();
int TopModulationScreen(long from);
int ModulationGetFX();
void GetModulationInfo(__MODULATION_INFO* info);
void UpdateModulationInfo(__MODULATION_INFO* info);
// The record a refresh shows, from the setting (the block is the record's own).
void FillModulationInfo(const synth_setting& s, __MODULATION_INFO& out);
void ModulationProc(WM_MESSAGE* msg);
// Sends preset `index`'s seven values to the selected block and shows them;
// notify: the faders notify their changes.
void ModulationLoadParameter(int index, unsigned char notify);
// Arranges the slide for preset `index`.
void ModulationAdjustItems(int index);
long ModulationScreenWindow();
// Whether the paging arrows are shown, and the slide.
int ModulationShowArrow();
long ModulationSlide();
