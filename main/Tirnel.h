#pragma once
// Menu mode: the menus are built once at start-up, hidden; the corner
// gesture of play mode runs the menu loop on the main thread until a screen
// ends it. Each pass hands the window kit one touch state (mirrored while
// the display is turned), plays the neck and runs the kit.

#include "gui/WM.h"
#include "main/MenuLoop.h"

// Builds every menu screen, hidden; called once by the start-up after the
// play-mode objects exist.
void TirnelInit();
// Runs menu mode until TerminateApplication(); returns 0. Returns at once
// when the menus were never built.
int TirnelMenu();
// TirnelMenu in its three parts, for a caller that runs the passes itself
// (and looks at the panel between them): entering menu mode, its passes
// (TirnelMenuPass), leaving it.
void TirnelMenuBegin();
void TirnelMenuEnd();
// Takes the menus down again, for a bounded run (the simulator, tests)
// that builds them anew; the instrument never does.
void TirnelExit();
// The first of the program's own messages between windows (the others:
// VESK_MENU_GET_SOURCE .. VESK_MENU_GET_MAX, VESK_STRING_GET_VOICES,
// KEYBOARD_CANCEL, KEYBOARD_OK): the desktop's, which it takes and leaves
// alone as it does its paint.
enum { DESKTOP_PROGRAM_MESSAGE = 1025 };

// The desktop's callback: keeps the last touch state, ends menu mode when a
// child with id 2 is released, leaves painting alone.
void DesktopWindowProc(WM_MESSAGE* msg);
