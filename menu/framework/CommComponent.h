#pragma once
// The row of common controls at the bottom of the effect and setting
// screens: the FX1 and FX2 choice of the effect block, an on/off box and a
// close button that leads back to the main menu.

#include "gui/WM.h"

struct __COMMCOMPONENT {
    long hClose;  // id 2048
    long hOnOff;  // id 2049
    long hFx1;    // id 2050
    long hFx2;    // id 2051
};

enum {
    COMM_ID_CLOSE = 2048,
    COMM_ID_ONOFF = 2049,
    COMM_ID_FX1 = 2050,
    COMM_ID_FX2 = 2051,
};

// Which controls CreateCommComponentEx makes.
enum { COMM_CLOSE = 1, COMM_ONOFF = 2, COMM_FX1 = 4, COMM_FX2 = 8 };

__COMMCOMPONENT CreateCommComponent(long parent);
__COMMCOMPONENT CreateCommComponentEx(long parent, unsigned long flags);
void DeleteCommComponent(__COMMCOMPONENT row);
int ProcessCommComponent(WM_MESSAGE* msg, __COMMCOMPONENT* row);
// Returns 0 for a touch-down notification and 1 for every other, so that the
// screen goes on to handle the same notification itself.
int DispatchCommComponent(WM_MESSAGE* msg, __COMMCOMPONENT* row);
