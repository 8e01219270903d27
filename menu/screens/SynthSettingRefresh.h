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

typedef void (*ScreenRefresh)(const synth_setting& setting);
// A screen that exists registers its refresh once, when it is created.
void RegisterScreenRefresh(unsigned long bit, ScreenRefresh refresh);

// Refreshes the screens of the bit set; with reread the copy is first taken
// from the engine again.
void UpdateSynthSettingEx(unsigned long screens, unsigned char reread);
void UpdateSynthSetting();
