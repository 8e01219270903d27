/*
 * Edits one gesture-to-MIDI assignment and hands it to the assignments list. The file-level
 * control and type hold the chosen gesture and kind: the arrows change control and run layout, the
 * radios run chooseKind, and both decide which selectors and sliders are visible. A loaded record
 * goes through UpdateMIDIControlInfo, which sets the two variables, runs layout and then fills in
 * the positions. onOk reads the widgets back, commits them and returns to the list if the commit
 * gives 0. The window has to be created before a record is shown, because WM_CREATE is what fills
 * the handles in items.
 */
#include "menu/screens/MIDIControlScreen.h"

#include <cstdio>

#include "menu/framework/DialogBox.h"
#include "menu/framework/ScreenTitle.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskRadio.h"
#include "menu/framework/VeskVerSlider.h"
#include "menu/framework/VeskWidget.h"
#include "menu/screens/ControlAssignmentsScreen.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

// Indexed by control, so the order is tied to the code: 2 and 3 are the drags of dragGesture, 6 is
// kVariation and 7 is kStopSound. The arrows wrap at 8, the length of this table.
const char* const strControltype[8] = {"touch_x", "touch_y", "drag_x",   "drag_y",
                                       "ball_x",  "ball_y",  "variation", "stop_sound"};

namespace {

constexpr int kStopSound = 7, kVariation = 6;
WM_HWIN hMIDIControl = 0;
int control = 0;
int type = 0;

// Widget handles, filled by createItems and zeroed on WM_DELETE. For the stop sound two of them
// change role: channel holds the VALUE, and string supplies the commit's channel argument.
struct Items {
    long pitch, velocity, cc, channel, string, controller, invert, min, max, centre;
} items{};

// The gesture selector: its arrows and the area between them (right after
// the left arrow, 5 pixels before the right one).
GUI_RECT centreArea() {
    // The rectangle's ends are inclusive, hence the - 1. With an arrow 60 pixels wide and a centre
    // 400 wide, x0 would be 65 and x1 464.
    const int x = 5 + bmMC_CTLA_UN.XSize;
    return GUI_RECT{static_cast<short>(x), 96, static_cast<short>(x + bmMC_CTRL_CENTRE.XSize - 1),
                    static_cast<short>(96 + bmMC_CTRL_CENTRE.YSize - 1)};
}

void show(long h, bool shown) {
    if (shown)
        WM_ShowWindow(static_cast<WM_HWIN>(h));
    else
        WM_HideWindow(static_cast<WM_HWIN>(h));
}

void place(long h, int x, int y) { WM_MoveTo(static_cast<WM_HWIN>(h), x, y); }

bool dragGesture() { return control == 2 || control == 3; }

void setKindRadios(int kind) {
    // 1 - kind lights pitch for kind 0 and clears it for kind 1. Kinds 2 and 3 both light the CC
    // radio, because the stop sound has no radio of its own.
    VeskRadio_SetStatus(items.pitch, kind < 2 ? 1 - kind : 0);
    VeskRadio_SetStatus(items.velocity, kind == 1 ? 1 : 0);
    VeskRadio_SetStatus(items.cc, kind == 2 || kind == 3 ? 1 : 0);
}

// The channel selector as a channel (1..16) or as the stop-sound VALUE
// (0..127).
void channelSelectorAs(bool value) {
    char label[16];
    std::snprintf(label, sizeof label, "%s", value ? "VALUE" : "CHANNEL");
    VeskProgressCombo_SetText(items.channel, label);
    VeskProgressCombo_SetRange(items.channel, value ? 127 : 15, value ? 0 : 1);
    // The two ranges differ in length, so the position starts again at 0; a VALUE of 100 would
    // have no place among 16 channels.
    VeskProgressCombo_SetPercentEx(items.channel, 0, 0);
}

// The controls a gesture offers; the kind starts as pitch (stop sound: its
// own kind) unless `keepKind`.
void layout(bool keepKind) {
    // All three sliders go first, so the branches below need to show just those their gesture
    // uses.
    for (long s : {items.min, items.max, items.centre}) show(s, false);
    if (control == kStopSound) {
        for (long h : {items.pitch, items.velocity, items.cc, items.invert}) show(h, false);
        place(items.channel, 5, 373);
        channelSelectorAs(true);
        show(items.channel, true);
        place(items.string, 5, 160);
        place(items.controller, 5, 266);
        show(items.string, true);
        show(items.controller, true);
        // The stop sound forces its own kind whatever keepKind says. The three selectors are
        // stacked at 160, 266 and 373, and channel moves to the bottom to serve as the VALUE.
        type = 3;
        setKindRadios(2);
        return;
    }
    // Undoes the stop sound's arrangement: channel and string share the place at y 266, so one of
    // them has to be hidden. This leaves the selectors as pitch needs them; a caller keeping
    // another kind must switch them afterwards, as UpdateMIDIControlInfo does.
    for (long h : {items.pitch, items.velocity, items.cc, items.invert}) show(h, true);
    place(items.channel, 5, 266);
    channelSelectorAs(false);
    show(items.channel, true);
    place(items.string, 5, 266);
    show(items.string, false);
    place(items.controller, 5, 373);
    show(items.controller, false);
    // Kind 3 belongs to the stop sound alone, so it falls back to pitch here even when the kind is
    // to be kept.
    if (!keepKind || type == 3) type = 0;
    setKindRadios(type);
    if (control == kVariation) {
        show(items.min, true);
        show(items.max, true);
    }
    if (dragGesture() && type != 0) show(items.centre, true);
}

// A kind radio released: the selectors (and the centre slider of a drag)
// that kind uses.
void chooseKind(int kind) {
    // Reached from the three radios, so kind is 0, 1 or 2. Velocity swaps the channel selector for
    // the string selector in the same place, and CC adds the controller number below the channel.
    type = kind;
    setKindRadios(kind);
    show(items.channel, kind != 1);
    show(items.string, kind == 1);
    show(items.controller, kind == 2);
    show(items.centre, kind != 0 && dragGesture());
}

void onOk(WM_HWIN h) {
    // Remembered before a warning box can take the focus, and given back if the commit is refused.
    const WM_HWIN focused = WM_GetFocussedWindow();
    int channel, invert;
    const int ccNumber = VeskProgressCombo_GetPercent(items.controller);
    if (control == kStopSound) {
        // The stop sound reuses the commit's arguments: the string selector goes in as channel and
        // the VALUE goes in as invert.
        channel = VeskProgressCombo_GetPercent(items.string);
        invert = VeskProgressCombo_GetPercent(items.channel);  // the VALUE
    } else {
        channel = VeskRadio_GetStatus(items.velocity) ? VeskProgressCombo_GetPercent(items.string)
                                                      : VeskProgressCombo_GetPercent(items.channel);
        invert = VeskCheckbox_GetStatus(items.invert);
    }
    const auto min = static_cast<unsigned>(VeskVerSlider_GetPercent(items.min));
    const auto max = static_cast<unsigned>(VeskVerSlider_GetPercent(items.max));
    // The gesture is passed as an offset from 2649, so drag_y, control 3, becomes 2652. Any result
    // other than 0 keeps the screen open with the entries untouched, so the user can change them
    // and press OK again.
    const int r = CommitInfomation(type, ccNumber, channel, 2649 + control, invert, min, max);
    if (r != 0) {
        if (r == 1)
            Vesk_WarningBox("Too many assignment!", "Maximum 128 controls!", VESK_BOX_MODAL);
        else if (r == 2)
            Vesk_WarningBox("Can't assign same parameter", "more than once!", VESK_BOX_MODAL);
        else
            Vesk_WarningBox("Unknown error!", "", VESK_BOX_MODAL);
        WM_SetFocus(focused);
        return;
    }
    // The centre is not part of the commit. It is sent separately once the commit has succeeded,
    // so a refused assignment leaves the drag centres alone.
    if (dragGesture()) {
        const int centre = VeskVerSlider_GetPercent(items.centre);
        if (type == 0) MidiPitchSetDragCentre(channel, centre);
        if (type == 1) MidiVelocitySetDragCentre(channel, centre);
        if (type == 2) MidiCCSetDragCentre(channel, ccNumber, centre);
    }
    TopControlAssignmentsScreen(h);
}

// The range's ends keep min <= max: the one moved pushes the other.
void rangeMoved(long moved) {
    const int min = VeskVerSlider_GetPercent(items.min), max = VeskVerSlider_GetPercent(items.max);
    // Moving min to 90 while max is 60 lifts max to 90; moving max to 30 while min is 60 drops min
    // to 30. Afterwards the ends are equal, so a further notification from the adjusted slider
    // would stop here.
    if (min <= max) return;
    if (moved == items.min)
        VeskVerSlider_SetPercentEx(items.max, min, 0);
    else
        VeskVerSlider_SetPercentEx(items.min, max, 0);
}

void createItems(WM_HWIN h) {
    VeskCreateBitmapButton(2, 502, h, MIDICTRL_OK, &bmMC_OK_UN, &bmMC_OK_SE);
    VeskCreateBitmapButton(bmMC_OK_UN.XSize + 6, 502, h, MIDICTRL_CLOSE, &bmCLOSE_NORMAL, &bmCLOSE_PRESSED);
    VeskCreateBitmapButton(5, 96, h, MIDICTRL_LEFT, &bmMC_CTLA_UN, &bmMC_CTLA_SE);
    // x1 is the last pixel of the centre bitmap, so + 1 steps past it and + 5 leaves the gap.
    VeskCreateBitmapButton(centreArea().x1 + 1 + 5, 96, h, MIDICTRL_RIGHT, &bmMC_CTRA_UN, &bmMC_CTRA_SE);
    const int pw = bmMC_PITCH_UN.XSize, vw = bmMC_VELOCITY_UN.XSize;
    items.pitch = VeskRadio_Create(5, 179, pw, bmMC_PITCH_UN.YSize, h, MIDICTRL_PITCH, 0, &bmMC_PITCH_UN,
                                   &bmMC_PITCH_SE);
    items.velocity = VeskRadio_Create(pw + 5, 179, vw, bmMC_VELOCITY_UN.YSize, h, MIDICTRL_VELOCITY, 0,
                                      &bmMC_VELOCITY_UN, &bmMC_VELOCITY_SE);
    items.cc = VeskRadio_Create(pw + 5 + vw, 179, bmMC_CC_UN.XSize, bmMC_CC_UN.YSize, h, MIDICTRL_CC, 0, &bmMC_CC_UN,
                                &bmMC_CC_SE);
    VeskRadio_SetStatus(items.pitch, 1);
    const unsigned shown = WM_CF_SHOW | WM_CF_MEMDEV;
    items.channel = VeskProgressCombo_Create(5, 266, 0, 0, h, shown, MIDICTRL_CHANNEL, "CHANNEL");
    VeskProgressCombo_SetRange(items.channel, 15, 1);
    // Created without WM_CF_SHOW, as is the controller below: the screen starts with pitch chosen,
    // and this selector lies exactly over the channel one.
    items.string = VeskProgressCombo_Create(5, 266, 0, 0, h, WM_CF_MEMDEV, MIDICTRL_STRING, "STRING");
    VeskProgressCombo_SetRange(items.string, 5, 1);
    items.controller = VeskProgressCombo_Create(5, 373, 0, 0, h, WM_CF_MEMDEV, MIDICTRL_CONTROLLER, "CONTROL NUM");
    VeskProgressCombo_SetRange(items.controller, 127, 0);
    items.invert = VeskCheckbox_Create(524, 95, bmMC_INVERT_UN.XSize, bmMC_INVERT_UN.YSize, h, MIDICTRL_INVERT, 0,
                                       &bmMC_INVERT_UN, &bmMC_INVERT_SE);
    items.min = VeskVerSlider_CreateEx(625, 140, 0, 0, h, MIDICTRL_MIN, MIDIControlVaMin);
    items.max = VeskVerSlider_CreateEx(705, 140, 0, 0, h, MIDICTRL_MAX, MIDIControlVaMax);
    items.centre = VeskVerSlider_CreateEx(665, 140, 0, 0, h, MIDICTRL_CENTRE, MIDIControlDragCentre);
}

void paint() {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    PaintScreenTitle("MIDI Control");
    const GUI_RECT area = centreArea();
    GUI_DrawBitmap(&bmMC_CTRL_CENTRE, area.x0, area.y0);
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_SetFont(&GUI_Font24B_ASCII);
    GUI_SetColor(GUI_WHITE);
    const int left = 5, right = area.x1 + 5 + bmMC_CTRA_UN.XSize;
    GUI_RECT band{static_cast<short>(left), static_cast<short>(area.y0 - 32), static_cast<short>(right),
                  static_cast<short>(area.y0 - 1)};
    GUI_DispStringInRect("CONTROL", &band, GUI_TA_HCENTER | GUI_TA_VCENTER);
    GUI_RECT name = area;
    GUI_DispStringInRect(strControltype[control], &name, GUI_TA_HCENTER | GUI_TA_VCENTER);
    GUI_SetTextMode(mode);
}

void onRelease(WM_HWIN h, WM_HWIN source) {
    const int id = WM_GetId(source);
    switch (id) {
        case MIDICTRL_OK: onOk(h); break;
        case MIDICTRL_CLOSE: TopControlAssignmentsScreen(h); break;
        case MIDICTRL_LEFT:
        case MIDICTRL_RIGHT: {
            // Adding 7 steps back by one without going negative: from 0 it gives 7, and from 3 it
            // gives 10 % 8 = 2. A new gesture drops the chosen kind, since layout is told not to
            // keep it.
            control = id == MIDICTRL_RIGHT ? (control + 1) % 8 : (control + 7) % 8;
            layout(false);
            const GUI_RECT area = centreArea();
            WM_InvalidateRect(h, &area);
            break;
        }
        case MIDICTRL_PITCH: chooseKind(0); break;
        case MIDICTRL_VELOCITY: chooseKind(1); break;
        case MIDICTRL_CC: chooseKind(2); break;
        default: break;
    }
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        // The children are attached to the message's window, because WM_CREATE arrives while
        // WM_CreateWindow is still running and hMIDIControl is not yet assigned.
        case WM_CREATE: createItems(h); break;
        case WM_PAINT: paint(); break;
        case WM_TOUCH: break;
        case WM_DELETE: items = Items{}; break;
        case WM_NOTIFY_PARENT:
            if (msg->Data.v == WM_NOTIFICATION_RELEASED) onRelease(h, msg->hWinSrc);
            // Other widgets report changed values too; the range rule concerns the min and max
            // sliders alone.
            if (msg->Data.v == VESK_NOTIFY_VALUE_CHANGED &&
                (static_cast<long>(msg->hWinSrc) == items.min || static_cast<long>(msg->hWinSrc) == items.max))
                rangeMoved(msg->hWinSrc);
            break;
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

void CreateMIDIControlScreen(void*) {
    type = control = 0;
    // Without WM_CF_SHOW the window stays hidden until TopMIDIControlScreen shows it.
    hMIDIControl = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, MIDIControlProc, 0);
}

void DeleteMIDIControlScreen() {
    WM_DeleteWindow(hMIDIControl);
    hMIDIControl = 0;
}

void TopMIDIControlScreen(long from) {
    if (from != 0) WM_HideWindow(static_cast<WM_HWIN>(from));
    WM_ShowWindow(hMIDIControl);
    SetWindowToUpdateIfPresetModified(hMIDIControl);
}

void UpdateMIDIControlInfo(__MIDICTRL_INFO* info) {
    type = info->kind;
    // Sources above 7 are shown as the stop sound, which also keeps control a valid index into
    // strControltype.
    control = info->source > 7 ? kStopSound : static_cast<int>(info->source);
    // Has to run before the positions are set, because it changes the channel selector's range and
    // puts it back to 0. type and control must already hold the record's values.
    layout(true);
    const int kind = info->kind;
    VeskProgressCombo_SetPercentEx(items.channel, kind == 1 ? 0 : info->channel, 0);
    VeskProgressCombo_SetPercentEx(items.string, kind == 1 ? info->stringIndex : 0, 0);
    VeskProgressCombo_SetPercentEx(items.controller, kind >= 2 ? static_cast<int>(info->ccNumber) : 0, 0);
    // layout has arranged an ordinary gesture for pitch, so the selectors are switched here to
    // suit the record's kind.
    show(items.channel, kind != 1);
    show(items.string, kind == 1 || control == kStopSound);
    show(items.controller, kind >= 2);
    VeskCheckbox_SetStatus(items.invert, info->invert);
    setKindRadios(kind);
    const GUI_RECT area = centreArea();
    WM_InvalidateRect(hMIDIControl, &area);
}

void MIDIControlProc(WM_MESSAGE* msg) { callback(msg); }

void MIDIControlVaMin(int value, char* text, std::size_t size) { std::snprintf(text, size, "min:%d", value); }
void MIDIControlVaMax(int value, char* text, std::size_t size) { std::snprintf(text, size, "max:%d", value); }
void MIDIControlDragCentre(int value, char* text, std::size_t size) {
    std::snprintf(text, size, "Centre:%d", value);
}

long MIDIControlScreenWindow() { return hMIDIControl; }
int MIDIControlGesture() { return control; }
int MIDIControlKind() { return type; }
