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

constexpr int kStep = 100 + 100;
const EffectRow kRows[] = {
    {DELAY_PRE_LPF, "PRE", "LPF", 0, 0, DelaySetPreLp, offsetof(__DELAY_INFO, preLowpass), nullptr, nullptr, 0,
     nullptr},
    {DELAY_TIME, "TIME", nullptr, kStep, 0, DelaySetTime, offsetof(__DELAY_INFO, time), nullptr, nullptr, 0, nullptr},
    {DELAY_LEVEL, "LEVEL", nullptr, 2 * kStep, 0, DelaySetLevel, offsetof(__DELAY_INFO, level), nullptr, nullptr, 0,
     nullptr},
    {DELAY_FEEDBACK, "FDBK", nullptr, 3 * kStep, 0, DelaySetFeedback, offsetof(__DELAY_INFO, feedback), nullptr,
     nullptr, 0, nullptr},
    {DELAY_FEEDBACK_FILTER, "FDBK", "FILTER", 4 * kStep, 0, DelaySetFeedbackFilter,
     offsetof(__DELAY_INFO, feedbackFilter), nullptr, nullptr, 0, nullptr},
};

void createMode(EffectScreen& s) {
    EffectChoice_Create(mode, s, 0, DELAY_MONO, &bmDELAYMONO_UN, &bmDELAYMONO_SE, DELAY_STEREO, &bmDELAYSTEREO_UN,
                        &bmDELAYSTEREO_SE);
}

bool onRelease(EffectScreen& s, int id) {
    const int value = EffectChoice_Released(mode, id);
    if (value < 0) return false;
    DelaySetMode(EffectScreen_Block(s), value);
    return true;
}

const EffectScreenDef kDef{"Delay",
                           REFRESH_DELAY,
                           COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2,
                           true,
                           DelaySetOn,
                           50,
                           62 + 60,
                           370,
                           900,
                           kRows,
                           static_cast<int>(sizeof kRows / sizeof kRows[0]),
                           2,
                           createMode,
                           onRelease,
                           nullptr,
                           nullptr};

}  // namespace

int CreateDelayScreen(void*) {
    EffectScreen_Create(screen, kDef, DelayProc);
    RegisterScreenRefresh(REFRESH_DELAY, RefreshFromRecord<__DELAY_INFO, GetDelayInfo, FillDelayInfo, UpdateDelayInfo>);
    return 0;
}

void DeleteDelayScreen() {
    RegisterScreenRefresh(REFRESH_DELAY, nullptr);
    EffectScreen_Delete(screen);
    mode = EffectChoice{};
}

int TopDelayScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

int DelayGetFX() { return EffectScreen_Block(screen); }

void GetDelayInfo(__DELAY_INFO* info) {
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
