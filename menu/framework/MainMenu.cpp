/*
 * Builds and runs the main menu window: a row of bitmap buttons on a sliding window, with two
 * fixed buttons beneath. Creating the window runs layout, which makes the slide, whose own
 * creation message makes the buttons from the strip table. A released button notifies its parent,
 * so strip buttons are handled by slideCallback and the lower two by callback. The bound screen
 * functions are looked up at the release, so they can be changed while the menu exists.
 */
#include "menu/framework/MainMenu.h"

#include "gui/BUTTON.h"
#include "menu/framework/VeskWidget.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/SlidePaging.h"
#include "resources/MenuBitmaps.h"

namespace {

// The strip, left to right, as the menu driver set it.
MainMenuStripButton strip[kMainMenuStripMax] = {};
int stripButtons = 0;
// SYSTEM's screen, null while it does not exist.
TopScreenFunction systemScreen = nullptr;

WM_HWIN hMainmenu = 0;
long hMainmenuItems[4] = {0, 0, 0, 0};  // indicator, sliding window, SYSTEM, CLOSE
WM_HWIN hMainmenuButtons[kMainMenuStripMax] = {};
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
            // Each button starts where the previous bitmap ends: with widths of 200, the third
            // stands at 400.
            for (int i = 0, x = 0; i < stripButtons; x += strip[i].normal->XSize, ++i)
                hMainmenuButtons[i] = VeskCreateBitmapButton(x, 0, msg->hWin, strip[i].id, strip[i].normal, strip[i].pressed);
            break;
        case WM_PAINT: paintBlack(); break;
        case WM_NOTIFY_PARENT:
            if (msg->Data.v != WM_NOTIFICATION_RELEASED) break;
            for (int i = 0; i < stripButtons; ++i)
                if (strip[i].id == WM_GetId(msg->hWinSrc) && strip[i].top != nullptr) strip[i].top(msg->hWin);
            break;
        default: WM_DefaultProc(msg); break;
    }
}

void layout(WM_HWIN h) {
    // The content width is reckoned from the PRESETS bitmap alone while slideCallback places
    // buttons by their own widths, so the two agree only if the strip's bitmaps are equally wide.
    hMainmenuItems[0] = CreateSlideHost(pager.margin, 0, WM_GetWindowSizeX(h) - 2 * pager.margin,
                                        bmPRESETS_NORMAL.YSize, h, stripButtons * bmPRESETS_NORMAL.XSize, slideCallback,
                                        &hMainmenuItems[1]);
    const int y = bmSYNTHMIDI_NORMAL.YSize + 8;
    hMainmenuItems[2] = VeskCreateBitmapButton(1, y, h, MAINMENU_SYSTEM, &bmMMSYSTEM_NORMAL, &bmMMSYSTEM_PRESSED);
    hMainmenuItems[3] =
        VeskCreateBitmapButton(bmMMSYSTEM_NORMAL.XSize + 5, y, h, MAINMENU_CLOSE, &bmCLOSE_NORMAL, &bmCLOSE_PRESSED);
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
            if (WM_GetId(msg->hWinSrc) == MAINMENU_SYSTEM && systemScreen != nullptr) systemScreen(h);
            if (WM_GetId(msg->hWinSrc) == MAINMENU_CLOSE) {
                // The menu is hidden, not deleted, so TopMainMenu can show it again with its
                // buttons intact.
                WM_HideWindow(hMainmenu);
                BeginVeskquicksetScreen();
            }
            break;
        case 41:
        case 275: break;
        case WM_DELETE:
            for (long& item : hMainmenuItems) {
                // The sliding window is skipped and only its handle cleared; CreateSlideHost made
                // it together with item 0, which is deleted here.
                if (item != hMainmenuItems[1]) WM_DeleteWindow(static_cast<WM_HWIN>(item));
                item = 0;
            }
            break;
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

void CreateMainMenu(void*) {
    // The pager has to be set first, since layout reads its margin while the window is being
    // created.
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

// Needs the strip to be set already: with an empty strip, only SYSTEM can be bound. A later
// MainMenuSetStrip replaces the strip's bindings with those in its own entries but leaves
// SYSTEM's.
bool MainMenuBind(MainMenuButton button, TopScreenFunction top) {
    if (button == MAINMENU_SYSTEM) {
        systemScreen = top;
        return true;
    }
    for (int i = 0; i < stripButtons; ++i) {
        if (strip[i].id != button) continue;
        strip[i].top = top;
        return true;
    }
    return false;
}

// The entries are copied, so the caller's array may go afterwards, but the bitmaps they point to
// must stay. Of 20 buttons the first 16 are kept.
void MainMenuSetStrip(const MainMenuStripButton* buttons, int count) {
    stripButtons = 0;
    for (int i = 0; i < count && i < kMainMenuStripMax; ++i) strip[stripButtons++] = buttons[i];
}

long MainMenuWindow() { return hMainmenu; }
long MainMenuSlide() { return hMainmenuItems[1]; }
unsigned char MainMenuSlidingBorder() { return pager.SlidingBorder; }
