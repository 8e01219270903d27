/*
 * Shows and edits the level and downsampling of a bit crusher block, leaving the common work to
 * EffectScreen and describing only the differences in kDef. Values travel in a __BITCRUSHER_INFO
 * record: one function reads it from the screen, one fills it from a synth_setting and one shows
 * it. All of them share the single static screen, so it has to be created first.
 */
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
// The record is read and written as raw bytes at these offsets, so a field named here has to be a
// single byte.
const EffectRow kRows[] = {
    {.id = BITCRUSHER_RESOLUTION, .line1 = "Level", .line2 = "", .x = 250, .y = kY, .send = BitCrusherSetBitResolution,
     .field = offsetof(__BITCRUSHER_INFO, bitResolution), .text = BitResolutionDisplay},
    {.id = BITCRUSHER_DOWNSAMPLING, .line1 = "Down", .line2 = "Sampling", .x = kFader + 350, .y = kY,
     .send = BitCrusherSetDownsampling, .field = offsetof(__BITCRUSHER_INFO, downsampling),
     .text = DownsamplingFactorDisplay},
};

// The faders stand on the screen: no slide.
const EffectScreenDef kDef{.title = "Bit Crusher",
                           .refreshBit = REFRESH_BITCRUSHER,
                           .commFlags = COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2,
                           .blocks = true,
                           .onOff = BitCrusherOn,
                           .rows = kRows};

}  // namespace

// The record a refresh shows: the switch from the block's group, each
// control's byte from its parameter.
void FillBitCrusherInfo(const synth_setting& s, __BITCRUSHER_INFO& out) {
    // The block is an input and must be set before the call: 1 picks group 1, any other value
    // group 0.
    out.on = s.fx[out.block == 1 ? 1 : 0].bitcrusher.on ? 1 : 0;
    EffectScreen_FillRecord(kDef, s, out.block, reinterpret_cast<unsigned char*>(&out));
}

int CreateBitCrusherScreen(void*) {
    EffectScreen_Create(screen, kDef, BitCrusherProc);
    RegisterScreenRefresh(
        REFRESH_BITCRUSHER,
        RefreshFromRecord<__BITCRUSHER_INFO, GetBitCrusherInfo, FillBitCrusherInfo, UpdateBitCrusherInfo>);
    return 0;
}

void DeleteBitCrusherScreen() {
    // Unregistered first, so that no refresh can reach a deleted screen.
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

void BitResolutionDisplay(int value, char* text, std::size_t size) {
    // 0..126 fall into 17 nearly equal steps: 7 gives 0, 8 gives 1, 64 gives 8. At 127 the formula
    // would reach 17, so the top is held at 16.
    std::snprintf(text, size, "%d", value <= 126 ? value * 17 / 127 : 16); }

void DownsamplingFactorDisplay(int value, char* text, std::size_t size) {
    // Eight fader positions share a factor: 0..7 give 1, 127 gives 16.
    std::snprintf(text, size, "%d", value / 8 + 1);
}

long BitCrusherScreenWindow() { return screen.hWin; }
