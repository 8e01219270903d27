#pragma once
// What the kit's widgets share: an id and a set of state bits, kept in a
// record that GUI_ALLOC_h2p hands out for the program's own widgets, and the
// drawable objects (bitmaps) that buttons show.

#include "gui/WM.h"

enum {
    WIDGET_STATE_FOCUS = 0x01,
    WIDGET_STATE_FOCUSSABLE = 0x10,
    WIDGET_STATE_USER0 = 0x100,
};

struct WIDGET {
    int Id;
    unsigned State;
};

// A drawable object: a bitmap drawn with its top left at a point.
struct GUI_DRAW {
    const GUI_BITMAP* pBitmap;
};
typedef const GUI_DRAW* GUI_DRAW_HANDLE;

unsigned WIDGET_GetState(WM_HWIN window);
void WIDGET_OrState(WM_HWIN window, unsigned state);
void WIDGET_AndState(WM_HWIN window, unsigned state);  // clears the given bits

// The widget record of a window (a BUTTON_Obj, TEXT_Obj or FRAMEWIN_Obj), or
// null for a plain window.
void* GUI_ALLOC_h2p(WM_HWIN window);
// Draws the object at (x, y) of the window being painted; nothing for null.
void GUI_DRAW__Draw(GUI_DRAW_HANDLE object, int x, int y);
