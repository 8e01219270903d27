#include "main/Tirnel.h"

#include <iterator>

#include "control/ControlScreen.h"
#include "display/GUIPort.h"
#include "display/LCDDriver.h"
#include "gui/GUI.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "main/Globals.h"
#include "menu/framework/Keyboard.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "menu/framework/VeskWidget.h"
#include "menu/screens/BitCrusherScreen.h"
#include "menu/screens/CompressionScreen.h"
#include "menu/screens/ControlAssignmentsScreen.h"
#include "menu/screens/DelayScreen.h"
#include "menu/screens/DistortionScreen.h"
#include "menu/screens/EqScreen.h"
#include "menu/screens/MIDIControlScreen.h"
#include "menu/screens/MixerScreen.h"
#include "menu/screens/ModulationScreen.h"
#include "menu/screens/PresetsScreen.h"
#include "menu/screens/ReverbScreen.h"
#include "menu/screens/ScenesScreen.h"
#include "menu/screens/SynthScreen.h"
#include "menu/screens/SynthSettingRefresh.h"
#include "menu/screens/SystemScreen.h"
#include "sound/SoundFacade.h"

namespace {

WM_CALLBACK* OldDesktopWindowProc = nullptr;
GUI_PID_STATE TouchState{};
bool built = false;

// Whatever a screen's own create and top operations return, the table
// calls them alike.
template <auto Create>
void create(void* p) {
    Create(p);
}
template <auto Top>
void top(long hideThis) {
    Top(hideThis);
}

// The menu screens, created hidden in this order with no parent and deleted
// in the reverse order; `button` is the main-menu button (or SYSTEM) that
// opens the screen, 0 for those reached otherwise. Adding a screen is a line
// here.
struct MenuScreen {
    void (*create)(void*);
    void (*remove)();
    int button;
    void (*top)(long);
};
const MenuScreen kScreens[] = {
    {CreateVeskquicksetScreen, DeleteVeskquicksetScreen, 0, nullptr},
    {CreateMainMenu, DeleteMainMenu, 0, nullptr},
    {create<CreateSystemScreen>, DeleteSystemScreen, MAINMENU_SYSTEM, top<TopSystemScreen>},
    {create<CreatePresetsScreen>, DeletePresetsScreen, 2098, top<TopPresetsScreen>},
    {CreateMIDIControlScreen, DeleteMIDIControlScreen, 0, nullptr},
    {CreateControlAssignmentsScreen, DeleteControlAssignmentsScreen, 0, nullptr},
    {create<CreateSynthScreen>, DeleteSynthScreen, 2100, top<TopSynthScreen>},
    {create<CreateDistortionScreen>, DeleteDistortionScreen, 2102, top<TopDistortionScreen>},
    {create<CreateBitCrusherScreen>, DeleteBitCrusherScreen, 2103, top<TopBitCrusherScreen>},
    {create<CreateCompressionScreen>, DeleteCompressionScreen, 2101, top<TopCompressionScreen>},
    {create<CreateDelayScreen>, DeleteDelayScreen, 2105, top<TopDelayScreen>},
    {create<CreateModulationScreen>, DeleteModulationScreen, 2104, top<TopModulationScreen>},
    {create<CreateReverbScreen>, DeleteReverbScreen, 2106, top<TopReverbScreen>},
    {create<CreateMixerScreen>, DeleteMixerScreen, 2108, top<TopMixerScreen>},
    {create<CreateEqScreen>, DeleteEqScreen, 0, nullptr},
    {create<CreateScenesScreen>, DeleteScenesScreen, 2099, top<TopScenesScreen>},
};

}  // namespace

void DesktopWindowProc(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_TOUCH:
            if (msg->Data.p != nullptr) TouchState = *static_cast<const GUI_PID_STATE*>(msg->Data.p);
            break;
        case WM_PAINT:
        case 1025: break;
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
    for (const MenuScreen& screen : kScreens) {
        screen.create(nullptr);
        if (screen.button != 0) MainMenuBind(screen.button, screen.top);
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
    for (auto screen = std::rbegin(kScreens); screen != std::rend(kScreens); ++screen) {
        if (screen->button != 0) MainMenuBind(screen->button, nullptr);
        screen->remove();
    }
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
