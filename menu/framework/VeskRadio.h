#pragma once
// A radio button: a kit button whose bitmap shows bit 0x100; a release sets
// it, never clears it (the screen clears the others of its group).

#include "menu/framework/VeskWidget.h"

struct __VESKRADIO_GROUP {
    long items[8];
    int count;
};

long VeskRadio_Create(int x, int y, int w, int h, long parent, int id, int flags, const GUI_BITMAP* off,
                      const GUI_BITMAP* on);
long VeskRadio_CreateEx(int x, int y, int w, int h, long parent, int id, int flags, const char* text,
                        const GUI_BITMAP* off, const GUI_BITMAP* on);
void VeskRadio_SetStatus(long h, int on);
int VeskRadio_GetStatus(long h);
void VeskRadio_Delete(long h);
void VeskRadio_SetGoup(__VESKRADIO_GROUP group);
// Missing looks: a black background for off, grey for on.
void VeskRadio_SetMissingLooks(long h, const GUI_BITMAP* off, const GUI_BITMAP* on);
