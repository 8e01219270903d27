#pragma once
// The screens' copy of the sound setting and the refresh that shows it on
// every screen. Each parameter screen registers, under its bit, a function
// that fills its widgets from the copy; the refresh calls them in a fixed
// order with the modified mark locked, so that setting the widgets does not
// mark the preset modified.

#include "sound/SynthSetting.h"

extern synth_setting synthSetting;

// Screen bits, in the order the refresh visits them.
enum : unsigned long {
    REFRESH_SYNTH = 0x80,
    REFRESH_COMPRESSION = 0x01,
    REFRESH_DISTORTION = 0x02,
    REFRESH_BITCRUSHER = 0x400,
    REFRESH_MODULATION = 0x04,
    REFRESH_DELAY = 0x08,
    REFRESH_REVERB = 0x10,
    REFRESH_MIXER = 0x20,
    REFRESH_EQ = 0x40,
    REFRESH_CONTROL_ASSIGNMENTS = 0x200,
};

// One voice slot of the synth screen: 24 bytes, positions 0..127 of the
// voice's parameters in the order of the voice editor's controls 2801..2821.
struct __VOICE_INFO {
    unsigned char present;  // 1 when the slot holds a voice
    unsigned char fxRoute;  // 0 none, 1 effect block 0, 2 effect block 1
    unsigned char wave;
    unsigned char params[21];
};
static_assert(sizeof(__VOICE_INFO) == 24);

// What the synth screen shows: the open-string tunes and pointers to the
// five voice slots of each string (slot 5 s + v), which the screen owns.
struct __SYNTH_INFO {
    unsigned char tune[6];
    unsigned char reserved[2];
    __VOICE_INFO* voices[30];
};

// A voice as its slot shows it: the pitch wheel in positions (value / 128),
// the filter type as the voice editor's position (18 type - 18).
void FillVoiceInfo(const voice& v, __VOICE_INFO& out);

// The synth screen registers the pair through which the refresh fills it.
void RegisterSynthScreenRefresh(void (*get)(__SYNTH_INFO*), void (*update)(__SYNTH_INFO*));

typedef void (*ScreenRefresh)(const synth_setting& setting);
// A screen that exists registers its refresh once, when it is created.
void RegisterScreenRefresh(unsigned long bit, ScreenRefresh refresh);

// Refreshes the screens of the bit set; with reread the copy is first taken
// from the engine again.
void UpdateSynthSettingEx(unsigned long screens, unsigned char reread);
void UpdateSynthSetting();
