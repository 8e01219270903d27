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

constexpr unsigned kSmall = ROW_SMALL_SELECTOR;
// Every operation without a block: the equaliser is one for both.
const EffectRow kRows[] = {
    {EQ_LOW_GAIN, "Low Gain", nullptr, 0, 20, [](int, int v) { EqSetLowestBandGain(v); },
     offsetof(__EQ_INFO, lowGain), EqLowGainInfo, EqGainInfo, kSmall, nullptr},
    {EQ_LOW_FREQ, "Low Freq", nullptr, 0, 120, [](int, int v) { EqSetLowestBandFrequency(v); },
     offsetof(__EQ_INFO, lowFreq), EqLowFreqInfo, EqLowBandFreqInfo, kSmall, nullptr},
    {EQ_LOW_MID_GAIN, "Low-mid Gain", nullptr, 0, 220, [](int, int v) { EqSetLowerBandGain(v); },
     offsetof(__EQ_INFO, lowMidGain), EqLowMidGainInfo, EqGainInfo, kSmall, nullptr},
    {EQ_LOW_MID_FREQ, "Low-mid Freq", nullptr, 0, 320, [](int, int v) { EqSetLowerBandFrequency(v); },
     offsetof(__EQ_INFO, lowMidFreq), EqLowMidFreqInfo, EqLowMidBandFreqInfo, kSmall, nullptr},
    {EQ_LOW_MID_Q, "Low-mid Q", nullptr, 350, 120, [](int, int v) { EqSetLowMidQ(v); }, offsetof(__EQ_INFO, lowMidQ),
     nullptr, nullptr, kSmall, nullptr},
    {EQ_MID_HIGH_GAIN, "Mid-high Gain", nullptr, 700, 20, [](int, int v) { EqSetHigherBandGain(v); },
     offsetof(__EQ_INFO, midHighGain), EqMidHighGainInfo, EqGainInfo, kSmall, nullptr},
    {EQ_MID_HIGH_FREQ, "Mid-high Freq", nullptr, 700, 120, [](int, int v) { EqSetHigherBandFrequency(v); },
     offsetof(__EQ_INFO, midHighFreq), EqHighMidFreqInfo, EqHighMidBandFreqInfo, kSmall, nullptr},
    {EQ_HIGH_GAIN, "High Gain", nullptr, 700, 220, [](int, int v) { EqSetHighestBandGain(v); },
     offsetof(__EQ_INFO, highGain), EqHighGainInfo, EqGainInfo, kSmall, nullptr},
    {EQ_HIGH_FREQ, "High Freq", nullptr, 700, 320, [](int, int v) { EqSetHighestBandFrequency(v); },
     offsetof(__EQ_INFO, highFreq), EqHighFreqInfo, EqHighBandFreqInfo, kSmall, nullptr},
    {EQ_MID_HIGH_Q, "Mid-high Q", nullptr, 1050, 120, [](int, int v) { EqSetHighMidQ(v); },
     offsetof(__EQ_INFO, midHighQ), nullptr, nullptr, kSmall, nullptr},
};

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

const EffectScreenDef kDef{"EQ",
                           REFRESH_EQ,
                           COMM_CLOSE | COMM_ONOFF,
                           false,
                           [](int, int on) { EqOn(on); },
                           50,
                           62 + 2,
                           370 + 60,
                           1400,
                           kRows,
                           static_cast<int>(sizeof kRows / sizeof kRows[0]),
                           2,
                           createToMixer,
                           onRelease,
                           nullptr,
                           nullptr};

void print(char* text, const char* label, const char* format, float value) {
    char number[24];
    std::snprintf(number, sizeof number, format, static_cast<double>(value));
    std::snprintf(text, 48, "%s%s", label, number);
}

// The four texts, each with a prefix (the selector's label) or none.
void gain(int v, char* text, const char* label) {
    if (v == 127)
        std::snprintf(text, 48, "%s+12.000dB", label);
    else if (v == 64)
        std::snprintf(text, 48, "%s0.000dB", label);
    else
        print(text, label, "%+.3fdB", static_cast<float>(v) * 0.189f - 12.0f);
}

void lowFreq(int v, char* text, const char* label) {
    const int hz = v == 127 ? 800 : v > 64 ? 400 + static_cast<int>((v - 64) * 6.35) : static_cast<int>(v * 6.25);
    std::snprintf(text, 48, "%s%dHz", label, hz);
}

void lowMidFreq(int v, char* text, const char* label) {
    print(text, label, "%.3fkHz", static_cast<float>(v) * 0.02f);
}

void highMidFreq(int v, char* text, const char* label) {
    if (v == 127) {
        std::snprintf(text, 48, "%s10.700kHz", label);
        return;
    }
    const float khz = v > 64 ? 5.1f + static_cast<float>(v - 64) * 88.88f / 1000.0f
                             : 0.06f + static_cast<float>(v) * 78.75f / 1000.0f;
    print(text, label, "%.3fkHz", khz);
}

void highFreq(int v, char* text, const char* label) {
    const float khz = v > 64 ? 3.4f + static_cast<float>(v - 64) * 38.1f / 1000.0f
                             : 1.0f + static_cast<float>(v) * 37.5f / 1000.0f;
    print(text, label, "%.3fkHz", khz);
}

}  // namespace

int CreateEqScreen(void*) {
    EffectScreen_Create(screen, kDef, EqProc);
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

void EqLowGainInfo(int v, char* text) { gain(v, text, "Low Gain: "); }
void EqLowMidGainInfo(int v, char* text) { gain(v, text, "Low-mid Gain: "); }
void EqMidHighGainInfo(int v, char* text) { gain(v, text, "Mid-high Gain: "); }
void EqHighGainInfo(int v, char* text) { gain(v, text, "High Gain: "); }
void EqLowFreqInfo(int v, char* text) { lowFreq(v, text, "Low Freq: "); }
void EqLowMidFreqInfo(int v, char* text) { lowMidFreq(v, text, "Low-mid Freq: "); }
void EqHighMidFreqInfo(int v, char* text) { highMidFreq(v, text, "Mid-high Freq: "); }
void EqHighFreqInfo(int v, char* text) { highFreq(v, text, "High Freq: "); }
void EqGainInfo(int v, char* text) { gain(v, text, ""); }
void EqLowBandFreqInfo(int v, char* text) { lowFreq(v, text, ""); }
void EqLowMidBandFreqInfo(int v, char* text) { lowMidFreq(v, text, ""); }
void EqHighMidBandFreqInfo(int v, char* text) { highMidFreq(v, text, ""); }
void EqHighBandFreqInfo(int v, char* text) { highFreq(v, text, ""); }
