/*
 * Shows the modulation of one effect block as a preset name with arrows and up to six visible
 * faders, built on the shared EffectScreen code. modIndex is the preset on display; an arrow press
 * changes it, sends the preset's values to the engine, moves the faders and rearranges them for
 * the kind of effect. A refresh goes the other way: FillModulationInfo builds a record from the
 * setting, and UpdateModulationInfo shows it. The rows of kRows and the values from presetValues
 * are matched by position, and ModulationAdjustItems relies on the order of the presets.
 */
#include "menu/screens/ModulationScreen.h"

#include <cstddef>

#include "menu/screens/EffectScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

// The position in this table is the preset's number, and some positions have a meaning in the
// code: 0 is "OFF", 15 to 18 are laid out as phasers and 19 to 22 as tremolos. Inserting or moving
// an entry means changing those limits in ModulationAdjustItems, and kPresets with the length.
const __MODULATION_PRESET pModpresets[24] = {
    {"OFF", 0, 0, 0, 0, 0, 0, 0},
    {"chorus light 1", 56, 20, 0, 0, 40, 30, 0},
    {"chorus light 2", 56, 40, 0, 0, 30, 30, 0},
    {"chorus medium 1", 64, 26, 0, 0, 45, 40, 0},
    {"chorus medium 2", 64, 60, 0, 0, 35, 50, 0},
    {"chorus deep 1", 64, 64, 0, 0, 40, 70, 0},
    {"chorus deep 2", 64, 80, 0, 0, 45, 90, 0},
    {"chorus fast 1", 64, 30, 0, 0, 70, 10, 0},
    {"chorus fast 2", 64, 60, 0, 0, 60, 20, 0},
    {"resonant chorus", 64, 30, 80, 0, 40, 20, 0},
    {"long time chorus", 64, 100, 0, 0, 20, 20, 0},
    {"flange light", 64, 8, 32, 0, 40, 30, 0},
    {"flange medium", 72, 13, 72, 0, 40, 80, 0},
    {"flange slow deep", 72, 2, 50, 0, 20, 90, 0},
    {"flange deep", 72, 6, 100, 0, 50, 100, 0},
    {"phaser light", 64, 0, 80, 0, 50, 50, 0},
    {"phaser medium", 64, 0, 90, 0, 60, 80, 0},
    {"phaser slow deep", 64, 0, 100, 0, 20, 110, 0},
    {"phaser fast", 64, 0, 40, 0, 120, 60, 0},
    {"tremolo slow", 64, 0, 0, 0, 20, 60, 0},
    {"tremolo medium 1", 64, 0, 0, 20, 40, 70, 0},
    {"tremolo medium 2", 64, 0, 0, 40, 60, 90, 0},
    {"tremolo fast", 64, 0, 0, 60, 100, 110, 0},
    {"rotary slow", 90, 30, 0, 0, 50, 20, 0},
};

namespace {

constexpr int kPresets = 24;
EffectScreen screen;
int modIndex = 0;
// The area redrawn when the preset name changes.
const GUI_RECT rectModType{250, 62, 550, 130};

constexpr int kStep = 100 + 100;
// In the order the values are sent and shown: rate, depth, level, chorus
// feedback, feedback filter, shape, chorus time.
const EffectRow kRows[] = {
    {.id = MODULATION_RATE, .line1 = "MOD", .line2 = "RATE", .send = ModulationSetRate,
     .field = offsetof(__MODULATION_INFO, rate)},
    {.id = MODULATION_DEPTH, .line1 = "MOD", .line2 = "DEPTH", .x = kStep, .send = ModulationSetDepth,
     .field = offsetof(__MODULATION_INFO, depth)},
    {.id = MODULATION_LEVEL, .line1 = "LEVEL", .x = 2 * kStep, .send = ModulationSetLevel,
     .field = offsetof(__MODULATION_INFO, level)},
    {.id = MODULATION_FEEDBACK, .line1 = "FDBK", .x = 3 * kStep, .send = ModulationSetChorusFeedback,
     .field = offsetof(__MODULATION_INFO, chorusFeedback)},
    {.id = MODULATION_FEEDBACK_FILTER, .line1 = "FDBK", .line2 = "FILTER", .x = 4 * kStep,
     .send = ModulationSetDelayFeedbackFilter, .field = offsetof(__MODULATION_INFO, feedbackFilter)},
    {.id = MODULATION_SHAPE, .line1 = "SHAPE", .x = 5 * kStep, .send = ModulationSetTremolo,
     .field = offsetof(__MODULATION_INFO, shape)},
    {.id = MODULATION_TIME, .line1 = "TIME", .x = 6 * kStep, .send = ModulationSetChorusDelayTime,
     .field = offsetof(__MODULATION_INFO, chorusTime)},
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// A preset's values in the rows' order.
void presetValues(int index, int out[kRowCount]) {
    const __MODULATION_PRESET& p = pModpresets[index];
    // Paired with kRows by index: swapping two entries in just one of the lists would send a value
    // to the wrong parameter.
    const int v[kRowCount] = {p.rate, p.depth, p.level, p.chorusFeedback, p.feedbackFilter, p.shape, p.chorusTime};
    for (int i = 0; i < kRowCount; ++i) out[i] = v[i];
}

// With notify false the faders move without sending anything, which suits values the engine
// already holds.
void showPreset(int index, bool notify) {
    int values[kRowCount];
    presetValues(index, values);
    for (int i = 0; i < kRowCount; ++i) EffectScreen_SetPosition(screen, kRows[i].id, values[i], notify);
}

void createArrows(EffectScreen& s) {
    EffectScreen_CreateTypeArrows(s, MODULATION_PRESET_LEFT, MODULATION_PRESET_RIGHT);
}

// Right goes from 23 to 1 and left from 1 to 23; from "OFF", right gives 1 and left gives 23. The
// preset number is sent only while the modulation is on, but ModulationLoadParameter sends the
// values either way. The layout comes last, once modIndex is settled.
bool onRelease(EffectScreen& s, int id) {
    if (id != MODULATION_PRESET_LEFT && id != MODULATION_PRESET_RIGHT) return false;
    // The arrows never choose "OFF"; only a loaded setting shows it.
    if (id == MODULATION_PRESET_RIGHT)
        modIndex = modIndex >= kPresets - 1 ? 1 : modIndex + 1;
    else
        modIndex = modIndex <= 1 ? kPresets - 1 : modIndex - 1;
    EffectScreen_Invalidate(s, rectModType);
    if (EffectScreen_On(s)) ModulationSetPreset(EffectScreen_Block(s), modIndex);
    ModulationLoadParameter(modIndex, 0);
    ModulationAdjustItems(modIndex);
    return true;
}

// Switched on, the modulation gets the faders' values again (not the
// preset number).
void afterCommon(EffectScreen& s, int id) {
    if (id != COMM_ID_ONOFF || !EffectScreen_On(s)) return;
    // Goes through all the rows, so faders hidden by the current layout send their positions too.
    for (const EffectRow& r : kRows) EffectScreen_Send(s, r.id, EffectScreen_Position(s, r.id));
}

void paintType(EffectScreen&) { EffectScreen_PaintTypeName(pModpresets[modIndex].name); }

// slideWidth is the width at creation, enough for the last fader at 1200. ModulationAdjustItems
// narrows it to 1100 or 700.
const EffectScreenDef kDef{.title = "Modulation",
                           .refreshBit = REFRESH_MODULATION,
                           .commFlags = COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2,
                           .blocks = true,
                           .onOff = ModulationSetOn,
                           .slideX = 50,
                           .slideY = 62 + 60 + 2,
                           .slideHeight = 370,
                           .slideWidth = 1300,
                           .rows = kRows,
                           .createExtras = createArrows,
                           .onRelease = onRelease,
                           .paintExtras = paintType,
                           .afterCommon = afterCommon};

WM_HWIN row(int id) { return static_cast<WM_HWIN>(EffectScreen_Control(screen, id)); }

}  // namespace

// The record a refresh shows: the switch and what the screen's own buttons
// show from the block's group, each control's byte from its parameter.
void FillModulationInfo(const synth_setting& s, __MODULATION_INFO& out) {
    const auto byte = [](int v) { return static_cast<unsigned char>(v); };
    // The caller sets out.block beforehand. Any value other than 1 reads the first block, so the
    // index stays within the two.
    const modulation_t& m = s.fx[out.block == 1 ? 1 : 0].modulation;
    out.on = m.on ? 1 : 0;
    out.type = byte(m.type);
    EffectScreen_FillRecord(kDef, s, out.block, reinterpret_cast<unsigned char*>(&out));
}

int CreateModulationScreen(void*) {
    modIndex = 0;
    EffectScreen_Create(screen, kDef, ModulationProc);
    // The creation layout shows preset 0's values. Nothing is sent: the
    // engine holds the loaded preset's modulation, which the first refresh
    // shows, and sending preset 0 here would overwrite it.
    showPreset(modIndex, false);
    RegisterScreenRefresh(
        REFRESH_MODULATION,
        RefreshFromRecord<__MODULATION_INFO, GetModulationInfo, FillModulationInfo, UpdateModulationInfo>);
    return 0;
}

void DeleteModulationScreen() {
    // The refresh is withdrawn first, so it cannot run on a screen that is being deleted.
    RegisterScreenRefresh(REFRESH_MODULATION, nullptr);
    EffectScreen_Delete(screen);
}

int TopModulationScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

int ModulationGetFX() { return EffectScreen_Block(screen); }

void GetModulationInfo(__MODULATION_INFO* info) {
    *info = __MODULATION_INFO{};
    // Stored before the early return, so a record taken with "OFF" shown still passes through the
    // same assignment and has type 0.
    info->type = static_cast<unsigned char>(modIndex);
    // With "OFF" shown the whole record is zero: block 0, off, no values.
    if (modIndex == 0) return;
    info->block = static_cast<unsigned char>(ModulationGetFX());
    info->on = static_cast<unsigned char>(EffectScreen_On(screen));
    EffectScreen_ReadRecord(screen, reinterpret_cast<unsigned char*>(info));
}

void UpdateModulationInfo(__MODULATION_INFO* info) {
    // The block and the switch are set first, then the preset, the positions and the layout. Type
    // 25, for example, shows preset 1.
    EffectScreen_ShowBlock(screen, info->block);
    EffectScreen_SetOn(screen, info->on);
    // A type beyond the presets (a hand-edited preset file) shows modulo the
    // 24, as the distortion's type does modulo its seven.
    modIndex = info->type % kPresets;
    EffectScreen_Invalidate(screen, rectModType);
    // "OFF" shows every fader at 0; the drag centres still take the record's
    // values.
    const __MODULATION_INFO zero{};
    EffectScreen_ShowPositions(screen, reinterpret_cast<const unsigned char*>(modIndex == 0 ? &zero : info));
    ModulationAdjustItems(modIndex);
    EffectScreen_ShowMarks(screen, reinterpret_cast<const unsigned char*>(info), info->block);
}

void ModulationProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }

// An index outside the table is ignored. The values go straight to the engine through each row's
// send function, whether or not the modulation is on; notify affects only the fader movement that
// follows. Index 0 therefore sends seven zeros.
void ModulationLoadParameter(int index, unsigned char notify) {
    if (index < 0 || index >= kPresets) return;
    int values[kRowCount];
    presetValues(index, values);
    const int block = ModulationGetFX();
    for (int i = 0; i < kRowCount; ++i) kRows[i].send(block, values[i]);
    showPreset(index, notify != 0);
}

// Arranges the slide for the preset: three faders for a tremolo or phaser, six for the rest. It
// changes places, sizes and visibility but no values, so hidden faders keep their positions.
// Before the slide exists it does nothing.
void ModulationAdjustItems(int index) {
    const WM_HWIN slide = static_cast<WM_HWIN>(screen.slide);
    if (slide == 0) return;
    const int ax = WM_GetWindowOrgX(slide), ay = WM_GetWindowOrgY(slide), h = WM_GetWindowSizeY(slide);
    const bool tremolo = index >= 19 && index <= 22, phaser = index >= 15 && index <= 18;
    // x is counted from the slide's left edge, while WM_SetWindowPos wants screen coordinates, so
    // the slide's origin is added. The fader keeps its width and takes the slide's height.
    const auto place = [&](int id, int x) {
        const WM_HWIN f = row(id);
        WM_SetWindowPos(f, ax + x, ay, WM_GetWindowSizeX(f), h);
    };
    const auto show = [&](int id, bool shown) {
        if (shown)
            WM_ShowWindow(row(id));
        else
            WM_HideWindow(row(id));
    };
    if (tremolo || phaser) {
        for (int id : {MODULATION_LEVEL, MODULATION_FEEDBACK_FILTER, MODULATION_TIME}) show(id, false);
        show(MODULATION_FEEDBACK, phaser);
        show(MODULATION_SHAPE, tremolo);
        place(MODULATION_RATE, 100);
        place(MODULATION_DEPTH, 300);
        // The third place goes to shape for a tremolo and to feedback for a phaser; the other one
        // has just been hidden.
        place(tremolo ? MODULATION_SHAPE : MODULATION_FEEDBACK, 500);
        // 700 is exactly the width of the visible band from 50 to 750, so there is nothing to
        // scroll and the arrows are turned off.
        WM_SetSize(slide, 700, h);
        screen.pager.showArrows = false;
        screen.pager.SlidingBorder = 0;
        WM_InvalidateWindow(screen.hWin);
    } else {
        for (int id : {MODULATION_LEVEL, MODULATION_FEEDBACK, MODULATION_FEEDBACK_FILTER, MODULATION_TIME})
            show(id, true);
        // Time takes over the place at 1000 where shape was created, so shape has to be hidden.
        // Level and the feedback filter are not placed here because they stay at 400 and 800 in
        // both layouts.
        show(MODULATION_SHAPE, false);
        place(MODULATION_RATE, 0);
        place(MODULATION_DEPTH, 200);
        place(MODULATION_FEEDBACK, 600);
        place(MODULATION_TIME, 1000);
        WM_SetSize(slide, 1100, h);
    }
    // The slide stays inside the visible band.
    const int left = WM_GetWindowOrgX(slide), right = left + WM_GetWindowSizeX(slide);
    if (left > 50)
        WM_MoveWindow(slide, 50 - left, 0);
    else if (right < 800 - 50)
        WM_MoveWindow(slide, 800 - 50 - right, 0);
    if (!tremolo && !phaser) {
        // Worked out after the slide has been resized and moved, so that it is based on the final
        // position.
        screen.pager.SlidingBorder = GetSlidingBordercheck(screen.slide, screen.hWin, 50);
        screen.pager.showArrows = true;
        WM_InvalidateWindow(screen.hWin);
    }
}

long ModulationScreenWindow() { return screen.hWin; }
int ModulationShowArrow() { return screen.pager.showArrows ? 1 : 0; }
long ModulationSlide() { return screen.slide; }
