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
// TirnelMenu in its three parts, for a caller that runs the passes itself
// (and looks at the panel between them): entering menu mode, one pass of
// its loop, leaving it.
void TirnelMenuBegin();
void TirnelMenuPass();
void TirnelMenuEnd();
// Ends the menu loop after its current pass.
void TerminateApplication();
// Takes the menus down again, for a bounded run (the simulator, tests)
// that builds them anew; the instrument never does.
void TirnelExit();
// The kit's GUI_Exec() then GUI_X_ExecIdle(): paints and dispatches whatever
// is pending, once.
void RunFramework();
// The desktop's callback: keeps the last touch state, ends menu mode when a
// child with id 2 is released, leaves painting alone.
void DesktopWindowProc(WM_MESSAGE* msg);
// The kit's GUI_Delay(ms).
void Vesk_Delay(int ms);
