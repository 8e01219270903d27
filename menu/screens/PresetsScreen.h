#pragma once
// The presets screen: the presets of the presets directory in a scrolling
// grid, with LOAD, SAVE (over the selected or current preset), SAVE AS (a
// name typed on the on-screen keyboard), DELETE and BACK.

#include "gui/WM.h"
#include "menu/framework/PresetSlideList.h"

enum {
    PRESETS_LOAD = 2148,
    PRESETS_SAVE = 2149,
    PRESETS_SAVEAS = 2150,
    PRESETS_DELETE = 2151,
    PRESETS_BACK = 2048,
};

extern PresetSlideList presetSlideList;

void CreatePresetsScreen(void*);
void DeletePresetsScreen();
void PresetsDeleteItems();
void TopPresetsScreen(long hideThis);
long PresetsScreenWindow();
