/*
 * Runs a whole effect screen from its EffectScreenDef table: it builds the window and controls,
 * routes their notifications, sends changes to the engine and shows info records.
 * EffectScreen_Proc receives the window's messages and hands them to the helpers here. Controls
 * stand either on the screen itself or on a slide, whose own callback finds the screen again
 * through the screens list. A touched control goes through rowNotification to EffectScreen_Send,
 * and a record comes back through EffectScreen_ShowRecord; stored() converts between positions and
 * engine values in both directions.
 */
#include "menu/screens/EffectScreen.h"

#include <algorithm>

#include "menu/framework/ControlMenuAssign.h"
#include "menu/framework/ScreenTitle.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskProgressbar.h"
#include "menu/framework/VeskRadio.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

// The screens of the family that exist, so that a slide's messages find
// their screen through the slide's grandparent.
constexpr int kMaxScreens = 16;
EffectScreen* screens[kMaxScreens] = {};

// Takes the first empty slot, and only one even if called again. With all slots taken it adds
// nothing and screenOf would not find the screen, so kMaxScreens must cover the screens that exist
// together.
void enrol(EffectScreen& s) {
    for (EffectScreen*& slot : screens)
        if (slot == &s) return;
    for (EffectScreen*& slot : screens)
        if (slot == nullptr) {
            slot = &s;
            return;
        }
}

void leave(EffectScreen& s) {
    for (EffectScreen*& slot : screens)
        if (slot == &s) slot = nullptr;
}

// A screen without a window has hWin 0 and is passed over, so a zero handle matches no screen and
// gives null.
EffectScreen* screenOf(WM_HWIN h) {
    for (EffectScreen* s : screens)
        if (s != nullptr && s->hWin != 0 && s->hWin == h) return s;
    return nullptr;
}

bool small(const EffectRow& r) { return (r.flags & ROW_SMALL_SELECTOR) != 0; }
bool assignable(const EffectRow& r) { return (r.flags & ROW_NOT_ASSIGNABLE) == 0; }

// A screen has room for kMaxEffectRows controls; rows past them are never
// made, so nothing else may reach them either.
int rowCount(const EffectScreen& s) { return std::min(static_cast<int>(s.def->rows.size()), kMaxEffectRows); }

// Gives the first row with this id, or -1, so ids must be unique within a table.
int rowIndex(const EffectScreen& s, int id) {
    for (int i = 0; i < rowCount(s); ++i)
        if (s.def->rows[i].id == id) return i;
    return -1;
}

int positionOf(const EffectScreen& s, int i) {
    const long h = s.rows[i];
    return small(s.def->rows[i]) ? VeskSmallProgressCombo_GetPercent(h) : VeskProgressbar_GetPercent(h);
}

void setPosition(EffectScreen& s, int i, int position, bool notify) {
    const long h = s.rows[i];
    const unsigned char n = notify ? 1 : 0;
    if (small(s.def->rows[i]))
        VeskSmallProgressCombo_SetPercentEx(h, position, n);
    else
        VeskProgressbar_SetPercentEx(h, position, n);
}

void setMark(EffectScreen& s, int i, int marked) {
    if (small(s.def->rows[i]))
        VeskSmallProgressCombo_SetCheck(s.rows[i], marked);
    else
        VeskProgressbar_SetCheck(s.rows[i], marked);
}

// The engine's value for a position (the record's byte, the drag centre).
int stored(const EffectRow& r, int position) { return r.flags & ROW_INVERTED ? 127 - position : position; }

void createRows(EffectScreen& s, WM_HWIN parent) {
    const EffectScreenDef& d = *s.def;
    for (int i = 0; i < rowCount(s); ++i) {
        const EffectRow& r = d.rows[i];
        if (small(r)) {
            s.rows[i] = VeskSmallProgressCombo_CreateEx(r.x, r.y, 328, 66, parent, WM_CF_SHOW | WM_CF_MEMDEV, r.id,
                                                          r.line1, r.text);
        } else {
            s.rows[i] = VeskProgressbar_CreateEx(r.x, r.y, bmSLIDER.XSize, bmSLIDER.YSize, parent, r.id, r.line1,
                                                 r.line2, d.labelFont, r.text);
            // State 2 is the greyed fader. setMark is called for assignable rows only, so a later
            // refresh does not replace it with 0 or 1.
            if (!assignable(r)) VeskProgressbar_SetCheck(s.rows[i], 2);
        }
    }
}

void deleteRows(EffectScreen& s) {
    for (int i = 0; i < rowCount(s); ++i) {
        if (small(s.def->rows[i]))
            VeskSmallProgressCombo_Delete(s.rows[i]);
        else
            VeskProgressbar_Delete(s.rows[i]);
        s.rows[i] = 0;
    }
}

// A touch on a control's label: the set-control menu beside the control,
// preset with what the parameter is assigned to now.
void openControlMenu(EffectScreen& s, int i) {
    const EffectRow& r = s.def->rows[i];
    if (!assignable(r)) return;
    const WM_HWIN h = static_cast<WM_HWIN>(s.rows[i]);
    const int x = WM_GetWindowOrgX(h) + 50, y = WM_GetWindowOrgY(h) + 340;
    if (r.menuText != nullptr)
        VeskSetcontrolmenu_PopupEx(s.hWin, h, x, y, 0, 0, r.menuText, r.menuText);
    else
        VeskSetcontrolmenu_Popup(s.hWin, h, x, y);
    // Looks up the same translated id and block as EffectScreen_ShowMarks, so the menu and the
    // control's mark speak of the same assignments.
    PresetControlMenu(SynthFindEffect(SynthTranslateEffect(r.id), EffectScreen_Block(s)));
}

// A notification of one of the rows (from the screen or from the slide).
bool rowNotification(EffectScreen& s, WM_HWIN source, int code) {
    const int i = rowIndex(s, WM_GetId(source));
    // The id alone is not enough: the handle must also be the row's own, so another window with
    // the same id is left to the caller.
    if (i < 0 || s.rows[i] != static_cast<long>(source)) return false;
    if (code == VESK_NOTIFY_RELEASED_OUTSIDE) openControlMenu(s, i);
    if (code == VESK_NOTIFY_VALUE_CHANGED) EffectScreen_Send(s, s.def->rows[i].id, positionOf(s, i));
    // Whatever the code, a row's notification counts as handled, so its plain release never
    // reaches commonRelease.
    return true;
}

void commonRelease(EffectScreen& s, int id) {
    const EffectScreenDef& d = *s.def;
    switch (id) {
        case COMM_ID_CLOSE:
        case COMM_ID_FX1:
        case COMM_ID_FX2: UpdateSynthSettingEx(d.refreshBit, 1); break;
        case COMM_ID_ONOFF:
            if (d.onOff != nullptr) d.onOff(EffectScreen_Block(s), EffectScreen_On(s));
            break;
        default:
            // Eight ids belong to the set-control menu. A screen's own button must not use one of
            // them, or its release would be taken for a menu choice and never reach onRelease.
            if (id >= VESK_MENU_FIRST_CHOICE && id <= VESK_MENU_FIRST_CHOICE + 7) {
                // The choice names the control through the menu's source.
                const int i = rowIndex(s, WM_GetId(static_cast<WM_HWIN>(VeskSetcontrolmenu_GetSrcWin())));
                // A source that is no row gives -1 and takes the plain assignment; only small
                // selectors take the other one.
                if (i >= 0 && small(d.rows[i]))
                    AssignEffectControlMenuProc_SPC(id, EffectScreen_Block(s));
                else
                    AssignEffectControlMenuProc(id, EffectScreen_Block(s));
            } else if (d.onRelease != nullptr) {
                d.onRelease(s, id);
            }
            // Leaves without afterCommon, which follows the common row's releases only.
            return;
    }
    if (d.afterCommon != nullptr) d.afterCommon(s, id);
}

void notify(EffectScreen& s, WM_MESSAGE* msg) {
    // A result of 0 ends the handling here. Otherwise the rows are asked first, and only a release
    // that is none of theirs reaches commonRelease.
    if (DispatchCommComponent(msg, &s.comm) == 0) return;
    const WM_HWIN source = msg->hWinSrc;
    if (rowNotification(s, source, msg->Data.v)) return;
    if (msg->Data.v == WM_NOTIFICATION_RELEASED) commonRelease(s, WM_GetId(source));
}

void paint(EffectScreen& s) {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    GUI_SetColor(GUI_WHITE);
    PaintScreenTitle(s.def->title);
    if (s.def->paintExtras != nullptr) s.def->paintExtras(s);
    if (s.slide != 0) SidePager_Paint(s.pager, s.hWin, s.slide);
}

void slideProc(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    // The slide's parent is its host, and the host's parent is the screen window. If no enrolled
    // screen owns that window, the slide still paints but makes, deletes and reports no controls.
    EffectScreen* s = screenOf(WM_GetParent(WM_GetParent(h)));
    switch (msg->MsgId) {
        case WM_CREATE:
            if (s != nullptr) createRows(*s, h);
            break;
        case WM_DELETE:
            if (s != nullptr) deleteRows(*s);
            break;
        case WM_PAINT:
            GUI_SetBkColor(GUI_BLACK);
            GUI_Clear();
            break;
        case WM_NOTIFY_PARENT:
            if (s != nullptr) rowNotification(*s, msg->hWinSrc, msg->Data.v);
            break;
        default: WM_DefaultProc(msg); break;
    }
}

void create(EffectScreen& s, WM_HWIN h) {
    const EffectScreenDef& d = *s.def;
    // The handle must be stored before the slide is made: slideProc looks the screen up by it on
    // WM_CREATE, and without a match no rows would be created.
    s.hWin = h;
    std::fill(std::begin(s.rows), std::end(s.rows), 0);
    s.comm = CreateCommComponentEx(h, d.commFlags);
    if (d.createExtras != nullptr) d.createExtras(s);
    // The host has equal margins left and right: a slideX of 50 makes it 800 - 2 * 50 = 700 wide.
    if (d.slideWidth > 0)
        s.indicator = CreateSlideHost(d.slideX, d.slideY, 800 - 2 * d.slideX, d.slideHeight, h, d.slideWidth,
                                      slideProc, &s.slide);
    else
        createRows(s, h);
}

void destroy(EffectScreen& s) {
    // With a slide, deleting the host brings WM_DELETE to slideProc, which calls deleteRows;
    // without one it is called here. The two branches keep the controls from being deleted twice.
    if (s.indicator != 0) {
        WM_DeleteWindow(s.indicator);  // the slide and its controls with it
    } else {
        deleteRows(s);
    }
    s.indicator = 0;
    s.slide = 0;
    DeleteCommComponent(s.comm);
    s.comm = __COMMCOMPONENT{};
}

}  // namespace

void EffectScreen_Create(EffectScreen& s, const EffectScreenDef& def, WM_CALLBACK* proc) {
    // The state is reset, the table set and the screen enrolled before the window exists, because
    // WM_CREATE leads into create(), which needs all three. Only a pointer to the definition is
    // kept, so it must outlive the screen.
    s = EffectScreen{};
    s.def = &def;
    enrol(s);
    WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, proc, 0);
}

void EffectScreen_Delete(EffectScreen& s) {
    // The window goes first: during its deletion the slide still has to find its screen through
    // hWin and the list, so both are cleared only afterwards.
    if (s.hWin != 0) WM_DeleteWindow(s.hWin);
    s.hWin = 0;
    leave(s);
}

void EffectScreen_Top(EffectScreen& s, long from) {
    if (from != 0) WM_HideWindow(static_cast<WM_HWIN>(from));
    WM_ShowWindow(s.hWin);
    SetWindowToUpdateIfPresetModified(s.hWin);
}

void EffectScreen_Proc(EffectScreen& s, WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_CREATE: create(s, msg->hWin); break;
        case WM_DELETE: destroy(s); break;
        case WM_PAINT: paint(s); break;
        case WM_TOUCH:
            // Only a screen with a slide has anything to page, and the message can carry a null
            // state, so both are checked before it is read.
            if (s.slide != 0 && msg->Data.p != nullptr)
                SidePager_Touch(s.pager, s.hWin, s.slide, *static_cast<const GUI_PID_STATE*>(msg->Data.p));
            break;
        case WM_NOTIFY_PARENT: notify(s, msg); break;
        default: WM_DefaultProc(msg); break;
    }
}

int EffectScreen_Block(EffectScreen& s) {
    if (!s.def->blocks) return 0;
    const int fx1 = VeskRadio_GetStatus(s.comm.hFx1), fx2 = VeskRadio_GetStatus(s.comm.hFx2);
    // Differing radios name the block directly. Equal ones are repaired by the lines below, so
    // this getter can change the display.
    if (fx1 != fx2) return fx2 ? 1 : 0;
    VeskRadio_SetStatus(s.comm.hFx1, 1);
    VeskRadio_SetStatus(s.comm.hFx2, 0);
    return 0;
}

void EffectScreen_ShowBlock(EffectScreen& s, int block) {
    if (!s.def->blocks || block == EffectScreen_Block(s)) return;
    // Block 0 sets the radios to 1 and 0, block 1 to 0 and 1. A value above 1 also gives 0 and 1,
    // so it shows as FX2.
    VeskRadio_SetStatus(s.comm.hFx1, block < 2 ? 1 - block : 0);
    VeskRadio_SetStatus(s.comm.hFx2, block != 0 ? 1 : 0);
}

int EffectScreen_On(const EffectScreen& s) { return s.comm.hOnOff != 0 ? VeskCheckbox_GetStatus(s.comm.hOnOff) : 0; }

void EffectScreen_SetOn(EffectScreen& s, int on) {
    if (s.comm.hOnOff != 0) VeskCheckbox_SetStatus(s.comm.hOnOff, on);
}

void EffectScreen_ReadRecord(EffectScreen& s, unsigned char* record) {
    for (int i = 0; i < rowCount(s); ++i) {
        const EffectRow& r = s.def->rows[i];
        record[r.field] = static_cast<unsigned char>(stored(r, positionOf(s, i)));
    }
}

void EffectScreen_FillRecord(const EffectScreenDef& def, const synth_setting& setting, int block,
                             unsigned char* record) {
    // Works from the table alone and needs no window. A row without a stored value leaves its byte
    // as the caller filled it, which lets a screen supply bytes it computes itself.
    for (const EffectRow& r : def.rows) {
        int value = 0;
        if (SynthParameterValue(setting, r.id, block, &value) != 0) record[r.field] = static_cast<unsigned char>(value);
    }
}

void EffectScreen_ShowRecord(EffectScreen& s, const unsigned char* record, int block) {
    EffectScreen_ShowPositions(s, record);
    EffectScreen_ShowMarks(s, record, block);
}

void EffectScreen_ShowPositions(EffectScreen& s, const unsigned char* record) {
    const EffectScreenDef& d = *s.def;
    for (int i = 0; i < rowCount(s); ++i) {
        const EffectRow& r = d.rows[i];
        // stored() is its own inverse, so it also turns the engine's value into a position: an
        // inverted row with 27 in the record stands at 127 - 27 = 100.
        setPosition(s, i, stored(r, record[r.field]), (r.flags & ROW_NOTIFY_ON_UPDATE) != 0);
    }
}

void EffectScreen_ShowMarks(EffectScreen& s, const unsigned char* record, int block) {
    const EffectScreenDef& d = *s.def;
    for (int i = 0; i < rowCount(s); ++i)
        if (assignable(d.rows[i]))
            setMark(s, i, SynthFindEffect(SynthTranslateEffect(d.rows[i].id), block).empty() ? 0 : 1);
    // Drag centres take the engine's value, which the record holds.
    for (int i = 0; i < rowCount(s); ++i)
        if (assignable(d.rows[i]))
            SynthSetDragCentre(SynthTranslateEffect(d.rows[i].id), block, record[d.rows[i].field]);
}

long EffectScreen_Control(const EffectScreen& s, int id) {
    const int i = rowIndex(s, id);
    return i < 0 ? 0 : s.rows[i];
}

int EffectScreen_Position(const EffectScreen& s, int id) {
    const int i = rowIndex(s, id);
    return i < 0 ? 0 : positionOf(s, i);
}

void EffectScreen_SetPosition(EffectScreen& s, int id, int position, bool notify) {
    const int i = rowIndex(s, id);
    if (i >= 0) setPosition(s, i, position, notify);
}

void EffectScreen_Send(EffectScreen& s, int id, int position) {
    const int i = rowIndex(s, id);
    if (i < 0) return;
    const EffectRow& r = s.def->rows[i];
    // sentValue gets the raw position. Otherwise the position is capped first: an inverted row at
    // 128 sends 127 - 127 = 0, where the uncapped result would be -1.
    const int value = r.sentValue != nullptr ? r.sentValue(position) : stored(r, std::min(position, 127));
    if (r.send != nullptr)
        r.send(EffectScreen_Block(s), value);
    else
        SynthSetParameter(r.id, EffectScreen_Block(s), value);
}

void EffectScreen_Invalidate(const EffectScreen& s, const GUI_RECT& r) { WM_InvalidateRect(s.hWin, &r); }

void EffectScreen_PaintTypeName(const char* name) {
    GUI_DrawBitmap(&bmDISTYPEAREA, 222, bmEMPTYTITLEBAR.YSize);
    GUI_SetFont(&GUI_Font32B_ASCII);
    GUI_SetColor(GUI_WHITE);
    // Transparent text keeps the area's bitmap visible behind the name; the former mode is put
    // back for whatever is drawn next.
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_DispStringHCenterAt(name, 800 / 2, bmEMPTYTITLEBAR.YSize + 20);
    GUI_SetTextMode(mode);
}

void EffectScreen_CreateTypeArrows(EffectScreen& s, int leftId, int rightId) {
    CreateTypeArrows(s.hWin, leftId, rightId);
}

void CreateTypeArrows(long parent, int leftId, int rightId) {
    const int y = bmEMPTYTITLEBAR.YSize;
    VeskCreateBitmapButton(4, y, parent, leftId, &bmLEFTARROW_UN, &bmLEFTARROW_SE);
    VeskCreateBitmapButton(bmLEFTARROW_UN.XSize + 360, y, parent, rightId, &bmRIGHTARROW_UN, &bmRIGHTARROW_SE);
}

void EffectChoice_Create(EffectChoice& c, EffectScreen& s, int x, int leftId, const GUI_BITMAP* leftUp,
                         const GUI_BITMAP* leftDown, int rightId, const GUI_BITMAP* rightUp,
                         const GUI_BITMAP* rightDown) {
    const int y = bmEMPTYTITLEBAR.YSize;
    c.left = VeskRadio_Create(x, y, leftUp->XSize, leftUp->YSize, s.hWin, leftId, 0, leftUp, leftDown);
    c.right = VeskRadio_Create(x + leftUp->XSize, y, rightUp->XSize, rightUp->YSize, s.hWin, rightId, 0, rightUp,
                               rightDown);
}

int EffectChoice_Released(EffectChoice& c, int id) {
    const int left = WM_GetId(static_cast<WM_HWIN>(c.left)), right = WM_GetId(static_cast<WM_HWIN>(c.right));
    if (id != left && id != right) return -1;
    const int value = id == right ? 1 : 0;
    // Only the other radio is cleared; the released one is not set here. Value 1 clears the left,
    // 0 the right.
    VeskRadio_SetStatus(value ? c.left : c.right, 0);
    return value;
}

int EffectChoice_Get(const EffectChoice& c) { return VeskRadio_GetStatus(c.right); }

void EffectChoice_Show(EffectChoice& c, int value) {
    // Value 0 lights the left and 1 the right; from 2 up the left is held at 0, where 1 - 2 would
    // give -1.
    VeskRadio_SetStatus(c.left, value < 2 ? 1 - value : 0);
    VeskRadio_SetStatus(c.right, value);
}
