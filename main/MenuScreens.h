#pragma once
// Every menu screen, one row each: how the menu driver builds and takes it
// down, which button of the main menu opens it and how that button looks on
// the strip, and where the refresh that follows a preset load fills it. The
// main menu's strip and the refresh's order are made from these rows; a new
// screen is one row here.

#include <span>

#include "gui/GUI.h"
#include "menu/framework/MainMenu.h"

// A screen's button on the main menu's strip: its place, 1 the leftmost,
// and its unpressed and pressed looks. Place 0: not on the strip.
struct MenuScreenStripLook {
    int place = 0;
    const GUI_BITMAP* normal = nullptr;
    const GUI_BITMAP* pressed = nullptr;
};

// A screen that shows the sound: its refresh bit and its turn in the
// refresh, 1 the first. Bit 0: the screen shows nothing of the sound.
struct MenuScreenRefresh {
    unsigned long bit = 0;
    int turn = 0;
};

struct MenuScreen {
    const char* name;
    void (*create)(void*);
    void (*remove)();
    // The screen's entry, hiding the window passed; null for a screen that
    // only other screens open (they call its own entry).
    void (*top)(long hideThis) = nullptr;
    // The main-menu button that opens it, MAINMENU_NONE for none; SYSTEM
    // stands below the strip, every other button on it.
    MainMenuButton button = MAINMENU_NONE;
    MenuScreenStripLook strip{};
    MenuScreenRefresh refresh{};
};

// The rows in the order the screens are created (and, reversed, deleted).
std::span<const MenuScreen> MenuScreens();
// The strip's buttons, left to right, made from the rows that stand on it.
std::span<const MainMenuStripButton> MenuScreenStrip();
// The refresh bits in the order the refresh visits them, made from the rows
// of the screens that show the sound.
std::span<const unsigned long> MenuScreenRefreshOrder();
