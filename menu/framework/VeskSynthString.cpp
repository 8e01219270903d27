/*
 * Shows one string of the synthesizer as a strip: its tune, a switch between synth and MIDI, and
 * either five voice slots or a MIDI channel. Each strip keeps its state in a record in its window,
 * and its handlers copy that out, change it, put it back and then notify the parent. Dragging a
 * voice to another strip uses the single global Drag and a small window that captures the touch.
 * The screen supplies hooks that find strings and refresh the display, and the copying itself is
 * done by the sound functions.
 */
#include "menu/framework/VeskSynthString.h"

#include <algorithm>
#include <cstdio>

#include "gui/BUTTON.h"
#include "menu/framework/VeskRadio.h"
#include "menu/framework/VeskWidget.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

// Neighbouring slots share an edge column: x 274 lies in slots 0 and 1, and the downward search of
// GetTouchedVoice() gives it to the higher one if that slot is in the search.
const GUI_RECT rectVoice[5] = {{201, 0, 274, 73}, {274, 0, 347, 73}, {347, 0, 420, 73}, {420, 0, 493, 73},
                               {493, 0, 566, 73}};
const GUI_RECT rectVoiceArea{201, 0, 566, 73};

// One drag at a time for all strips, under way while Drag.string is not negative.
DragVoice Drag;

namespace {

const char* const strTune[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

const GUI_RECT rectTuneText{62, 2, 139, 72};
const GUI_RECT rectChannelText{263, 2, 504, 71};

constexpr int kWidth = 792, kHeight = 72;

VeskSynthStringScreen screen{nullptr, nullptr, nullptr};

using Record = __VESKSYNTHSTRING;

// The copy shares the voiceInfo pointers with the window, so writing through them takes effect
// without put().
Record get(long h) { return VeskGetRecord<Record>(static_cast<WM_HWIN>(h)); }
void put(long h, const Record& r) { VeskPutRecord(static_cast<WM_HWIN>(h), r); }
void invalidate(long h, const GUI_RECT& r) { WM_InvalidateRect(static_cast<WM_HWIN>(h), &r); }

bool inside(const GUI_RECT& r, int x, int y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

int stringOf(long h) { return screen.stringOf != nullptr ? screen.stringOf(h) : -1; }

// Bits 0..9 hold two bits per slot, the low one for present and the high one for selected; the
// current slot sits from bit 16 up. 0x10007 means slot 0 present and selected, slot 1 present, and
// slot 1 current.
int currentVoice(const __VESKSTRING& s) { return s.voices >> 16; }
void setCurrentVoice(__VESKSTRING& s, int k) { s.voices = (s.voices & 0x3FF) | (k << 16); }

// Stores the nulls back, so that a second call, as when WM_DELETE follows
// VeskSynthString_DeleteItems, frees nothing twice.
void freeVoiceRecords(long h) {
    Record r = get(h);
    for (__VOICE_INFO*& v : r.voiceInfo) {
        delete v;
        v = nullptr;
    }
    put(h, r);
}

void paint(WM_HWIN h) {
    const Record r = get(h);
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    GUI_DrawBitmap(&bmSM_SCENTRE, rectTuneText.x0, rectTuneText.y0);
    GUI_SetFont(&GUI_Font24B_ASCII);
    GUI_SetColor(GUI_WHITE);
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    char text[32];
    // Twelve notes to an octave, starting at -1: 60 gives "C  4", 0 gives "C  -1" and 127 gives "G
    // 9".
    std::snprintf(text, sizeof text, "%s  %d", strTune[r.s.tune % 12], r.s.tune / 12 - 1);
    GUI_RECT area = rectTuneText;
    GUI_DispStringInRect(text, &area, GUI_TA_HCENTER | GUI_TA_VCENTER);
    if (r.s.mode == 1) {
        GUI_DrawBitmap(&bmSM_MCENTRE, rectChannelText.x0, rectChannelText.y0);
        // Channels are stored as 0..15 and shown as 1..16.
        std::snprintf(text, sizeof text, "MIDI Channel %d", r.s.channel + 1);
        area = rectChannelText;
        GUI_DispStringInRect(text, &area, GUI_TA_HCENTER | GUI_TA_VCENTER);
    } else {
        for (int k = 0; k < 5; ++k) {
            const int group = r.s.voices >> (2 * k);
            if ((group & 1) == 0) {
                // The empty slot; the slots after it stay blank.
                GUI_DrawBitmap(&bmSM_WF_OP, rectVoice[k].x0, rectVoice[k].y0);
                break;
            }
            GUI_DrawBitmap(group & 2 ? &bmSM_WF_SE : &bmSM_WF_UN, rectVoice[k].x0, rectVoice[k].y0);
        }
    }
    GUI_SetTextMode(mode);
}

// A voice dropped on the empty slot k of widget h: a new voice of this
// string made a copy of the dragged one, assignments and all.
void drop(long h, Record& r, int k) {
    const int d = stringOf(h);
    // The synthesizer is asked first, so a refusal leaves the strip's bits untouched.
    const int index = d < 0 ? -1 : SynthInsertVoice(d, 0);
    if (index < 0) {
        // No string, or no free synthesizer channel: nothing was added.
        Drag.Finish();
        return;
    }
    AddSynthoice(&r.s);
    // Has to follow AddSynthoice(), since an absent slot cannot be selected.
    SelSynthoice(&r.s, static_cast<unsigned char>(k), 1);
    SynthCopyVoice(Drag.string, Drag.voice, d, index);
    SendVoiceParamToSynth(d, index);
    // Stored before the refresh hook runs, so whatever it reads from this window includes the new
    // voice. Drag is finished last because the copy above still needs its source.
    put(h, r);
    if (screen.refresh != nullptr) screen.refresh();
    invalidate(h, rectVoiceArea);
    Drag.Finish();
}

// A touch on the widget (or handed over by the drag window, or with no
// widget at all: h 0, where a release only ends the drag).
void onTouch(long h, const GUI_PID_STATE& state) {
    Record r{};
    int k = -1;
    bool isNew = false;
    if (h != 0) {
        r = get(h);
        // A string on the MIDI output has no slots: touches of its own do
        // nothing, and a voice let go over it only ends the drag.
        if (r.s.mode == 1 && Drag.string < 0) return;
        if (r.s.mode != 1) k = GetTouchedVoice(&state, &r, isNew);
    }
    if (state.Pressed) {
        // The first press on an existing voice only remembers it; the drag window appears with a
        // later pressed message. An empty slot cannot be dragged.
        if (Drag.string < 0) {
            if (h != 0 && k >= 0 && !isNew) {
                Drag.string = stringOf(h);
                Drag.voice = k;
            }
        } else if (h != 0) {
            const WM_HWIN w = static_cast<WM_HWIN>(h);
            Drag.MoveOn(state.x + WM_GetWindowOrgX(w), state.y + WM_GetWindowOrgY(w),
                        WM_GetParent(w));
        }
        return;
    }
    if (Drag.string >= 0) {
        if (h != 0 && isNew) {
            drop(h, r, k);
            return;
        }
        // Worked out before Finish() resets Drag. A plain tap is also a short drag: let go on the
        // voice where it began, it goes on below to make that voice current, while a release
        // elsewhere ends here.
        const bool onItsVoice = h != 0 && Drag.string == stringOf(h) && Drag.voice == k;
        Drag.Finish();
        if (!onItsVoice) return;
    }
    if (h == 0 || k < 0) return;
    if (!isNew) {
        setCurrentVoice(r.s, k);
        put(h, r);
        WM_NotifyParent(static_cast<WM_HWIN>(h), VESK_NOTIFY_RELEASED);
    } else {
        AddSynthoice(&r.s);
        SelSynthoice(&r.s, static_cast<unsigned char>(k), 1);
        // voiceInfo belongs to the window, so this flag takes effect directly, while the bits in r
        // wait for put().
        if (r.voiceInfo[k] != nullptr) r.voiceInfo[k]->present = 1;
        setCurrentVoice(r.s, k);
        put(h, r);
        WM_NotifyParent(static_cast<WM_HWIN>(h), VESK_STRING_NOTIFY_NEW_VOICE);
    }
    // The notification has run the parent's code by now, so the window is checked again before it
    // is redrawn.
    if (WM_IsWindow(static_cast<WM_HWIN>(h))) invalidate(h, rectVoiceArea);
}

// Handles a released child button. The record is stored before the parent is notified, so the
// parent reads the new value. Tune wraps within 0..127 and channel within 0..15, so one step up
// from 127 gives 0.
void onChild(WM_HWIN h, WM_HWIN child) {
    Record r = get(h);
    switch (WM_GetId(child)) {
        case VESK_STRING_TUNE_DOWN:
        case VESK_STRING_TUNE_UP:
            if (WM_GetId(child) == VESK_STRING_TUNE_UP)
                r.s.tune = static_cast<unsigned char>(r.s.tune >= 127 ? 0 : r.s.tune + 1);
            else
                r.s.tune = static_cast<unsigned char>(r.s.tune == 0 ? 127 : r.s.tune - 1);
            put(h, r);
            invalidate(h, rectTuneText);
            WM_NotifyParent(h, VESK_NOTIFY_VALUE_CHANGED);
            break;
        case VESK_STRING_SYNTH:
            // A radio button only switches itself on, so its partner has to be switched off here.
            VeskRadio_SetStatus(r.hMidiRadio, 0);
            SwitchSynthMode(0, &r);
            put(h, r);
            invalidate(h, rectVoiceArea);
            WM_NotifyParent(h, VESK_STRING_NOTIFY_SYNTH);
            break;
        case VESK_STRING_MIDI:
            VeskRadio_SetStatus(r.hSynthRadio, 0);
            SwitchSynthMode(1, &r);
            put(h, r);
            invalidate(h, rectVoiceArea);
            WM_NotifyParent(h, VESK_NOTIFY_RELEASED_OUTSIDE);
            break;
        case VESK_STRING_CHANNEL_DOWN:
        case VESK_STRING_CHANNEL_UP:
            if (WM_GetId(child) == VESK_STRING_CHANNEL_UP)
                r.s.channel = static_cast<unsigned char>(r.s.channel >= 15 ? 0 : r.s.channel + 1);
            else
                r.s.channel = static_cast<unsigned char>(r.s.channel == 0 ? 15 : r.s.channel - 1);
            put(h, r);
            invalidate(h, rectChannelText);
            WM_NotifyParent(h, VESK_NOTIFY_RELEASED_OUTSIDE);
            break;
        default: break;
    }
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_PAINT: paint(h); break;
        case WM_TOUCH:
            if (msg->Data.p != nullptr) {
                onTouch(h, *static_cast<const GUI_PID_STATE*>(msg->Data.p));
            } else if (Drag.string >= 0 && Drag.hDragWin == 0 && Drag.string == stringOf(h)) {
                // The finger left the string before the voice was seen to
                // move: the drag window appears over the voice and takes
                // the capture, so that the release still reaches the drag.
                const GUI_RECT& slot = rectVoice[Drag.voice];
                Drag.MoveOn(WM_GetWindowOrgX(h) + (slot.x0 + slot.x1) / 2, WM_GetWindowOrgY(h) + (slot.y0 + slot.y1) / 2,
                            WM_GetParent(h));
            }
            break;
        case WM_DELETE:
            // The kit deletes a strip with its parent (the synth screen's
            // window, and everything on it) without VeskSynthString_Delete:
            // the voice records go with the window either way.
            freeVoiceRecords(h);
            break;
        case WM_GET_ID: msg->Data.v = get(h).id; break;
        case VESK_STRING_GET_VOICES: msg->Data.v = get(h).s.voices; break;
        case WM_NOTIFY_PARENT:
            if (msg->Data.v == WM_NOTIFICATION_RELEASED) onChild(h, msg->hWinSrc);
            break;
        default: WM_DefaultProc(msg); break;
    }
}

void dragCallback(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_PAINT:
            if (Drag.hDragWin != 0) GUI_DrawBitmap(&bmSM_DRAG, 0, 0);
            break;
        case WM_TOUCH: {
            if (msg->Data.p == nullptr) break;
            GUI_PID_STATE state = *static_cast<const GUI_PID_STATE*>(msg->Data.p);
            // Turned into screen coordinates, because the window moves with the finger and its own
            // would shift along with it.
            state.x += WM_GetWindowOrgX(msg->hWin);
            state.y += WM_GetWindowOrgY(msg->hWin);
            // The voice follows the finger over the gaps between strings too.
            if (state.Pressed) {
                Drag.MoveOn(state.x, state.y, WM_GetParent(msg->hWin));
                break;
            }
            // Without a hook the widget is 0, and the release then just ends the drag.
            const long widget = screen.stringAt != nullptr ? screen.stringAt(state.x, state.y) : 0;
            onTouch(widget, state);
            break;
        }
        case WM_CAPTURE_RELEASED: Drag.Finish(); break;
        default: WM_DefaultProc(msg); break;
    }
}

bool dragInProgress() { return Drag.string >= 0; }
void dragMoveOn(int x, int y, long parent) { Drag.MoveOn(x, y, parent); }

}  // namespace

// Installs the hooks and also offers the drag functions to the widget framework, so that a drag
// can go on over other widgets.
void VeskSynthString_SetScreen(const VeskSynthStringScreen& s) {
    screen = s;
    VeskSetVoiceDrag(VeskVoiceDrag{dragInProgress, dragMoveOn});
}

long VeskSynthString_Create(int x, int y, int, int, long parent, int id) {
    const WM_HWIN h = WM_CreateWindowAsChild(x, y, kWidth, kHeight, static_cast<WM_HWIN>(parent),
                                             WM_CF_SHOW | WM_CF_MEMDEV, callback, sizeof(Record));
    if (h == 0) return 0;
    Record r{};
    r.id = id;
    // The window owns these five records; they are freed when it is deleted.
    for (__VOICE_INFO*& v : r.voiceInfo) v = new __VOICE_INFO{};
    put(h, r);
    // The record (with its id) must be in place before the children notify.
    VeskSynthString_CreateItems(h);
    return h;
}

void VeskSynthString_CreateItems(long h) {
    Record r = get(h);
    r.hTuneDown = VeskCreateBitmapButton(0, 2, h, VESK_STRING_TUNE_DOWN, &bmSM_SLA_UN, &bmSM_SLA_SE);
    r.hTuneUp = VeskCreateBitmapButton(139, 2, h, VESK_STRING_TUNE_UP, &bmSM_SRA_UN, &bmSM_SRA_SE);
    r.hSynthRadio = VeskRadio_Create(566, 0, bmSM_SYNTH_UN.XSize, bmSM_SYNTH_UN.YSize, h, VESK_STRING_SYNTH, 0,
                                     &bmSM_SYNTH_UN, &bmSM_SYNTH_SE);
    r.hMidiRadio = VeskRadio_Create(679, 0, bmSM_MIDI_UN.XSize, bmSM_MIDI_UN.YSize, h, VESK_STRING_MIDI, 0,
                                    &bmSM_MIDI_UN, &bmSM_MIDI_SE);
    r.hChannelDown = VeskCreateBitmapButton(201, 0, h, VESK_STRING_CHANNEL_DOWN, &bmSM_MLA_UN, &bmSM_MLA_SE);
    r.hChannelUp = VeskCreateBitmapButton(504, 0, h, VESK_STRING_CHANNEL_UP, &bmSM_MRA_UN, &bmSM_MRA_SE);
    // A strip starts in synth mode. The channel arrows share the space of the voice slots, so they
    // are hidden until SwitchSynthMode() shows them.
    WM_HideWindow(static_cast<WM_HWIN>(r.hChannelDown));
    WM_HideWindow(static_cast<WM_HWIN>(r.hChannelUp));
    VeskRadio_SetStatus(r.hSynthRadio, 1);
    put(h, r);
}

// Deletes the buttons and frees the voice records but keeps the strip's window. The zeroed handles
// are stored before freeVoiceRecords(), which reads the record anew and would otherwise bring the
// old ones back.
void VeskSynthString_DeleteItems(long h) {
    if (!WM_IsWindow(static_cast<WM_HWIN>(h))) return;
    Record r = get(h);
    for (long* child : {&r.hTuneDown, &r.hTuneUp, &r.hChannelDown, &r.hChannelUp, &r.hSynthRadio, &r.hMidiRadio}) {
        if (WM_IsWindow(static_cast<WM_HWIN>(*child))) WM_DeleteWindow(static_cast<WM_HWIN>(*child));
        *child = 0;
    }
    put(h, r);
    freeVoiceRecords(h);
}

void VeskSynthString_Delete(long h) {
    VeskSynthString_DeleteItems(h);
    if (WM_IsWindow(static_cast<WM_HWIN>(h))) WM_DeleteWindow(static_cast<WM_HWIN>(h));
}

void VeskSynthString_SetTune(long h, unsigned char note) {
    Record r = get(h);
    r.s.tune = note;
    put(h, r);
    invalidate(h, rectTuneText);
}

unsigned char VeskSynthString_GetTune(long h) { return get(h).s.tune; }
unsigned char VeskSynthString_GetChannel(long h) { return get(h).s.channel; }
unsigned char VeskSynthString_GetMode(long h) { return get(h).s.mode; }

void VeskSynthString_SwitchSynthMode(long h, unsigned char mode, unsigned char channel) {
    Record r = get(h);
    // The channel is taken over only for MIDI; going back to synth leaves the stored one as it
    // was.
    if (mode == 1) {
        r.s.channel = channel;
        VeskRadio_SetStatus(r.hMidiRadio, 1);
        VeskRadio_SetStatus(r.hSynthRadio, 0);
    } else {
        VeskRadio_SetStatus(r.hSynthRadio, 1);
        VeskRadio_SetStatus(r.hMidiRadio, 0);
    }
    SwitchSynthMode(mode, &r);
    SynthTurnNotesOff();
    put(h, r);
}

void VeskSynthString_SetVoice(long h, int voices) {
    Record r = get(h);
    // Replaces the whole word, so the caller's value must carry the current slot in its upper bits
    // too.
    r.s.voices = voices;
    put(h, r);
    invalidate(h, rectVoiceArea);
}

int VeskSynthString_GetVoiceIndex(long h) { return currentVoice(get(h).s); }

// Returns the window's own record, not a copy; the pointer is good until the strip or its items
// are deleted. A slot outside 0..4 or an invalid window gives null.
__VOICE_INFO* VeskSynthString_GetVoice(long h, int k) {
    if (k < 0 || k >= 5 || !WM_IsWindow(static_cast<WM_HWIN>(h))) return nullptr;
    return get(h).voiceInfo[k];
}

// Removes the current voice and closes the gap. The highest occupied slot loses its bits, the
// records after the current one move down, and the slot left over is blanked. With three voices
// and slot 1 current, slot 2's bits go, record 2 is copied to 1 and record 2 is cleared. The
// current index stays the same.
void VeskSynthString_DelSynthoice(long h) {
    Record r = get(h);
    for (int g = 4; g >= 0; --g)
        if ((r.s.voices >> (2 * g)) & 3) {
            r.s.voices &= ~(3 << (2 * g));
            break;
        }
    const int i = currentVoice(r.s);
    for (int j = i; j >= 0 && j < 4 && r.voiceInfo[j + 1]->present; ++j) *r.voiceInfo[j] = *r.voiceInfo[j + 1];
    const int freed = GetFirstUnavailableSynthoice(&r.s);
    if (freed < 5) *r.voiceInfo[freed] = __VOICE_INFO{};
    put(h, r);
    invalidate(h, rectVoiceArea);
}

// Marks the lowest free slot as present without selecting it; returns 0 when all five are taken.
int AddSynthoice(__VESKSTRING* s) {
    for (int k = 0; k < 5; ++k)
        if (((s->voices >> (2 * k)) & 1) == 0) {
            s->voices |= 1 << (2 * k);
            return 1;
        }
    return 0;
}

// Changes only the selected bit and returns 0 for an absent slot or one beyond the fifth.
int SelSynthoice(__VESKSTRING* s, unsigned char k, unsigned char on) {
    if (k >= 5 || ((s->voices >> (2 * k)) & 1) == 0) return 0;
    if (on)
        s->voices |= 2 << (2 * k);
    else
        s->voices &= ~(2 << (2 * k));
    return 1;
}

// Counts the voices present from slot 0 up, which is also the index of the first free slot; 5
// means full.
int GetFirstUnavailableSynthoice(const __VESKSTRING* s) {
    int n = 0;
    while (n < 5 && ((s->voices >> (2 * n)) & 1)) ++n;
    return n;
}

// Finds the slot under the finger among the voices and the one empty slot after them. With two
// voices, slot 2 returns 2 with isNew set, slot 0 returns 0 without it, and slot 4 returns -1.
// With five voices nothing counts as new.
int GetTouchedVoice(const GUI_PID_STATE* state, const __VESKSYNTHSTRING* r, bool& isNew) {
    isNew = true;
    const int n = GetFirstUnavailableSynthoice(&r->s);
    int start = n;
    if (n > 4) {
        start = 4;
        isNew = false;
    }
    for (int k = start; k >= 0; --k)
        if (inside(rectVoice[k], state->x, state->y)) {
            if (k != start) isNew = false;
            return k;
        }
    isNew = false;
    return -1;
}

// Shows or hides the arrows at once, but sets the mode only in the caller's copy, which must then
// be put back.
void SwitchSynthMode(unsigned char mode, __VESKSYNTHSTRING* r) {
    for (long arrow : {r->hChannelDown, r->hChannelUp}) {
        if (mode == 1)
            WM_ShowWindow(static_cast<WM_HWIN>(arrow));
        else
            WM_HideWindow(static_cast<WM_HWIN>(arrow));
    }
    r->s.mode = mode;
}

void DragVoice::MoveOn(int x, int y, long parent) {
    const int w = bmSM_DRAG.XSize, h = bmSM_DRAG.YSize;
    // Centres the picture on the finger and holds it within the slot columns, x 201..566;
    // vertically it moves freely between strings.
    const int x0 = std::clamp(x - w / 2, 201, 566 - w), y0 = y - h / 2;
    if (hDragWin == 0) {
        hDragWin = WM_CreateWindowAsChild(x0, y0, w, h, static_cast<WM_HWIN>(parent), WM_CF_SHOW | WM_CF_MEMDEV,
                                          dragCallback, 0);
        // From here on the finger's messages go to the drag window instead of the strip.
        WM_SetCapture(static_cast<WM_HWIN>(hDragWin), 0);
    }
    const WM_HWIN win = static_cast<WM_HWIN>(hDragWin);
    WM_MoveTo(win, x0, y0);
    WM_InvalidateWindow(win);
}

void DragVoice::Finish() {
    string = -1;
    const long win = hDragWin;
    // Cleared before the capture is released: that can send WM_CAPTURE_RELEASED, which calls
    // Finish() again, and the inner call then finds no window to delete.
    hDragWin = 0;
    if (win != 0 && WM_IsWindow(static_cast<WM_HWIN>(win))) {
        if (WM_HasCaptured(static_cast<WM_HWIN>(win))) WM_ReleaseCapture();
        WM_DeleteWindow(static_cast<WM_HWIN>(win));
    }
}
