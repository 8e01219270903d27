/*
 * Keeps a scrolling list of gesture-to-MIDI assignments in step with the sound engine. A row's
 * text is its only record: rowText writes it, and ControlAssignmentParse reads it back when a row
 * is deleted or sent for learning. NEW hands ControlAssignmentsAddItem to the MIDI control screen
 * through CommitCallback, and that adds a row and then the engine's assignment. A refresh goes the
 * other way, dropping the rows and rebuilding them from the engine without assigning anything. The
 * vector of row windows, their positions and their identifiers must always agree, since actions
 * find a row by its identifier.
 */
#include "menu/screens/ControlAssignmentsScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "gui/BUTTON.h"
#include "menu/framework/DialogBox.h"
#include "menu/framework/ScreenTitle.h"
#include "menu/framework/VeskItem.h"
#include "menu/framework/VeskWidget.h"
#include "menu/screens/MIDIControlScreen.h"
#include "menu/screens/SynthScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

// Set by NEW and cleared when this screen is shown again; while it is null, CommitInfomation
// answers 3.
ControlCommit CommitCallback = nullptr;

namespace {

// Source i has the identifier 2649 + i and the rebuild's code i + 1: the
// pad's gestures, stop sound, then a touch on each string and a drag along
// each string (the engine's gesture kinds of SynthTranslateCtrl).
constexpr int kSourceFirst = 2649, kStopSound = 2656, kStopIndex = kStopSound - kSourceFirst;
// A row's text: four columns of at most 31 characters in all.
constexpr int kTextSize = 32;
// The order is fixed by the identifiers: index 8, touch_s1, is identifier 2657 and code 9. The
// parser takes the first name that the column starts with, so no name may be the beginning of
// another.
const char* const kSourceNames[] = {"touch_x",  "touch_y",  "drag_x",   "drag_y",   "ball_x",   "ball_y",
                                    "variation", "stop_sound", "touch_s1", "touch_s2", "touch_s3", "touch_s4",
                                    "touch_s5", "touch_s6", "drag_s1",  "drag_s2",  "drag_s3",  "drag_s4",
                                    "drag_s5",  "drag_s6"};
constexpr int kSources = static_cast<int>(std::size(kSourceNames));

// The source of an identifier; anything unknown is stop sound.
int sourceOfId(int id) { return id >= kSourceFirst && id < kSourceFirst + kSources ? id - kSourceFirst : kStopIndex; }

// The rebuild's source code of one of the engine's gesture kinds (-1: none).
int sourceCodeOfKind(int kind) {
    // Searches by asking the engine for the kind of each source. Stop sound is skipped, as the
    // rebuild passes its code directly.
    for (int i = 0; i < kSources; ++i)
        if (i != kStopIndex && SynthTranslateCtrl(kSourceFirst + i) == kind) return i + 1;
    return -1;
}

WM_HWIN hControlAssignments = 0;
WM_HWIN hIndicator = 0, hPanel = 0;
// In list order: the row at index i has the identifier CONTROL_FIRST_ROW + i and lies i row
// heights below the panel's top.
std::vector<WM_HWIN> rows;
// Where the finger took hold of the panel, in the panel's own coordinates.
int lastY = 0;

int rowHeight() { return bmVOICE_SELECTED.YSize; }
int listTop() { return bmEMPTYTITLEBAR.YSize + bmVOICE_LIST.YSize; }
constexpr int kListBottom = 600 - 100;

std::string textOf(WM_HWIN row) {
    char text[kTextSize + 8] = "";
    BUTTON_GetText(row, text, sizeof text);
    return text;
}

// The panel as tall as its rows, at least the indicator's height.
void fitPanel() {
    // With few rows the panel still covers the whole list area; snap and the drag limits count on
    // it never being shorter.
    const int h = std::max(WM_GetWindowSizeY(hIndicator), static_cast<int>(rows.size()) * rowHeight());
    WM_SetSize(hPanel, WM_GetWindowSizeX(hPanel), h);
}

// After a drag or a removal: the list's top not below the header; a bottom
// that ends less than a header's height above the panel's edge goes to the
// list's lower edge.
void snap() {
    // A panel at least as tall as the list area can have its bottom put at kListBottom without its
    // top sinking below the header.
    const int top = WM_GetWindowOrgY(hPanel), bottom = top + WM_GetWindowSizeY(hPanel);
    if (top > listTop())
        WM_MoveWindow(hPanel, 0, listTop() - top);
    else if (bottom < 600 - bmVOICE_LIST.YSize)
        WM_MoveWindow(hPanel, 0, kListBottom - bottom);
}

// The row text of an assignment; `source` names the gesture by its index
// into the names.
std::string rowText(int kind, int ccNumber, int channel, int source, int invert) {
    // Channel and string count from 0 in the code and from 1 in the text: kind 2, controller 74,
    // channel 0, source 8, inverted, gives CC 74, 1, touch_s1, yes. Kind 3 takes the CC form too;
    // the stop_sound name tells it apart when the text is parsed.
    std::string text = kind == 0 ? "\tpitch" : kind == 1 ? "\tvelocity" : "\tCC   " + std::to_string(ccNumber);
    const bool stop = source == kStopIndex;
    text += "\t" + std::to_string(channel + 1) + "\t" + kSourceNames[source] + "\t";
    text += stop ? " " : invert != 0 ? "yes" : "no";
    // Whatever the numbers, a row holds at most its 31 characters.
    if (text.size() > kTextSize - 1) text.resize(kTextSize - 1);
    return text;
}

// Returns 0 when the row is added, 1 when the list is full and 2 for a duplicate. It touches only
// the list, never the engine. Both checks come before the window is created, so a refusal leaves
// nothing to undo.
int addRow(const std::string& text) {
    if (rows.size() >= CONTROL_MAX_ROWS) return 1;
    if (IsControlExist(0, text.c_str()) == 1) return 2;
    const int n = static_cast<int>(rows.size());
    const long row = VeskItem_CreateEx(0, n * rowHeight(), bmVOICE_SELECTED.XSize, rowHeight(), hPanel,
                                       CONTROL_FIRST_ROW + n, 6, text.c_str(), nullptr, &bmVOICE_SELECTED);
    rows.push_back(static_cast<WM_HWIN>(row));
    // Needs the new row already in the vector, because the height comes from its size.
    fitPanel();
    return 0;
}

// Undoes the assignment a row stands for.
void unassign(const std::string& text) {
    // The text must be read while the row's window exists. Parsing puts the same number in channel
    // and stringIndex, so each case takes the one its kind means.
    __MIDICTRL_INFO info{};
    ControlAssignmentParse(text.c_str(), &info);
    const int ctrl = SynthTranslateCtrl(static_cast<int>(info.source));
    switch (info.kind) {
        case 0: SynthUnassignMidiPitch(ctrl, info.channel); break;
        case 1: SynthUnassignMidiVelocity(ctrl, info.stringIndex); break;
        case 3: SynthUnassignStopSound(info.stringIndex, static_cast<int>(info.ccNumber)); break;
        default: SynthUnassignCC(ctrl, info.channel, static_cast<int>(info.ccNumber)); break;
    }
}

// The focused row's index, or 3 / 1 as the actions report.
int focusedRow(long panel, int& index) {
    // The identifier gives the index, 2706 being row 2, which holds only as long as rows are
    // renumbered after a removal.
    const WM_HWIN focused = WM_GetFocussedWindow();
    if (focused == 0 || WM_GetParent(focused) != static_cast<WM_HWIN>(panel)) return 3;
    index = WM_GetId(focused) - CONTROL_FIRST_ROW;
    if (index < 0 || index >= static_cast<int>(rows.size())) return 1;
    return 0;
}

// The vector is emptied with the windows, so that no handle to a deleted row stays behind.
void deleteRows() {
    for (WM_HWIN r : rows) VeskItem_Delete(r);
    rows.clear();
}

// The list follows a finger that drags it, from a row or from the list.
void panelCallback(WM_MESSAGE* msg) {
    const WM_HWIN panel = msg->hWin;
    switch (msg->MsgId) {
        case WM_PAINT:
            GUI_SetBkColor(GUI_BLACK);
            GUI_Clear();
            break;
        case WM_DELETE: deleteRows(); break;
        case WM_TOUCH: {
            const auto* s = static_cast<const GUI_PID_STATE*>(msg->Data.p);
            // Without a state there is no position to follow, so the panel stays where it is.
            if (s == nullptr) break;
            // The finger is up: the capture ends and the panel settles within its limits.
            if (!s->Pressed) {
                if (WM_HasCaptured(panel)) WM_ReleaseCapture();
                snap();
                break;
            }
            // The first touch only takes hold and notes the position; movement starts with the
            // next message.
            if (!WM_HasCaptured(panel)) {
                // Auto-release is off, so the panel keeps the touch until the release branch above
                // lets it go.
                WM_SetCapture(panel, 0);
                lastY = s->y;
                break;
            }
            const int top = WM_GetWindowOrgY(panel), height = WM_GetWindowSizeY(panel);
            // Touch positions are relative to the panel, so once it has moved the finger is at
            // lastY again, and lastY needs no update: held at 40 and now at 55, the panel moves by
            // 15. The std::min keeps the lower limit from exceeding the upper one, as std::clamp
            // requires. With a list top of 80, a panel 900 high may lie between -400 and 80.
            const int next = std::clamp(top + s->y - lastY, std::min(kListBottom - height, listTop()), listTop());
            if (next != top) WM_MoveWindow(panel, 0, next - top);
            break;
        }
        default: WM_DefaultProc(msg); break;
    }
}

// The indicator is the fixed frame of the list: the panel is its child, so rows scrolled beyond it
// are clipped.
void indicatorCallback(WM_MESSAGE* msg) {
    if (msg->MsgId == WM_PAINT) {
        GUI_SetBkColor(GUI_BLACK);
        GUI_Clear();
        return;
    }
    WM_DefaultProc(msg);
}

void createItems(WM_HWIN h) {
    const int y = listTop();
    // Reaches from the header down to 500, the same edge as kListBottom; change the two together.
    hIndicator = WM_CreateWindowAsChild(4, y, 800 - 8, 600 - y - 100, h, WM_CF_SHOW | WM_CF_MEMDEV,
                                        indicatorCallback, 0);
    hPanel = WM_CreateWindowAsChild(0, 0, WM_GetWindowSizeX(hIndicator), WM_GetWindowSizeY(hIndicator), hIndicator,
                                    WM_CF_SHOW | WM_CF_MEMDEV, panelCallback, 0);
    const int w = bmVOICE_NEW_UN.XSize;
    const int deleteX = w + 3 + bmVOICE_EDIT_UN.XSize + 2;
    struct Button {
        int id, x;
        const GUI_BITMAP *up, *down;
    } const buttons[] = {
        {CONTROL_NEW, 1, &bmVOICE_NEW_UN, &bmVOICE_NEW_SE},
        {CONTROL_LEARN, w + 3, &bmVOICE_LEARN_UN, &bmVOICE_LEARN_SE},
        {CONTROL_DELETE, deleteX, &bmVOICE_DEL_UN, &bmVOICE_DEL_SE},
        {CONTROL_DELETE_ALL, deleteX + bmVOICE_DEL_UN.XSize + 2, &bmVOICE_DELALL_UN, &bmVOICE_DELALL_SE},
        {CONTROL_BACK, deleteX + bmVOICE_DEL_UN.XSize + 2 + bmVOICE_DELALL_UN.XSize + 2, &bmCONTROL_BACK_UN,
         &bmCONTROL_BACK_SE},
    };
    // The buttons stand at 502, just under the list's lower edge at 500.
    for (const Button& b : buttons) VeskCreateBitmapButton(b.x, 502, h, b.id, b.up, b.down);
}

void paint() {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    PaintScreenTitle("Control Assignments");
    // Title bar and header take up exactly the height that listTop adds up, so the list begins
    // right under them.
    GUI_DrawBitmap(&bmVOICE_LIST, 4, bmEMPTYTITLEBAR.YSize);
}

// A question about the focused row; the box takes the focus, which goes
// back to the row whatever the answer.
bool askAboutRow(const char* question, const char* title) {
    const WM_HWIN focused = WM_GetFocussedWindow();
    // With nothing focused there is no row to ask about, and the box is not opened.
    if (focused == 0) return false;
    const int answer = Vesk_ConfirmBox(question, title, VESK_BOX_MODAL);
    // Must happen before the caller acts: learning and deleting find their row through the focus
    // and would report 3 if it stayed elsewhere.
    WM_SetFocus(focused);
    return answer == 1;
}

void onNew(WM_HWIN h) {
    // Set before the other screen is shown, so that its commit finds a target; the empty record
    // clears the values of an earlier edit.
    CommitCallback = ControlAssignmentsAddItem;
    __MIDICTRL_INFO empty{};
    UpdateMIDIControlInfo(&empty);
    TopMIDIControlScreen(h);
}

void onRelease(WM_HWIN h, int id) {
    switch (id) {
        case CONTROL_NEW: onNew(h); break;
        case CONTROL_LEARN:
            if (askAboutRow("Prepare receiver...", "Learn")) ControlAssignmentsSendLearn(hPanel);
            break;
        case CONTROL_DELETE:
            if (askAboutRow("Are you sure?", "Delete this voice!")) ControlAssignmentsDelItem(hPanel);
            break;
        case CONTROL_DELETE_ALL:
            // Concerns the whole list, so unlike the two cases above it needs no focused row.
            if (Vesk_ConfirmBox("Are you sure? This will delete ALL items.", "Delete this voice!", VESK_BOX_MODAL) ==
                1)
                ControlAssignmentsDelAllItem();
            break;
        case CONTROL_BACK: TopSynthScreen(h); break;
        default: break;
    }
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_CREATE: createItems(h); break;
        case WM_PAINT: paint(); break;
        case WM_TOUCH: break;
        case WM_NOTIFY_PARENT:
            // Acts when a button is let go; other notifications are ignored.
            if (msg->Data.v == WM_NOTIFICATION_RELEASED) onRelease(h, WM_GetId(msg->hWinSrc));
            break;
        default: WM_DefaultProc(msg); break;
    }
}

// The setting is not used, since the list is read from the engine's own lookups.
void refresh(const synth_setting&) { UpdateControlAssignmentsInfo(nullptr); }

}  // namespace

void CreateControlAssignmentsScreen(void*) {
    rows.clear();
    // Created without WM_CF_SHOW, so it stays hidden until TopControlAssignmentsScreen. WM_CREATE
    // builds the panel during this call, so it exists before a refresh can be registered.
    hControlAssignments = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, callback, 0);
    RegisterScreenRefresh(REFRESH_CONTROL_ASSIGNMENTS, refresh);
}

void DeleteControlAssignmentsScreen() {
    // Comes before the windows go, as a refresh would otherwise resize a deleted panel.
    RegisterScreenRefresh(REFRESH_CONTROL_ASSIGNMENTS, nullptr);
    WM_DeleteWindow(hControlAssignments);
    hControlAssignments = hIndicator = hPanel = 0;
    rows.clear();
}

void TopControlAssignmentsScreen(long from) {
    // A from of 0 means there is no screen to hide.
    if (from != 0) WM_HideWindow(static_cast<WM_HWIN>(from));
    WM_ShowWindow(hControlAssignments);
    // Ends a NEW that was left open: a later commit needs NEW to be pressed again.
    CommitCallback = nullptr;
    SetWindowToUpdateIfPresetModified(hControlAssignments);
}

void UpdateControlAssignmentsInfo(__CONTROLASSIGNMENTS_INFO*) {
    // The old rows go first; otherwise the duplicate check would refuse the same assignments when
    // they are added again.
    deleteRows();
    WM_SetSize(hPanel, WM_GetWindowSizeX(hIndicator), WM_GetWindowSizeY(hIndicator));
    snap();
    // Rows beyond the limit are dropped: the results are not reported.
    for (int channel = 0; channel < 16; ++channel)
        for (const std::uint32_t w : MidiPitchFindEffect(channel))
            ControlAddItem(0, 0, channel, sourceCodeOfKind(static_cast<int>(w & 0xFF)), (w >> 8) & 0xFF);
    // A packed word holds the gesture kind in its low byte and the invert flag in the next: 0x0103
    // is kind 3, inverted. The string index travels in the channel argument.
    for (int string = 0; string < 6; ++string)
        for (const std::uint32_t w : MidiVelocityFindEffect(string))
            ControlAddItem(1, 0, string, sourceCodeOfKind(static_cast<int>(w & 0xFF)), (w >> 8) & 0xFF);
    for (int channel = 0; channel < 16; ++channel)
        for (const __ASSIGNED_EFFECT& e : MidiCCFindEffect(channel))
            ControlAddItem(2, e.cc, channel, sourceCodeOfKind(e.kind), e.inverse);
    // Here the low byte is the controller number. The rows are added as kind 2, and the stop sound
    // source makes them parse as kind 3.
    for (int string = 0; string < 6; ++string)
        for (const std::uint32_t w : MidiStopSoundFind(string)) ControlAddItem(2, w & 0xFF, string, kStopIndex + 1, 0);
}

void ControlAssignmentParse(const char* text, __MIDICTRL_INFO* info) {
    *info = __MIDICTRL_INFO{};
    if (text == nullptr) return;
    // Bounded: a text is at most a row's length, and every read stops at its end.
    const std::string t(text, strnlen(text, kTextSize));
    // Where the channel column starts, just behind the tab that ends the first column. For CC 74,
    // 3, drag_x, yes the number begins at 6, its tab is at 8 and the channel at 9; the result is
    // controller 74, channel 2, source 2651, invert 1.
    std::size_t channelAt;
    if (t.rfind("\tpitch\t", 0) == 0) {
        info->kind = 0;
        channelAt = 7;
    } else if (t.rfind("\tvelocity\t", 0) == 0) {
        info->kind = 1;
        channelAt = 10;
    } else if (t.rfind("\tCC   ", 0) == 0) {
        info->kind = 2;
        const std::size_t tab = t.find('\t', 6);
        if (tab == std::string::npos) return;
        info->ccNumber = static_cast<std::uint32_t>(std::strtoul(t.substr(6, tab - 6).c_str(), nullptr, 10));
        channelAt = tab + 1;
    } else {
        return;
    }
    const std::size_t sourceTab = t.find('\t', channelAt);
    if (sourceTab == std::string::npos) return;
    const int n = std::atoi(t.substr(channelAt, sourceTab - channelAt).c_str());
    // Back to counting from 0; an empty or unreadable column gives 0 as well. The column is a
    // channel or a string depending on the kind, so both fields get it.
    info->channel = info->stringIndex = static_cast<unsigned char>(n > 0 ? n - 1 : 0);
    const std::string source = t.substr(sourceTab + 1);
    // The rest of the text still carries the invert column, hence the match on the beginning only.
    for (int i = 0; i < kSources; ++i)
        if (source.rfind(kSourceNames[i], 0) == 0) {
            info->source = static_cast<std::uint32_t>(kSourceFirst + i);
            if (i == kStopIndex) info->kind = 3;
            break;
        }
    const std::size_t invertTab = source.find('\t');
    // A text that ends right at the tab compares as not inverted.
    if (invertTab != std::string::npos) info->invert = source.compare(invertTab + 1, 3, "yes") == 0 ? 1 : 0;
}

int CommitInfomation(int kind, int ccNumber, int channel, int source, int invert, unsigned min, unsigned max) {
    if (CommitCallback == nullptr) return 3;
    // Only the low byte of the result is passed on; the codes 0, 1 and 2 fit in it.
    return CommitCallback(kind, ccNumber, channel, source, invert, min, max) & 0xFF;
}

int ControlAssignmentsAddItem(int kind, int ccNumber, int channel, int source, int invert, unsigned min,
                              unsigned max) {
    // The row comes first because it can be refused: a full list or a duplicate then leaves the
    // engine unchanged.
    const int result = addRow(rowText(kind, ccNumber, channel, sourceOfId(source), invert));
    if (result != 0) return result;
    const int ctrl = SynthTranslateCtrl(source);
    const int lo = static_cast<int>(min), hi = static_cast<int>(max);
    // For kinds 1 and 3 the channel argument is the string.
    switch (kind) {
        case 0: SynthAssignMidiPitch(ctrl, channel, invert != 0, lo, hi); break;
        case 1: SynthAssignMidiVelocity(ctrl, channel, invert != 0, lo, hi); break;
        case 3: SynthAssignStopSound(channel, ccNumber, invert); break;  // invert carries the value
        default: SynthAssignCC(ctrl, channel, ccNumber, invert != 0, lo, hi); break;
    }
    return 0;
}

int ControlAddItem(int kind, int ccNumber, int channel, int sourceCode, int invert) {
    // Code 9 becomes index 8, touch_s1; codes outside 1..20 become stop sound.
    const int source = sourceCode >= 1 && sourceCode <= kSources ? sourceCode - 1 : kStopIndex;
    return addRow(rowText(kind, ccNumber, channel, source, invert));
}

int IsControlExist(long except, const char* text) {
    const std::string t = text != nullptr ? std::string(text, strnlen(text, kTextSize)) : std::string();
    const std::size_t lastTab = t.rfind('\t');
    if (lastTab == std::string::npos) return -1;
    // The invert column is left out of the key, so an assignment that differs only in yes or no
    // counts as the same one.
    const std::string key = t.substr(0, lastTab);
    for (WM_HWIN r : rows)
        if (static_cast<long>(r) != except && textOf(r).rfind(key, 0) == 0) return 1;
    return 0;
}

int ControlAssignmentsSendLearn(long panel) {
    int index = 0;
    if (const int r = focusedRow(panel, index)) return r;
    __MIDICTRL_INFO info{};
    ControlAssignmentParse(textOf(rows[static_cast<std::size_t>(index)]).c_str(), &info);
    // Only controller rows have something to send; pitch and velocity rows still answer 0.
    if (info.kind == 3) SynthSendLearnStopSound(info.stringIndex, static_cast<int>(info.ccNumber));
    if (info.kind == 2) SynthSendLearnCC(info.channel, static_cast<int>(info.ccNumber));
    return 0;
}

int ControlAssignmentsDelItem(long panel) {
    int index = 0;
    if (const int r = focusedRow(panel, index)) return r;
    const auto at = rows.begin() + index;
    // Before the window is deleted, because the assignment is known only from its text.
    unassign(textOf(*at));
    VeskItem_Delete(*at);
    rows.erase(at);
    // The rows after it: one place up, renumbered.
    for (std::size_t i = static_cast<std::size_t>(index); i < rows.size(); ++i) {
        // Deleting row 1 of four makes rows 2 and 3 into 1 and 2, with identifiers 2705 and 2706;
        // otherwise focusedRow would pick the wrong row.
        WM_SetId(rows[i], CONTROL_FIRST_ROW + static_cast<int>(i));
        // WM_MoveTo takes screen coordinates, so the panel's origin, which changes with scrolling,
        // is added.
        WM_MoveTo(rows[i], WM_GetWindowOrgX(hPanel), WM_GetWindowOrgY(hPanel) + static_cast<int>(i) * rowHeight());
    }
    fitPanel();
    // The panel may just have become shorter, which can leave its bottom too high.
    snap();
    return 0;
}

void ControlAssignmentsDelAllItem() {
    for (WM_HWIN r : rows) {
        unassign(textOf(r));
        VeskItem_Delete(r);
    }
    // Cleared after the loop, since erasing inside it would upset the iteration.
    rows.clear();
    WM_SetSize(hPanel, WM_GetWindowSizeX(hIndicator), WM_GetWindowSizeY(hIndicator));
    snap();
}

long ControlAssignmentsScreenWindow() { return hControlAssignments; }
long ControlAssignmentsPanel() { return hPanel; }
int ControlAssignmentsRowCount() { return static_cast<int>(rows.size()); }
long ControlAssignmentsRow(int index) {
    // An index outside the list gives 0, which ControlAssignmentsRowText turns into an empty text.
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(index)] : 0;
}
void ControlAssignmentsRowText(int index, char* text, int size) {
    if (size <= 0) return;
    const std::string t = ControlAssignmentsRow(index) != 0 ? textOf(rows[static_cast<std::size_t>(index)]) : "";
    // Cuts a text that is too long and ends it with a zero.
    std::snprintf(text, static_cast<std::size_t>(size), "%s", t.c_str());
}
