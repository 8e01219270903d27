/*
 * Runs the full-screen quick-set window, where the player picks a preset, sets the volume and
 * three playing modes, and leaves for the main menu or ends the application. One QuickScreen
 * object makes the window and its controls once; Show copies the engine's settings into them and
 * fills the preset list, and Hide empties the list again. The controls notify the window callback,
 * which passes new values to the engine. The callback finds the object through the global pointer,
 * still null during construction, so notifications arriving then are dropped.
 */
#include "menu/framework/QuickScreen.h"

#include <algorithm>
#include <initializer_list>

#include "gui/BUTTON.h"
#include "menu/framework/VeskWidget.h"
#include "main/MenuLoop.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressbar.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

QuickScreen* pQuickScreen = nullptr;

namespace {

enum { kClose = 2048, kTap = 2898, kLoad = 2899, kString = 2900, kAdvanced = 2901, kVolume = 2902, kBall = 2903 };

void callback(WM_MESSAGE* msg) {
    QuickScreen* q = pQuickScreen;
    switch (msg->MsgId) {
        case WM_CREATE:
        case WM_DELETE:
        case WM_TOUCH: break;
        case WM_PAINT:
            GUI_SetBkColor(GUI_BLACK);
            GUI_Clear();
            GUI_DrawBitmap(&bmQS_PRESET_BKG, 250, 0);
            break;
        case WM_NOTIFY_PARENT: {
            if (q == nullptr) break;
            const int id = WM_GetId(msg->hWinSrc);
            if (msg->Data.v == VESK_NOTIFY_VALUE_CHANGED && id == kVolume) {
                // A reading above 127 is passed on as 127.
                SynthSetMastervolume(std::min(VeskProgressbar_GetPercent(q->hVolume), 127));
                break;
            }
            if (msg->Data.v != WM_NOTIFICATION_RELEASED) break;
            switch (id) {
                case kClose:
                    RunFramework();
                    TerminateApplication();
                    q->Hide();
                    break;
                case kTap:
                    // The mode is read back from the checkbox rather than toggled here, so the
                    // screen and the engine hold the same value.
                    SynthSetTapmode(VeskCheckbox_GetStatus(q->hTap));
                    RunFramework();
                    break;
                case kLoad: q->LoadPreset(); break;
                case kString:
                    SynthSetStringmode(VeskCheckbox_GetStatus(q->hString));
                    RunFramework();
                    break;
                case kAdvanced:
                    // This screen hides itself first, so TopMainMenu gets 0, nothing to hide.
                    // Hiding also frees the shared preset rows.
                    q->Hide();
                    TopMainMenu(0);
                    break;
                case kBall:
                    SynthSetBallmode(VeskCheckbox_GetStatus(q->hBall));
                    RunFramework();
                    break;
                default: break;
            }
            break;
        }
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

QuickScreen::QuickScreen() {
    hWin = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, callback, 0);
    CreateItems();
}

QuickScreen::~QuickScreen() {
    // The controls go while their window still exists; the list in particular has to take down its
    // panel before the object that the panel points to is gone.
    DeleteItems();
    WM_DeleteWindow(static_cast<WM_HWIN>(hWin));
}

void QuickScreen::CreateItems() {
    hVolume = VeskProgressbar_CreateEx(2, 0, bmQS_VOLUME_BKG.XSize, bmQS_VOLUME_BKG.YSize, hWin, kVolume, nullptr, "",
                                       3, nullptr);
    // 0x10006 asks for one column (bit 16) and passes 6 on as creation flags. The list lies inside
    // the preset background with 16 pixels free above and below.
    listCreated = list.CreateWidget(281, 16, bmQS_PRESET_BKG.XSize - 48, bmQS_PRESET_BKG.YSize - 32, hWin, 0x10006);
    const int x = 523;
    const int tapH = bmQS_TAP_UN.YSize, ballH = bmQS_BALL_UN.YSize, stringH = bmQS_STRING_UN.YSize;
    hTap = VeskCheckbox_Create(x, 0, bmQS_TAP_UN.XSize, tapH, hWin, kTap, 0, &bmQS_TAP_UN, &bmQS_TAP_SE);
    hBall = VeskCheckbox_Create(x, tapH + 1, bmQS_BALL_UN.XSize, ballH, hWin, kBall, 0, &bmQS_BALL_UN, &bmQS_BALL_SE);
    hString = VeskCheckbox_Create(x, tapH + ballH + 1, bmQS_STRING_UN.XSize, stringH, hWin, kString, 0,
                                  &bmQS_STRING_UN, &bmQS_STRING_SE);
    // The right-hand column is stacked from the bitmaps' heights, so a bitmap of another height
    // shifts everything under it, the LOAD button included.
    const int advancedY = tapH + ballH + stringH + 2;
    hAdvanced = VeskCreateBitmapButton(x, advancedY, hWin, kAdvanced, &bmQS_ADVANCED_UN, &bmQS_ADVANCED_SE);
    const int closeY = advancedY + bmQS_ADVANCED_UN.YSize + 2;
    hClose = VeskCreateBitmapButton(x, closeY, hWin, kClose, &bmQS_CLOSE_UN, &bmQS_CLOSE_SE);
    hLoad = VeskCreateBitmapButton(250, closeY, hWin, kLoad, &bmQS_LOAD_UN, &bmQS_LOAD_SE);
}

void QuickScreen::DeleteItems() {
    // The other buttons and checkboxes are children of hWin and go with it when the destructor
    // deletes it.
    for (long h : {hTap, hAdvanced, hVolume}) WM_DeleteWindow(static_cast<WM_HWIN>(h));
    hTap = hAdvanced = hVolume = 0;
    if (listCreated) list.DeleteWidget();
    listCreated = 0;
}

// The controls are set before the window appears, so its first painting already has the current
// values. The presets directory is read again each time, so files added meanwhile are listed.
void QuickScreen::Show() {
    VeskCheckbox_SetStatus(hTap, SynthGetTapmode());
    VeskCheckbox_SetStatus(hBall, SynthGetBallmode());
    VeskCheckbox_SetStatus(hString, SynthGetStringmode());
    VeskProgressbar_SetPercentEx(hVolume, SynthGetMastervolume(), 0);
    list.CreateSlideItem();
    WM_ShowWindow(static_cast<WM_HWIN>(hWin));
}

void QuickScreen::Hide() {
    WM_HideWindow(static_cast<WM_HWIN>(hWin));
    // The rows and names are shared with any other preset list; once they are gone, LoadPreset
    // finds no row and returns 0 until the next Show.
    PresetSlideDeleteItems();
}

int QuickScreen::LoadPreset() { return LoadEffect(list) ? 1 : 0; }

// A second call keeps the existing screen. The window stays hidden until BeginVeskquicksetScreen.
void CreateVeskquicksetScreen(void*) {
    if (pQuickScreen == nullptr) pQuickScreen = new QuickScreen();
}

void DeleteVeskquicksetScreen() {
    // The pointer is cleared only after the destructor, so the callback can still reach the object
    // while its windows are being deleted.
    delete pQuickScreen;
    pQuickScreen = nullptr;
}

void BeginVeskquicksetScreen() {
    // Without a screen this does nothing, so the main menu's CLOSE can call it unconditionally.
    if (pQuickScreen) pQuickScreen->Show();
}

void EndVeskquicksetScreen() {
    if (pQuickScreen) pQuickScreen->Hide();
}
