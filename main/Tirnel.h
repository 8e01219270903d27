#pragma once
// The menus' side of the main loop: running the window kit's pending work,
// and the pause the widgets use while the kit goes on working.

// The kit's GUI_Exec() then GUI_X_ExecIdle(): paints and dispatches whatever
// is pending, once.
void RunFramework();
// The kit's GUI_Delay(ms).
void Vesk_Delay(int ms);
