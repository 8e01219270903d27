#pragma once
// The screens' copy of the sound setting and the refresh that shows it on
// every screen. Each parameter screen registers, under its bit, a function
// that fills its widgets from the copy; the refresh calls them in the order
// the menu driver's screen table gives, with the modified mark locked, so
// that setting the widgets does not mark the preset modified.

#include "menu/framework/InfoRecords.h"
#include "sound/SynthSetting.h"

extern synth_setting synthSetting;

// Screen bits; which screen has which, and in which order the refresh
// visits them, is the menu driver's screen table's.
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

// The synth screen registers the pair through which the refresh fills it.
void RegisterSynthScreenRefresh(void (*get)(__SYNTH_INFO*), void (*update)(__SYNTH_INFO*));

// The most screens the refresh visits.
inline constexpr int kRefreshedScreensMax = 16;
// Sets the order in which the refresh visits the screens, by their bits (at
// most kRefreshedScreensMax: the rest are left off); set by the menu driver
// from its screen table before the screens are created. Registrations made
// before are dropped.
void SetScreenRefreshOrder(const unsigned long* bits, int count);

typedef void (*ScreenRefresh)(const synth_setting& setting);
// A screen that exists registers its refresh once, when it is created. A bit
// the order does not have is never refreshed: its registration says so on
// standard output.
void RegisterScreenRefresh(unsigned long bit, ScreenRefresh refresh);

// The refresh of a screen with an info record: the screen's own record
// (which carries its selected block), filled from the setting, shown.
template <class Info, void (*Get)(Info*), void (*Fill)(const synth_setting&, Info&), void (*Update)(Info*)>
void RefreshFromRecord(const synth_setting& setting) {
    Info info{};
    Get(&info);
    Fill(setting, info);
    Update(&info);
}

// Refreshes the screens of the bit set; with reread the copy is first taken
// from the engine again.
void UpdateSynthSettingEx(unsigned long screens, unsigned char reread);
void UpdateSynthSetting();
