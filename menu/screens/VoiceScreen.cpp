/*
 * Runs the voice editor: a sideways slide of parameter controls, wave arrows, two effect boxes and
 * an option strip built on demand. The slide's notifications reach slideProc, the strip's reach
 * stripProc and the rest reach VoiceProc; there they become calls for the voice given by
 * SynthGetStringIndex and SynthGetVoiceIndex. The controls themselves hold the values:
 * UpdateVoiceInfo loads them from a slot record, and leave has them read back through
 * GetVoiceInfo. Only the wave is kept apart, as voiceIndex into strVoicetype. CreateVoiceScreen
 * must run first, since it reads the wave names and builds the window.
 */
#include "menu/screens/VoiceScreen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <type_traits>

#include "main/Globals.h"
#include "menu/framework/CommComponent.h"
#include "menu/framework/ControlMenuAssign.h"
#include "menu/framework/DialogBox.h"
#include "menu/framework/ScreenTitle.h"
#include "menu/framework/SlidePaging.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "menu/framework/VeskWidget.h"
#include "menu/screens/EffectScreen.h"
#include "menu/screens/CurrentVoice.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

std::vector<std::string> strVoicetype;
// Null while no strip exists. The constructor sets it and the destructor clears it, so code here
// that deletes the strip needn't reset it.
OptionSubWin* OptionSubWin::pOptionSubWin = nullptr;

namespace {

// Caps only the top: 130 becomes 127, while a negative position would pass unchanged.
int clamp127(int v) { return std::min(v, 127); }
// The filter types 1..7 share the positions in steps of 18; the last step
// is short, and its top positions are type 7 too.
int filterType(int v) { return v <= 125 ? v / 18 + 1 : 7; }
// Spreads a position over a wider range in steps of 128: 64 gives 8192 and 127 gives 16256.
int pitchWheel(int v) { return v * 128; }

// One parameter: its control, label, place on the slide, facade operation,
// the value sent for a position, and whether its label offers the
// set-control menu.
struct VoiceRow {
    // Identifies the control and, through recordByte, also fixes its byte in the slot record, so
    // renumbering an id moves its stored value.
    int id = 0;
    const char* label = nullptr;
    int x = 0, y = 0;
    void (*send)(int string, int voice, int value) = nullptr;
    // Applied only to what is sent. The slot record keeps the raw position, so a converted value
    // never comes back into the control.
    int (*value)(int position) = clamp127;
    VeskValueText text = nullptr;
    // False makes openControlMenu return without a menu, as for LEVEL and FILT TYPE.
    bool assignable = true;
};

// Columns lie 350 pixels apart and rows 86, which leaves gaps of 22 and 20 around controls of 328
// by 66. The order is free, since the record byte comes from the id, but hRows uses the same
// index.
const VoiceRow kRows[] = {
    {.id = VOICE_LEVEL, .label = "LEVEL", .y = 15, .send = SynthVoiceChannelVolume, .assignable = false},
    {.id = VOICE_AMP_ATTACK, .label = "AMP ATTACK", .y = 101, .send = SynthVoiceAmpEnvAttack},
    {.id = VOICE_AMP_DECAY, .label = "AMP DECAY", .y = 187, .send = SynthVoiceAmpEnvDecay},
    {.id = VOICE_AMP_RELEASE, .label = "AMP RELEASE", .y = 273, .send = SynthVoiceAmpEnvRelease},
    {.id = VOICE_VELOCITY, .label = "VELOCITY", .x = 350, .y = 15, .send = SynthVoiceVoiceVelocity},
    {.id = VOICE_REVERB_SEND, .label = "REVERB SEND", .x = 350, .y = 101, .send = SynthVoiceReverbSend},
    {.id = VOICE_DETUNE_COARSE, .label = "DETUNE COARSE", .x = 350, .y = 187, .send = SynthVoiceDetuneCourse},
    {.id = VOICE_DETUNE_FINE, .label = "DETUNE FINE", .x = 350, .y = 273, .send = SynthVoiceDetuneFine},
    {.id = VOICE_FILTER_TYPE, .label = "FILT TYPE", .x = 700, .y = 15, .send = SynthVoiceFilterType,
     .value = filterType, .text = FilterTypeInfo, .assignable = false},
    {.id = VOICE_FILTER_ATTACK, .label = "FILT ATTACK", .x = 700, .y = 101, .send = SynthVoiceFilterAttack},
    {.id = VOICE_FILTER_DECAY, .label = "FILT DECAY", .x = 700, .y = 187, .send = SynthVoiceFilterDecay},
    {.id = VOICE_FILTER_RELEASE, .label = "FILT RELEASE", .x = 700, .y = 273, .send = SynthVoiceFilterRelease},
    {.id = VOICE_FILTER_FREQUENCY, .label = "FILT FREQUENCY", .x = 1050, .y = 15, .send = SynthVoiceFilterFrequency},
    {.id = VOICE_FILTER_RESONANCE, .label = "FILT RESONANCE", .x = 1050, .y = 101, .send = SynthVoiceFilterResonance},
    {.id = VOICE_VIBRATO_RATE, .label = "VIBRATE RATE", .x = 1400, .y = 15, .send = SynthVoiceVibrateRate},
    {.id = VOICE_VIBRATO_DEPTH, .label = "VIBRATE DEPTH", .x = 1400, .y = 101, .send = SynthVoiceVibrateDepth},
    {.id = VOICE_VIBRATO_DELAY, .label = "VIBRATE DELAY", .x = 1400, .y = 187, .send = SynthVoiceVibrateDelay},
    {.id = VOICE_PAN, .label = "PAN", .x = 1750, .y = 15, .send = SynthVoicePan},
    {.id = VOICE_PITCH_WHEEL, .label = "PITCH WHEEL", .x = 1750, .y = 101, .send = SynthVoicePitchWheel,
     .value = pitchWheel},
    {.id = VOICE_PITCH_BEND_SEMITONES, .label = "PITCH BEND AMT.", .x = 1750, .y = 187,
     .send = SynthVoicePitchBendSemitones},
    {.id = VOICE_PORTAMENTO_TIME, .label = "PORTM TIME", .x = 1750, .y = 273, .send = SynthVoicePortamentoTime},
};
// One control per parameter byte of the voice slot record.
constexpr int kRowCount = static_cast<int>(std::size(kRows));
// Stops the build when a row is added without its byte or the reverse. It checks only the count:
// each id must also lie within kRowCount of VOICE_AMP_ATTACK, or GetVoiceInfo and UpdateVoiceInfo
// would index outside params.
static_assert(std::size(kRows) == std::extent_v<decltype(__VOICE_INFO::params)>);

WM_HWIN hVoice = 0;
WM_HWIN hWaveLeft = 0, hWaveRight = 0, hPlus = 0, hIndicator = 0;
long hSlide = 0;
// Same index as kRows; zero while the slide's controls don't exist.
long hRows[kRowCount] = {};
__COMMCOMPONENT comm{};
// Index into strVoicetype of the wave shown. paint and UpdateVoiceInfo both check it against the
// list's size.
int voiceIndex = 0;
SidePager pager;
// The part of the window with the wave's name, so that a new wave repaints this and not the whole
// screen.
const GUI_RECT rectModType{250, 62, 550, 130};

// The zones start below the wave choice.
SidePager voicePager() { return MakeSidePager(132, 50, 170); }

// Gives -1 for an id that belongs to no row, which rowNotification takes as not its concern.
int rowIndex(int id) {
    for (int i = 0; i < kRowCount; ++i)
        if (kRows[i].id == id) return i;
    return -1;
}

// The byte of a parameter in the voice slot record: 2801 is byte 3.
int recordByte(int id) { return id - VOICE_AMP_ATTACK + 3; }

// A negative string or voice index means that no voice is current; the controls may still move
// then, but nothing is sent.
bool haveVoice() { return SynthGetStringIndex() >= 0 && SynthGetVoiceIndex() >= 0; }

// The drag centres of the assignable parameters (but PORTM TIME, whose
// drags glide from wherever they start) at the positions shown. They follow
// what the player set (which marked the preset modified then): opening or
// leaving a voice changes nothing the player chose, so no modified mark.
void setDragCentres() {
    const int s = SynthGetStringIndex(), v = SynthGetVoiceIndex();
    // Remembers whether the lock was held already: only a lock taken here is released at the end,
    // so a caller's own lock outlasts this call.
    const bool locked = lockModified;
    LockModified();
    for (int i = 0; i < kRowCount; ++i)
        if (kRows[i].id != VOICE_PORTAMENTO_TIME)
            VoiceSetDragCentre(SynthTranslateEffect(kRows[i].id), s, v, VeskSmallProgressCombo_GetPercent(hRows[i]));
    if (!locked) UnlockModified();
}

// Runs inside the slide's WM_CREATE, so the controls become children of the slide, move with it
// and notify slideProc instead of VoiceProc.
void createRows(WM_HWIN slide) {
    for (int i = 0; i < kRowCount; ++i) {
        const VoiceRow& r = kRows[i];
        hRows[i] = VeskSmallProgressCombo_CreateEx(r.x, r.y, 328, 66, slide, WM_CF_SHOW | WM_CF_MEMDEV, r.id, r.label,
                                                   r.text);
    }
}

void deleteRows() {
    for (long& h : hRows) {
        VeskSmallProgressCombo_Delete(h);
        // A cleared handle matches no source, so rowNotification ignores a late message from a
        // deleted control.
        h = 0;
    }
}

// Opens the menu at the control's own place and presets it with the effect now assigned to this
// parameter for the current voice. The player's choice arrives later as a release with a menu id,
// which onRelease handles.
void openControlMenu(int i) {
    const VoiceRow& r = kRows[i];
    if (!r.assignable) return;
    const WM_HWIN h = static_cast<WM_HWIN>(hRows[i]);
    VeskSetcontrolmenu_Popup(hVoice, h, WM_GetWindowOrgX(h), WM_GetWindowOrgY(h));
    PresetControlMenu(VoiceFindEffect(SynthTranslateEffect(r.id), SynthGetStringIndex(), SynthGetVoiceIndex()));
}

// A notification of a parameter (from the slide).
void rowNotification(WM_HWIN source, int code) {
    const int i = rowIndex(WM_GetId(source));
    // The id alone is not enough: the message must also come from the very control stored for that
    // row.
    if (i < 0 || hRows[i] != static_cast<long>(source)) return;
    if (code == VESK_NOTIFY_RELEASED_OUTSIDE) openControlMenu(i);
    if (code == VESK_NOTIFY_VALUE_CHANGED && haveVoice()) {
        const VoiceRow& r = kRows[i];
        // The position is read back from the control and converted by the row. For FILT TYPE,
        // position 40 gives 40 / 18 + 1, so type 3 is sent.
        r.send(SynthGetStringIndex(), SynthGetVoiceIndex(), r.value(VeskSmallProgressCombo_GetPercent(hRows[i])));
    }
}

void slideProc(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_CREATE: createRows(msg->hWin); break;
        case WM_DELETE: deleteRows(); break;
        case WM_PAINT:
            GUI_SetBkColor(GUI_BLACK);
            GUI_Clear();
            break;
        case WM_NOTIFY_PARENT: rowNotification(msg->hWinSrc, msg->Data.v); break;
        default: WM_DefaultProc(msg); break;
    }
}

void chooseWave(int id) {
    // The list must hold at least one name, which ReadVoiceTypesFromFile ensures; with none, a
    // step to the left would give -1.
    const int n = static_cast<int>(strVoicetype.size());
    // Wraps at both ends: with five waves, right from 4 gives 0 and left from 0 gives 4.
    voiceIndex = id == VOICE_WAVE_RIGHT ? (voiceIndex + 1 >= n ? 0 : voiceIndex + 1)
                                        : (voiceIndex - 1 < 0 ? n - 1 : voiceIndex - 1);
    WM_InvalidateRect(hVoice, &rectModType);
    // Sounding notes are ended before the wave changes under them.
    SynthTurnNotesOff();
    SynthVoiceSetWave(SynthGetStringIndex(), SynthGetVoiceIndex(), voiceIndex);
}

// FX1 and FX2 exclude each other but may both be off; the block switched
// off goes first, so that the voice is never routed to both.
void route(int id) {
    // Clearing the other box first leaves at most one checked, so VoiceGetFX below gives the new
    // choice. With FX1 on and FX2 tapped, FX1 is cleared, the result is 2, block 0 goes off and
    // then block 1 goes on. The boxes change even when there is no voice to route.
    VeskCheckbox_SetStatus(id == COMM_ID_FX1 ? comm.hFx2 : comm.hFx1, 0);
    if (!haveVoice()) return;
    const int s = SynthGetStringIndex(), v = SynthGetVoiceIndex();
    switch (VoiceGetFX()) {
        case 1:
            SynthVoiceSetFX(s, v, 1, false);
            SynthVoiceSetFX(s, v, 0, true);
            break;
        case 2:
            SynthVoiceSetFX(s, v, 0, false);
            SynthVoiceSetFX(s, v, 1, true);
            break;
        default:
            SynthVoiceSetFX(s, v, 0, false);
            SynthVoiceSetFX(s, v, 1, false);
            break;
    }
}

void showOptions() {
    // The hide button only hides the strip, so an existing one is shown again instead of building
    // a second. The bare new is no loss: the constructor stores the object in pOptionSubWin.
    if (OptionSubWin::pOptionSubWin != nullptr)
        OptionSubWin::pOptionSubWin->Show();
    else
        new OptionSubWin(hVoice);
}

// The strip goes with solo and mute off: they only ever hold while it shows.
void closeOptions() {
    if (OptionSubWin::pOptionSubWin == nullptr) return;
    SynthMuteVoice(SynthGetStringIndex(), SynthGetVoiceIndex(), false);
    SynthSoloVoice(SynthGetStringIndex(), SynthGetVoiceIndex(), false);
    // The destructor clears the pointer, so a second call returns at the first line.
    delete OptionSubWin::pOptionSubWin;
}

void leave() {
    // The strip goes first, while the string and voice indices still name the edited voice whose
    // mute and solo it switches off.
    closeOptions();
    if (haveVoice()) setDragCentres();
    // GetVoiceInfo is handed over as the function that fills the slot record from the controls, so
    // they must still exist here.
    SynthEditVoice(GetVoiceInfo);
    ReturnFromVoiceEditor(hVoice);
    UpdateSynthSettingEx(REFRESH_SYNTH, 1);
}

void onRelease(int id) {
    switch (id) {
        case VOICE_WAVE_LEFT:
        case VOICE_WAVE_RIGHT: chooseWave(id); break;
        case VOICE_PLUS: showOptions(); break;
        case COMM_ID_CLOSE: leave(); break;
        default:
            // The menu's eight choices have consecutive ids. haveVoice comes before the casts
            // because an index of -1 would turn into 255 as an unsigned char.
            if (id >= VESK_MENU_FIRST_CHOICE && id <= VESK_MENU_FIRST_CHOICE + 7 && haveVoice())
                AssignVoiceControlMenuProc(id, static_cast<unsigned char>(SynthGetStringIndex()),
                                           static_cast<unsigned char>(SynthGetVoiceIndex()));
            break;
    }
}

void notify(WM_MESSAGE* msg) {
    const int id = WM_GetId(msg->hWinSrc);
    // The FX boxes are this screen's check boxes, not the common row's radios.
    if (id == COMM_ID_FX1 || id == COMM_ID_FX2) {
        if (msg->Data.v == VESK_NOTIFY_RELEASED) route(id);
        // Returns for every notification of the two boxes, not just the release, so that
        // DispatchCommComponent gets none of them.
        return;
    }
    // A result of 0 ends the handling here; otherwise a release goes on to onRelease, that of the
    // close button included.
    if (DispatchCommComponent(msg, &comm) == 0) return;
    if (msg->Data.v == WM_NOTIFICATION_RELEASED) onRelease(id);
}

void createItems(WM_HWIN h) {
    // Must come before the FX boxes are made: they are stored in fields of comm, and this
    // assignment would overwrite them.
    comm = CreateCommComponentEx(h, COMM_CLOSE);
    CreateTypeArrows(h, VOICE_WAVE_LEFT, VOICE_WAVE_RIGHT);
    // CreateTypeArrows is used without a result, so the handles are fetched by id; deleteItems
    // needs them.
    hWaveLeft = WM_GetDialogItem(h, VOICE_WAVE_LEFT);
    hWaveRight = WM_GetDialogItem(h, VOICE_WAVE_RIGHT);
    // The view is 700 pixels wide and the slide 2100, so it holds three views of two columns each.
    // The controls are created by slideProc during this call.
    hIndicator = CreateSlideHost(50, bmEMPTYTITLEBAR.YSize + bmDISTYPEAREA.YSize + 2, 800 - 100, bmSLIDER.YSize, h,
                                 2100, slideProc, &hSlide);
    const int fx1 = bmFX1_NORMAL.XSize, fx2 = bmFX2_NORMAL.XSize;
    comm.hFx1 = VeskCheckbox_Create(2, 500, fx1, bmFX1_NORMAL.YSize, h, COMM_ID_FX1, 0, &bmFX1_NORMAL, &bmFX1_PRESSED);
    comm.hFx2 = VeskCheckbox_Create(fx1 + 2, 500, fx2, bmFX2_NORMAL.YSize, h, COMM_ID_FX2, 0, &bmFX2_NORMAL,
                                    &bmFX2_PRESSED);
    hPlus = VeskCreateBitmapButton(fx1 + 2 + fx2 + 2, 500, h, VOICE_PLUS, &bmVC_PLUS_UN, &bmVC_PLUS_SE);
}

void deleteItems() {
    for (WM_HWIN* w : {&hWaveLeft, &hWaveRight, &hPlus, &hIndicator}) {
        // A child may be gone already, so each handle is tested before deletion and then cleared,
        // which makes a repeated call harmless.
        if (WM_IsWindow(*w)) WM_DeleteWindow(*w);
        *w = 0;
    }
    hSlide = 0;
    DeleteCommComponent(comm);
    comm = __COMMCOMPONENT{};
}

void paint() {
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    PaintScreenTitle("VOICE");
    const int n = static_cast<int>(strVoicetype.size());
    // Without a name for the index, an empty one is painted instead of reading past the list.
    EffectScreen_PaintTypeName(voiceIndex < n ? strVoicetype[static_cast<std::size_t>(voiceIndex)].c_str() : "");
    SidePager_Paint(pager, hVoice, hSlide);
}

void stripProc(WM_MESSAGE* msg) {
    // Taken from the static pointer, as a window procedure has no object of its own. It is null
    // when no strip is registered, hence the tests below.
    OptionSubWin* strip = OptionSubWin::pOptionSubWin;
    switch (msg->MsgId) {
        case WM_PAINT:
            GUI_SetBkColor(GUI_BLACK);
            GUI_Clear();
            break;
        case WM_DELETE:
            if (strip != nullptr) strip->DeleteItems();
            break;
        case WM_NOTIFY_PARENT: {
            if (strip == nullptr || msg->Data.v != WM_NOTIFICATION_RELEASED) break;
            // Read once, before any action, so that the delete branch works throughout with the
            // voice the player saw.
            const int s = SynthGetStringIndex(), v = SynthGetVoiceIndex();
            const long source = msg->hWinSrc;
            // Sources are told apart by handle, not by id: the strip's ids 2798 to 2800 are also
            // those of the plus button and the wave arrows.
            if (source == strip->hideButton) {
                strip->Hide();
            } else if (source == strip->soloBox) {
                // Solo and mute exclude each other. The other one is unchecked and switched off
                // before this one is applied, so the voice is never left with both.
                if (VeskCheckbox_GetStatus(strip->muteBox)) {
                    VeskCheckbox_SetStatus(strip->muteBox, 0);
                    SynthMuteVoice(s, v, false);
                }
                SynthSoloVoice(s, v, VeskCheckbox_GetStatus(strip->soloBox));
            } else if (source == strip->muteBox) {
                if (VeskCheckbox_GetStatus(strip->soloBox)) {
                    VeskCheckbox_SetStatus(strip->soloBox, 0);
                    SynthSoloVoice(s, v, false);
                }
                SynthMuteVoice(s, v, VeskCheckbox_GetStatus(strip->muteBox));
            } else if (source == strip->deleteButton) {
                // Any answer but 1 leaves the voice and the strip as they are.
                if (Vesk_ConfirmBox("Are you sure?", "Delete this voice!", VESK_BOX_MODAL) != 1) break;
                SynthTurnNotesOff();
                // Mute and solo are taken off while the voice still exists. Unlike leave, this
                // path writes no positions back, since the slot they belong to is being deleted.
                SynthMuteVoice(s, v, false);
                SynthSoloVoice(s, v, false);
                SynthDeleteVoice();
                ReturnFromVoiceEditor(hVoice);
                UpdateSynthSettingEx(REFRESH_SYNTH, 1);
                // Comes last because it destroys the window whose message is being handled and
                // leaves the local strip pointer dangling; nothing after it may use either.
                delete OptionSubWin::pOptionSubWin;
            }
            break;
        }
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

OptionSubWin::OptionSubWin(long parent) {
    // Set before the window is created, so that stripProc finds the object for messages sent
    // during creation.
    pOptionSubWin = this;
    // Starts at y 500 like the FX boxes and the plus button, and so lies over them while shown.
    stripWindow = WM_CreateWindowAsChild(0, 500, 800, 600 / 3, static_cast<WM_HWIN>(parent),
                                         WM_CF_SHOW | WM_CF_MEMDEV, stripProc, 0);
    CreateItems(stripWindow);
}

OptionSubWin::~OptionSubWin() {
    const WM_HWIN w = static_cast<WM_HWIN>(stripWindow);
    // Cleared before the window goes, but pOptionSubWin only afterwards: stripProc needs it during
    // WM_DELETE to call DeleteItems.
    stripWindow = 0;
    if (WM_IsWindow(w)) WM_DeleteWindow(w);
    pOptionSubWin = nullptr;
}

void OptionSubWin::Show() { WM_ShowWindow(static_cast<WM_HWIN>(stripWindow)); }
void OptionSubWin::Hide() { WM_HideWindow(static_cast<WM_HWIN>(stripWindow)); }

void OptionSubWin::CreateItems(long window) {
    // Centred with 2-pixel gaps, each control as wide as its own bitmap
    // (DELETE is wider than the other three).
    const int total = bmVC_DEL_UN.XSize + bmVC_MINUS_UN.XSize + bmVC_SOLO_UN.XSize + bmVC_MUTE_UN.XSize + 6;
    // The 6 in the total is three gaps of 2. If the bitmaps were 100, 80, 80 and 80 wide, the
    // total would be 346 and the row would start at 227.
    int x = (800 - total) / 2;
    deleteButton = VeskCreateBitmapButton(x, 0, window, VOICE_OPTION_DELETE, &bmVC_DEL_UN, &bmVC_DEL_SE);
    x += bmVC_DEL_UN.XSize + 2;
    hideButton = VeskCreateBitmapButton(x, 0, window, VOICE_OPTION_HIDE, &bmVC_MINUS_UN, &bmVC_MINUS_SE);
    x += bmVC_MINUS_UN.XSize + 2;
    soloBox = VeskCheckbox_Create(x, 0, bmVC_SOLO_UN.XSize, bmVC_SOLO_UN.YSize, window, VOICE_OPTION_SOLO, 0,
                                  &bmVC_SOLO_UN, &bmVC_SOLO_SE);
    x += bmVC_SOLO_UN.XSize + 2;
    muteBox = VeskCheckbox_Create(x, 0, bmVC_MUTE_UN.XSize, bmVC_MUTE_UN.YSize, window, VOICE_OPTION_MUTE, 0,
                                  &bmVC_MUTE_UN, &bmVC_MUTE_SE);
}

void OptionSubWin::DeleteItems() {
    for (long* h : {&deleteButton, &soloBox, &muteBox, &hideButton}) {
        if (WM_IsWindow(static_cast<WM_HWIN>(*h))) WM_DeleteWindow(static_cast<WM_HWIN>(*h));
        *h = 0;
    }
}

int CreateVoiceScreen(void*) {
    // The pager, index and wave names are ready before the window exists, because painting and
    // touch use them.
    pager = voicePager();
    voiceIndex = 0;
    ReadVoiceTypesFromFile();
    hVoice = WM_CreateWindow(0, 0, 800, 600, WM_CF_MEMDEV, VoiceProc, 0);
    return 0;
}

void DeleteVoiceScreen() {
    // The strip is a child of hVoice, so it goes first; with no strip this deletes null, which
    // does nothing. Mute and solo are not touched here, only in closeOptions.
    delete OptionSubWin::pOptionSubWin;
    if (WM_IsWindow(hVoice)) WM_DeleteWindow(hVoice);
    hVoice = 0;
}

int TopVoiceScreen(long from) {
    // Zero means that there is no window to hide.
    if (from != 0) WM_HideWindow(static_cast<WM_HWIN>(from));
    WM_ShowWindow(hVoice);
    SetWindowToUpdateIfPresetModified(hVoice);
    return 0;
}

// Loads a slot record into the controls. The string and voice of that record must be the current
// ones already, because the assignment marks and the drag centres are looked up by the current
// indices. A null record changes nothing.
void UpdateVoiceInfo(__VOICE_INFO* info) {
    if (info == nullptr) return;
    // Any route other than 1 or 2 leaves both boxes unchecked.
    VeskCheckbox_SetStatus(comm.hFx1, info->fxRoute == 1 ? 1 : 0);
    VeskCheckbox_SetStatus(comm.hFx2, info->fxRoute == 2 ? 1 : 0);
    // A stored wave beyond the list, as after the file has become shorter, falls back to the first
    // name.
    voiceIndex = info->wave < strVoicetype.size() ? info->wave : 0;
    WM_InvalidateRect(hVoice, &rectModType);
    for (int i = 0; i < kRowCount; ++i)
        VeskSmallProgressCombo_SetPercentEx(hRows[i], info->params[recordByte(kRows[i].id) - 3], 0);
    const int s = SynthGetStringIndex(), v = SynthGetVoiceIndex();
    // Checks a control when its parameter has an effect assigned for this voice, that is, when the
    // lookup gives a non-empty result.
    for (int i = 0; i < kRowCount; ++i)
        VeskSmallProgressCombo_SetCheck(hRows[i], VoiceFindEffect(SynthTranslateEffect(kRows[i].id), s, v).empty() ? 0 : 1);
    // Must follow the loading loop: it takes the centres from the positions the controls now show.
    setDragCentres();
}

// The reverse of UpdateVoiceInfo, with the same byte for each row, so a record written here loads
// back to the same positions.
void GetVoiceInfo(__VOICE_INFO* info) {
    if (info == nullptr) return;
    info->fxRoute = static_cast<unsigned char>(VoiceGetFX());
    info->wave = static_cast<unsigned char>(voiceIndex);
    for (int i = 0; i < kRowCount; ++i)
        info->params[recordByte(kRows[i].id) - 3] = static_cast<unsigned char>(VeskSmallProgressCombo_GetPercent(hRows[i]));
}

void ReadVoiceTypesFromFile() {
    strVoicetype.clear();
    std::ifstream in(working_directory + "/wavetable.txt", std::ios::binary);
    if (!in) {
        std::cout << "wavetable.txt could not be opened." << std::endl;
        // Keeps the list non-empty, so that index 0 stays valid and the arrows can wrap.
        strVoicetype.push_back("error");
        return;
    }
    // Blank lines count too: the line's place in the file is the wave index sent, so skipping one
    // would shift all later waves.
    std::string line;
    while (std::getline(in, line)) strVoicetype.push_back(line);
    if (strVoicetype.empty()) {
        // The screen always shows and sends an index into the list: a file
        // without a line gets the same single name as a missing one.
        std::cout << "wavetable.txt holds no wave name." << std::endl;
        strVoicetype.push_back("error");
    }
}

void FilterTypeInfo(int value, char* text, std::size_t size) {
    static const char* const names[7] = {"LP 12dB", "BP 12dB", "HP 12dB", "OFF", "LP 24dB", "BP 24dB", "HP 24dB"};
    // Uses the same steps of 18 as filterType, counted from 0, so text and sent type agree: 40
    // shows HP 12dB and sends 3. 126 / 18 is 7 and is held at 6, which shows HP 24dB and sends 7.
    const int q = std::clamp(value / 18, 0, 6);
    std::snprintf(text, size, "FILT TYPE: %s", names[q]);
}

// The boxes are the only record of the routing on this screen; FX1 is asked first.
int VoiceGetFX() {
    if (VeskCheckbox_GetStatus(comm.hFx1)) return 1;
    if (VeskCheckbox_GetStatus(comm.hFx2)) return 2;
    return 0;
}

void VoiceProc(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_CREATE: createItems(msg->hWin); break;
        case WM_DELETE: deleteItems(); break;
        case WM_PAINT: paint(); break;
        // A touch message without data means that the finger has left the window, so there is no
        // position to page by.
        case WM_TOUCH:
            if (msg->Data.p != nullptr)
                SidePager_Touch(pager, hVoice, hSlide, *static_cast<const GUI_PID_STATE*>(msg->Data.p));
            break;
        case WM_NOTIFY_PARENT: notify(msg); break;
        default: WM_DefaultProc(msg); break;
    }
}

long VoiceScreenWindow() { return hVoice; }
long VoiceScreenSlide() { return hSlide; }
int VoiceScreenWaveIndex() { return voiceIndex; }
