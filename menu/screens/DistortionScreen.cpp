/*
 * Shows and edits the distortion of the selected effect block through the shared EffectScreen
 * code, to which it gives a table of four controls, two type arrows and a type name. A touched
 * fader or arrow sends its value at once. A refresh goes the other way: FillDistortionInfo turns
 * the setting into a record and UpdateDistortionInfo puts it on the controls. The chosen type
 * lives in disIndex, which the arrows, the painting and the record share.
 */
#include "menu/screens/DistortionScreen.h"

#include <cstddef>
#include <cstdio>

#include "menu/screens/EffectScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

// The index here is the type number sent to the engine, so reordering the names would mislabel the
// types; the wraps by 7 below rely on the length.
const char* const strDistype[7] = {"warm drive", "overdrive", "cry", "distortion", "metal", "max saturation", "fuzz"};

namespace {

EffectScreen screen;
int disIndex = 0;
const GUI_RECT rectDisType{300, 62, 500, 130};

// The booster's four steps share the fader's range equally; the top
// position is the last step too.
int boosterStep(int position) { return position <= 126 ? position / 32 : 3; }

constexpr int kFader = 100;  // the fader bitmap's width
constexpr int kY = 62 + 60 + 2;
// The columns stand 200 apart: 50, 100 + 150 = 250, 2 * 100 + 250 = 450, then 650.
const EffectRow kRows[] = {
    {.id = DISTORTION_DRIVE, .line1 = "Drive", .x = 50, .y = kY, .send = DistortionSetDrive,
     .field = offsetof(__DISTORTION_INFO, drive)},
    {.id = DISTORTION_TONE, .line1 = "Tone", .x = kFader + 150, .y = kY, .send = DistortionSetTone,
     .field = offsetof(__DISTORTION_INFO, tone)},
    {.id = DISTORTION_LEVEL, .line1 = "Level", .x = 2 * kFader + 250, .y = kY, .send = DistortionSetLevel,
     .field = offsetof(__DISTORTION_INFO, level)},
    {.id = DISTORTION_BOOSTER, .line1 = "Booster", .x = 650, .y = kY, .send = DistortionSetBooster,
     .field = offsetof(__DISTORTION_INFO, booster), .text = DistortionBoosterCB, .flags = ROW_NOT_ASSIGNABLE,
     .sentValue = boosterStep},
};

void createArrows(EffectScreen& s) { EffectScreen_CreateTypeArrows(s, DISTORTION_TYPE_LEFT, DISTORTION_TYPE_RIGHT); }

bool onRelease(EffectScreen& s, int id) {
    if (id != DISTORTION_TYPE_LEFT && id != DISTORTION_TYPE_RIGHT) return false;
    // Left adds 6 instead of subtracting 1 so that the remainder is never negative: from 0 it goes
    // to 6, and right from 6 goes back to 0.
    disIndex = id == DISTORTION_TYPE_RIGHT ? (disIndex + 1) % 7 : (disIndex + 6) % 7;
    EffectScreen_Invalidate(s, rectDisType);
    DistortionSetType(EffectScreen_Block(s), disIndex);
    return true;
}

void paintType(EffectScreen&) { EffectScreen_PaintTypeName(strDistype[disIndex]); }

// The faders stand on the screen: no slide.
const EffectScreenDef kDef{.title = "Distortion",
                           .refreshBit = REFRESH_DISTORTION,
                           .commFlags = COMM_CLOSE | COMM_ONOFF | COMM_FX1 | COMM_FX2,
                           .blocks = true,
                           .onOff = DistortionOn,
                           .rows = kRows,
                           .createExtras = createArrows,
                           .onRelease = onRelease,
                           .paintExtras = paintType};

}  // namespace

// The record a refresh shows: the switch and what the screen's own buttons
// show from the block's group, each control's byte from its parameter.
void FillDistortionInfo(const synth_setting& s, __DISTORTION_INFO& out) {
    const auto byte = [](int v) { return static_cast<unsigned char>(v); };
    // The block must be in the record before this call, as GetDistortionInfo puts it; a value
    // other than 1 reads the first block.
    const distortion_t& d = s.fx[out.block == 1 ? 1 : 0].distortion;
    out.on = d.on ? 1 : 0;
    out.type = byte(d.type);
    out.noiseReduction = byte(d.noise_reduction);
    out.booster = byte(d.booster * 32);  // the step, as its fader's position
    // Runs last and overwrites the byte of a row for which SynthParameterValue gives a value; the
    // booster's byte from above stays only if it gives none.
    EffectScreen_FillRecord(kDef, s, out.block, reinterpret_cast<unsigned char*>(&out));
}

int CreateDistortionScreen(void*) {
    disIndex = 0;
    EffectScreen_Create(screen, kDef, DistortionProc);
    RegisterScreenRefresh(
        REFRESH_DISTORTION,
        RefreshFromRecord<__DISTORTION_INFO, GetDistortionInfo, FillDistortionInfo, UpdateDistortionInfo>);
    return 0;
}

void DeleteDistortionScreen() {
    // Unregistered first, so that no refresh reaches controls already deleted.
    RegisterScreenRefresh(REFRESH_DISTORTION, nullptr);
    EffectScreen_Delete(screen);
}

int TopDistortionScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

int DistortionGetFX() { return EffectScreen_Block(screen); }

void GetDistortionInfo(__DISTORTION_INFO* info) {
    info->block = static_cast<unsigned char>(DistortionGetFX());
    info->on = static_cast<unsigned char>(EffectScreen_On(screen));
    info->type = static_cast<unsigned char>(disIndex);
    EffectScreen_ReadRecord(screen, reinterpret_cast<unsigned char*>(info));
}

void UpdateDistortionInfo(__DISTORTION_INFO* info) {
    EffectScreen_ShowBlock(screen, info->block);
    EffectScreen_SetOn(screen, info->on);
    // A type beyond the names (a hand-edited preset) shows as the type the
    // chip takes it for, modulo the seven.
    disIndex = info->type % 7;
    EffectScreen_Invalidate(screen, rectDisType);
    // No row asks for notification on update, so this moves the faders without sending their
    // values back.
    EffectScreen_ShowRecord(screen, reinterpret_cast<const unsigned char*>(info), info->block);
}

void DistortionProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }

void DistortionBoosterCB(int value, char* text, std::size_t size) {
    // Same limits as boosterStep: 31 reads 0, 32 reads 1, and 96 and above read 3, so the text
    // agrees with the step sent.
    std::snprintf(text, size, "%d", value < 32 ? 0 : value < 64 ? 1 : value < 96 ? 2 : 3);
}

long DistortionScreenWindow() { return screen.hWin; }
