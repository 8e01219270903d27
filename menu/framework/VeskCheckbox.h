#pragma once
// A check box: a kit button whose bitmap shows bit 0x100; a release toggles it.

#include "menu/framework/VeskWidget.h"

long VeskCheckbox_Create(int x, int y, int w, int h, long parent, int id, int flags, const GUI_BITMAP* off,
                         const GUI_BITMAP* on);
void VeskCheckbox_SetStatus(long h, int on);
int VeskCheckbox_GetStatus(long h);
void VeskCheckbox_Delete(long h);
