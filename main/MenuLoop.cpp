#include "main/MenuLoop.h"

#include "board/MenuIdle.h"
#include "control/ControlScreen.h"
#include "display/GUIPort.h"
#include "display/LCDDriver.h"
#include "gui/GUI.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "main/Globals.h"
#include "sound/SoundFacade.h"

bool unThreadRun = false;

namespace {

int menuLastX = 0, menuLastY = 0;

// One pass: a touch state for the kit, the neck played, the kit run.
// lastX, lastY: the last pressed position, handed on while nothing touches.
void pass(int& lastX, int& lastY) {
    GUI_PID_STATE state{lastX, lastY, 0};
    if (pts != nullptr) {
        touchstate ts{};
        pts->getConfigMenuTouchState(&ts);
        if (ts.numTouches != 0) {
            int x = static_cast<int>(ts.x[0]), y = static_cast<int>(ts.y[0]);
            if (GetLcdFlip()) {
                x = 800 - x;
                y = 600 - y;
            }
            lastX = x;
            lastY = y;
            state = GUI_PID_STATE{x, y, 1};
        }
    }
    GUI_TOUCH_StoreStateEx(&state);
    if (pnk != nullptr && pcs != nullptr) {
        neckstate ns{};
        pnk->getNeckState(&ns, VeskGetHandMode() == 0);
        pcs->playNotes(&ns);
    }
    RunFramework();
}

}  // namespace

void RunFramework() {
    const bool worked = GUI_Exec() != 0;
    GUI_X_ExecIdle();
    // Nothing painted or dispatched: nobody is touching, so the loop may
    // rest before it looks again.
    if (!worked) board::menuRest();
}

void Vesk_Delay(int ms) { GUI_Delay(ms); }

void TerminateApplication() { unThreadRun = false; }

void TirnelMenuResetPosition() { menuLastX = menuLastY = 0; }

void TirnelMenuPass() { pass(menuLastX, menuLastY); }

void TirnelStep() {
    static int lastX = 0, lastY = 0;
    pass(lastX, lastY);
}
