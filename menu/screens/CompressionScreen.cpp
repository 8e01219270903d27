/*
 * Shows and edits the compressor of an effect block: five faders described by kRows and a pair of
 * knee buttons added through the hooks in kDef. EffectScreen does the common work and calls
 * createKnee and onRelease for the knee. A __COMPRESSION_INFO record carries the values between
 * the screen and a synth_setting. The static screen and knee belong together and are created and
 * reset together.
 */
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

// Five faders stand at x 0, 200, 400, 600 and 800; the last one ends at 900, which is the
// slideWidth in kDef.
constexpr int kStep = 100 + 100;  // fader width + gap
// Each update sends its values again (the notification on update).
const EffectRow kRows[] = {
    {.id = COMPRESSION_ATTACK, .line1 = "ATTACK", .send = CompressorSetAttack,
     .field = offsetof(__COMPRESSION_INFO, attack), .flags = ROW_NOTIFY_ON_UPDATE},
    {.id = COMPRESSION_RELEASE, .line1 = "RELEASE", .x = kStep, .send = CompressorSetRelease,
     .field = offsetof(__COMPRESSION_INFO, release), .flags = ROW_NOTIFY_ON_UPDATE},
    {.id = COMPRESSION_BOOST, .line1 = "BOOST", .x = 2 * kStep, .send = CompressorSetBoost,
     .field = offsetof(__COMPRESSION_INFO, boost), .flags = ROW_NOTIFY_ON_UPDATE},
    {.id = COMPRESSION_THRESHOLD, .line1 = "THRES", .x = 3 * kStep, .send = CompressorSetThreshold,
     .field = offsetof(__COMPRESSION_INFO, threshold), .flags = ROW_NOTIFY_ON_UPDATE},
    {.id = COMPRESSION_RATIO, .line1 = "RATIO", .x = 4 * kStep, .send = CompressorSetRatio,
     .field = offsetof(__COMPRESSION_INFO, ratio), .flags = ROW_NOTIFY_ON_UPDATE},
};

void createKnee(EffectScreen& s) {
    EffectChoice_Create(knee, s, 1, COMPRESSION_KNEE_HARD, &bmCOMHARD_UN, &bmCOMHARD_SE, COMPRESSION_KNEE_SOFT,
                        &bmCOMSOFT_UN, &bmCOMSOFT_SE);
}

// The return value tells whether the release was handled here. A negative value from the choice
// means the identifier is not one of the knee buttons, so nothing is sent.
bool onRelease(EffectScreen& s, int id) {
    const int value = EffectChoice_Released(knee, id);
    if (value < 0) return false;
    CompressorSetKnee(EffectScreen_Block(s), value);
    return true;
}

const EffectScreenDef kDef{.title = "Compression",
                           .refreshBit = REFRESH_COMPRESSION,
                           .commFlags = COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2,
                           .blocks = true,
                           .onOff = CompressorSetOn,
                           .slideX = 50,
                           .slideY = 62 + 60,
                           .slideHeight = 370,
                           .slideWidth = 900,
                           .rows = kRows,
                           .labelFont = 1,  // five faders on the slide: the small bold labels
                           .createExtras = createKnee,
                           .onRelease = onRelease};

}  // namespace

// The record a refresh shows: the switch and what the screen's own buttons
// show from the block's group, each control's byte from its parameter.
void FillCompressionInfo(const synth_setting& s, __COMPRESSION_INFO& out) {
    // Narrows to the record's byte fields; only the low eight bits are kept.
    const auto byte = [](int v) { return static_cast<unsigned char>(v); };
    // Reads out.block, which the caller must have set: 1 picks group 1, any other value group 0.
    const compression_t& c = s.fx[out.block == 1 ? 1 : 0].compression;
    out.on = c.on ? 1 : 0;
    out.knee = byte(c.knee);
    EffectScreen_FillRecord(kDef, s, out.block, reinterpret_cast<unsigned char*>(&out));
}

int CreateCompressionScreen(void*) {
    EffectScreen_Create(screen, kDef, CompressionProc);
    RegisterScreenRefresh(
        REFRESH_COMPRESSION,
        RefreshFromRecord<__COMPRESSION_INFO, GetCompressionInfo, FillCompressionInfo, UpdateCompressionInfo>);
    return 0;
}

void DeleteCompressionScreen() {
    // Goes first, so that no refresh runs against a screen being deleted.
    RegisterScreenRefresh(REFRESH_COMPRESSION, nullptr);
    EffectScreen_Delete(screen);
    // Back to the empty state, so that nothing of the deleted buttons is carried into the next
    // create.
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
    // The block has to be switched before the faders move: their notifications send to the
    // selected block, so a record of block 1 shown while block 0 is selected would write its
    // values into block 0.
    EffectScreen_ShowBlock(screen, info->block);
    EffectScreen_SetOn(screen, info->on);
    EffectChoice_Show(knee, info->knee);
    EffectScreen_ShowRecord(screen, reinterpret_cast<const unsigned char*>(info), info->block);
}

void CompressionProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }

long CompressionScreenWindow() { return screen.hWin; }
