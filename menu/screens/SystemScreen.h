#pragma once
// The system screen: the system information text and the player's own
// settings (the hand the instrument is played with, sustain gesture, scenes
// on fret 24, ball travel, ringing notes). A change takes effect at once and
// reaches the configuration file when the screen is closed.

#include "gui/WM.h"

enum {
    SYSTEM_TEXT = 2852,  // the information text and every label
    SYSTEM_LEFT_HANDED = 2849,
    SYSTEM_RIGHT_HANDED = 2850,
    SYSTEM_BALL_TRAVEL = 2851,
    SYSTEM_SUSTAIN = 2853,
    SYSTEM_RINGING = 2854,
    SYSTEM_SCENES = 2855,
};

void CreateSystemScreen(void*);
void DeleteSystemScreen();
void SystemDeleteItems();
void TopSystemScreen(long hideThis);
// Shows the text of getSystemInfo(), which runs shell commands: called once
// when the menus are built.
void UpdateSystemInfo();
long SystemScreenWindow();
