#pragma once
// The menu loop's passes and its end, apart from the menus it runs: each
// pass hands the window kit one touch state (mirrored while the display is
// turned), plays the neck and runs the kit. The widgets and dialogue boxes
// use these; the menu driver (main/Tirnel.h), which knows the screens, runs
// them.

// The menu loop runs while this is true.
extern bool unThreadRun;

// One pass of the menu loop (used while a dialogue box waits).
void TirnelStep();
// One pass of menu mode's own loop (with its own last position).
void TirnelMenuPass();
// Forgets menu mode's last pressed position, as menu mode begins.
void TirnelMenuResetPosition();
// Ends the menu loop after its current pass.
void TerminateApplication();
// The kit's GUI_Exec() then GUI_X_ExecIdle(): paints and dispatches whatever
// is pending, once; when there was nothing, rests a moment (board::menuRest).
void RunFramework();
// The kit's GUI_Delay(ms).
void Vesk_Delay(int ms);
