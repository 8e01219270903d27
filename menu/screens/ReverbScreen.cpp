/*
 * Runs the reverb editor from a table handed to the common effect screen code: a fader's row joins
 * its control id, captions, engine setter and byte offset in __REVERB_INFO. The type has no row;
 * revIndex holds it, moved by the arrows and by a refresh, and the name is painted from it. A
 * refresh turns the setting into a record with FillReverbInfo and shows it with UpdateReverbInfo,
 * while GetReverbInfo takes the values back out.
 */
#include "menu/screens/ReverbScreen.h"

#include <cstddef>

#include "menu/screens/EffectScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

const char* const strRevtype[8] = {"std room 1", "std room 2", "std room 3", "hall 1",
                                   "hall 2",     "plate",      "delay",      "pan delay"};

namespace {

EffectScreen screen;
// Stays within 0..7, since its writers set 0 or reduce it modulo eight; paintType indexes
// strRevtype with it unchecked.
int revIndex = 0;
const GUI_RECT rectRevType{300, 62, 500, 130};

constexpr int kStep = 100 + 100;
// The records are passed on as unsigned char pointers, so a field offset must name a one-byte
// member. With kStep at 200 the last row starts at x = 800, inside the slide width of 1100.
const EffectRow kRows[] = {
    {.id = REVERB_LEVEL, .line1 = "LEVEL", .send = [](int, int v) { ReverbSetLevel(v); },
     .field = offsetof(__REVERB_INFO, level)},
    {.id = REVERB_PRE_LPF, .line1 = "PRE", .line2 = "LPF", .x = kStep, .send = [](int, int v) { ReverbSetPreLpf(v); },
     .field = offsetof(__REVERB_INFO, preLowpass)},
    {.id = REVERB_TIME, .line1 = "TIME", .x = 2 * kStep, .send = [](int, int v) { ReverbSetTime(v); },
     .field = offsetof(__REVERB_INFO, time)},
    {.id = REVERB_DELAY_FEEDBACK, .line1 = "DELAY", .line2 = "FDBK", .x = 3 * kStep,
     .send = [](int, int v) { ReverbSetDelayFeedback(v); }, .field = offsetof(__REVERB_INFO, delayFeedback)},
    {.id = REVERB_PRE_DELAY, .line1 = "DELAY", .line2 = "TIME", .x = 4 * kStep,
     .send = [](int, int v) { ReverbSetPreDelay(v); }, .field = offsetof(__REVERB_INFO, preDelay)},
};

void createArrows(EffectScreen& s) { EffectScreen_CreateTypeArrows(s, REVERB_TYPE_LEFT, REVERB_TYPE_RIGHT); }

bool onRelease(EffectScreen& s, int id) {
    if (id != REVERB_TYPE_LEFT && id != REVERB_TYPE_RIGHT) return false;
    // Adding 7 steps back without a negative remainder: left from 0 gives 7, and right from 7
    // gives 0.
    revIndex = id == REVERB_TYPE_RIGHT ? (revIndex + 1) % 8 : (revIndex + 7) % 8;
    EffectScreen_Invalidate(s, rectRevType);
    ReverbSetType(revIndex);
    return true;
}

void paintType(EffectScreen&) { EffectScreen_PaintTypeName(strRevtype[revIndex]); }

const EffectScreenDef kDef{.title = "Reverb",
                           .refreshBit = REFRESH_REVERB,
                           .commFlags = COMM_CLOSE,
                           .slideX = 50,
                           .slideY = 62 + 60 + 2,
                           .slideHeight = 370,
                           .slideWidth = 1100,
                           .rows = kRows,
                           .createExtras = createArrows,
                           .onRelease = onRelease,
                           .paintExtras = paintType};

}  // namespace

// The record a refresh shows: the type, and each control's byte from its
// parameter; the setting keeps no character value.
void FillReverbInfo(const synth_setting& s, __REVERB_INFO& out) {
    out.type = static_cast<unsigned char>(s.reverb.type);
    out.character = 0;
    EffectScreen_FillRecord(kDef, s, 0, reinterpret_cast<unsigned char*>(&out));
}

int CreateReverbScreen(void*) {
    revIndex = 0;
    EffectScreen_Create(screen, kDef, ReverbProc);
    RegisterScreenRefresh(REFRESH_REVERB,
                          RefreshFromRecord<__REVERB_INFO, GetReverbInfo, FillReverbInfo, UpdateReverbInfo>);
    return 0;
}

void DeleteReverbScreen() {
    // Unregistered first: a refresh skips a null entry, so it cannot reach faders that are being
    // deleted.
    RegisterScreenRefresh(REFRESH_REVERB, nullptr);
    EffectScreen_Delete(screen);
}

int TopReverbScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

// The character has no control: the record's byte is left as it came.
void GetReverbInfo(__REVERB_INFO* info) {
    info->type = static_cast<unsigned char>(revIndex);
    EffectScreen_ReadRecord(screen, reinterpret_cast<unsigned char*>(info));
}

// For the type only the display changes: ReverbSetType is not called here. Type 9 becomes 1 and
// shows "std room 2", and GetReverbInfo then reports 1.
void UpdateReverbInfo(__REVERB_INFO* info) {
    // A type beyond the names (a hand-edited preset) shows modulo the eight,
    // as the distortion's does modulo its seven.
    revIndex = info->type % 8;
    EffectScreen_Invalidate(screen, rectRevType);
    EffectScreen_ShowRecord(screen, reinterpret_cast<const unsigned char*>(info), 0);
}

void ReverbProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }

long ReverbScreenWindow() { return screen.hWin; }
