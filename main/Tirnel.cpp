#include "main/Tirnel.h"

#include <iostream>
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
#include "menu/framework/SynthSettingRefresh.h"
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
// opens the screen, MAINMENU_NONE for those reached otherwise. Adding a
// screen is a line here.
struct MenuScreen {
    void (*create)(void*);
    void (*remove)();
    MainMenuButton button;
    void (*top)(long);
};
const MenuScreen kScreens[] = {
    {CreateVeskquicksetScreen, DeleteVeskquicksetScreen, MAINMENU_NONE, nullptr},
    {CreateMainMenu, DeleteMainMenu, MAINMENU_NONE, nullptr},
    {create<CreateSystemScreen>, DeleteSystemScreen, MAINMENU_SYSTEM, top<TopSystemScreen>},
    {create<CreatePresetsScreen>, DeletePresetsScreen, MAINMENU_PRESETS, top<TopPresetsScreen>},
    {CreateMIDIControlScreen, DeleteMIDIControlScreen, MAINMENU_NONE, nullptr},
    {CreateControlAssignmentsScreen, DeleteControlAssignmentsScreen, MAINMENU_NONE, nullptr},
    {create<CreateSynthScreen>, DeleteSynthScreen, MAINMENU_SYNTH, top<TopSynthScreen>},
    {create<CreateDistortionScreen>, DeleteDistortionScreen, MAINMENU_DISTORTION, top<TopDistortionScreen>},
    {create<CreateBitCrusherScreen>, DeleteBitCrusherScreen, MAINMENU_BITCRUSHER, top<TopBitCrusherScreen>},
    {create<CreateCompressionScreen>, DeleteCompressionScreen, MAINMENU_COMPRESSION, top<TopCompressionScreen>},
    {create<CreateDelayScreen>, DeleteDelayScreen, MAINMENU_DELAY, top<TopDelayScreen>},
    {create<CreateModulationScreen>, DeleteModulationScreen, MAINMENU_MODULATION, top<TopModulationScreen>},
    {create<CreateReverbScreen>, DeleteReverbScreen, MAINMENU_REVERB, top<TopReverbScreen>},
    {create<CreateMixerScreen>, DeleteMixerScreen, MAINMENU_MIXER, top<TopMixerScreen>},
    {create<CreateEqScreen>, DeleteEqScreen, MAINMENU_NONE, nullptr},
    {create<CreateScenesScreen>, DeleteScenesScreen, MAINMENU_SCENES, top<TopScenesScreen>},
};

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
    for (const MenuScreen& screen : kScreens) {
        screen.create(nullptr);
        // A screen whose button the main menu does not have could never be
        // opened: say so at once rather than leave a dead button.
        if (screen.button != MAINMENU_NONE && !MainMenuBind(screen.button, screen.top))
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
    for (auto screen = std::rbegin(kScreens); screen != std::rend(kScreens); ++screen) {
        if (screen->button != MAINMENU_NONE) MainMenuBind(screen->button, nullptr);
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
