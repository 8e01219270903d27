#pragma once
// The "SET CONTROL" pop-up: offers a gesture source for the parameter of the
// widget whose label was touched ("none", touch x/y, drag x/y, ball x/y or
// "variation" with a range), each optionally inverted. One tap highlights a
// row, a second chooses it: the menu notifies its parent with 2 and answers
// WM_GetId with 2648 + row. A release outside closes it without a choice.

#include <cstdint>

#include "menu/framework/VeskWidget.h"

// One row or range box of the menu.
struct VESKCTLITEM {
    const char* text;
    std::int16_t rect[4];         // x0, y0, x1, y1
    std::int16_t inverseRect[4];  // the "inverse" box (rows), the wider box (range ends)
    int state;                    // rows: 0 plain, 1 highlighted, 2 chosen; boxes: selected
    int value;                    // range boxes: the range end 0..127
};

// Rows 0..7, the unused entry 8, the "min" (9) and "max" (10) boxes.
extern VESKCTLITEM CtlItems[11];

struct __VESKCTLMENU {
    static int inverse;
};

enum {
    VESK_MENU_GET_SOURCE = 1026,
    VESK_MENU_GET_MIN = 1027,
    VESK_MENU_GET_MAX = 1028,
    VESK_MENU_FIRST_CHOICE = 2648,  // "none"; + row for the others
};

void VeskSetcontrolmenu_Create();
void VeskSetcontrolmenu_Delete();
void VeskSetcontrolmenu_Popup(long parentWin, long sourceWin, int x, int y);
void VeskSetcontrolmenu_PopupEx(long parentWin, long sourceWin, int x, int y, int min, int max,
                                VeskValueText minText, VeskValueText maxText);
long VeskSetcontrolmenu_GetSrcWin();
int VeskSetcontrolmenu_GetVarMin();
int VeskSetcontrolmenu_GetVarMax();
int VeskSetcontrolmenu_GetInverse();
// The one menu window (0 before it is created).
long VeskSetcontrolmenu_GetWindow();

long VeskMenu_Create(int x, int y, int w, int h, long parent, int, const char*, int);
void VeskMenu_PopupEx(long menu, long parentWin, long sourceWin, int x, int y, int min, int max,
                      VeskValueText minText, VeskValueText maxText);
void VeskMenu_SetStatus(unsigned long entry, int state, int value, int inverse);
void VeskMenu_Close(long h);
void VeskMenu_Delete(long h);
