#pragma once
// A list row: a kit button showing its selected look while it holds the
// input focus, with a text that may be four tab-separated columns. Touches
// go on to the parent too, so that a scrolling list follows a drag that
// starts on a row.

#include "menu/framework/VeskRadio.h"

long VeskItem_CreateEx(int x, int y, int w, int h, long parent, int id, int flags, const char* text,
                       const GUI_BITMAP* normal, const GUI_BITMAP* selected);
long VeskItem_Create(int x, int y, int w, int h, long parent, int id, int flags, const GUI_BITMAP* normal,
                     const GUI_BITMAP* selected);
void VeskItem_SetStatus(long h, int on);
int VeskItem_GetStatus(long h);
void VeskItem_Delete(long h);
void VeskItem_SetGoup(__VESKRADIO_GROUP group);
