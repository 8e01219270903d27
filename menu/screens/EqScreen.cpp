/*
 * Shows and edits the equaliser, which both effect blocks share, on a slide of ten small selectors
 * run by the shared EffectScreen code. A change goes to the engine through the row's send
 * function, which drops the block. A refresh fills an empty record from the setting with
 * FillEqInfo and shows it with UpdateEqInfo. The text functions turn a selector's value into
 * decibels or a frequency, with a label for the selector and without one for the set-control menu.
 */
#include "menu/screens/EqScreen.h"

#include <cstddef>
#include <cstdio>

#include "menu/framework/VeskWidget.h"
#include "menu/screens/EffectScreen.h"
#include "menu/screens/MixerScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

EffectScreen screen;

// The ten rows below fill kMaxEffectRows exactly, so a further one would get no control.
constexpr unsigned kSmall = ROW_SMALL_SELECTOR;
// Every operation without a block: the equaliser is one for both.
const EffectRow kRows[] = {
    {.id = EQ_LOW_GAIN, .line1 = "Low Gain", .y = 20, .send = [](int, int v) { EqSetLowestBandGain(v); },
     .field = offsetof(__EQ_INFO, lowGain), .text = EqLowGainInfo, .menuText = EqGainInfo, .flags = kSmall},
    {.id = EQ_LOW_FREQ, .line1 = "Low Freq", .y = 120, .send = [](int, int v) { EqSetLowestBandFrequency(v); },
     .field = offsetof(__EQ_INFO, lowFreq), .text = EqLowFreqInfo, .menuText = EqLowBandFreqInfo, .flags = kSmall},
    {.id = EQ_LOW_MID_GAIN, .line1 = "Low-mid Gain", .y = 220, .send = [](int, int v) { EqSetLowerBandGain(v); },
     .field = offsetof(__EQ_INFO, lowMidGain), .text = EqLowMidGainInfo, .menuText = EqGainInfo, .flags = kSmall},
    {.id = EQ_LOW_MID_FREQ, .line1 = "Low-mid Freq", .y = 320,
     .send = [](int, int v) { EqSetLowerBandFrequency(v); }, .field = offsetof(__EQ_INFO, lowMidFreq),
     .text = EqLowMidFreqInfo, .menuText = EqLowMidBandFreqInfo, .flags = kSmall},
    {.id = EQ_LOW_MID_Q, .line1 = "Low-mid Q", .x = 350, .y = 120, .send = [](int, int v) { EqSetLowMidQ(v); },
     .field = offsetof(__EQ_INFO, lowMidQ), .flags = kSmall},
    {.id = EQ_MID_HIGH_GAIN, .line1 = "Mid-high Gain", .x = 700, .y = 20,
     .send = [](int, int v) { EqSetHigherBandGain(v); }, .field = offsetof(__EQ_INFO, midHighGain),
     .text = EqMidHighGainInfo, .menuText = EqGainInfo, .flags = kSmall},
    {.id = EQ_MID_HIGH_FREQ, .line1 = "Mid-high Freq", .x = 700, .y = 120,
     .send = [](int, int v) { EqSetHigherBandFrequency(v); }, .field = offsetof(__EQ_INFO, midHighFreq),
     .text = EqHighMidFreqInfo, .menuText = EqHighMidBandFreqInfo, .flags = kSmall},
    {.id = EQ_HIGH_GAIN, .line1 = "High Gain", .x = 700, .y = 220, .send = [](int, int v) { EqSetHighestBandGain(v); },
     .field = offsetof(__EQ_INFO, highGain), .text = EqHighGainInfo, .menuText = EqGainInfo, .flags = kSmall},
    {.id = EQ_HIGH_FREQ, .line1 = "High Freq", .x = 700, .y = 320,
     .send = [](int, int v) { EqSetHighestBandFrequency(v); }, .field = offsetof(__EQ_INFO, highFreq),
     .text = EqHighFreqInfo, .menuText = EqHighBandFreqInfo, .flags = kSmall},
    {.id = EQ_MID_HIGH_Q, .line1 = "Mid-high Q", .x = 1050, .y = 120, .send = [](int, int v) { EqSetHighMidQ(v); },
     .field = offsetof(__EQ_INFO, midHighQ), .flags = kSmall},
};

// The button's parent is the screen, not the slide: slideProc handles only notifications of rows,
// so a release there would never reach onRelease. At y 500 it stands below the slide, which ends
// at 64 + 430 = 494.
void createToMixer(EffectScreen& s) {
    VeskCreateBitmapButton(bmFX1_NORMAL.XSize + bmFX2_NORMAL.XSize - 113, 500, s.hWin, EQ_TO_MIXER,
                           &bmTOMIXER_NORMAL, &bmTOMIXER_PRESSED);
}

bool onRelease(EffectScreen& s, int id) {
    if (id != EQ_TO_MIXER) return false;
    TopMixerScreen(s.hWin);
    UpdateSynthSettingEx(REFRESH_EQ, 1);
    return true;
}

// The refresh fills the whole record: nothing of it is the screen's own.
void emptyRecord(__EQ_INFO* info) { *info = __EQ_INFO{}; }

// The host is 800 - 2 * 50 = 700 wide and the slide twice that: the columns at 0 and 350 fall in
// the first half, those at 700 and 1050 in the second. blocks stays false, so EffectScreen_Block
// answers 0 without reading any radios.
const EffectScreenDef kDef{.title = "EQ",
                           .refreshBit = REFRESH_EQ,
                           .commFlags = COMM_CLOSE | COMM_ONOFF,
                           .onOff = [](int, int on) { EqOn(on); },
                           .slideX = 50,
                           .slideY = 62 + 2,
                           .slideHeight = 370 + 60,
                           .slideWidth = 1400,
                           .rows = kRows,
                           .createExtras = createToMixer,
                           .onRelease = onRelease};

// Formats the number by itself first, so that one number format serves with and without a label.
void print(char* text, std::size_t size, const char* label, const char* format, float value) {
    char number[24];
    std::snprintf(number, sizeof number, format, static_cast<double>(value));
    std::snprintf(text, size, "%s%s", label, number);
}

// The four texts, each with a prefix (the selector's label) or none.
void gain(int v, char* text, std::size_t size, const char* label) {
    // Two values need their own text because the step is rounded: 127 would give 24.003 - 12 =
    // +12.003 and 64 would give +0.096. Elsewhere the formula holds: 0 gives -12.000dB and 100
    // gives 18.9 - 12 = +6.900dB.
    if (v == 127)
        std::snprintf(text, size, "%s+12.000dB", label);
    else if (v == 64)
        std::snprintf(text, size, "%s0.000dB", label);
    else
        print(text, size, label, "%+.3fdB", static_cast<float>(v) * 0.189f - 12.0f);
}

void lowFreq(int v, char* text, std::size_t size, const char* label) {
    // Two slopes meet at 400 Hz, since 64 * 6.25 = 400. Above that, 100 gives 400 + 36 * 6.35 =
    // 628 once the fraction is cut.
    const int hz = v == 127 ? 800 : v > 64 ? 400 + static_cast<int>((v - 64) * 6.35) : static_cast<int>(v * 6.25);
    std::snprintf(text, size, "%s%dHz", label, hz);
}

void lowMidFreq(int v, char* text, std::size_t size, const char* label) {
    // A single slope of 20 Hz a step: 50 gives 1.000kHz and 127 gives 2.540kHz.
    print(text, size, label, "%.3fkHz", static_cast<float>(v) * 0.02f);
}

void highMidFreq(int v, char* text, std::size_t size, const char* label) {
    // The formula would end at 5.1 + 63 * 0.08888, shown as 10.699, so the top is written out.
    if (v == 127) {
        std::snprintf(text, size, "%s10.700kHz", label);
        return;
    }
    // The halves meet at 5.1 kHz, as 0.06 + 64 * 0.07875 = 5.1; changing one slope or offset alone
    // would make the text jump there.
    const float khz = v > 64 ? 5.1f + static_cast<float>(v - 64) * 88.88f / 1000.0f
                             : 0.06f + static_cast<float>(v) * 78.75f / 1000.0f;
    print(text, size, label, "%.3fkHz", khz);
}

void highFreq(int v, char* text, std::size_t size, const char* label) {
    // The halves meet at 3.4 kHz, as 1.0 + 64 * 0.0375 = 3.4, and 127 comes out as 5.800kHz
    // without a case of its own.
    const float khz = v > 64 ? 3.4f + static_cast<float>(v - 64) * 38.1f / 1000.0f
                             : 1.0f + static_cast<float>(v) * 37.5f / 1000.0f;
    print(text, size, label, "%.3fkHz", khz);
}

}  // namespace

// The record a refresh shows: the switch, and each control's byte from its
// parameter.
void FillEqInfo(const synth_setting& s, __EQ_INFO& out) {
    out.on = s.equalizer.on ? 1 : 0;
    // A row without a stored value keeps the byte the record came with, which is zero after
    // emptyRecord.
    EffectScreen_FillRecord(kDef, s, 0, reinterpret_cast<unsigned char*>(&out));
}

int CreateEqScreen(void*) {
    EffectScreen_Create(screen, kDef, EqProc);
    // Registered after the window is made, since UpdateEqInfo writes onto its controls;
    // DeleteEqScreen undoes the two in reverse order.
    RegisterScreenRefresh(REFRESH_EQ, RefreshFromRecord<__EQ_INFO, emptyRecord, FillEqInfo, UpdateEqInfo>);
    return 0;
}

void DeleteEqScreen() {
    RegisterScreenRefresh(REFRESH_EQ, nullptr);
    EffectScreen_Delete(screen);
}

int TopEqScreen(long from) {
    EffectScreen_Top(screen, from);
    return 0;
}

void UpdateEqInfo(__EQ_INFO* info) {
    EffectScreen_SetOn(screen, info->on);
    EffectScreen_ShowRecord(screen, reinterpret_cast<const unsigned char*>(info), 0);
}

void EqProc(WM_MESSAGE* msg) { EffectScreen_Proc(screen, msg); }
long EqScreenWindow() { return screen.hWin; }

// These eight put the selector's label before the value and serve as the table's text entries.
void EqLowGainInfo(int v, char* text, std::size_t size) { gain(v, text, size, "Low Gain: "); }
void EqLowMidGainInfo(int v, char* text, std::size_t size) { gain(v, text, size, "Low-mid Gain: "); }
void EqMidHighGainInfo(int v, char* text, std::size_t size) { gain(v, text, size, "Mid-high Gain: "); }
void EqHighGainInfo(int v, char* text, std::size_t size) { gain(v, text, size, "High Gain: "); }
void EqLowFreqInfo(int v, char* text, std::size_t size) { lowFreq(v, text, size, "Low Freq: "); }
void EqLowMidFreqInfo(int v, char* text, std::size_t size) { lowMidFreq(v, text, size, "Low-mid Freq: "); }
void EqHighMidFreqInfo(int v, char* text, std::size_t size) { highMidFreq(v, text, size, "Mid-high Freq: "); }
void EqHighFreqInfo(int v, char* text, std::size_t size) { highFreq(v, text, size, "High Freq: "); }
// The five without a label serve as menuText; this one is shared by all four gain rows.
void EqGainInfo(int v, char* text, std::size_t size) { gain(v, text, size, ""); }
void EqLowBandFreqInfo(int v, char* text, std::size_t size) { lowFreq(v, text, size, ""); }
void EqLowMidBandFreqInfo(int v, char* text, std::size_t size) { lowMidFreq(v, text, size, ""); }
void EqHighMidBandFreqInfo(int v, char* text, std::size_t size) { highMidFreq(v, text, size, ""); }
void EqHighBandFreqInfo(int v, char* text, std::size_t size) { highFreq(v, text, size, ""); }
