#include "menu/screens/PresetsScreen.h"

#include <string>

#include "gui/BUTTON.h"
#include "menu/framework/DialogBox.h"
#include "menu/framework/Keyboard.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/ScreenTitle.h"
#include "menu/framework/VeskWidget.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/PresetName.h"
#include "sound/SoundFacade.h"

PresetSlideList presetSlideList;

namespace {

WM_HWIN hPresets = 0;
WM_HWIN hPresetsItems[5] = {};  // LOAD, SAVE, SAVE AS, DELETE, BACK
void repaintTitle() { InvalidateScreenTitle(hPresets); }

// A preset that was not saved or deleted: the engine's reason when it
// refused the name, else that it failed.
void warnNot(const std::string& name, const char* verb, const char* done) {
    std::string reason = presetRefusal(name, verb);
    if (reason.empty()) reason = "The preset " + name + " was not " + done + ".";
    Vesk_WarningBox(reason.c_str(), "", VESK_BOX_MODAL);
}

// Saves the current sound under `name`; a refusal or a failed write is shown
// to the player, who never sees the console. Returns whether it was saved.
bool save(std::string name) {
    GetCurrentSetting(&synthSetting);
    if (SynthSavePreset(&synthSetting, name)) return true;
    warnNot(name, "overwrite", "saved");
    return false;
}

// The name SAVE uses: the selected row's, else the current preset's; empty
// when there is none.
std::string nameToSave() {
    const WM_HWIN focused = WM_GetFocussedWindow();
    if (presetSlideList.IsPresetItem(focused)) {
        const int index = WM_GetId(focused) - PRESET_ITEM_FIRST_ID;
        if (index < 0 || index >= static_cast<int>(preset_filenames.size())) return "";
        return preset_filenames[static_cast<std::size_t>(index)];
    }
    return GetCurrentPresetName();
}

void onSave() {
    const std::string name = nameToSave();
    if (name.empty()) return;
    const bool existed = DoesPresetExists(name);
    if (existed && Vesk_ConfirmBox(("Are you sure? You will OVERWRITE " + name + " !").c_str(),
                                   "Overwrite this preset!", VESK_BOX_MODAL) != 1)
        return;
    const bool saved = save(name);
    repaintTitle();
    if (saved && !existed) presetSlideList.CreateSlideItem();
}

void onTyped(const char* typed) {
    const std::string name = typed ? typed : "";
    if (name.empty()) return;
    // A cancelled overwrite keeps the keyboard open with the text.
    if (DoesPresetExists(name) && Vesk_ConfirmBox(("Are you sure? You will OVERWRITE " + name + " !").c_str(),
                                                  "Delete this preset!", VESK_BOX_MODAL) != 1)
        return;
    // A name that could not be saved keeps the keyboard open for another.
    if (!save(name)) return;
    presetSlideList.CreateSlideItem();
    repaintTitle();
    Keyboard::Close();
}

void onDelete() {
    const WM_HWIN focused = WM_GetFocussedWindow();
    if (focused == 0) return;
    const int answer = Vesk_ConfirmBox("Are you sure?", "Delete this preset!", VESK_BOX_MODAL);
    WM_SetFocus(focused);  // the box took it
    if (answer != 1) return;
    if (presetSlideList.IsPresetItem(focused)) {
        const int index = WM_GetId(focused) - PRESET_ITEM_FIRST_ID;
        if (index >= 0 && index < static_cast<int>(preset_filenames.size())) {
            std::string name = preset_filenames[static_cast<std::size_t>(index)];
            if (!SynthDeletePreset(name)) warnNot(name, "delete", "deleted");
            repaintTitle();
        }
    }
    presetSlideList.CreateSlideItem();
}

void createItems(WM_HWIN h) {
    const int t = bmEMPTYTITLEBAR.YSize;
    presetSlideList.CreateWidget(0, t + 15, WM_GetWindowSizeX(h), WM_GetWindowSizeY(h) - t - 130, h,
                                 WM_CF_SHOW | WM_CF_MEMDEV);
    struct Button {
        int id;
        const GUI_BITMAP *up, *down;
    } const buttons[5] = {{PRESETS_LOAD, &bmPRESET_LOAD_UN, &bmPRESET_LOAD_SE},
                          {PRESETS_SAVEAS, &bmPRESET_SAVEAS_UN, &bmPRESET_SAVEAS_SE},
                          {PRESETS_SAVE, &bmPRESET_SAVE_UN, &bmPRESET_SAVE_SE},
                          {PRESETS_DELETE, &bmVC_DEL_UN, &bmVC_DEL_SE},
                          {PRESETS_BACK, &bmPRESET_BACK_UN, &bmPRESET_BACK_SE}};
    // The buttons lie side by side in this order; hPresetsItems keeps
    // LOAD, SAVE, SAVE AS, DELETE, BACK.
    const int slot[5] = {0, 2, 1, 3, 4};
    int x = 1;
    for (int i = 0; i < 5; ++i) {
        const Button& b = buttons[i];
        hPresetsItems[slot[i]] = VeskCreateBitmapButton(x, 502, h, b.id, b.up, b.down);
        x += b.up->XSize;
    }
}

void paint() {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    PaintScreenTitle("Presets");
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_CREATE: createItems(h); break;
        case WM_DELETE: PresetsDeleteItems(); break;
        case WM_TOUCH: break;
        case WM_PAINT: paint(); break;
        case KEYBOARD_CANCEL: Keyboard::Close(); break;
        case KEYBOARD_OK: onTyped(static_cast<const char*>(msg->Data.p)); break;
        case WM_NOTIFY_PARENT:
            if (msg->Data.v != WM_NOTIFICATION_RELEASED || Keyboard::IsOpen()) break;
            switch (WM_GetId(msg->hWinSrc)) {
                case PRESETS_LOAD: LoadEffect(presetSlideList); break;
                case PRESETS_SAVE: onSave(); break;
                case PRESETS_SAVEAS: Keyboard::Open(h, 0, bmEMPTYTITLEBAR.YSize); break;
                case PRESETS_DELETE: onDelete(); break;
                case PRESETS_BACK:
                    TopMainMenu(h);
                    PresetSlideDeleteItems();
                    break;
                default: break;
            }
            break;
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

void CreatePresetsScreen(void*) { hPresets = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, callback, 0); }

void DeletePresetsScreen() {
    PresetsDeleteItems();
    WM_DeleteWindow(hPresets);
    hPresets = 0;
}

void PresetsDeleteItems() {
    presetSlideList.DeleteWidget();
    for (WM_HWIN& b : hPresetsItems) {
        WM_DeleteWindow(b);
        b = 0;
    }
}

void TopPresetsScreen(long hideThis) {
    if (hideThis != 0) WM_HideWindow(static_cast<WM_HWIN>(hideThis));
    WM_ShowWindow(hPresets);
    presetSlideList.CreateSlideItem();
}

long PresetsScreenWindow() { return hPresets; }
