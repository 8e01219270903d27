#include "main/MenuScreens.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "menu/framework/MainMenu.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "menu/screens/BitCrusherScreen.h"
#include "menu/screens/CompressionScreen.h"
#include "menu/screens/ControlAssignmentsScreen.h"
#include "menu/screens/DelayScreen.h"
#include "menu/screens/DistortionScreen.h"
#include "menu/screens/EqScreen.h"
#include "menu/screens/MIDIControlScreen.h"
#include "menu/screens/MixerScreen.h"
#include "menu/screens/ModulationScreen.h"
#include "menu/screens/PresetsScreen.h"
#include "menu/screens/ReverbScreen.h"
#include "menu/screens/ScenesScreen.h"
#include "menu/screens/SynthScreen.h"
#include "menu/screens/SystemScreen.h"
#include "resources/MenuBitmaps.h"

namespace {

// Whatever a screen's own create and top operations return, the table
// calls them alike.
template <auto Create>
void create(void* p) {
    Create(p);
}
template <auto Top>
void top(long hideThis) {
    Top(hideThis);
}

// Created in this order, with no parent: the synth screen makes the voice
// editor itself and expects the MIDI control and control assignments
// screens to exist already. The mixer's button opens the mixer, which leads
// on to the equaliser; the synth screen leads on to the MIDI control and
// control assignments screens.
constexpr MenuScreen kScreens[] = {
    {.name = "quick-set", .create = CreateVeskquicksetScreen, .remove = DeleteVeskquicksetScreen},
    {.name = "main menu", .create = CreateMainMenu, .remove = DeleteMainMenu},
    {.name = "system",
     .create = create<CreateSystemScreen>,
     .remove = DeleteSystemScreen,
     .top = top<TopSystemScreen>,
     .button = MAINMENU_SYSTEM},
    {.name = "presets",
     .create = create<CreatePresetsScreen>,
     .remove = DeletePresetsScreen,
     .top = top<TopPresetsScreen>,
     .button = MAINMENU_PRESETS,
     .strip = {1, &bmPRESETS_NORMAL, &bmPRESETS_PRESSED}},
    {.name = "MIDI control", .create = CreateMIDIControlScreen, .remove = DeleteMIDIControlScreen},
    {.name = "control assignments",
     .create = CreateControlAssignmentsScreen,
     .remove = DeleteControlAssignmentsScreen,
     .refresh = {REFRESH_CONTROL_ASSIGNMENTS, 10}},
    {.name = "synth",
     .create = create<CreateSynthScreen>,
     .remove = DeleteSynthScreen,
     .top = top<TopSynthScreen>,
     .button = MAINMENU_SYNTH,
     .strip = {3, &bmSYNTHMIDI_NORMAL, &bmSYNTHMIDI_PRESSED},
     .refresh = {REFRESH_SYNTH, 1}},
    {.name = "distortion",
     .create = create<CreateDistortionScreen>,
     .remove = DeleteDistortionScreen,
     .top = top<TopDistortionScreen>,
     .button = MAINMENU_DISTORTION,
     .strip = {6, &bmDISTORTION_NORMAL, &bmDISTORTION_PRESSED},
     .refresh = {REFRESH_DISTORTION, 3}},
    {.name = "bit crusher",
     .create = create<CreateBitCrusherScreen>,
     .remove = DeleteBitCrusherScreen,
     .top = top<TopBitCrusherScreen>,
     .button = MAINMENU_BITCRUSHER,
     .strip = {4, &bmBITCRUSHER_NORMAL, &bmBITCRUSHER_PRESSED},
     .refresh = {REFRESH_BITCRUSHER, 4}},
    {.name = "compression",
     .create = create<CreateCompressionScreen>,
     .remove = DeleteCompressionScreen,
     .top = top<TopCompressionScreen>,
     .button = MAINMENU_COMPRESSION,
     .strip = {5, &bmCOMPRESSION_NORMAL, &bmCOMPRESSION_PRESSED},
     .refresh = {REFRESH_COMPRESSION, 2}},
    {.name = "delay",
     .create = create<CreateDelayScreen>,
     .remove = DeleteDelayScreen,
     .top = top<TopDelayScreen>,
     .button = MAINMENU_DELAY,
     .strip = {8, &bmDELAY_NORMAL, &bmDELAY_PRESSED},
     .refresh = {REFRESH_DELAY, 6}},
    {.name = "modulation",
     .create = create<CreateModulationScreen>,
     .remove = DeleteModulationScreen,
     .top = top<TopModulationScreen>,
     .button = MAINMENU_MODULATION,
     .strip = {7, &bmMODULATION_NORMAL, &bmMODULATION_PRESSED},
     .refresh = {REFRESH_MODULATION, 5}},
    {.name = "reverb",
     .create = create<CreateReverbScreen>,
     .remove = DeleteReverbScreen,
     .top = top<TopReverbScreen>,
     .button = MAINMENU_REVERB,
     .strip = {9, &bmREVERB_NORMAL, &bmREVERB_PRESSED},
     .refresh = {REFRESH_REVERB, 7}},
    {.name = "mixer",
     .create = create<CreateMixerScreen>,
     .remove = DeleteMixerScreen,
     .top = top<TopMixerScreen>,
     .button = MAINMENU_MIXER,
     .strip = {10, &bmEQ_NORMAL, &bmEQ_PRESSED},
     .refresh = {REFRESH_MIXER, 8}},
    {.name = "equaliser",
     .create = create<CreateEqScreen>,
     .remove = DeleteEqScreen,
     .refresh = {REFRESH_EQ, 9}},
    {.name = "scenes",
     .create = create<CreateScenesScreen>,
     .remove = DeleteScenesScreen,
     .top = top<TopScenesScreen>,
     .button = MAINMENU_SCENES,
     .strip = {2, &bmSCENES_NORMAL, &bmSCENES_PRESSED}},
};

// What the rows must hold by themselves: whether a screen shows the sound,
// and which button opens which screen, only the running menus can tell. (A
// missing function or look is not looked at here: a build with the
// undefined-behaviour checks cannot compare an address with null while
// compiling, and the menus' tests would stop on it at once.)
constexpr bool rowsAreWhole() {
    for (const MenuScreen& s : kScreens) {
        if (s.button == MAINMENU_CLOSE) return false;  // the main menu's own
        // Every button but SYSTEM stands on the strip.
        const bool onStrip = s.strip.place != 0;
        if (onStrip != (s.button != MAINMENU_NONE && s.button != MAINMENU_SYSTEM) || s.strip.place < 0) return false;
        // A bit without a turn, or a turn without a bit, is half a row.
        if ((s.refresh.bit != 0) != (s.refresh.turn != 0) || s.refresh.turn < 0) return false;
        if (s.refresh.bit & (s.refresh.bit - 1)) return false;  // one bit
    }
    return true;
}
static_assert(rowsAreWhole(), "a screen row's button, place on the strip or refresh is half there");

constexpr std::size_t kRows = std::size(kScreens);

constexpr bool noTwoRowsShare() {
    for (std::size_t i = 0; i < kRows; ++i)
        for (std::size_t j = 0; j < kRows; ++j) {
            const MenuScreen &a = kScreens[i], &b = kScreens[j];
            if (i == j) continue;
            if (a.button != MAINMENU_NONE && a.button == b.button) return false;
            if (a.strip.place != 0 && a.strip.place == b.strip.place) return false;
            if (a.refresh.bit != 0 && (a.refresh.bit == b.refresh.bit || a.refresh.turn == b.refresh.turn))
                return false;
        }
    return true;
}
static_assert(noTwoRowsShare(), "two screen rows share a button, a place on the strip, a refresh bit or a turn");

constexpr std::size_t kStripButtons = [] {
    std::size_t n = 0;
    for (const MenuScreen& s : kScreens) n += s.strip.place != 0;
    return n;
}();
static_assert(kStripButtons <= static_cast<std::size_t>(kMainMenuStripMax), "the strip holds fewer buttons");

constexpr std::size_t kRefreshed = [] {
    std::size_t n = 0;
    for (const MenuScreen& s : kScreens) n += s.refresh.bit != 0;
    return n;
}();
static_assert(kRefreshed <= static_cast<std::size_t>(kRefreshedScreensMax), "the refresh visits fewer screens");

// The row with the smallest key above `last` (keys of 0 left out).
template <class Key>
constexpr std::size_t nextRow(int last, Key key) {
    std::size_t next = kRows;
    for (std::size_t i = 0; i < kRows; ++i)
        if (key(kScreens[i]) > last && (next == kRows || key(kScreens[i]) < key(kScreens[next]))) next = i;
    return next;
}

// The rows that stand on the strip, by rising place.
constexpr std::array<MainMenuStripButton, kStripButtons> kStrip = [] {
    std::array<MainMenuStripButton, kStripButtons> strip{};
    int last = 0;
    for (MainMenuStripButton& b : strip) {
        const MenuScreen& s = kScreens[nextRow(last, [](const MenuScreen& r) { return r.strip.place; })];
        b = {s.button, s.strip.normal, s.strip.pressed, s.top};
        last = s.strip.place;
    }
    return strip;
}();

// The bits of the screens that show the sound, by rising turn.
constexpr std::array<unsigned long, kRefreshed> kRefreshOrder = [] {
    std::array<unsigned long, kRefreshed> order{};
    int last = 0;
    for (unsigned long& bit : order) {
        const MenuScreen& s = kScreens[nextRow(last, [](const MenuScreen& r) { return r.refresh.turn; })];
        bit = s.refresh.bit;
        last = s.refresh.turn;
    }
    return order;
}();

}  // namespace

std::span<const MenuScreen> MenuScreens() { return kScreens; }
std::span<const MainMenuStripButton> MenuScreenStrip() { return kStrip; }
std::span<const unsigned long> MenuScreenRefreshOrder() { return kRefreshOrder; }
