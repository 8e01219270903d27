#pragma once
// Menu mode: the menus are built once at start-up, hidden; the corner
// gesture of play mode runs the menu loop on the main thread until a screen
// ends it. Each pass hands the window kit one touch state (mirrored while
// the display is turned), plays the neck and runs the kit.

#include "gui/WM.h"

// The menu loop runs while this is true.
extern bool unThreadRun;

// Builds every menu screen, hidden; called once by the start-up after the
// play-mode objects exist.
void TirnelInit();
// Runs menu mode until TerminateApplication(); returns 0. Returns at once
// when the menus were never built.
int TirnelMenu();
// One pass of the menu loop (used while a dialogue box waits).
void TirnelStep();
// Ends the menu loop after its current pass.
void TerminateApplication();
// Whether TirnelInit has built the menus.
bool MenusBuilt();
// The kit's GUI_Exec() then GUI_X_ExecIdle(): paints and dispatches whatever
// is pending, once.
void RunFramework();
// The desktop's callback: keeps the last touch state, ends menu mode when a
// child with id 2 is released, leaves painting alone.
void DesktopWindowProc(WM_MESSAGE* msg);
// The kit's GUI_Delay(ms).
void Vesk_Delay(int ms);
