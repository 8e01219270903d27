// The scenes screen driven as the player would: what SAVE and DELETE leave in
// the configuration file, which of them ask first, what the slots show, a
// scene saved here recalled from fret 24 in play mode, and a file that cannot
// be written.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FullMedium.h"
#include "MenuFixture.h"
#include "main/Tirnel.h"
#include "menu/screens/ScenesScreen.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

class ScenesScreen : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        openMainMenu();
        tap(48 + 175 + 80, 250);  // SCENES, the second tile
        passes();
        commands.clear();
    }
    void TearDown() override {
        if (inMenus) TirnelMenuEnd();
        MenuFixture::TearDown();
    }
    static int rowTop(int k) { return bmEMPTYTITLEBAR.YSize + 1 + k * (bmSCENESQUARE[0].YSize + 1); }
    void save(int k) { tap(536 + 40, rowTop(k) + 36); }
    void remove(int k) { tap(536 + bmSCENESAVE_UN.XSize + 40, rowTop(k) + 36); }
    bool blankName(int k) const { return shows(bmSCENESQUARE[0].XSize + 4, rowTop(k), bmSCENENAME); }
    std::string config() const {
        std::ifstream in(workDir + "/config.xml");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Scene k of the file: its attributes, "name=value" in the file's order.
    std::string sceneInFile(int k) const {
        tinyxml2::XMLDocument doc;
        doc.Parse(config().c_str());
        const tinyxml2::XMLElement* e =
            doc.RootElement() ? doc.RootElement()->FirstChildElement(("scene_" + std::to_string(k)).c_str()) : nullptr;
        std::string line;
        for (const auto* a = e ? e->FirstAttribute() : nullptr; a; a = a->Next())
            line += std::string(line.empty() ? "" : " ") + a->Name() + "=" + a->Value();
        return line;
    }
    static std::string scene(const std::string& preset, int volume, const int (&modes)[6]) {
        const char* names[6] = {"ball_mode", "string_mode", "ball_travel", "sustain_mode", "ringing_mode", "tap_mode"};
        std::string line = "preset=" + preset + " volume=" + std::to_string(volume);
        for (int i = 0; i < 6; ++i) line += std::string(" ") + names[i] + "=" + std::to_string(modes[i]);
        return line;
    }
    static inline const int kNoModes[6] = {};
    int writes() const { return static_cast<int>(std::count(commands.begin(), commands.end(), "sync")); }
    bool inMenus = true;
};

TEST_F(ScenesScreen, ShowsSixSlotsNumberedFromTheTop) {
    ASSERT_TRUE(WM_IsVisible(ScenesScreenWindow()));
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(shows(4, rowTop(k), bmSCENESQUARE[5 - k])) << "row " << k << " is scene " << k + 1;
        EXPECT_TRUE(blankName(k)) << k;
        EXPECT_TRUE(shows(536, rowTop(k), bmSCENESAVE_UN)) << k;
        EXPECT_TRUE(shows(536 + bmSCENESAVE_UN.XSize, rowTop(k), bmSCENEDELETE_UN)) << k;
    }
    EXPECT_TRUE(shows(4, rowTop(6) + 5, bmSCENEINFO));
    // The title is the screen's own: the preset's name is not in it.
    const std::vector<std::uint32_t> title = kitPixels(0, 0, 799, bmEMPTYTITLEBAR.YSize - 1);
    synth().presetName = "chorus";
    WM_InvalidateWindow(ScenesScreenWindow());
    passes();
    EXPECT_TRUE(kitPixels(0, 0, 799, bmEMPTYTITLEBAR.YSize - 1) == title);
}

// SAVE on an empty slot stores at once the current preset with the master
// volume and the six play switches. Three slots, three patterns of the
// switches: every two switches differ in one of them, so that no two values
// can trade places unnoticed.
TEST_F(ScenesScreen, SaveOnAnEmptySlotStoresAtOnce) {
    struct Case {
        int slot;
        const char* preset;
        int volume;
    } const cases[3] = {{0, "lead", 71}, {3, "chorus", 72}, {5, "lead", 73}};
    std::string expected[6] = {};
    for (int c = 0; c < 3; ++c) {
        const Case& k = cases[c];
        int modes[6];
        for (int i = 0; i < 6; ++i) modes[i] = ((i + 1) >> c) & 1;
        synth().presetName = k.preset;
        SynthSetMastervolume(k.volume);
        SynthSetBallmode(modes[0]);
        SynthSetStringmode(modes[1]);
        VeskSetBallTravel(modes[2]);
        VeskSetEnableSustain(modes[3]);
        VeskSetRingingNotes(modes[4]);
        SynthSetTapmode(modes[5]);
        save(k.slot);
        EXPECT_FALSE(asked(false)) << "no question for an empty slot";
        EXPECT_EQ(writes(), c + 1) << "written at once";
        expected[k.slot] = scene(k.preset, k.volume, modes);
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(sceneInFile(s), expected[s].empty() ? scene("", 0, kNoModes) : expected[s]) << c << ": " << s;
            EXPECT_EQ(blankName(s), expected[s].empty()) << "the name field of row " << s;
            EXPECT_EQ(Scene_GetName(s), expected[s].empty() ? "" : (s == 3 ? "chorus" : "lead")) << s;
        }
    }
    picture("menu-scenes-saved");
}

TEST_F(ScenesScreen, SaveOnAUsedSlotAsksAndCancelLeavesIt) {
    synth().presetName = "lead";
    SynthSetMastervolume(60);
    save(2);
    ASSERT_FALSE(asked(false));
    const std::string before = config();
    const std::vector<std::uint32_t> shown = kitPixels(0, 0, 799, 599);
    synth().presetName = "chorus";
    SynthSetMastervolume(90);
    save(2);
    EXPECT_TRUE(asked(false)) << "a used slot asks first";
    EXPECT_EQ(config(), before);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(Scene_GetName(2), "lead");
    EXPECT_TRUE(kitPixels(0, 0, 799, 599) == shown) << "the box is gone, the slot unchanged";
    save(2);
    EXPECT_TRUE(asked(true));
    EXPECT_EQ(sceneInFile(2), scene("chorus", 90, kNoModes));
    EXPECT_EQ(writes(), 2);
    EXPECT_FALSE(kitPixels(0, 0, 799, 599) == shown) << "the new name shows";
}

TEST_F(ScenesScreen, DeleteAsksOnlyForAUsedSlotAndClearsIt) {
    synth().presetName = "lead";
    save(3);
    save(4);
    ASSERT_FALSE(asked(false));
    ASSERT_EQ(writes(), 2);
    const auto time = std::filesystem::last_write_time(workDir + "/config.xml");
    const std::string before = config();

    // An empty slot: no question, nothing written.
    remove(2);
    EXPECT_FALSE(asked(true));
    EXPECT_EQ(config(), before);
    EXPECT_EQ(std::filesystem::last_write_time(workDir + "/config.xml"), time);
    EXPECT_EQ(writes(), 2);

    remove(3);
    EXPECT_TRUE(asked(false));
    EXPECT_EQ(config(), before);
    EXPECT_FALSE(blankName(3));
    remove(3);
    EXPECT_TRUE(asked(true));
    EXPECT_EQ(sceneInFile(3), scene("", 0, kNoModes));
    EXPECT_EQ(sceneInFile(4), scene("lead", SynthGetMastervolume(), kNoModes)) << "the other slot stays";
    EXPECT_EQ(writes(), 3);
    EXPECT_TRUE(blankName(3)) << "the name field is repainted";
    EXPECT_FALSE(blankName(4));
}

// Each slot's DELETE clears that slot and no other.
TEST_F(ScenesScreen, DeleteOnEachSlotClearsThatSlot) {
    synth().presetName = "lead";
    for (int k = 0; k < 6; ++k) save(k);
    ASSERT_FALSE(asked(false));
    for (int k = 0; k < 6; ++k) {
        remove(k);
        EXPECT_TRUE(asked(true)) << k;
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(sceneInFile(s), s <= k ? scene("", 0, kNoModes) : scene("lead", SynthGetMastervolume(), kNoModes))
                << k << ": " << s;
            EXPECT_EQ(Scene_GetName(s), s <= k ? "" : "lead") << k << ": " << s;
            EXPECT_EQ(blankName(s), s <= k) << k << ": " << s;
        }
    }
}

// With no preset loaded the scene stores an empty name, and the slot counts
// as empty: SAVE does not ask before replacing it, DELETE leaves it alone.
TEST_F(ScenesScreen, ASceneSavedWithNoPresetCountsAsEmpty) {
    synth().presetName.clear();
    SynthSetMastervolume(55);
    save(1);
    EXPECT_FALSE(asked(false));
    EXPECT_EQ(sceneInFile(1), scene("", 55, kNoModes));
    EXPECT_TRUE(blankName(1));
    save(1);
    EXPECT_FALSE(asked(false));
    remove(1);
    EXPECT_FALSE(asked(true));
    EXPECT_EQ(writes(), 2);
}

// A scene saved here is what fret 24 recalls in play mode: the preset's
// stream and the master volume on the link.
TEST_F(ScenesScreen, ASavedSceneIsRecalledByFret24) {
    std::string solo = kDefaultPreset;
    solo.replace(solo.find("wave0"), 5, "wave1");
    root.writeFile("usr/ap/presets/solo.mz", solo);
    std::string name = "solo";
    ASSERT_TRUE(SynthLoadPreset(name));
    SynthSetMastervolume(77);
    save(4);
    ASSERT_FALSE(asked(false));
    name = "[default]";
    ASSERT_TRUE(SynthLoadPreset(name));
    SynthSetMastervolume(100);
    TirnelMenuEnd();
    inMenus = false;

    cs->setScenesEnabled(true);
    drain();
    neckstate n{};
    n.fret[4] = 24;
    cycle(n);
    const Bytes recall = linkBytes();
    EXPECT_EQ(synth().presetName, "solo");
    EXPECT_EQ(synth().masterVolume, 77);

    // The same load from the same starting point, as the engine sends it.
    name = "[default]";
    ASSERT_TRUE(SynthLoadPreset(name));
    SynthSetMastervolume(100);
    drain();
    synth().loadPresetFromFile("solo");
    synth().setMasterVolume(77);
    const Bytes load = linkBytes();
    ASSERT_FALSE(load.empty());
    EXPECT_TRUE(contains(recall, load));
}

// A configuration file that cannot be written: the player is told, and the
// scene holds for the session.
TEST_F(ScenesScreen, AFileThatCannotBeWrittenIsShown) {
    synth().presetName = "lead";
    save(0);
    ASSERT_FALSE(asked(false));
    const std::string before = config();
    FullMedium full(commands);
    save(5);
    warned("a scene saved");
    EXPECT_EQ(Scene_GetName(5), "lead");
    EXPECT_FALSE(blankName(5));
    remove(0);
    answer(true);
    warned("a scene cleared");
    EXPECT_EQ(Scene_GetName(0), "");
    EXPECT_TRUE(blankName(0));
    EXPECT_EQ(config(), before);
}

}  // namespace
