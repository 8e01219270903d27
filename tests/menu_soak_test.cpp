// The menus over an evening: every screen opened and closed through touches,
// round after round, with presets loaded and saved between, must leave the
// kit with the windows it started with and the heap with what it held. A
// leak of a few bytes a screen is nothing in one test and a dead instrument
// after a night on stage.
//
// The heap is counted as the play path's tests count it, by replacing the
// global allocation functions, but here what matters is what stays: each
// block carries a small header that says whether the test's own thread made
// it, and the blocks (and bytes) that thread made and nobody has freed yet
// are kept in two counters, wherever the block is freed. The readers, the
// renderer and the ports' collectors run threads of their own that allocate
// as bytes arrive; their blocks are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "KitFixture.h"
#include "MenuFixture.h"
#include "board/MenuIdle.h"
#include "gui/WM.h"
#include "main/Tirnel.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/VeskSynthString.h"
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
#include "menu/screens/VoiceScreen.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
    bool counted;
};

std::atomic<long> liveBlocks{0};
std::atomic<long> liveBytes{0};
// Raised by the fixtures while a test runs: what the runtime and the test
// framework allocate around the tests is left out.
std::atomic<bool> counting{false};
const std::thread::id testThread = std::this_thread::get_id();

struct Heap {
    long blocks, bytes;
    bool operator==(const Heap&) const = default;
};
Heap heapInUse() { return Heap{liveBlocks.load(), liveBytes.load()}; }


}  // namespace

void* operator new(std::size_t n) {
    void* raw = std::malloc(sizeof(BlockHeader) + n);
    if (raw == nullptr) throw std::bad_alloc();
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = n;
    header->counted = counting.load(std::memory_order_relaxed) && std::this_thread::get_id() == testThread;
    if (header->counted) {
        liveBlocks.fetch_add(1, std::memory_order_relaxed);
        liveBytes.fetch_add(static_cast<long>(n), std::memory_order_relaxed);
    }
    return header + 1;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    auto* header = static_cast<BlockHeader*>(p) - 1;
    if (header->counted) {
        liveBlocks.fetch_sub(1, std::memory_order_relaxed);
        liveBytes.fetch_sub(static_cast<long>(header->size), std::memory_order_relaxed);
    }
    std::free(header);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

std::ostream& operator<<(std::ostream& out, const Heap& h) {
    return out << h.blocks << " blocks, " << h.bytes << " bytes";
}

// A string strip deleted by the kit with its parent (as a screen's window
// goes with everything on it) frees what it allocated, as its own delete
// does.
class StringStrip : public KitFixture {
protected:
    void SetUp() override { counting = true; }
    void TearDown() override { counting = false; }
};

TEST_F(StringStrip, DeletedWithItsParentOrByItselfItFreesItsVoiceRecords) {
    const auto makeAndDelete = [](bool byParent) {
        const WM_HWIN parent = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, nullptr, 0);
        const long strip = VeskSynthString_Create(4, 60, 0, 0, parent, 2199);
        ASSERT_NE(VeskSynthString_GetVoice(strip, 4), nullptr);
        GUI_Exec();
        if (!byParent) VeskSynthString_Delete(strip);
        WM_DeleteWindow(parent);
        GUI_Exec();
    };
    makeAndDelete(false);  // the kit's paint buffers grown to the panel once
    for (const bool byParent : {true, false}) {
        SCOPED_TRACE(byParent ? "deleted with its parent" : "deleted by its own delete");
        const Heap before = heapInUse();
        const int windows = WM_GetNumWindows();
        makeAndDelete(byParent);
        EXPECT_EQ(WM_GetNumWindows(), windows);
        EXPECT_EQ(heapInUse(), before);
    }
}


// The menus as the start-up builds them, in menu mode over and over: one
// round enters menu mode, loads a preset from the quick-set screen, opens
// every screen of the main menu (and the screens behind the synth screen
// and the mixer) and closes it again, saves a preset over an older one and
// loads another on the presets screen, opens and leaves the keyboard, and
// ends menu mode.
class MenuSoak : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Passes in which the kit had nothing to do rest a millisecond on
        // the instrument; here they only cost time.
        board::setMenuRest([] {});
        counting = true;
    }
    void TearDown() override {
        counting = false;
        board::setMenuRest(nullptr);
        MenuFixture::TearDown();
    }
    // A tap on the kit point (x, y); afterwards `window` (when given) shows.
    void go(const char* what, int x, int y, long (*window)() = nullptr) {
        tap(x, y);
        passes();
        if (window != nullptr) {
            EXPECT_TRUE(WM_IsVisible(static_cast<WM_HWIN>(window()))) << what;
        }
    }
    // Main-menu tile t (0 presets ... 9 mixer), the strip paged to it.
    void tile(const char* what, int t, long (*window)()) {
        const WM_HWIN strip = static_cast<WM_HWIN>(MainMenuSlide());
        const auto centre = [&] { return WM_GetWindowOrgX(strip) + 175 * t + 87; };
        for (int i = 0; i < 3 && centre() > 752; ++i) go("next page", 780, 250);
        for (int i = 0; i < 3 && centre() < 48; ++i) go("page before", 20, 250);
        go(what, centre(), 245, window);
    }
    void closeTo(const char* what, int x, int y) { go(what, x, y, MainMenuWindow); }
    void round() {
        static long (*const quickSet)() = [] { return static_cast<long>(pQuickScreen->hWin); };
        enter();
        TirnelMenuPass();
        ASSERT_TRUE(WM_IsVisible(static_cast<WM_HWIN>(quickSet()))) << "quick-set";
        // The quick-set list: "chorus" (row 1) loaded.
        const int rowH = bmSELECT.YSize;
        go("quick-set row", 281 + 10 + 50, 16 + rowH + rowH / 2);
        go("quick-set LOAD", 250 + 50, 520);
        EXPECT_EQ(GetCurrentPresetName(), "chorus");
        go("ADVANCED", 523 + 100, bmQS_TAP_UN.YSize * 3 + 40, MainMenuWindow);

        // Presets: SAVE over "chorus" (answered OK), LOAD "lead", the
        // keyboard of SAVE AS opened and left with ESC, BACK.
        tile("presets", 0, PresetsScreenWindow);
        const int rowX = (bmSELECT.XSize + 80) + 50 + bmSELECT.XSize / 2;
        const int rowY = bmEMPTYTITLEBAR.YSize + 15 + bmSELECT.YSize / 2;
        go("presets row chorus", rowX, rowY);
        tap(bmPRESET_LOAD_UN.XSize + bmPRESET_SAVEAS_UN.XSize + 1 + 40, 540);  // SAVE
        EXPECT_TRUE(asked(true)) << "no overwrite question";
        go("presets row lead", rowX + bmSELECT.XSize + 80, rowY);
        go("presets LOAD", 1 + 40, 540);
        EXPECT_EQ(GetCurrentPresetName(), "lead");
        go("SAVE AS: the keyboard", bmPRESET_LOAD_UN.XSize + 1 + 40, 540);
        go("keyboard ESC", 760, 443, PresetsScreenWindow);
        closeTo("presets BACK", 710, 550);

        tile("scenes", 1, ScenesScreenWindow);
        closeTo("scenes CLOSE", 625, 550);
        go("system", 224, 549, SystemScreenWindow);
        closeTo("system CLOSE", 625, 550);

        tile("synth", 2, SynthScreenWindow);
        go("voice editor", 240, 98, VoiceScreenWindow);
        go("voice options +", 362, 550);
        go("voice options -", 355, 548);
        go("voice CLOSE", 625, 550, SynthScreenWindow);
        go("control assignments", 125, 550, ControlAssignmentsScreenWindow);
        go("MIDI control NEW", 78, 550, MIDIControlScreenWindow);
        go("MIDI control CLOSE", 575, 550, ControlAssignmentsScreenWindow);
        go("control assignments BACK", 700, 550, SynthScreenWindow);
        closeTo("synth CLOSE", 625, 550);

        const struct {
            const char* what;
            int tile;
            long (*window)();
        } effects[] = {{"bit crusher", 3, BitCrusherScreenWindow}, {"compression", 4, CompressionScreenWindow},
                       {"distortion", 5, DistortionScreenWindow},  {"modulation", 6, ModulationScreenWindow},
                       {"delay", 7, DelayScreenWindow},            {"reverb", 8, ReverbScreenWindow}};
        for (const auto& e : effects) {
            tile(e.what, e.tile, e.window);
            closeTo(e.what, 625, 550);
        }
        tile("mixer", 9, MixerScreenWindow);
        go("EQ", 374, 550, EqScreenWindow);
        go("MIXER", 240, 550, MixerScreenWindow);
        closeTo("mixer CLOSE", 625, 550);

        go("main menu CLOSE", bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540, quickSet);
        go("quick-set CLOSE", 650, 530);
        EXPECT_FALSE(unThreadRun) << "menu mode did not end";
        TirnelMenuEnd();
        drain();
        // The save went to flash; the fixture's record of the shell
        // commands is the test's own and would grow round by round.
        EXPECT_NE(std::find(commands.begin(), commands.end(), "sync"), commands.end()) << "nothing saved";
        std::vector<std::string>().swap(commands);
    }
};

// Rounds: each opens 21 screens and closes them again (with the keyboard
// and a question box, two preset loads and a save), about 60 touches; 20
// rounds are 420 screens opened and closed, 40 presets loaded and 20 saved.
// A leak shows in the first round after the warm-up, and a slow one (a block
// every few rounds) still shows in 20. The count is what CI affords: a round
// takes about 140 ms of wall time natively, most of it the two loads' MIDI
// streams crossing the pseudo-terminals at their pace (about 30 ms of CPU),
// so the test takes some 3 s, and a few times that under the sanitizers.
constexpr int kWarmUpRounds = 2;
constexpr int kRounds = 20;

TEST_F(MenuSoak, EveryScreenOpenedAndClosedLeavesTheWindowsAndTheHeapAsTheyWere) {
    testing::internal::CaptureStdout();  // a line per preset loaded or saved
    // The first rounds fill what lives on: the kit's paint buffers grown to
    // the panel, the preset list read, each screen's first paint.
    for (int i = 0; i < kWarmUpRounds; ++i) round();
    const int windows = WM_GetNumWindows();
    const Heap heap = heapInUse();
    int firstGrown = -1;
    for (int i = 0; i < kRounds && !HasFailure(); ++i) {
        round();
        if (firstGrown < 0 && (WM_GetNumWindows() != windows || !(heapInUse() == heap))) firstGrown = i;
    }
    const int windowsAfter = WM_GetNumWindows();
    const Heap heapAfter = heapInUse();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(windowsAfter, windows);
    EXPECT_EQ(heapAfter, heap);
    EXPECT_EQ(firstGrown, -1) << "round " << firstGrown << " left more than it found";
}

}  // namespace
