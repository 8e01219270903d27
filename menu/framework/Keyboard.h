#pragma once
// The on-screen keyboard for typing a preset name: 4 x 10 keys under a text
// line. A touched key is highlighted while the finger is down and acts on
// release. OK sends message 1031 with the text to the parent, cancel 1030;
// the parent closes the keyboard.

#include <string>

#include "gui/GUI.h"
#include "gui/WM.h"

enum { KEYBOARD_CANCEL = 1030, KEYBOARD_OK = 1031, KEYBOARD_TEXT_ID = 2168 };

class Keyboard {
public:
    static void Open(long parent, int x, int y);
    static void Close();
    static bool IsOpen();

    void CreateSubWin(long win);
    void DeleteSubWin();
    void UpdateText(int row, int col, long win);

    int highlightX = 0;
    int highlightY = 0;
    const GUI_BITMAP* highlightBmp = nullptr;
    long hWin = 0;
    long hText = 0;
    std::string text;
};

// The open keyboard, or null.
extern Keyboard* keyboard;
