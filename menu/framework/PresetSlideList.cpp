/*
 * Reads the presets directory and shows its names as rows on a slide that a finger drags inside a
 * fixed panel. CreateWidget makes the two windows without rows, CreateSlideItem fills the slide,
 * and LoadEffect turns the focused row's id back into an index into the names. Names and row
 * handles are globals shared by all lists, so filling one list first deletes the rows of whichever
 * list was shown before. The callbacks find their list or margin in the extra bytes of their
 * window.
 */
#include "menu/framework/PresetSlideList.h"

#include "menu/framework/DialogBox.h"
#include "menu/framework/ScreenTitle.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "main/Globals.h"
#include "menu/framework/VeskItem.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/PresetName.h"
#include "sound/SoundFacade.h"

std::vector<std::string> preset_filenames;
std::vector<long> pPresetsItems;

namespace {

constexpr unsigned long kSingleColumn = 0x10000;
constexpr int kMarginSingle = 20, kMarginGrid = 77;

// The panel's extra bytes hold its list; the slide's its top margin.
PresetSlideList* listOf(WM_HWIN panel) {
    // Starts as null so that a panel whose user data cannot be read gives no list.
    PresetSlideList* list = nullptr;
    WM_GetUserData(panel, &list, sizeof list);
    return list;
}

int marginOf(WM_HWIN slide) {
    int margin = 0;
    WM_GetUserData(slide, &margin, sizeof margin);
    return margin;
}

int lastY = 0;

void paintBlack(WM_MESSAGE* msg) {
    if (msg->MsgId != WM_PAINT) return;
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
}

// The slide follows a finger that drags it, within the panel's margins.
void slideCallback(WM_MESSAGE* msg) {
    const WM_HWIN slide = msg->hWin;
    switch (msg->MsgId) {
        case WM_PAINT: paintBlack(msg); break;
        case WM_TOUCH: {
            const auto* s = static_cast<const GUI_PID_STATE*>(msg->Data.p);
            if (s == nullptr || !s->Pressed) {
                // The capture was taken without automatic release, so it must be given back here
                // when the finger lifts or the state is null.
                if (WM_HasCaptured(slide)) WM_ReleaseCapture();
                break;
            }
            if (!WM_HasCaptured(slide)) {
                WM_SetCapture(slide, 0);
                // The first press only notes where the finger holds the slide; movement starts
                // with the next touch message.
                lastY = s->y;
                break;
            }
            const WM_HWIN panel = WM_GetParent(slide);
            const int margin = marginOf(slide);
            const int top = WM_GetWindowOrgY(slide);
            // The top never below margin, the bottom never above the
            // panel's height + margin (screen rows); a list shorter than
            // its panel stays at the top.
            const int lowestTop = WM_GetWindowSizeY(panel) + margin - WM_GetWindowSizeY(slide);
            // Touch positions are relative to the slide, which is why lastY is not updated: held
            // at 100 and dragged 15 up, the finger reads 85, the slide moves by -15, and the
            // finger reads 100 again. With a panel of 568, a margin of 20 and a slide of 1000, the
            // top stays within -412..20.
            const int next = std::min(std::max(top + s->y - lastY, lowestTop), margin);
            if (next != top) WM_MoveWindow(slide, 0, next - top);
            break;
        }
        default: WM_DefaultProc(msg); break;
    }
}

void panelCallback(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_PAINT: paintBlack(msg); break;
        case WM_DELETE: {
            PresetSlideList* list = listOf(msg->hWin);
            // The panel keeps a bare pointer to its list object, which must therefore outlive the
            // window. The window test covers a slide that DeleteSlideWin has already removed.
            if (list != nullptr && WM_IsWindow(static_cast<WM_HWIN>(list->hSlide))) {
                PresetSlideDeleteItems();
                WM_DeleteWindow(static_cast<WM_HWIN>(list->hSlide));
                list->hSlide = 0;
            }
            break;
        }
        default: WM_DefaultProc(msg); break;
    }
}

bool endsWithMz(const std::string& name) {
    // The length test refuses a file called just ".mz", which would give an empty name.
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".mz") == 0;
}

}  // namespace

// Returns 1 even when the directory cannot be opened; the caller then sees an empty vector.
int ReadPresetsDir(std::vector<std::string>& names) {
    names.clear();
    DIR* dir = opendir((working_directory + "/presets/").c_str());
    if (dir == nullptr) return 1;
    while (const dirent* e = readdir(dir)) {
        const std::string file = e->d_name;
        if (!endsWithMz(file)) continue;
        const std::string name = file.substr(0, file.size() - 3);
        // A name the engine refuses could be listed but never loaded.
        if (!isSafePresetName(name)) continue;
        names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return 1;
}

// Looks in the names held in memory, not in the directory, so after PresetSlideDeleteItems it
// answers 0 for every name.
int DoesPresetExists(std::string name) {
    return std::find(preset_filenames.begin(), preset_filenames.end(), name) != preset_filenames.end() ? 1 : 0;
}

int LoadEffect(PresetSlideList& list) {
    const WM_HWIN focused = WM_GetFocussedWindow();
    if (!list.IsPresetItem(focused)) return 0;
    // A row's id carries its place in the list: 2155 is preset_filenames[3].
    const int index = WM_GetId(focused) - PRESET_ITEM_FIRST_ID;
    if (index < 0 || index >= static_cast<int>(preset_filenames.size())) return 0;
    SynthTurnNotesOff();
    std::string name = preset_filenames[static_cast<std::size_t>(index)];
    // A file gone or unreadable since the list was made: the player is told,
    // and the sound stays as it was.
    if (!SynthLoadPreset(name)) {
        Vesk_WarningBox(("The preset " + name + " was not loaded.").c_str(), "", VESK_BOX_MODAL);
        return 0;
    }
    // Only after a successful load are the sound setting and the parent screen's title refreshed.
    UpdateSynthSetting();
    InvalidateScreenTitle(WM_GetParent(static_cast<WM_HWIN>(list.hPanel)));
    return 1;
}

// Overwrites the row handles without deleting the old windows, so PresetSlideDeleteItems has to
// run first, as CreateSlideItem sees to.
void PresetSlideCreateItems(long slide, bool singleColumn) {
    const WM_HWIN s = static_cast<WM_HWIN>(slide);
    preset_filenames.clear();
    ReadPresetsDir(preset_filenames);
    pPresetsItems.assign(preset_filenames.size(), 0);
    const int w = bmSELECT.XSize, h = bmSELECT.YSize;
    const std::string current = GetCurrentPresetName();
    int offset = -1;
    for (std::size_t i = 0; i < preset_filenames.size(); ++i) {
        const int k = static_cast<int>(i);
        // In the grid, row 4 falls in the second column of the second line: x = w + 130, y = h.
        const int x = singleColumn ? 10 : (w + 80) * (k % 3) + 50;
        const int y = singleColumn ? k * h : h * (k / 3);
        pPresetsItems[i] = VeskItem_CreateEx(x, y, w, h, slide, PRESET_ITEM_FIRST_ID + k, 6,
                                             preset_filenames[i].c_str(), nullptr, &bmSELECT);
        if (preset_filenames[i] == current) {
            WM_SetFocus(static_cast<WM_HWIN>(pPresetsItems[i]));
            offset = y;
        }
    }
    const int count = static_cast<int>(preset_filenames.size());
    // Adding 2 rounds the division up, so 7 presets take 3 lines.
    const int content = singleColumn ? count * h : (count + 2) / 3 * h;
    // Bring the current preset into view.
    const WM_HWIN panel = WM_GetParent(s);
    int sy = WM_GetWindowOrgY(s);
    const int py = WM_GetWindowOrgY(panel), ph = WM_GetWindowSizeY(panel);
    if (offset >= 0) {
        // offset + sy is the row's top on the screen. With a panel at 16, 568 high, and rows of
        // 60, a row at offset 900 gives sy = 524 - 900 = -376, which puts it on the panel's last
        // full line.
        if (offset + sy > py + ph - h) sy = py + ph - h - offset;
        // Works out to sy = py - offset, which puts a row above the panel at its top edge.
        if (offset + sy < py) sy += py - offset - sy;
    }
    WM_MoveTo(s, WM_GetWindowOrgX(s), sy);
    // The height never drops below what the slide has, so a short list still fills its panel.
    WM_SetSize(s, WM_GetWindowSizeX(s), std::max(content, WM_GetWindowSizeY(s)));
}

void PresetSlideDeleteItems() {
    // Last row first: each is then the slide's top child, found at once.
    for (auto it = pPresetsItems.rbegin(); it != pPresetsItems.rend(); ++it) WM_DeleteWindow(static_cast<WM_HWIN>(*it));
    pPresetsItems.clear();
    preset_filenames.clear();
}

void DeletePresetSlidePanel(long panel) {
    // The panel's own deletion takes the slide and the rows with it.
    WM_DeleteWindow(static_cast<WM_HWIN>(panel));
}

int PresetSlideList::CreateWidget(int x, int y, int w, int h, long parent, unsigned long flags) {
    singleColumn = (flags & kSingleColumn) != 0;
    const WM_HWIN panel = WM_CreateWindowAsChild(x, y, w, h, static_cast<WM_HWIN>(parent),
                                                 static_cast<unsigned>(flags & 0xFFFF), panelCallback,
                                                 sizeof(PresetSlideList*));
    if (panel == 0) return 0;
    PresetSlideList* self = this;
    // The bytes copied are those of the pointer, hence the address of a local variable.
    WM_SetUserData(panel, &self, sizeof self);
    const WM_HWIN slide =
        WM_CreateWindowAsChild(0, 0, w, h, panel, WM_CF_SHOW | WM_CF_MEMDEV, slideCallback, sizeof(int));
    const int margin = singleColumn ? kMarginSingle : kMarginGrid;
    WM_SetUserData(slide, &margin, sizeof margin);
    hPanel = panel;
    hSlide = slide;
    return 1;
}

int PresetSlideList::DeleteWidget() {
    if (!WM_IsWindow(static_cast<WM_HWIN>(hPanel))) return 0;
    DeletePresetSlidePanel(hPanel);
    hPanel = hSlide = 0;
    return 1;
}

// Leaves the panel standing without a slide; CreateSlideItem then returns 0 until CreateWidget is
// called again.
void PresetSlideList::DeleteSlideWin() {
    if (!WM_IsWindow(static_cast<WM_HWIN>(hSlide))) return;
    PresetSlideDeleteItems();
    WM_DeleteWindow(static_cast<WM_HWIN>(hSlide));
    hSlide = 0;
}

int PresetSlideList::CreateSlideItem() {
    if (!WM_IsWindow(static_cast<WM_HWIN>(hSlide))) return 0;
    PresetSlideDeleteItems();
    PresetSlideCreateItems(hSlide, singleColumn);
    return 1;
}

bool PresetSlideList::IsPresetItem(long h) const {
    // Without the zero tests, a window that has no parent would match a list that has no slide.
    return h != 0 && hSlide != 0 && WM_GetParent(static_cast<WM_HWIN>(h)) == static_cast<WM_HWIN>(hSlide);
}
