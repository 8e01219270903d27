#pragma once
// The kit's static text: a string drawn in its font, colour and alignment,
// over whatever lies beneath (no background of its own).

#include "gui/WIDGET.h"

struct TEXT_Obj {
    WIDGET Widget;
    const GUI_FONT* pFont;
    GUI_COLOR TextColor;
    int Align;
    char* pText;  // never null
};

WM_HWIN TEXT_CreateEx(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int winFlags, int exFlags, int id,
                      const char* text);
WM_HWIN TEXT_CreateAsChild(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int id, int flags,
                           const char* text, int align);
void TEXT_SetText(WM_HWIN text, const char* string);
// Copies the text shown (at most maxLength - 1 characters and a 0).
void TEXT_GetText(WM_HWIN text, char* buffer, int maxLength);
void TEXT_SetFont(WM_HWIN text, const GUI_FONT* font);
void TEXT_SetTextColor(WM_HWIN text, GUI_COLOR colour);
void TEXT_SetTextAlign(WM_HWIN text, int align);
