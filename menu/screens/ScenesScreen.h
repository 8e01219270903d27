#pragma once
// The scenes screen: the six scene slots with the preset each holds; SAVE
// stores the present preset and play switches in a slot (asking before it
// replaces a scene), DELETE clears one (asking first). Scenes are recalled
// from fret 24 in play mode.

#include "gui/WM.h"

enum {
    SCENES_SAVE_FIRST = 2998,    // SAVE of slot k: 2998 + k
    SCENES_DELETE_FIRST = 3004,  // DELETE of slot k: 3004 + k
};

void CreateScenesScreen(void*);
void DeleteScenesScreen();
void TopScenesScreen(long hideThis);
long ScenesScreenWindow();
