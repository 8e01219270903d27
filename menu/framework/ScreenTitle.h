#pragma once
// The title bar every menu screen draws at its top: the empty title-bar
// bitmap with the screen's title, followed by the current preset's name (and
// its modified mark), centred in the large bold font.

#include "gui/GUI.h"

// The area the title occupies, repainted when the preset's name or mark
// changes.
extern const GUI_RECT kScreenTitleRect;

// Paints the title bar into the window being painted (screen width 800).
// Screens that do not edit the sound (scenes, system) leave the preset out.
void PaintScreenTitle(const char* title, bool withPreset = true);
// Repaints the title area of `win`.
void InvalidateScreenTitle(long win);
