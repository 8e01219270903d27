#pragma once
// The kit's frame window: a border, an optional title bar and a client area,
// which is a child window of its own carrying the callback given at
// creation. Its functions accept the frame or its client window.

#include "gui/WIDGET.h"

enum {
    FRAMEWIN_CF_MOVEABLE = 16,
};

struct FRAMEWIN_Obj {
    WIDGET Widget;
    WM_HWIN hClient;
    GUI_COLOR ClientColor;
    GUI_COLOR FrameColor;
    GUI_COLOR TitleColor;
    GUI_COLOR TitleTextColor;
    int BorderSize;
    int TitleVisible;
    int Moveable;
    const GUI_FONT* pFont;
    char* pTitle;  // never null
};

WM_HWIN FRAMEWIN_CreateEx(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int winFlags, int exFlags, int id,
                          const char* title, WM_CALLBACK* clientCallback);
void FRAMEWIN_SetTitleVis(WM_HWIN frame, int visible);
void FRAMEWIN_SetClientColor(WM_HWIN frame, GUI_COLOR colour);
void FRAMEWIN_SetBorderSize(WM_HWIN frame, int size);
int FRAMEWIN_GetDefaultBorderSize(void);
const GUI_FONT* FRAMEWIN_GetDefaultFont(void);
