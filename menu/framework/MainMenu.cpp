#include "menu/framework/MainMenu.h"

#include "gui/BUTTON.h"
#include "menu/framework/VeskWidget.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/SlidePaging.h"
#include "menu/screens/PresetsScreen.h"
#include "resources/MenuBitmaps.h"

MainMenuEntry MainMenuScreens[10] = {
    {2098, TopPresetsScreen}, {2099, nullptr}, {2100, nullptr}, {2103, nullptr}, {2101, nullptr},
    {2102, nullptr},          {2104, nullptr}, {2105, nullptr}, {2106, nullptr}, {2108, nullptr},
};
TopScreenFunction MainMenuSystemScreen = nullptr;

namespace {

constexpr int kMargin = 48;
constexpr int kSystemId = 2109, kCloseId = 2110;
const GUI_RECT leftsidebutton{0, 2, 39, 498};
const GUI_RECT rightsidebutton{760, 2, 799, 498};

const GUI_BITMAP* const kLooks[10][2] = {
    {&bmPRESETS_NORMAL, &bmPRESETS_PRESSED},         {&bmSCENES_NORMAL, &bmSCENES_PRESSED},
    {&bmSYNTHMIDI_NORMAL, &bmSYNTHMIDI_PRESSED},     {&bmBITCRUSHER_NORMAL, &bmBITCRUSHER_PRESSED},
    {&bmCOMPRESSION_NORMAL, &bmCOMPRESSION_PRESSED}, {&bmDISTORTION_NORMAL, &bmDISTORTION_PRESSED},
    {&bmMODULATION_NORMAL, &bmMODULATION_PRESSED},   {&bmDELAY_NORMAL, &bmDELAY_PRESSED},
    {&bmREVERB_NORMAL, &bmREVERB_PRESSED},           {&bmEQ_NORMAL, &bmEQ_PRESSED},
};

WM_HWIN hMainmenu = 0;
WM_HWIN hMainmenuItems[4] = {0, 0, 0, 0};  // indicator, sliding window, SYSTEM, CLOSE
WM_HWIN hMainmenuButtons[10] = {};
unsigned char SlidingBorder = 1;
int sidebutton = 0;

bool inside(const GUI_RECT& r, int x, int y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

void paintBlack() {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
}

void slideCallback(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_CREATE:
            for (int i = 0, x = 0; i < 10; x += kLooks[i][0]->XSize, ++i)
                hMainmenuButtons[i] = VeskCreateBitmapButton(x, 0, msg->hWin, MainMenuScreens[i].id, kLooks[i][0], kLooks[i][1]);
            break;
        case WM_PAINT: paintBlack(); break;
        case WM_NOTIFY_PARENT:
            if (msg->Data.v != WM_NOTIFICATION_RELEASED) break;
            for (const MainMenuEntry& e : MainMenuScreens)
                if (e.id == WM_GetId(msg->hWinSrc) && e.top != nullptr) e.top(msg->hWin);
            break;
        default: WM_DefaultProc(msg); break;
    }
}

void indicatorCallback(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_CREATE:
            hMainmenuItems[1] = WM_CreateWindowAsChild(0, 0, 10 * bmPRESETS_NORMAL.XSize, WM_GetWindowSizeY(msg->hWin),
                                                       msg->hWin, WM_CF_SHOW | WM_CF_MEMDEV, slideCallback, 0);
            break;
        case WM_DELETE: WM_DeleteWindow(hMainmenuItems[1]); break;
        case WM_PAINT: paintBlack(); break;
        default: WM_DefaultProc(msg); break;
    }
}

void layout(WM_HWIN h) {
    hMainmenuItems[0] = WM_CreateWindowAsChild(kMargin, 0, WM_GetWindowSizeX(h) - 2 * kMargin, bmPRESETS_NORMAL.YSize,
                                               h, WM_CF_SHOW | WM_CF_MEMDEV, indicatorCallback, 0);
    const int y = bmSYNTHMIDI_NORMAL.YSize + 8;
    hMainmenuItems[2] = VeskCreateBitmapButton(1, y, h, kSystemId, &bmMMSYSTEM_NORMAL, &bmMMSYSTEM_PRESSED);
    hMainmenuItems[3] = VeskCreateBitmapButton(bmMMSYSTEM_NORMAL.XSize + 5, y, h, kCloseId, &bmCLOSE_NORMAL, &bmCLOSE_PRESSED);
}

void repaintZone(WM_HWIN h, const GUI_RECT& zone) { WM_InvalidateRect(h, &zone); }

void touch(WM_HWIN h, const GUI_PID_STATE& s) {
    if (!s.Pressed) {
        sidebutton = 0;
        repaintZone(h, s.x >= 50 ? rightsidebutton : leftsidebutton);
        return;
    }
    if (WM_HasCaptured(h)) return;
    WM_SetCapture(h, 1);
    if (inside(leftsidebutton, s.x, s.y)) {
        sidebutton = 1;
        SlidingBorder = SlideGoPreviousPage(hMainmenuItems[1], kMargin);
    } else if (inside(rightsidebutton, s.x, s.y)) {
        sidebutton = 2;
        SlidingBorder = SlideGoNextPage(hMainmenuItems[1], kMargin);
    } else {
        return;
    }
    // Both zones: the arrow on the other side may come or go as well (the
    // paging repaints the arrows 170 pixels below the strip's top, the menu
    // draws them at 230).
    repaintZone(h, leftsidebutton);
    repaintZone(h, rightsidebutton);
}

void paint(WM_HWIN h) {
    paintBlack();
    if (WM_HasCaptured(h) && sidebutton != 0) {
        GUI_SetColor(GUI_LIGHTBLUE);
        const int pen = GUI_SetPenSize(5);
        GUI_DrawRectEx(sidebutton == 1 ? &leftsidebutton : &rightsidebutton);
        GUI_SetPenSize(pen);
    }
    const int y = WM_GetWindowOrgY(hMainmenuItems[1]) + 230 - WM_GetWindowOrgY(h);
    if (SlidingBorder & 2) GUI_DrawBitmap(&bmLARROW, 4, y);
    if (SlidingBorder & 1) GUI_DrawBitmap(&bmRARROW, 765, y);
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_CREATE: layout(h); break;
        case WM_TOUCH:
            if (msg->Data.p != nullptr) touch(h, *static_cast<const GUI_PID_STATE*>(msg->Data.p));
            break;
        case WM_PAINT: paint(h); break;
        case WM_NOTIFY_PARENT:
            if (msg->Data.v != WM_NOTIFICATION_RELEASED) break;
            if (WM_GetId(msg->hWinSrc) == kSystemId && MainMenuSystemScreen != nullptr) MainMenuSystemScreen(h);
            if (WM_GetId(msg->hWinSrc) == kCloseId) {
                WM_HideWindow(hMainmenu);
                BeginVeskquicksetScreen();
            }
            break;
        case 41:
        case 275: break;
        case WM_DELETE:
            for (WM_HWIN& item : hMainmenuItems) {
                WM_DeleteWindow(item);
                item = 0;
            }
            break;
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

void CreateMainMenu(void*) {
    SlidingBorder = 1;
    sidebutton = 0;
    hMainmenu = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, callback, 0);
}

void DeleteMainMenu() {
    WM_DeleteWindow(hMainmenu);
    hMainmenu = 0;
}

void TopMainMenu(long hideThis) {
    if (hideThis != 0) WM_HideWindow(static_cast<WM_HWIN>(hideThis));
    WM_ShowWindow(hMainmenu);
    WM_ShowWindow(hMainmenuItems[1]);
}

long MainMenuWindow() { return hMainmenu; }
long MainMenuSlide() { return hMainmenuItems[1]; }
unsigned char MainMenuSlidingBorder() { return SlidingBorder; }
