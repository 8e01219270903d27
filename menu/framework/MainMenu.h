#pragma once
// The main menu: a horizontally sliding strip of large buttons, one per
// editing screen, paged by touching the side zones, with SYSTEM and CLOSE
// below it. The strip's buttons are not the main menu's own: the menu
// driver's screen table says which screens stand on it, where, and with
// which looks.

#include "gui/WM.h"

// A screen's entry: hides the window passed and shows the screen.
typedef void (*TopScreenFunction)(long hideThis);

// The main menu's buttons by id: the strip's ten (their places on it are the
// screen table's, not the ids' order: no button has 2107), then SYSTEM and
// CLOSE below the strip.
enum MainMenuButton : int {
    MAINMENU_NONE = 0,  // a screen no button opens
    MAINMENU_PRESETS = 2098,
    MAINMENU_SCENES = 2099,
    MAINMENU_SYNTH = 2100,
    MAINMENU_COMPRESSION = 2101,
    MAINMENU_DISTORTION = 2102,
    MAINMENU_BITCRUSHER = 2103,
    MAINMENU_MODULATION = 2104,
    MAINMENU_DELAY = 2105,
    MAINMENU_REVERB = 2106,
    MAINMENU_MIXER = 2108,  // "EQ": the mixer leads on to the equaliser
    MAINMENU_SYSTEM = 2109,
    MAINMENU_CLOSE = 2110,
};

// One button of the strip: its id, its unpressed and pressed looks and the
// screen it opens (null: nothing).
struct MainMenuStripButton {
    MainMenuButton id;
    const GUI_BITMAP* normal;
    const GUI_BITMAP* pressed;
    TopScreenFunction top;
};
// The most buttons the strip holds.
inline constexpr int kMainMenuStripMax = 16;
// Sets the strip, left to right (at most kMainMenuStripMax buttons: the rest
// are left off); its buttons are made when the main menu is created, so the
// strip is set before CreateMainMenu. Set by the menu driver from its screen
// table; an empty strip takes it down again.
void MainMenuSetStrip(const MainMenuStripButton* buttons, int count);

// Binds the screen that a strip button or SYSTEM opens (null: nothing).
// False, and nothing bound, for an id that is neither (CLOSE included: it
// always returns to the quick-set screen).
bool MainMenuBind(MainMenuButton button, TopScreenFunction top);

void CreateMainMenu(void*);
void DeleteMainMenu();
void TopMainMenu(long hideThis);
long MainMenuWindow();
// The sliding window and the border bits of its arrows.
long MainMenuSlide();
unsigned char MainMenuSlidingBorder();
