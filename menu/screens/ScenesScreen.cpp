/*
 * Lists the scene slots and turns a released SAVE or DELETE button into a slot number. The slot's
 * action asks first where a scene would be lost, calls the sound facade, repaints the name and
 * warns if the file was not written. No scene is copied here: the names are fetched at each paint,
 * so a changed slot only needs its name area invalidated. The buttons are made on WM_CREATE and
 * removed on WM_DELETE.
 */
#include "menu/screens/ScenesScreen.h"

#include <string>

#include "menu/framework/CommComponent.h"
#include "menu/framework/DialogBox.h"
#include "menu/framework/ScreenTitle.h"
#include "menu/framework/VeskWidget.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

// The button ids depend on six: a seventh SAVE would get 2998 + 6 = 3004, the DELETE id of slot 0.
constexpr int kSlots = 6;

WM_HWIN hScenes = 0;
WM_HWIN hScenesItems[2 * kSlots] = {};  // the six SAVE buttons, then the six DELETE buttons
__COMMCOMPONENT comm{};

int rowTop(int k) { return bmEMPTYTITLEBAR.YSize + 1 + k * (bmSCENESQUARE[0].YSize + 1); }

// Window rectangles include their right and bottom edges, hence the - 1. The left edge and row top
// must match where paint draws the name bitmap.
void repaintName(int k) {
    const int x0 = bmSCENESQUARE[0].XSize + 4, y0 = rowTop(k);
    const GUI_RECT r{static_cast<short>(x0), static_cast<short>(y0), static_cast<short>(x0 + bmSCENENAME.XSize - 1),
                     static_cast<short>(y0 + bmSCENENAME.YSize - 1)};
    WM_InvalidateRect(hScenes, &r);
}

// The scene holds for this session whatever happened to the file; the
// player, who never sees the console, learns that it will not survive a
// restart.
void warnUnsaved(const char* what) { Vesk_WarningBox(what, "Only until power-off", VESK_BOX_MODAL); }

// An empty name marks a free slot, which is filled without asking.
void onSave(int k) {
    if (!Scene_GetName(k).empty() && Vesk_ConfirmBox("Are you sure?", "Overwrite this scene!", VESK_BOX_MODAL) != 1)
        return;
    const bool written = SaveScene(k, GetCurrentPresetName(), SynthGetMastervolume(), SynthGetBallmode(),
                                   SynthGetStringmode(), VeskGetBallTravel(), VeskGetEnableSustain(),
                                   VeskGetRingingNotes(), SynthGetTapmode());
    // Repainted even when the write failed, because the session's scene has changed all the same.
    repaintName(k);
    if (!written) warnUnsaved("Scene not saved");
}

void onDelete(int k) {
    if (Scene_GetName(k).empty()) return;
    if (Vesk_ConfirmBox("Are you sure?", "Delete this scene!", VESK_BOX_MODAL) != 1) return;
    const bool written = InitScene(k);
    repaintName(k);
    if (!written) warnUnsaved("Delete not saved");
}

void createItems(WM_HWIN h) {
    comm = CreateCommComponentEx(h, COMM_CLOSE);
    for (int k = 0; k < kSlots; ++k) {
        const int y = bmEMPTYTITLEBAR.YSize + 1 + k * (bmSCENEDELETE_UN.YSize + 1);
        hScenesItems[k] = VeskCreateBitmapButton(536, y, h, SCENES_SAVE_FIRST + k, &bmSCENESAVE_UN, &bmSCENESAVE_SE);
        hScenesItems[kSlots + k] = VeskCreateBitmapButton(536 + bmSCENESAVE_UN.XSize, y, h, SCENES_DELETE_FIRST + k,
                                                          &bmSCENEDELETE_UN, &bmSCENEDELETE_SE);
    }
}

void deleteItems() {
    DeleteCommComponent(comm);
    comm = __COMMCOMPONENT{};
    for (WM_HWIN& b : hScenesItems) {
        if (WM_IsWindow(b)) WM_DeleteWindow(b);
        b = 0;
    }
}

void paint() {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    PaintScreenTitle("Scenes", false);
    GUI_SetFont(&GUI_Font32B_ASCII);
    GUI_SetColor(GUI_WHITE);
    // Transparent text keeps the name bitmap visible behind the letters; the former mode is put
    // back at the end.
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    int r = rowTop(0);
    for (int k = 0; k < kSlots; ++k) {
        // The squares are numbered from the last: the first row shows 1.
        GUI_DrawBitmap(&bmSCENESQUARE[kSlots - 1 - k], 4, r);
        GUI_DrawBitmap(&bmSCENENAME, bmSCENESQUARE[k].XSize + 4, r);
        GUI_DispStringAt(Scene_GetName(k).c_str(), 107, r + 23);
        r += bmSCENESQUARE[k].YSize + 1;
    }
    GUI_DrawBitmap(&bmSCENEINFO, 4, r + 5);
    GUI_SetTextMode(mode);
}

// Id 3001 saves slot 3 and id 3006 deletes slot 2; an id outside both ranges does nothing.
void onReleased(int id) {
    if (id >= SCENES_SAVE_FIRST && id < SCENES_SAVE_FIRST + kSlots) onSave(id - SCENES_SAVE_FIRST);
    if (id >= SCENES_DELETE_FIRST && id < SCENES_DELETE_FIRST + kSlots) onDelete(id - SCENES_DELETE_FIRST);
}

void callback(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_CREATE: createItems(msg->hWin); break;
        case WM_DELETE: deleteItems(); break;
        case WM_PAINT: paint(); break;
        case WM_NOTIFY_PARENT:
            if (DispatchCommComponent(msg, &comm) == 0) break;
            if (msg->Data.v == WM_NOTIFICATION_RELEASED) onReleased(WM_GetId(msg->hWinSrc));
            break;
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

// WM_CREATE arrives before WM_CreateWindow returns, so hScenes is not yet set then and createItems
// works with the message's window.
void CreateScenesScreen(void*) { hScenes = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, callback, 0); }

void DeleteScenesScreen() {
    WM_DeleteWindow(hScenes);
    hScenes = 0;
}

void TopScenesScreen(long hideThis) {
    if (hideThis != 0) WM_HideWindow(static_cast<WM_HWIN>(hideThis));
    WM_ShowWindow(hScenes);
}

long ScenesScreenWindow() { return hScenes; }
