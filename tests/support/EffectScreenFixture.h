#pragma once
// The menus in menu mode with helpers to reach an effect screen from the
// main menu and to work its controls as the player does: faders touched at a
// height, labels tapped, buttons released, the set-control menu's rows
// chosen; and the bytes a facade call sends, to compare with what a touch
// sent.

#include <functional>

#include "MenuFixture.h"
#include "gui/WM.h"
#include "main/Tirnel.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "resources/MenuBitmaps.h"

// Main-menu tiles, left to right.
enum Tile { kBitCrusher = 3, kCompression = 4, kDistortion = 5, kModulation = 6, kDelay = 7, kReverb = 8, kMixer = 9 };

class EffectScreens : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        enter();
        TirnelMenuPass();
    }
    void TearDown() override {
        TirnelMenuEnd();
        MenuFixture::TearDown();
    }
    // ADVANCED, the strip paged to the tile, the tile.
    void open(int tile) {
        tap(523 + 100, bmQS_TAP_UN.YSize * 3 + 40);
        passes();
        const WM_HWIN strip = static_cast<WM_HWIN>(MainMenuSlide());
        const auto centre = [&] { return WM_GetWindowOrgX(strip) + 175 * tile + 87; };
        for (int i = 0; i < 3 && centre() > 752; ++i) tap(780, 250), passes();
        for (int i = 0; i < 3 && centre() < 48; ++i) tap(20, 250), passes();
        tap(centre(), 250);
        passes();
        drain();
    }
    // The kit window of a control, and a tap or a touch on it (window point).
    static WM_HWIN control(int id, WM_HWIN screen) { return WM_GetDialogItem(screen, id); }
    void tapOn(WM_HWIN w, int x, int y) {
        tap(WM_GetWindowOrgX(w) + x, WM_GetWindowOrgY(w) + y);
        passes();
    }
    // A fader touched at the height that gives `steps` two-pixel steps.
    void touchFader(WM_HWIN f, int steps) { tapOn(f, 50, 315 - 2 * steps); }
    void tapLabel(WM_HWIN f) { tapOn(f, 50, 345); }
    // What a facade call sends, taken from the link.
    Bytes sent(const std::function<void()>& call) {
        drain();
        call();
        return linkBytes();
    }
    WM_HWIN fx(WM_HWIN screen, int id) { return control(id, screen); }
    void release(WM_HWIN w) { tapOn(w, 20, 20); }
    WM_HWIN menu() const { return static_cast<WM_HWIN>(VeskSetcontrolmenu_GetWindow()); }
    // The set-control menu's row chosen: one tap highlights, a second chooses.
    void choose(int row) {
        const WM_HWIN m = menu();
        for (int i = 0; i < 2; ++i) {
            tap(WM_GetWindowOrgX(m) + 200, WM_GetWindowOrgY(m) + CtlItems[row].rect[1] + 20);
            passes();
        }
    }
};
