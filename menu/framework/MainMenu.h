#pragma once
// The main menu: a horizontally sliding strip of ten large buttons, one per
// editing screen, paged by touching the side zones, with SYSTEM and CLOSE
// below it.

#include "gui/WM.h"

// A screen's entry: hides the window passed and shows the screen.
typedef void (*TopScreenFunction)(long hideThis);

// The screen each strip button opens, left to right (ids 2098 .. 2108),
// bound by the menu driver's screen table; a button without a screen does
// nothing.
struct MainMenuEntry {
    int id;
    TopScreenFunction top;
};
extern MainMenuEntry MainMenuScreens[10];
// SYSTEM's screen, null while it does not exist.
extern TopScreenFunction MainMenuSystemScreen;

enum { MAINMENU_SYSTEM = 2109 };
// Binds the screen that a strip button (or MAINMENU_SYSTEM) opens.
void MainMenuBind(int buttonId, TopScreenFunction top);

void CreateMainMenu(void*);
void DeleteMainMenu();
void TopMainMenu(long hideThis);
long MainMenuWindow();
// The sliding window and the border bits of its arrows.
long MainMenuSlide();
unsigned char MainMenuSlidingBorder();
