#include "menu/screens/BitCrusherScreen.h"

#include <cstddef>
#include <cstdio>

#include "menu/screens/EffectScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

EffectScreen screen;

constexpr int kFader = 100;
constexpr int kY = 62 + 60;
const EffectRow kRows[] = {
    {BITCRUSHER_RESOLUTION, "Level", "", 250, kY, BitCrusherSetBitResolution,
     offsetof(__BITCRUSHER_INFO, bitResolution), BitResolutionDisplay, nullptr, 0, nullptr},
    {BITCRUSHER_DOWNSAMPLING, "Down", "Sampling", kFader + 350, kY, BitCrusherSetDownsampling,
     offsetof(__BITCRUSHER_INFO, downsampling), DownsamplingFactorDisplay, nullptr, 0, nullptr},
};

const EffectScreenDef kDef{
    "Bit Crusher", REFRESH_BITCRUSHER, COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2, true, BitCrusherOn,
    0, 0, 0, 0, kRows, static_cast<int>(sizeof kRows / sizeof kRows[0]), 2, nullptr, nullptr, nullptr, nullptr};

}  // namespace

int CreateBitCrusherScreen(void*) {
    EffectScreen_Create(screen, kDef, BitCrusherProc);
    RegisterScreenRefresh(
        REFRESH_BITCRUSHER,
        RefreshFromRecord<__BITCRUSHER_INFO, GetBitCrusherInfo, FillBitCrusherInfo, UpdateBitCrusherInfo>);
    return 0;
}

void DeleteBitCrusherScreen() {
    RegisterScreenRefresh(REFRESH_BITCRUSHER, nullptr);
    EffectScreen_Delete(screen);
}

int TopBitCrusherScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

int BitCrusherGetFX() { return EffectScreen_Block(screen); }

void GetBitCrusherInfo(__BITCRUSHER_INFO* info) {
    info->block = static_cast<unsigned char>(BitCrusherGetFX());
    info->on = static_cast<unsigned char>(EffectScreen_On(screen));
    EffectScreen_ReadRecord(screen, reinterpret_cast<unsigned char*>(info));
}

void UpdateBitCrusherInfo(__BITCRUSHER_INFO* info) {
    EffectScreen_ShowBlock(screen, info->block);
    EffectScreen_SetOn(screen, info->on);
    EffectScreen_ShowRecord(screen, reinterpret_cast<const unsigned char*>(info), info->block);
}

void BitCrusherProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }

void BitResolutionDisplay(int value, char* text) { std::snprintf(text, 32, "%d", value <= 126 ? value * 17 / 127 : 16); }

void DownsamplingFactorDisplay(int value, char* text) { std::snprintf(text, 32, "%d", value / 8 + 1); }

long BitCrusherScreenWindow() { return screen.hWin; }
