// The presets screen and the on-screen keyboard driven as the player would:
// files on disk, bytes on the link and the panel after LOAD, SAVE, SAVE AS
// and DELETE with their questions; the keyboard's keys; and the refresh that
// shows the setting on the screens.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "MenuFixture.h"
#include "board/MenuIdle.h"
#include "gui/BUTTON.h"
#include "main/Tirnel.h"
#include "display/LCDDriver.h"
#include "menu/framework/DialogBox.h"
#include "menu/framework/Keyboard.h"
#include "menu/framework/MainMenu.h"
#include "menu/screens/PresetsScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

class PresetsScreen : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        openMainMenu();
        tap(48 + 80, 250);  // PRESETS
        passes();
    }
    void TearDown() override {
        TirnelMenuEnd();
        MenuFixture::TearDown();
    }
    static std::uint32_t word(GUI_COLOR c) { return LCD_IndexToPixel(GUI_Color2Index(c)); }
    std::string file(const std::string& name) const { return workDir + "/presets/" + name + ".mz"; }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The centre of grid row i.
    int rowX(int i) const { return (bmSELECT.XSize + 80) * (i % 3) + 50 + bmSELECT.XSize / 2; }
    int rowY(int i) const { return bmEMPTYTITLEBAR.YSize + 15 + bmSELECT.YSize * (i / 3) + bmSELECT.YSize / 2; }
    void select(int i) {
        tap(rowX(i), rowY(i));
        passes();
    }
    // Buttons at y = 502 from x = 1: LOAD, SAVE AS, SAVE, DELETE, BACK.
    void button(int id) {
        const int widths[] = {bmPRESET_LOAD_UN.XSize, bmPRESET_SAVEAS_UN.XSize, bmPRESET_SAVE_UN.XSize,
                               bmVC_DEL_UN.XSize, bmPRESET_BACK_UN.XSize};
        const int order[] = {PRESETS_LOAD, PRESETS_SAVEAS, PRESETS_SAVE, PRESETS_DELETE, PRESETS_BACK};
        int x = 1;
        for (int i = 0; i < 5; ++i) {
            if (order[i] == id) break;
            x += widths[i];
        }
        tap(x + 40, 540);
    }
    // The OK of a warning box about to open, queued.
    void queueWarningOk() { tap(399, 400); }
    // A key of the keyboard (row, col), whose window lies under the title.
    void key(int row, int col) { tap(col * 80 + 40, bmEMPTYTITLEBAR.YSize + 98 + row * 81 + 40); }
    void type(const std::string& word) {
        const char* rows[] = {"0123456789", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
        for (char c : word)
            for (int r = 0; r < 4; ++r)
                if (const char* at = std::strchr(rows[r], c)) key(r, static_cast<int>(at - rows[r]));
    }
};

TEST_F(PresetsScreen, ListsLoadsAndShowsTheTitle) {
    ASSERT_TRUE(WM_IsVisible(PresetsScreenWindow()));
    ASSERT_EQ(preset_filenames, (std::vector<std::string>{"[default]", "chorus", "lead"}));
    picture("presets-screen");
    select(2);
    EXPECT_EQ(WM_GetFocussedWindow(), pPresetsItems[2]);
    drain();
    button(PRESETS_LOAD);
    passes();
    EXPECT_EQ(GetCurrentPresetName(), "lead");
    EXPECT_TRUE(contains(linkBytes(), Bytes{0xB0, 0x78, 0x00}));  // notes off before the load
    picture("presets-screen-selection");
}

// A preset whose file went away after the list was made: LOAD says so and
// the sound stays as it was, "*" and all.
TEST_F(PresetsScreen, ALoadThatFailsIsShownAndChangesNothing) {
    ReverbSetLevel(99);
    const std::string current = GetCurrentPresetName();
    select(2);  // "lead"
    std::filesystem::remove(file("lead"));
    drain();
    button(PRESETS_LOAD);
    warned("lead is gone");
    EXPECT_EQ(GetCurrentPresetName(), current);
    EXPECT_TRUE(PresetModified);
    EXPECT_EQ(synth().setting.reverb.level, 99);
    // Nothing was loaded, and LoadEffect (the quick-set screen's LOAD) says
    // as much; the box took the OK queued for it.
    select(2);
    queueWarningOk();
    EXPECT_EQ(LoadEffect(presetSlideList), 0);
    EXPECT_EQ(panel->queueLength(), 0u);
}

TEST_F(PresetsScreen, SaveWithoutSelectionAsksThenSavesUnderTheCurrentName) {
    WM_SetFocus(0);
    ReverbSetLevel(99);  // something to save
    const std::string before = read("[default]");
    button(PRESETS_SAVE);
    answer(false);  // CANCEL: nothing written
    passes();
    EXPECT_EQ(read("[default]"), before);
    // "[default]" is the engine's to refuse even after OK: the player is
    // told why, and the preset keeps its modified mark (its changes are
    // unsaved).
    button(PRESETS_SAVE);
    answer(true);
    warnedWith("Cannot overwrite [default] preset.", "");
    EXPECT_EQ(read("[default]"), before);
    EXPECT_TRUE(PresetModified);

    synth().presetName = "chorus";
    const std::string chorus = read("chorus");
    const long firstRow = pPresetsItems[0];
    button(PRESETS_SAVE);
    answer(true);
    passes();
    EXPECT_NE(read("chorus"), chorus);
    EXPECT_NE(read("chorus").find("99"), std::string::npos);
    EXPECT_EQ(pPresetsItems[0], firstRow);  // an existing preset: the list is not rebuilt
    EXPECT_FALSE(PresetModified);
}

TEST_F(PresetsScreen, SaveUnderAnUnlistedNameAsksNothingAndRebuildsTheList) {
    WM_SetFocus(0);
    synth().presetName = "solo";  // its file went away meanwhile
    const long firstRow = pPresetsItems[0];
    button(PRESETS_SAVE);
    passes();  // no question: nothing to overwrite
    EXPECT_TRUE(exists("solo"));
    EXPECT_TRUE(DoesPresetExists("solo"));
    EXPECT_NE(pPresetsItems[0], firstRow);  // rebuilt
    // With no current name (and no row selected) nothing happens.
    synth().presetName.clear();
    WM_SetFocus(0);
    button(PRESETS_SAVE);
    passes();
    EXPECT_EQ(preset_filenames.size(), 4u);
}

TEST_F(PresetsScreen, SaveAsTypesANameAndAnExistingOneAsks) {
    button(PRESETS_SAVEAS);
    passes();
    ASSERT_TRUE(Keyboard::IsOpen());
    picture("presets-keyboard");
    type("lead");
    key(3, 7);      // OK: "lead" exists, so the overwrite question comes
    answer(false);  // (queued for the box) CANCEL
    passes();
    EXPECT_TRUE(Keyboard::IsOpen());
    EXPECT_EQ(keyboard->text, "lead");
    key(2, 9);  // backspace
    key(2, 9);
    type("ad2");
    passes();
    EXPECT_EQ(keyboard->text, "lead2");
    key(3, 8);  // the other half of OK
    passes();
    EXPECT_FALSE(Keyboard::IsOpen());
    EXPECT_TRUE(exists("lead2"));
    EXPECT_TRUE(DoesPresetExists("lead2"));  // the list was rebuilt
    // Written whole, through a temporary file that is gone again.
    for (const auto& e : std::filesystem::directory_iterator(workDir + "/presets"))
        EXPECT_EQ(e.path().filename().string().rfind(".", 0), std::string::npos) << e.path();
}

TEST_F(PresetsScreen, TheOverwriteQuestionAsThePlayerSeesIt) {
    button(PRESETS_SAVEAS);
    type("lead");
    passes();
    // The box the screen shows for an existing name, looked at before it is
    // answered.
    const long box = ConfirmBox_Create("Are you sure? You will OVERWRITE lead !", "Delete this preset!", 2);
    GUI_Exec();
    picture("presets-overwrite-question");
    EXPECT_EQ(kit(400, 430), word(GUI_BLACK));
    GUI_EndDialog(static_cast<WM_HWIN>(box), 2);
    GUI_Exec();
    EXPECT_TRUE(Keyboard::IsOpen());
}

// Each question as the box shows it while it waits, compared with a box
// holding the question's own words.
TEST_F(PresetsScreen, TheQuestionsNameWhatTheyAskAbout) {
    struct Case {
        const char* action;
        std::function<void()> ask;
        const char* question;
    };
    const Case cases[] = {
        {"SAVE", [&] { WM_SetFocus(0), synth().presetName = "chorus", button(PRESETS_SAVE); },
         "Are you sure? You will OVERWRITE chorus !"},
        {"SAVE AS", [&] { button(PRESETS_SAVEAS), passes(), type("lead"), key(3, 7); },
         "Are you sure? You will OVERWRITE lead !"},
        {"DELETE", [&] { select(1), button(PRESETS_DELETE); }, "Are you sure?"},
    };
    auto band = [&] { return kitPixels(0, 420, 799, 499); };  // the question's, above the box's keys
    for (const Case& c : cases) {
        std::vector<std::uint32_t> shown;
        // The box is up once its OK and CANCEL keys show.
        auto boxShown = [&] {
            return kit(2 + 198, 501 + 48) == bitmapPixel(bmMC_OK_UN, 198, 48) &&
                   kit(402 + 198, 500 + 49) == bitmapPixel(bmCM_CANCEL_UN, 198, 49);
        };
        board::setMenuIdle([&] {
            if (!shown.empty() || !boxShown()) return;
            shown = band();
            answer(false);
        });
        c.ask();
        passes();
        board::setMenuIdle(nullptr);
        Keyboard::Close();
        passes();
        ASSERT_FALSE(shown.empty()) << c.action << ": no question";
        const long box = ConfirmBox_Create(c.question, "", 2);
        GUI_Exec();
        EXPECT_TRUE(band() == shown) << c.action << ": not \"" << c.question << "\"";
        GUI_EndDialog(static_cast<WM_HWIN>(box), 2);
        GUI_Exec();
    }
}

TEST_F(PresetsScreen, OverwriteQuestionFromTheKeyboard) {
    button(PRESETS_SAVEAS);
    passes();
    type("chorus");
    // OK, the question, and OK again: saved, keyboard closed.
    key(3, 7);
    answer(true);
    passes();
    EXPECT_FALSE(Keyboard::IsOpen());
}

TEST_F(PresetsScreen, DeleteAsksAndCancelKeepsFileAndSelection) {
    select(1);
    button(PRESETS_DELETE);
    answer(false);
    passes();
    EXPECT_TRUE(exists("chorus"));
    EXPECT_EQ(WM_GetFocussedWindow(), pPresetsItems[1]);
    button(PRESETS_DELETE);
    answer(true);
    passes();
    EXPECT_FALSE(exists("chorus"));
    EXPECT_EQ(preset_filenames, (std::vector<std::string>{"[default]", "lead"}));
    // "[default]" stays: the engine refuses it, and the player is told why.
    select(0);
    button(PRESETS_DELETE);
    answer(true);
    warnedWith("Cannot delete [default] preset.", "");
    EXPECT_TRUE(exists("[default]"));
}

// Deleting another preset leaves the current one's changes marked unsaved;
// deleting the current one ends them.
TEST_F(PresetsScreen, DeletingClearsTheModifiedMarkOnlyOfTheCurrentPreset) {
    ReverbSetLevel(99);
    ASSERT_TRUE(PresetModified);
    const std::string current = GetCurrentPresetName();
    select(2);  // "lead"
    ASSERT_NE(current, "lead");
    button(PRESETS_DELETE);
    answer(true);
    passes();
    EXPECT_FALSE(exists("lead"));
    EXPECT_TRUE(PresetModified);
    synth().presetName = "chorus";
    select(1);
    button(PRESETS_DELETE);
    answer(true);
    passes();
    EXPECT_FALSE(exists("chorus"));
    EXPECT_FALSE(PresetModified);
}

TEST_F(PresetsScreen, DeleteWithTheFocusOutsideTheListDeletesNothing) {
    const WM_HWIN outside = BUTTON_CreateEx(0, 0, 10, 10, PresetsScreenWindow(), 0, 0, 1);
    WM_SetFocus(outside);
    button(PRESETS_DELETE);
    answer(false);
    passes();
    EXPECT_EQ(WM_GetFocussedWindow(), outside);  // given back after the question
    button(PRESETS_DELETE);
    answer(true);
    passes();
    EXPECT_TRUE(exists("chorus"));
    EXPECT_TRUE(exists("lead"));
    EXPECT_EQ(preset_filenames.size(), 3u);  // rebuilt all the same
}

// While the keyboard is open for SAVE AS, the screen's LOAD, SAVE and
// DELETE do nothing: no load, no question, no file written or removed, and
// the keyboard keeps its text.
TEST_F(PresetsScreen, WhileTheKeyboardIsOpenLoadSaveAndDeleteDoNothing) {
    const std::string current = GetCurrentPresetName();
    ReverbSetLevel(99);  // something a save would write
    const std::string lead = read("lead");
    button(PRESETS_SAVEAS);
    passes();
    ASSERT_TRUE(Keyboard::IsOpen());
    type("ab");
    passes();
    for (int id : {PRESETS_LOAD, PRESETS_SAVE, PRESETS_DELETE}) {
        SCOPED_TRACE(id);
        WM_SetFocus(static_cast<WM_HWIN>(pPresetsItems[2]));  // "lead"
        drain();
        button(id);
        EXPECT_FALSE(asked(true)) << "a question came";
        EXPECT_EQ(GetCurrentPresetName(), current);
        EXPECT_FALSE(contains(linkBytes(), Bytes{0xB0, 0x78, 0x00})) << "notes stopped for a load";
        EXPECT_TRUE(exists("lead"));
        EXPECT_EQ(read("lead"), lead);
        ASSERT_TRUE(Keyboard::IsOpen());
        EXPECT_EQ(keyboard->text, "ab");
    }
}

// The "*" of unsaved changes leaves the title as soon as SAVE, SAVE AS or
// DELETE ends them for the current preset: the title shown is the one a
// fresh paint gives, and no longer the one with the mark.
TEST_F(PresetsScreen, TheTitlesMarkGoesWhenTheCurrentPresetIsSavedOrDeleted) {
    struct Case {
        const char* action;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"SAVE", [&] { WM_SetFocus(0), button(PRESETS_SAVE), answer(true), passes(); }},
        {"SAVE AS", [&] { button(PRESETS_SAVEAS), passes(), type("chorus"), key(3, 7), answer(true), passes(); }},
        {"DELETE", [&] { select(1), button(PRESETS_DELETE), answer(true), passes(); }},
    };
    auto title = [&] { return kitPixels(0, 0, 799, 61); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        synth().presetName = "chorus";
        std::ofstream(file("chorus")) << kDefaultPreset;
        ReverbSetLevel(99);
        ASSERT_TRUE(PresetModified);
        WM_InvalidateWindow(static_cast<WM_HWIN>(PresetsScreenWindow()));
        passes();
        const std::vector<std::uint32_t> marked = title();
        c.act();
        ASSERT_FALSE(PresetModified);
        const std::vector<std::uint32_t> shown = title();
        WM_InvalidateWindow(static_cast<WM_HWIN>(PresetsScreenWindow()));
        passes();
        EXPECT_TRUE(title() != marked) << "the fresh title still has the mark";
        EXPECT_TRUE(shown == title()) << "the title shown kept the mark";
    }
}

TEST_F(PresetsScreen, BackReturnsToTheMainMenu) {
    button(PRESETS_BACK);
    passes();
    EXPECT_FALSE(WM_IsVisible(PresetsScreenWindow()));
    EXPECT_TRUE(WM_IsVisible(MainMenuWindow()));
    EXPECT_TRUE(preset_filenames.empty());
}

using KeyboardKeys = MenuFixture;

TEST_F(KeyboardKeys, TypingLimitsBackspaceRowsAndTheOkKey) {
    enter();
    const WM_HWIN parent = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, nullptr, 0);
    Keyboard::Open(parent, 0, 62);
    Keyboard::Open(parent, 0, 62);  // one keyboard at a time
    ASSERT_TRUE(Keyboard::IsOpen());
    auto at = [&](int x, int y) {
        tap(x, 62 + y);
        passes();
    };
    at(40, 140);  // row 0 (y 98..178): '0'
    for (int i = 0; i < 12; ++i) at(120, 200);  // 'w' twelve times: the 13th character is dropped
    EXPECT_EQ(keyboard->text, "0wwwwwwwwwww");
    at(40, 10);    // y < 18: ignored
    at(40, 425);   // y >= 422: ignored
    EXPECT_EQ(keyboard->text.size(), 12u);
    for (int i = 0; i < 13; ++i) at(760, 300);  // backspace, once more than needed
    EXPECT_EQ(keyboard->text, "");
    at(200, 60);  // beside the text line: the digit row below ('2')
    EXPECT_EQ(keyboard->text, "2");
    // Both OK positions highlight the same 160-pixel key at x = 560.
    for (int x : {600, 680}) {
        press(x, 62 + 98 + 3 * 81 + 40);
        passes();
        EXPECT_EQ(keyboard->highlightX, 560);
        EXPECT_EQ(keyboard->highlightBmp, &bm_CHAR_o);
        lift();
        passes();
        EXPECT_EQ(keyboard->highlightBmp, nullptr);
    }
    Keyboard::Close();
    EXPECT_FALSE(Keyboard::IsOpen());
    TirnelMenuEnd();
}

// A synth screen standing in for the one to come: five slots per string.
__VOICE_INFO slots[30];
__SYNTH_INFO shown;
TEST_F(KeyboardKeys, TheRefreshPacksVoicesForTheSynthScreen) {
    RegisterSynthScreenRefresh(
        [](__SYNTH_INFO* info) {
            for (int i = 0; i < 30; ++i) info->voices[i] = &slots[i];
        },
        [](__SYNTH_INFO* info) { shown = *info; });
    synth().setting.voices[0][0].filter_type = 7;
    synth().setting.voices[0][0].pitch_wheel = 8192;
    synth().setting.voices[0][0].fxb1_on = true;
    synth().setting.voices[0][0].amplitude_attack = 33;
    SynthVoicePan(0, 0, 20);
    ClearModified();
    UpdateSynthSetting();
    EXPECT_FALSE(PresetModified || lockModified) << "the refresh marks nothing";
    const __VOICE_INFO& v = slots[0];
    EXPECT_EQ(v.present, 1);
    EXPECT_EQ(v.fxRoute, 2);
    EXPECT_EQ(v.params[0], 33);      // amplitude attack, byte 3
    EXPECT_EQ(v.params[11], 20);     // pan, byte 14
    EXPECT_EQ(v.params[13], 64);     // pitch wheel 8192 / 128
    EXPECT_EQ(v.params[17], 108);    // filter type 7: 18 x 7 - 18
    EXPECT_EQ(shown.tune[0], 52);
    EXPECT_EQ(slots[5 * 5].present, 0);  // string 5 plays on the MIDI output: no voices
    RegisterSynthScreenRefresh(nullptr, nullptr);
}

}  // namespace
