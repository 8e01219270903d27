/*
 * Builds the row of shared controls at the bottom of a screen, takes it down and handles its
 * notifications. The handles returned at creation are the row's only state: the screen keeps them
 * and passes them back for dispatching and deletion. A handle of 0 stands for a control that was
 * left out, and the later functions rely on that.
 */
#include "menu/framework/CommComponent.h"

#include <initializer_list>

#include "gui/BUTTON.h"
#include "menu/framework/VeskWidget.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskRadio.h"
#include "resources/MenuBitmaps.h"

__COMMCOMPONENT CreateCommComponentEx(long parent, unsigned long flags) {
    __COMMCOMPONENT row{0, 0, 0, 0};
    // Every control keeps its place whatever is left out.
    const int fx1 = bmFX1_NORMAL.XSize, fx2 = bmFX2_NORMAL.XSize, onOff = bmCHECKON_NORMAL.XSize;
    if (flags & COMM_FX1) {
        row.hFx1 = VeskRadio_Create(2, 500, fx1, bmFX1_NORMAL.YSize, parent, COMM_ID_FX1, 0, &bmFX1_NORMAL,
                                    &bmFX1_PRESSED);
        // FX1 starts chosen and FX2 unchosen, matching the one-of-two choice kept up in the
        // dispatch.
        VeskRadio_SetStatus(row.hFx1, 1);
    }
    if (flags & COMM_FX2)
        row.hFx2 = VeskRadio_Create(fx1 + 2, 500, fx2, bmFX2_NORMAL.YSize, parent, COMM_ID_FX2, 0, &bmFX2_NORMAL,
                                    &bmFX2_PRESSED);
    if (flags & COMM_ONOFF) {
        // Offsets come from bitmap widths, not from what was created: with FX1 and FX2 each 100
        // wide, this box stands at 204 even if both are left out.
        row.hOnOff = VeskCheckbox_Create(fx1 + fx2 + 4, 500, onOff, bmCHECKON_NORMAL.YSize, parent, COMM_ID_ONOFF, 0,
                                         &bmCHECKON_NORMAL, &bmCHECKON_PRESSED);
        VeskCheckbox_SetStatus(row.hOnOff, 0);
    }
    if (flags & COMM_CLOSE) {
        row.hClose = VeskCreateBitmapButton(fx1 + fx2 + onOff + 7, 502, parent, COMM_ID_CLOSE, &bmCLOSE_NORMAL,
                                            &bmCLOSE_PRESSED);
    }
    return row;
}

__COMMCOMPONENT CreateCommComponent(long parent) {
    return CreateCommComponentEx(parent, COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2);
}

void DeleteCommComponent(__COMMCOMPONENT row) {
    // Skips controls never made and windows already gone. The row is a copy, so the caller's
    // handles keep their old values afterwards.
    for (long h : {row.hClose, row.hOnOff, row.hFx1, row.hFx2})
        if (WM_IsWindow(static_cast<WM_HWIN>(h))) WM_DeleteWindow(static_cast<WM_HWIN>(h));
}

int ProcessCommComponent(WM_MESSAGE*, __COMMCOMPONENT*) { return 0; }

int DispatchCommComponent(WM_MESSAGE* msg, __COMMCOMPONENT* row) {
    if (msg == nullptr || msg->MsgId != WM_NOTIFY_PARENT || row == nullptr) return 1;
    if (msg->Data.v == WM_NOTIFICATION_CLICKED) return 0;
    if (msg->Data.v == WM_NOTIFICATION_RELEASED) {
        const long source = msg->hWinSrc;
        // A source of 0 would otherwise match the handle of a control that was left out.
        if (source != 0 && source == row->hClose) TopMainMenu(msg->hWin);
        // Only the other radio is cleared here; the released one is not touched.
        if (source != 0 && source == row->hFx1) VeskRadio_SetStatus(row->hFx2, 0);
        if (source != 0 && source == row->hFx2) VeskRadio_SetStatus(row->hFx1, 0);
    }
    return 1;
}
