#include "main/Tirnel.h"

#include <iostream>
#include <span>

#include "control/ControlScreen.h"
#include "display/GUIPort.h"
#include "display/LCDDriver.h"
#include "gui/GUI.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "main/Globals.h"
#include "main/MenuScreens.h"
#include "menu/framework/Keyboard.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "menu/framework/VeskWidget.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "menu/screens/SystemScreen.h"
#include "sound/SoundFacade.h"

namespace {

WM_CALLBACK* OldDesktopWindowProc = nullptr;
GUI_PID_STATE TouchState{};
bool built = false;

}  // namespace

void DesktopWindowProc(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_TOUCH:
            if (msg->Data.p != nullptr) TouchState = *static_cast<const GUI_PID_STATE*>(msg->Data.p);
            break;
        case WM_PAINT:
        case DESKTOP_PROGRAM_MESSAGE: break;
        case WM_NOTIFY_PARENT:
            if (msg->Data.v == WM_NOTIFICATION_RELEASED && WM_GetId(msg->hWinSrc) == 2) TerminateApplication();
            break;
        default: WM_DefaultProc(msg); break;
    }
}

void TirnelInit() {
    unThreadRun = false;
    GUI_Init();
    VeskInitWidget();
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    WM_SetDesktopColor(0x404040);
    OldDesktopWindowProc = WM_SetCallback(WM_GetDesktopWindow(), DesktopWindowProc);
    // The strip and the refresh's order come from the screen table, before
    // the main menu makes its buttons and the screens register their
    // refreshes.
    const std::span<const MainMenuStripButton> strip = MenuScreenStrip();
    MainMenuSetStrip(strip.data(), static_cast<int>(strip.size()));
    const std::span<const unsigned long> order = MenuScreenRefreshOrder();
    SetScreenRefreshOrder(order.data(), static_cast<int>(order.size()));
    for (const MenuScreen& screen : MenuScreens()) {
        screen.create(nullptr);
        // A screen whose button the main menu does not have could never be
        // opened: say so at once rather than leave a dead button.
        if (screen.button != MAINMENU_NONE && screen.strip.place == 0 && !MainMenuBind(screen.button, screen.top))
            std::cout << "Menu: the main menu has no button " << static_cast<int>(screen.button)
                      << " to open a screen." << std::endl;
    }
    VeskSetcontrolmenu_Create();
    UpdateSynthSetting();
    UpdateSystemInfo();
    RunFramework();
    WM_Deactivate();
    SetLcdFlip(0);
    built = true;
}

void TirnelMenuBegin() {
    TirnelMenuResetPosition();
    unThreadRun = true;
    VeskSetHandMode(VeskGetHandMode());  // turned for a right-handed player
    WM_Activate();
    BeginVeskquicksetScreen();
}

void TirnelMenuEnd() {
    EndVeskquicksetScreen();
    GUI_SetColor(GUI_BLACK);
    GUI_Clear();
    RunFramework();
    WM_Deactivate();
    if (VeskGetHandMode() == 1) SetLcdFlip(0);  // play mode runs unturned
}

void TirnelExit() {
    if (!built) return;
    // No button may lead to a screen taken down.
    MainMenuSetStrip(nullptr, 0);
    const std::span<const MenuScreen> screens = MenuScreens();
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        if (screen->button != MAINMENU_NONE && screen->strip.place == 0) MainMenuBind(screen->button, nullptr);
        screen->remove();
    }
    SetScreenRefreshOrder(nullptr, 0);
    Keyboard::Close();
    VeskSetcontrolmenu_Delete();
    WM_SetCallback(WM_GetDesktopWindow(), OldDesktopWindowProc);
    LCD_L0_Exit();
    built = false;
}

int TirnelMenu() {
    if (!built) return 0;
    TirnelMenuBegin();
    while (unThreadRun) TirnelMenuPass();
    TirnelMenuEnd();
    return 0;
}
