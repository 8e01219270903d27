#include "menu/screens/CompressionScreen.h"

#include <cstddef>

#include "menu/screens/EffectScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

EffectScreen screen;
EffectChoice knee;

constexpr int kStep = 100 + 100;  // fader width + gap
const EffectRow kRows[] = {
    {COMPRESSION_ATTACK, "ATTACK", nullptr, 0, 0, CompressorSetAttack, offsetof(__COMPRESSION_INFO, attack),
     nullptr, nullptr, ROW_NOTIFY_ON_UPDATE, nullptr},
    {COMPRESSION_RELEASE, "RELEASE", nullptr, kStep, 0, CompressorSetRelease, offsetof(__COMPRESSION_INFO, release),
     nullptr, nullptr, ROW_NOTIFY_ON_UPDATE, nullptr},
    {COMPRESSION_BOOST, "BOOST", nullptr, 2 * kStep, 0, CompressorSetBoost, offsetof(__COMPRESSION_INFO, boost),
     nullptr, nullptr, ROW_NOTIFY_ON_UPDATE, nullptr},
    {COMPRESSION_THRESHOLD, "THRES", nullptr, 3 * kStep, 0, CompressorSetThreshold,
     offsetof(__COMPRESSION_INFO, threshold), nullptr, nullptr, ROW_NOTIFY_ON_UPDATE, nullptr},
    {COMPRESSION_RATIO, "RATIO", nullptr, 4 * kStep, 0, CompressorSetRatio, offsetof(__COMPRESSION_INFO, ratio),
     nullptr, nullptr, ROW_NOTIFY_ON_UPDATE, nullptr},
};

void createKnee(EffectScreen& s) {
    EffectChoice_Create(knee, s, 1, COMPRESSION_KNEE_HARD, &bmCOMHARD_UN, &bmCOMHARD_SE, COMPRESSION_KNEE_SOFT,
                        &bmCOMSOFT_UN, &bmCOMSOFT_SE);
}

bool onRelease(EffectScreen& s, int id) {
    const int value = EffectChoice_Released(knee, id);
    if (value < 0) return false;
    CompressorSetKnee(EffectScreen_Block(s), value);
    return true;
}

const EffectScreenDef kDef{"Compression",
                           REFRESH_COMPRESSION,
                           COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2,
                           true,
                           CompressorSetOn,
                           50,
                           62 + 60,
                           370,
                           900,
                           kRows,
                           static_cast<int>(sizeof kRows / sizeof kRows[0]),
                           2,
                           createKnee,
                           onRelease,
                           nullptr,
                           nullptr};

}  // namespace

int CreateCompressionScreen(void*) {
    EffectScreen_Create(screen, kDef, CompressionProc);
    RegisterScreenRefresh(
        REFRESH_COMPRESSION,
        RefreshFromRecord<__COMPRESSION_INFO, GetCompressionInfo, FillCompressionInfo, UpdateCompressionInfo>);
    return 0;
}

void DeleteCompressionScreen() {
    RegisterScreenRefresh(REFRESH_COMPRESSION, nullptr);
    EffectScreen_Delete(screen);
    knee = EffectChoice{};
}

int TopCompressionScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

int CompressionGetFX() { return EffectScreen_Block(screen); }

void GetCompressionInfo(__COMPRESSION_INFO* info) {
    info->block = static_cast<unsigned char>(CompressionGetFX());
    info->on = static_cast<unsigned char>(EffectScreen_On(screen));
    info->knee = static_cast<unsigned char>(EffectChoice_Get(knee));
    EffectScreen_ReadRecord(screen, reinterpret_cast<unsigned char*>(info));
}

// The faders are set with notification: every value that changed is sent
// to the engine again, for the block selected now.
void UpdateCompressionInfo(__COMPRESSION_INFO* info) {
    EffectScreen_ShowBlock(screen, info->block);
    EffectScreen_SetOn(screen, info->on);
    EffectChoice_Show(knee, info->knee);
    EffectScreen_ShowRecord(screen, reinterpret_cast<const unsigned char*>(info), info->block);
}

void CompressionProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }

long CompressionScreenWindow() { return screen.hWin; }
