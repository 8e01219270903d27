#include "menu/framework/MainMenu.h"

#include "gui/BUTTON.h"
#include "menu/framework/VeskWidget.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/SlidePaging.h"
#include "resources/MenuBitmaps.h"

MainMenuEntry MainMenuScreens[10] = {
    {2098, nullptr}, {2099, nullptr}, {2100, nullptr}, {2103, nullptr}, {2101, nullptr},
    {2102, nullptr},          {2104, nullptr}, {2105, nullptr}, {2106, nullptr}, {2108, nullptr},
};
TopScreenFunction MainMenuSystemScreen = nullptr;

namespace {

constexpr int kSystemId = MAINMENU_SYSTEM, kCloseId = 2110;

const GUI_BITMAP* const kLooks[10][2] = {
    {&bmPRESETS_NORMAL, &bmPRESETS_PRESSED},         {&bmSCENES_NORMAL, &bmSCENES_PRESSED},
    {&bmSYNTHMIDI_NORMAL, &bmSYNTHMIDI_PRESSED},     {&bmBITCRUSHER_NORMAL, &bmBITCRUSHER_PRESSED},
    {&bmCOMPRESSION_NORMAL, &bmCOMPRESSION_PRESSED}, {&bmDISTORTION_NORMAL, &bmDISTORTION_PRESSED},
    {&bmMODULATION_NORMAL, &bmMODULATION_PRESSED},   {&bmDELAY_NORMAL, &bmDELAY_PRESSED},
    {&bmREVERB_NORMAL, &bmREVERB_PRESSED},           {&bmEQ_NORMAL, &bmEQ_PRESSED},
};

WM_HWIN hMainmenu = 0;
long hMainmenuItems[4] = {0, 0, 0, 0};  // indicator, sliding window, SYSTEM, CLOSE
WM_HWIN hMainmenuButtons[10] = {};
SidePager pager;

// The strip's side zones; the arrows stand 230 pixels below the strip's top.
SidePager mainMenuPager() { return MakeSidePager(2, 48, 230); }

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

void layout(WM_HWIN h) {
    hMainmenuItems[0] = CreateSlideHost(pager.margin, 0, WM_GetWindowSizeX(h) - 2 * pager.margin,
                                        bmPRESETS_NORMAL.YSize, h, 10 * bmPRESETS_NORMAL.XSize, slideCallback,
                                        &hMainmenuItems[1]);
    const int y = bmSYNTHMIDI_NORMAL.YSize + 8;
    hMainmenuItems[2] = VeskCreateBitmapButton(1, y, h, kSystemId, &bmMMSYSTEM_NORMAL, &bmMMSYSTEM_PRESSED);
    hMainmenuItems[3] = VeskCreateBitmapButton(bmMMSYSTEM_NORMAL.XSize + 5, y, h, kCloseId, &bmCLOSE_NORMAL, &bmCLOSE_PRESSED);
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_CREATE: layout(h); break;
        case WM_TOUCH:
            if (msg->Data.p != nullptr)
                SidePager_Touch(pager, h, hMainmenuItems[1], *static_cast<const GUI_PID_STATE*>(msg->Data.p));
            break;
        case WM_PAINT:
            paintBlack();
            SidePager_Paint(pager, h, hMainmenuItems[1]);
            break;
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
            for (long& item : hMainmenuItems) {
                if (item != hMainmenuItems[1]) WM_DeleteWindow(static_cast<WM_HWIN>(item));
                item = 0;
            }
            break;
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

void CreateMainMenu(void*) {
    pager = mainMenuPager();
    hMainmenu = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, callback, 0);
}

void DeleteMainMenu() {
    WM_DeleteWindow(hMainmenu);
    hMainmenu = 0;
}

void TopMainMenu(long hideThis) {
    if (hideThis != 0) WM_HideWindow(static_cast<WM_HWIN>(hideThis));
    WM_ShowWindow(hMainmenu);
    WM_ShowWindow(static_cast<WM_HWIN>(hMainmenuItems[1]));
}

void MainMenuBind(int buttonId, TopScreenFunction top) {
    if (buttonId == MAINMENU_SYSTEM) MainMenuSystemScreen = top;
    for (MainMenuEntry& e : MainMenuScreens)
        if (e.id == buttonId) e.top = top;
}

long MainMenuWindow() { return hMainmenu; }
long MainMenuSlide() { return hMainmenuItems[1]; }
unsigned char MainMenuSlidingBorder() { return pager.SlidingBorder; }
