/*
 * Shows and edits the delay of an effect block with five faders and a mono or stereo choice.
 * EffectScreen runs the screen from the table kDef and calls createMode and onRelease for the two
 * mode buttons. Settings reach the display as a __DELAY_INFO record, filled from the block's group
 * and then shown; user changes go out through the send functions in the table. The static screen
 * and mode are shared by all of it and live from create to delete.
 */
#include "menu/screens/DelayScreen.h"

#include <cstddef>

#include "menu/screens/EffectScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

EffectScreen screen;
EffectChoice mode;

// Puts the five faders at x 0 to 800, so with a width of 100 the last one ends at the slide's
// width of 900.
constexpr int kStep = 100 + 100;
// Each offset must name a byte field, since the record is handed over as an array of unsigned
// char.
const EffectRow kRows[] = {
    {.id = DELAY_PRE_LPF, .line1 = "PRE", .line2 = "LPF", .send = DelaySetPreLp,
     .field = offsetof(__DELAY_INFO, preLowpass)},
    {.id = DELAY_TIME, .line1 = "TIME", .x = kStep, .send = DelaySetTime, .field = offsetof(__DELAY_INFO, time)},
    {.id = DELAY_LEVEL, .line1 = "LEVEL", .x = 2 * kStep, .send = DelaySetLevel,
     .field = offsetof(__DELAY_INFO, level)},
    {.id = DELAY_FEEDBACK, .line1 = "FDBK", .x = 3 * kStep, .send = DelaySetFeedback,
     .field = offsetof(__DELAY_INFO, feedback)},
    {.id = DELAY_FEEDBACK_FILTER, .line1 = "FDBK", .line2 = "FILTER", .x = 4 * kStep, .send = DelaySetFeedbackFilter,
     .field = offsetof(__DELAY_INFO, feedbackFilter)},
};

void createMode(EffectScreen& s) {
    EffectChoice_Create(mode, s, 0, DELAY_MONO, &bmDELAYMONO_UN, &bmDELAYMONO_SE, DELAY_STEREO, &bmDELAYSTEREO_UN,
                        &bmDELAYSTEREO_SE);
}

bool onRelease(EffectScreen& s, int id) {
    const int value = EffectChoice_Released(mode, id);
    // Negative means the released control is not a mode button; returning false reports it as not
    // handled, and no mode is sent.
    if (value < 0) return false;
    // The mode goes to the block selected at the moment of release.
    DelaySetMode(EffectScreen_Block(s), value);
    return true;
}

const EffectScreenDef kDef{.title = "Delay",
                           .refreshBit = REFRESH_DELAY,
                           .commFlags = COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2,
                           .blocks = true,
                           .onOff = DelaySetOn,
                           .slideX = 50,
                           .slideY = 62 + 60,
                           .slideHeight = 370,
                           .slideWidth = 900,
                           .rows = kRows,
                           .createExtras = createMode,
                           .onRelease = onRelease};

}  // namespace

// The record a refresh shows: the switch and what the screen's own buttons
// show from the block's group, each control's byte from its parameter.
void FillDelayInfo(const synth_setting& s, __DELAY_INFO& out) {
    const auto byte = [](int v) { return static_cast<unsigned char>(v); };
    // The block must already be in the record: 1 reads group 1, any other value group 0.
    const delay_t& d = s.fx[out.block == 1 ? 1 : 0].delay;
    out.on = d.on ? 1 : 0;
    out.mode = byte(d.mode);
    EffectScreen_FillRecord(kDef, s, out.block, reinterpret_cast<unsigned char*>(&out));
}

int CreateDelayScreen(void*) {
    EffectScreen_Create(screen, kDef, DelayProc);
    RegisterScreenRefresh(REFRESH_DELAY, RefreshFromRecord<__DELAY_INFO, GetDelayInfo, FillDelayInfo, UpdateDelayInfo>);
    return 0;
}

void DeleteDelayScreen() {
    // The refresh is taken out before the screen goes, so it cannot be called for deleted windows.
    RegisterScreenRefresh(REFRESH_DELAY, nullptr);
    EffectScreen_Delete(screen);
    // Drops what the choice held of the old buttons; createMode sets it up anew.
    mode = EffectChoice{};
}

int TopDelayScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

int DelayGetFX() { return EffectScreen_Block(screen); }

void GetDelayInfo(__DELAY_INFO* info) {
    // Stored with the values, so that a fill that follows reads the group of the block on screen.
    info->block = static_cast<unsigned char>(DelayGetFX());
    info->on = static_cast<unsigned char>(EffectScreen_On(screen));
    info->mode = static_cast<unsigned char>(EffectChoice_Get(mode));
    EffectScreen_ReadRecord(screen, reinterpret_cast<unsigned char*>(info));
}

void UpdateDelayInfo(__DELAY_INFO* info) {
    EffectScreen_ShowBlock(screen, info->block);
    EffectScreen_SetOn(screen, info->on);
    EffectChoice_Show(mode, info->mode);
    EffectScreen_ShowRecord(screen, reinterpret_cast<const unsigned char*>(info), info->block);
}

void DelayProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }

long DelayScreenWindow() { return screen.hWin; }
