#include "menu/screens/SystemScreen.h"

#include "gui/TEXT.h"
#include "main/SystemCheck.h"
#include "menu/framework/CommComponent.h"
#include "menu/framework/DialogBox.h"
#include "menu/framework/ScreenTitle.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskRadio.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

// The six switches in two rows of three places: the two hand radios, then
// the four check boxes, each on one of the controller's switches. A label
// stands right of its switch.
// The hand radios have no getter or setter of their own (the screen sets
// the hand mode).
struct Switch {
    int id = 0;
    int row = 0, place = 0;
    int labelGap = 8;
    const char* label = nullptr;
    int (*get)() = nullptr;
    void (*set)(int) = nullptr;
};
const Switch kSwitches[6] = {
    {.id = SYSTEM_LEFT_HANDED, .labelGap = 2, .label = "Left Handed"},
    {.id = SYSTEM_RIGHT_HANDED, .place = 1, .label = "Right Handed"},
    {.id = SYSTEM_SUSTAIN, .place = 2, .label = "Sustain Mode", .get = VeskGetEnableSustain,
     .set = VeskSetEnableSustain},
    {.id = SYSTEM_SCENES, .row = 1, .label = "Scenes (fret 24)", .get = VeskGetEnableScenes,
     .set = VeskSetEnableScenes},
    {.id = SYSTEM_BALL_TRAVEL, .row = 1, .place = 1, .label = "Ball Travel", .get = VeskGetBallTravel,
     .set = VeskSetBallTravel},
    {.id = SYSTEM_RINGING, .row = 1, .place = 2, .label = "Ringing Notes", .get = VeskGetRingingNotes,
     .set = VeskSetRingingNotes},
};
constexpr int kLeft = 0, kRight = 1, kFirstBox = 2;

WM_HWIN hSystem = 0;
// The information text, then the switches and their labels in the order of
// kSwitches.
struct Items {
    WM_HWIN info;
    WM_HWIN switches[6];
    WM_HWIN labels[6];
} hSystemItems{};
__COMMCOMPONENT comm{};
bool state_updated = false;

int switchX(const Switch& s) { return 80 + s.place * (bmSM_WF_UN.XSize + 168); }
int switchY(const Switch& s) { return bmEMPTYTITLEBAR.YSize + 250 + s.row * (bmSM_WF_UN.YSize + 10); }

// The labels share the largest font, from the large bold one down, in which
// every label fits its 160 pixels: none is cut off.
WM_HWIN label(const Switch& s, WM_HWIN parent, const GUI_FONT* font) {
    const WM_HWIN t = TEXT_CreateEx(switchX(s) + bmSM_WF_UN.XSize + s.labelGap, switchY(s), 160, bmSM_WF_UN.YSize,
                                    parent, WM_CF_SHOW, GUI_TA_LEFT | GUI_TA_VCENTER, SYSTEM_TEXT, s.label);
    TEXT_SetFont(t, font);
    TEXT_SetTextColor(t, GUI_WHITE);
    return t;
}

void createItems(WM_HWIN h) {
    comm = CreateCommComponentEx(h, COMM_CLOSE);
    Items& it = hSystemItems;
    it.info = TEXT_CreateEx(0, bmEMPTYTITLEBAR.YSize, 800, 250, h, WM_CF_SHOW, GUI_TA_HCENTER | GUI_TA_VCENTER,
                            SYSTEM_TEXT, "System Information");
    TEXT_SetFont(it.info, &GUI_Font24B_ASCII);
    TEXT_SetTextColor(it.info, GUI_WHITE);
    const int ww = bmSM_WF_UN.XSize, wh = bmSM_WF_UN.YSize;
    int textW = 0, textH = 0;
    const GUI_FONT* font = Vesk_FittingFont(&GUI_Font24B_ASCII,
                                            {kSwitches[0].label, kSwitches[1].label, kSwitches[2].label,
                                             kSwitches[3].label, kSwitches[4].label, kSwitches[5].label},
                                            160, 0, textW, textH);
    for (int i = 0; i < 6; ++i) {
        const Switch& s = kSwitches[i];
        it.switches[i] = i < kFirstBox
                             ? VeskRadio_Create(switchX(s), switchY(s), ww, wh, h, s.id, 0, &bmSM_WF_UN, &bmSM_WF_SE)
                             : VeskCheckbox_Create(switchX(s), switchY(s), ww, wh, h, s.id, 0, &bmSM_WF_UN,
                                                   &bmSM_WF_SE);
        it.labels[i] = label(s, h, font);
        if (s.get != nullptr) VeskCheckbox_SetStatus(it.switches[i], s.get());
    }
    const bool right = VeskGetHandMode() != 0;
    VeskRadio_SetStatus(it.switches[kLeft], right ? 0 : 1);
    VeskRadio_SetStatus(it.switches[kRight], right ? 1 : 0);
}

void chooseHand(int mode) {
    state_updated = true;
    VeskRadio_SetStatus(hSystemItems.switches[mode == 0 ? kRight : kLeft], 0);
    VeskSetHandMode(mode);  // the display turns at once for a right-handed player
}

void onClose() {
    const bool changed = state_updated;
    state_updated = false;
    // The settings hold for this session either way; the player, who never
    // sees the console, learns when they will not survive a restart.
    if (changed && !SaveToConfigFile())
        Vesk_WarningBox("Settings not saved", "Only until power-off", VESK_BOX_MODAL);
}

void onReleased(WM_HWIN source) {
    const int id = WM_GetId(source);
    if (id == SYSTEM_LEFT_HANDED) chooseHand(0);
    if (id == SYSTEM_RIGHT_HANDED) chooseHand(1);
    if (id == COMM_ID_CLOSE) onClose();
    for (int i = kFirstBox; i < 6; ++i)
        if (id == kSwitches[i].id) {
            state_updated = true;
            kSwitches[i].set(VeskCheckbox_GetStatus(hSystemItems.switches[i]));
        }
}

void paint() {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    PaintScreenTitle("System", false);
}

void callback(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_CREATE: createItems(msg->hWin); break;
        case WM_DELETE: SystemDeleteItems(); break;
        case WM_TOUCH: break;
        case WM_PAINT: paint(); break;
        case WM_NOTIFY_PARENT:
            if (DispatchCommComponent(msg, &comm) == 0) break;
            if (msg->Data.v == WM_NOTIFICATION_RELEASED) onReleased(msg->hWinSrc);
            break;
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

void CreateSystemScreen(void*) { hSystem = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, callback, 0); }

void DeleteSystemScreen() {
    SystemDeleteItems();
    WM_DeleteWindow(hSystem);
    hSystem = 0;
}

void SystemDeleteItems() {
    DeleteCommComponent(comm);
    comm = __COMMCOMPONENT{};
    Items& it = hSystemItems;
    auto remove = [](WM_HWIN& item) {
        if (WM_IsWindow(item)) WM_DeleteWindow(item);
        item = 0;
    };
    remove(it.info);
    for (WM_HWIN& item : it.switches) remove(item);
    for (WM_HWIN& item : it.labels) remove(item);
}

void TopSystemScreen(long hideThis) {
    if (hideThis != 0) WM_HideWindow(static_cast<WM_HWIN>(hideThis));
    WM_ShowWindow(hSystem);
    // A scene recall may have changed these meanwhile; the hand stays as the
    // player left it here.
    for (int i = kFirstBox; i < 6; ++i) VeskCheckbox_SetStatus(hSystemItems.switches[i], kSwitches[i].get());
}

void UpdateSystemInfo() { TEXT_SetText(hSystemItems.info, getSystemInfo().c_str()); }

long SystemScreenWindow() { return hSystem; }
