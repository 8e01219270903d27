#pragma once
// The kit's push button: a bitmap for the unpressed and one for the pressed
// look, an optional text, colours per look (0 unpressed, 1 pressed,
// 2 disabled). A touch down presses it and notifies the parent with 1; a
// release inside releases it and notifies 2; a finger that slides off lets it
// go without a notification.

#include "gui/WIDGET.h"

enum {
    BUTTON_STATE_FOCUS = WIDGET_STATE_FOCUS,
    BUTTON_STATE_PRESSED = WIDGET_STATE_USER0,
    BUTTON_CI_UNPRESSED = 0,
    BUTTON_CI_PRESSED = 1,
    BUTTON_CI_DISABLED = 2,
    BUTTON_BI_UNPRESSED = 0,
    BUTTON_BI_PRESSED = 1,
};

struct BUTTON_Obj {
    WIDGET Widget;
    GUI_COLOR aBkColor[3];
    GUI_COLOR aTextColor[3];
    const GUI_FONT* pFont;
    GUI_DRAW aDrawObj[2];
    GUI_DRAW_HANDLE ahDrawObj[2];  // null where no bitmap is set
    char* pText;                   // never null
    int Align;
};

WM_HWIN BUTTON_CreateEx(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int winFlags, int exFlags, int id);
WM_HWIN BUTTON_CreateAsChild(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int id, int flags);
void BUTTON_SetBitmap(WM_HWIN button, unsigned index, const GUI_BITMAP* bitmap);
void BUTTON_SetText(WM_HWIN button, const char* text);
void BUTTON_GetText(WM_HWIN button, char* buffer, int maxLength);
void BUTTON_SetFont(WM_HWIN button, const GUI_FONT* font);
void BUTTON_SetBkColor(WM_HWIN button, unsigned index, GUI_COLOR colour);
void BUTTON_SetTextColor(WM_HWIN button, unsigned index, GUI_COLOR colour);
void BUTTON_SetTextAlign(WM_HWIN button, int align);
void BUTTON_SetState(WM_HWIN button, unsigned state);
void BUTTON_SetPressed(WM_HWIN button, int pressed);
int BUTTON_IsPressed(WM_HWIN button);
void BUTTON_SetFocussable(WM_HWIN button, int focussable);
// The button's own callback, for widgets that take over a button's messages.
void BUTTON_Callback(WM_MESSAGE* msg);
