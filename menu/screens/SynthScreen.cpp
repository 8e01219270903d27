/*
 * Connects the string widgets with the sound engine and the voice editor. A widget's notification
 * is traced to its string by handle, then sets the tuning or MIDI channel, inserts a voice or
 * opens the editor. In the other direction a refresh uses GetSynthInfo to find the widgets' voice
 * slots and UpdateSynthInfo to show tunes, output mode and voices. The current voice is chosen
 * before the editor is filled, and cleared when the widgets are created or deleted.
 */
#include "menu/screens/SynthScreen.h"

#include "main/Tirnel.h"
#include "menu/framework/CommComponent.h"
#include "menu/screens/ControlAssignmentsScreen.h"
#include "menu/framework/ScreenTitle.h"
#include "menu/framework/VeskSynthString.h"
#include "menu/framework/VeskWidget.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "menu/screens/VoiceScreen.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

WM_HWIN hSynth = 0;
long hStrings[6] = {};
WM_HWIN hMidiControl = 0;
__COMMCOMPONENT comm{};

// Gives -1 for a handle that is no string widget; the test against 0 keeps a null handle from
// matching an empty entry.
int stringIndex(long widget) {
    for (int s = 0; s < 6; ++s)
        if (widget != 0 && hStrings[s] == widget) return s;
    return -1;
}

void refresh() { UpdateSynthSettingEx(REFRESH_SYNTH, 1); }

void createItems(WM_HWIN h) {
    comm = CreateCommComponentEx(h, COMM_CLOSE);
    const int t = bmEMPTYTITLEBAR.YSize;
    for (int s = 0; s < 6; ++s) hStrings[s] = VeskSynthString_Create(4, t + 1 + 73 * s, 0, 0, h, SYNTH_FIRST_STRING + s);
    hMidiControl = VeskCreateBitmapButton(2, 502, h, SYNTH_MIDI_CONTROL, &bmSM_MIDICTL_UN, &bmSM_MIDICTL_SE);
    SelectCurrentVoice(0, -1, nullptr);
}

// The current voice of `widget` loaded into the voice editor, which is shown.
void openVoice(long widget) {
    // Selected first, because the editor sends its values for the current voice.
    SelectCurrentVoice(widget, stringIndex(widget), TopSynthScreen);
    UpdateVoiceInfo(VeskSynthString_GetVoice(widget, VeskSynthString_GetVoiceIndex(widget)));
    TopVoiceScreen(hSynth);
}

void onString(long widget, int code) {
    const int s = stringIndex(widget);
    if (s < 0) return;
    switch (code) {
        case VESK_NOTIFY_RELEASED: openVoice(widget); break;
        case VESK_NOTIFY_RELEASED_OUTSIDE: SynthSetMidiOutChannel(s, VeskSynthString_GetChannel(widget)); break;
        case VESK_NOTIFY_VALUE_CHANGED:
            SynthTurnNotesOff();
            SynthTuning(s, VeskSynthString_GetTune(widget));
            break;
        case VESK_STRING_NOTIFY_SYNTH: SynthSetMidiOutChannel(s, -1); break;
        case VESK_STRING_NOTIFY_NEW_VOICE:
            if (SynthInsertVoice(s, 0) < 0) {
                // No free synthesizer channel: the slot the widget marked
                // goes again, and there is no voice to edit.
                refresh();
                break;
            }
            // The refresh must come before openVoice, which reads the voice index and slot from
            // the widget; until then they do not show the inserted voice's values.
            SelectCurrentVoice(widget, s, TopSynthScreen);
            refresh();
            openVoice(widget);
            break;
        default: break;
    }
}

void notify(WM_MESSAGE* msg) {
    if (DispatchCommComponent(msg, &comm) == 0) return;
    const long source = msg->hWinSrc;
    if (stringIndex(source) >= 0) {
        onString(source, msg->Data.v);
        return;
    }
    if (msg->Data.v == WM_NOTIFICATION_RELEASED && WM_GetId(static_cast<WM_HWIN>(source)) == SYNTH_MIDI_CONTROL)
        TopControlAssignmentsScreen(hSynth);
}

void paint() {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    PaintScreenTitle("Synth / MIDI");
}

}  // namespace

int CreateSynthScreen(void*) {
    // Set before the window exists, since WM_CREATE already creates the string widgets.
    VeskSynthString_SetScreen(VeskSynthStringScreen{static_cast<int (*)(long)>(SynthGetStringIndex), SynthScreen_GetStringHWin, refresh});
    hSynth = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, SynthProc, 0);
    // The MIDI control and control assignments screens are created before
    // this one by the menu driver's screen table.
    CreateVoiceScreen(nullptr);
    RegisterSynthScreenRefresh(GetSynthInfo, UpdateSynthInfo);
    return 0;
}

void DeleteSynthScreen() {
    // Unregistered before the widgets go, so that no refresh writes to deleted ones.
    RegisterSynthScreenRefresh(nullptr, nullptr);
    DeleteVoiceScreen();
    RunFramework();
    SynthDeleteItems();
    WM_DeleteWindow(hSynth);
    hSynth = 0;
}

// Runs twice when the screen is deleted, directly and again through WM_DELETE; clearing the
// handles keeps the second pass from deleting a widget again.
void SynthDeleteItems() {
    for (long& h : hStrings) {
        VeskSynthString_Delete(h);
        h = 0;
    }
    if (WM_IsWindow(hMidiControl)) WM_DeleteWindow(hMidiControl);
    hMidiControl = 0;
    DeleteCommComponent(comm);
    comm = __COMMCOMPONENT{};
    SelectCurrentVoice(0, -1, nullptr);
}

int TopSynthScreen(long from) {
    refresh();
    if (from != 0) WM_HideWindow(static_cast<WM_HWIN>(from));
    WM_ShowWindow(hSynth);
    SetWindowToUpdateIfPresetModified(hSynth);
    return 0;
}

void UpdateSynthInfo(__SYNTH_INFO* info) {
    for (int s = 0; s < 6; ++s) {
        const long w = hStrings[s];
        if (w == 0) continue;
        VeskSynthString_SetTune(w, info->tune[s]);
        // Anything but a MIDI channel (the facade answers -1, older code 255)
        // is the internal synthesizer.
        const int ch = SynthGetMidiOutChannel(s);
        const bool midi = ch >= 0 && ch <= 15;
        VeskSynthString_SwitchSynthMode(w, midi ? 1 : 0, static_cast<unsigned char>(midi ? ch : 0));
        // Two mask bits stand for each voice present, packed from the bottom whatever the gaps,
        // and the last voice's index goes above bit 15. Voices in slots 0 and 2 give count 2, mask
        // 15 and index 1, so 15 + 65536 = 65551; no voice gives 0.
        int mask = 0, count = 0;
        for (int v = 0; v < 5; ++v) {
            const __VOICE_INFO* record = info->voices[5 * s + v];
            if (record != nullptr && record->present != 0) mask |= 3 << (2 * count++);
        }
        VeskSynthString_SetVoice(w, mask | ((count > 0 ? count - 1 : 0) << 16));
    }
}

// Hands out pointers to the widgets' slots, not copies, and leaves the tunes untouched. Voice 3 of
// string 2 goes to entry 13.
void GetSynthInfo(__SYNTH_INFO* info) {
    for (int s = 0; s < 6; ++s)
        for (int v = 0; v < 5; ++v) info->voices[5 * s + v] = VeskSynthString_GetVoice(hStrings[s], v);
}

// Goes by id, so 2201 gives 2; unlike stringIndex it does not check that the widget is a string.
int SynthGetStringIndex(long widget) { return WM_GetId(static_cast<WM_HWIN>(widget)) - SYNTH_FIRST_STRING; }

// The right and bottom edges are exclusive. On a miss it returns 0 and leaves x and y unchanged.
long SynthScreen_GetStringHWin(int& x, int& y) {
    for (long h : hStrings) {
        const WM_HWIN w = static_cast<WM_HWIN>(h);
        if (h == 0) continue;
        const int x0 = WM_GetWindowOrgX(w), y0 = WM_GetWindowOrgY(w);
        if (x >= x0 && x < x0 + WM_GetWindowSizeX(w) && y >= y0 && y < y0 + WM_GetWindowSizeY(w)) {
            x -= x0;
            y -= y0;
            return h;
        }
    }
    return 0;
}

void SynthProc(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_CREATE: createItems(msg->hWin); break;
        case WM_DELETE: SynthDeleteItems(); break;
        case WM_PAINT: paint(); break;
        case WM_TOUCH: break;
        case WM_NOTIFY_PARENT: notify(msg); break;
        default: WM_DefaultProc(msg); break;
    }
}

long SynthScreenWindow() { return hSynth; }
long SynthScreenString(int string) { return string >= 0 && string < 6 ? hStrings[string] : 0; }
