// The configuration file and the scenes: reading with its lenient numbers and
// rewrites, saving (never losing the old file), and recalling scenes.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "FullMedium.h"
#include "board/Board.h"

namespace {

// The commands of one writable period, in order: the medium is opened for writing, given a second,
// flushed and closed again. The clean-up of stale files at start is expected to issue the same
// four.
const std::vector<std::string> kSaveCommands = {"mount -o remount,rw /usr", "<sleep 1>", "sync",
                                                "mount -o remount,ro /usr"};

// Builds one scene element. The preset and values go in as they are, without XML escaping, and the
// index is not checked.
std::string scene(int i, const std::string& preset, const std::string& values) {
    return "<scene_" + std::to_string(i) + " preset=\"" + preset + "\" " + values + "/>";
}

// The seven attributes a scene needs besides its preset. They mix 0 and 1, so a reader that
// swapped two unequal neighbours would show.
const std::string kSceneValues =
    "volume=\"90\" ball_mode=\"1\" string_mode=\"0\" ball_travel=\"1\" sustain_mode=\"0\" ringing_mode=\"1\" "
    "tap_mode=\"1\"";

// Works on the real file in the fixture's working directory. A test writes the file first and then
// starts the controller, because the file is read during construction; afterwards it compares
// either the raw text from file() or the parsed list from elements().
class Config : public ControllerFixture {
protected:
    std::string path() const { return workDir + "/config.xml"; }
    void writeConfig(const std::string& body) {
        root.writeFile("usr/ap/config.xml", "<?xml version=\"1.0\"?>\n<config>\n" + body + "\n</config>\n");
    }
    std::string file() const { return root.readFile("usr/ap/config.xml"); }
    // The file's elements as name -> attribute text, in document order.
    std::vector<std::string> elements() const {
        tinyxml2::XMLDocument doc;
        std::vector<std::string> out;
        // A missing or damaged file gives an empty list, so a comparison with the expected
        // elements fails instead of crashing.
        if (doc.LoadFile(path().c_str()) != tinyxml2::XML_SUCCESS || doc.RootElement() == nullptr) return out;
        for (const auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
            std::string line = e->Name();
            for (const auto* a = e->FirstAttribute(); a; a = a->Next()) line += std::string(" ") + a->Name() + "=" + a->Value();
            out.push_back(line);
        }
        return out;
    }
};

// What a controller with default settings saves. The order matters, as tests index into it: 0 is
// the firmware, 1 to 5 are the flags, 6 to 11 the six scenes, and 12 the string spacing.
std::vector<std::string> freshFile(int spacing = 12) {
    std::vector<std::string> v = {"firmware version=1.1.1", "ball_travel on=0",    "left_handed on=0",
                                  "sustain_enabled on=0",   "ringing_notes on=0",  "scene_enabled on=0"};
    for (int i = 0; i < 6; ++i)
        v.push_back("scene_" + std::to_string(i) +
                    " preset= volume=0 ball_mode=0 string_mode=0 ball_travel=0 sustain_mode=0 ringing_mode=0 "
                    "tap_mode=0");
    v.push_back("string_spacing space=" + std::to_string(spacing));
    return v;
}

TEST_F(Config, MissingFileIsWrittenFresh) {
    start();
    // Both lines are searched for as one string, so the failed opening must be reported directly
    // before the save.
    EXPECT_NE(startOutput.find("Config file " + path() + " could not be opened.\nConfig file " + path() + " saved.\n"),
              std::string::npos)
        << startOutput;
    EXPECT_EQ(elements(), freshFile());
    EXPECT_EQ(file().rfind("<?xml version=\"1.0\"?>", 0), 0u);
}

// A file that cannot be read is kept beside the fresh one (one copy, the
// latest), said so before the fresh one is written, and moved on the
// writable medium.
TEST_F(Config, UnparseableFileIsKeptThenWrittenFresh) {
    const std::string kept = path() + ".unreadable";
    // Neither text parses: the first never closes its elements, the second has a control byte
    // inside an unfinished tag.
    const std::string damaged[] = {"<config><ball_travel on=\"1\"", "<config><scene_0 preset=\"x\"\x01</config>"};
    for (const std::string& text : damaged) {
        root.writeFile("usr/ap/config.xml", text);
        commands.clear();
        testing::internal::CaptureStdout();
        // Called directly instead of through start() so that the commands issued during
        // construction can be compared below.
        construct();
        startOutput = testing::internal::GetCapturedStdout();
        EXPECT_NE(startOutput.find("Config file " + path() + " could not be opened.\nConfig file " + path() +
                                   " kept as " + kept + ".\nConfig file " + path() + " saved.\n"),
                  std::string::npos)
            << startOutput;
        EXPECT_EQ(elements(), freshFile());
        // The second round finds the first round's copy already there and must replace it, since
        // only the latest is kept.
        EXPECT_EQ(root.readFile("usr/ap/config.xml.unreadable"), text);
        // Moving the damaged file aside and saving the fresh one each open and close the medium on
        // their own, which makes eight commands.
        const std::vector<std::string> twice = {"mount -o remount,rw /usr", "<sleep 1>", "sync", "mount -o remount,ro /usr",
                                                "mount -o remount,rw /usr", "<sleep 1>", "sync", "mount -o remount,ro /usr"};
        EXPECT_EQ(commands, twice);
        // The controller is destroyed before the next damaged file is written and a new one is
        // constructed.
        cs.reset();
    }
}

// A missing file has nothing to keep; a file that cannot be moved aside is
// not written over.
TEST_F(Config, NothingIsWrittenOverAFileThatCouldNotBeKept) {
    start();
    EXPECT_FALSE(std::filesystem::exists(path() + ".unreadable"));
    cs.reset();

    root.writeFile("usr/ap/config.xml", "<config");
    // A directory that is not empty takes the name of the kept copy, so the file cannot be renamed
    // onto it.
    root.makeDirs("usr/ap/config.xml.unreadable/in-the-way");
    start();
    EXPECT_NE(startOutput.find("Config file " + path() + " could not be kept; it is left as it is.\n"), std::string::npos)
        << startOutput;
    EXPECT_EQ(file(), "<config");
}

// Version 1.1.0 differs from the current 1.1.1, so the settings are read first and then written
// back in the current form. The rewrite normalises them: " +3" is saved as 1, the unknown element
// disappears, and the five scenes the file lacked are added empty.
TEST_F(Config, OldVersionIsReadThenRewritten) {
    writeConfig("<firmware version=\"1.1.0\"/><ball_travel on=\"1\"/><left_handed on=\"1\"/>"
                "<sustain_enabled on=\" +3\"/><ringing_notes on=\"1\"/><scene_enabled on=\"1\"/><unknown a=\"1\"/>" +
                scene(1, "pad", kSceneValues) + "<string_spacing space=\"8\"/>");
    start();
    EXPECT_TRUE(cs->getBallTravelOn());
    EXPECT_TRUE(cs->getLeftHandMode());
    EXPECT_TRUE(cs->isSustainEnabled());
    EXPECT_TRUE(cs->isRingingNotes());
    EXPECT_TRUE(synth().ringingNotes);
    EXPECT_TRUE(cs->isScenesEnabled());
    EXPECT_EQ(cs->getSceneName(1), "pad");
    EXPECT_EQ(graphics->getStringSpacing(), 8);
    std::vector<std::string> want = {"firmware version=1.1.1", "ball_travel on=1",   "left_handed on=1",
                                     "sustain_enabled on=1",   "ringing_notes on=1", "scene_enabled on=1"};
    for (int i = 0; i < 6; ++i)
        want.push_back("scene_" + std::to_string(i) +
                       (i == 1 ? " preset=pad volume=90 ball_mode=1 string_mode=0 ball_travel=1 sustain_mode=0 "
                                 "ringing_mode=1 tap_mode=1"
                               : " preset= volume=0 ball_mode=0 string_mode=0 ball_travel=0 sustain_mode=0 "
                                 "ringing_mode=0 tap_mode=0"));
    want.push_back("string_spacing space=8");
    EXPECT_EQ(elements(), want);
}

// Having no firmware element counts as an old version. The one setting present survives the
// rewrite, at index 1 of the fresh list.
TEST_F(Config, FileWithoutFirmwareIsRewritten) {
    writeConfig("<ball_travel on=\"1\"/>");
    start();
    std::vector<std::string> want = freshFile();
    want[1] = "ball_travel on=1";
    EXPECT_EQ(elements(), want);
}

TEST_F(Config, CurrentFileIsLeftAlone) {
    // The body leaves out the scenes and most flags on purpose: any rewrite would add them and
    // change the text.
    const std::string body = "<firmware version=\"1.1.1\"/><ball_travel on=\"1\"/>";
    writeConfig(body);
    const std::string before = file();
    start();
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(cs->getBallTravelOn());
    EXPECT_EQ(startOutput.find("Config file"), std::string::npos) << startOutput;
}

// Temporary files of saves that a power cut interrupted are removed at start,
// in the working directory (configuration) and the presets directory, with
// the medium writable only for that; nothing else there is touched.
TEST_F(Config, StartRemovesWhatInterruptedSavesLeft) {
    writeConfig("<firmware version=\"1.1.1\"/>");
    // Two name patterns are covered in both directories: a dot, the file's name, .tmp and six
    // characters, and .tirnel-save- with six characters. The .profile below begins with a dot as
    // well but fits neither, so it must stay.
    for (const char* stale : {"usr/ap/.config.xml.tmpk3J9aQ", "usr/ap/.tirnel-save-0aZ9zX",
                              "usr/ap/presets/.pad.mz.tmpQQQQQQ", "usr/ap/presets/.tirnel-save-x1Y2z3"})
        root.writeFile(stale, "<half");
    root.writeFile("usr/ap/.profile", "keep");
    construct();
    // One writable period serves all four removals. The current version also means that no save
    // adds commands of its own.
    EXPECT_EQ(commands, kSaveCommands);
    std::set<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(workDir))
        left.insert(e.path().lexically_relative(workDir).string());
    // The listing is recursive and compared as a whole, so it catches both a leftover and a file
    // removed by mistake.
    EXPECT_EQ(left, (std::set<std::string>{".profile", "config.xml", "presets", "presets/[default].mz",
                                           "wavetable.txt"}));
}

TEST_F(Config, StartWithNothingStaleLeavesTheMediumReadOnly) {
    writeConfig("<firmware version=\"1.1.1\"/>");
    construct();
    EXPECT_TRUE(commands.empty());
}

TEST_F(Config, SceneLackingAnAttributeStaysEmpty) {
    // Scene 3 lacks only tap_mode, yet none of it is taken over: its volume stays 0 although the
    // file says 1. The scene after it is still read.
    writeConfig("<firmware version=\"1.1.1\"/>" + scene(2, "pad", kSceneValues) +
                "<scene_3 preset=\"drive\" volume=\"1\" ball_mode=\"1\" string_mode=\"1\" ball_travel=\"1\" "
                "sustain_mode=\"1\" ringing_mode=\"1\"/>" +
                scene(4, "chorus", kSceneValues));
    start();
    EXPECT_EQ(cs->getSceneName(2), "pad");
    EXPECT_EQ(cs->getSceneName(3), "");
    EXPECT_EQ(cs->scenes[3].volume, 0);
    EXPECT_EQ(cs->getSceneName(4), "chorus");
    EXPECT_EQ(cs->scenes[4].volume, 90);
    // An index outside 0 to 5 gives an empty name rather than an error.
    EXPECT_EQ(cs->getSceneName(6), "");
    EXPECT_EQ(cs->getSceneName(-1), "");
}

TEST_F(Config, SceneWithAnUnsafePresetNameIsRefused) {
    // Both names would lead out of the presets directory, one by going up and one by being
    // absolute. Such a scene stays empty, so switching to it succeeds and sends nothing.
    writeConfig("<firmware version=\"1.1.1\"/>" + scene(2, "../x", kSceneValues) + scene(5, "/etc/passwd", kSceneValues));
    start();
    EXPECT_NE(startOutput.find("Preset name \"../x\" is not allowed."), std::string::npos) << startOutput;
    EXPECT_EQ(cs->getSceneName(2), "");
    EXPECT_EQ(cs->getSceneName(5), "");
    EXPECT_TRUE(cs->SwitchToScene(2));
    expect(expected(), "empty scene");
}

// One flag element as it stands in the file and the value it should be read as; the name becomes
// the test's suffix.
struct FlagCase {
    const char* name;
    const char* element;
    bool value;
};

class LeftHanded : public Config, public ::testing::WithParamInterface<FlagCase> {};

// Any number other than zero turns the flag on, even " -1" with its leading space. Text without a
// number, or no attribute at all, leaves it off.
TEST_P(LeftHanded, OnValueIsLenient) {
    writeConfig(std::string("<firmware version=\"1.1.1\"/>") + GetParam().element);
    start();
    EXPECT_EQ(cs->getLeftHandMode(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftHanded,
                         ::testing::Values(FlagCase{"Two", "<left_handed on=\"2\"/>", true},
                                           FlagCase{"One", "<left_handed on=\"1\"/>", true},
                                           FlagCase{"Zero", "<left_handed on=\"0\"/>", false},
                                           FlagCase{"WithoutOn", "<left_handed/>", false},
                                           FlagCase{"NotANumber", "<left_handed on=\"yes\"/>", false},
                                           FlagCase{"Negative", "<left_handed on=\" -1\"/>", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpacingCase {
    const char* name;
    const char* space;
    int spacing;
};

class Spacing : public Config, public ::testing::WithParamInterface<SpacingCase> {};

// The spacing is kept within 6 to 12: 20 becomes 12 and 3 becomes 6. Reading stops at the first
// character that is no digit, so " +7px" gives 7, while "x" has no number and ends at the lower
// limit.
TEST_P(Spacing, IsClampedAndSavedClamped) {
    writeConfig(std::string("<firmware version=\"1.1.1\"/><string_spacing space=\"") + GetParam().space + "\"/>");
    start();
    EXPECT_EQ(cs->stringSpacing, GetParam().spacing);
    EXPECT_EQ(graphics->getStringSpacing(), GetParam().spacing);
    testing::internal::CaptureStdout();
    // A current file is not rewritten at start, so the clamped value reaches the file only through
    // this save.
    cs->saveConfigFile();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(elements().back(), "string_spacing space=" + std::to_string(GetParam().spacing));
}

INSTANTIATE_TEST_SUITE_P(Cases, Spacing,
                         ::testing::Values(SpacingCase{"Above", "20", 12}, SpacingCase{"Below", "3", 6},
                                           SpacingCase{"Inside", "9", 9}, SpacingCase{"Lenient", " +7px", 7},
                                           SpacingCase{"NotANumber", "x", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Config, SaveSceneWritesAtOnce) {
    start();
    testing::internal::CaptureStdout();
    // The values after the volume are ball mode, string mode, ball travel, sustain, ringing and
    // tap mode, as the saved element below shows.
    EXPECT_TRUE(cs->saveScene(4, "pad", 70, 1, 1, 0, 1, 0, 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Config file " + path() + " saved.\n");
    EXPECT_EQ(commands, kSaveCommands);
    // Scene 4 is at index 10, after the firmware and five flags: 6 + 4.
    EXPECT_EQ(elements()[10],
              "scene_4 preset=pad volume=70 ball_mode=1 string_mode=1 ball_travel=0 sustain_mode=1 ringing_mode=0 "
              "tap_mode=1");
    commands.clear();
    // Scenes run from 0 to 5. An index outside is refused before the medium is touched.
    EXPECT_FALSE(cs->saveScene(6, "pad", 70, 1, 1, 0, 1, 0, 1));
    EXPECT_FALSE(cs->saveScene(-1, "pad", 70, 1, 1, 0, 1, 0, 1));
    EXPECT_TRUE(commands.empty());

    testing::internal::CaptureStdout();
    // Emptying the scene with true also writes the file, which then equals a fresh one again.
    EXPECT_TRUE(cs->initScene(4, true));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(elements(), freshFile());
    EXPECT_FALSE(cs->initScene(6, true));
}

TEST_F(Config, SwitchToScene) {
    // The scene's preset must exist as a file for the recall to load it.
    root.writeFile("usr/ap/presets/pad.mz", kDefaultPreset);
    start();
    testing::internal::CaptureStdout();
    cs->saveScene(1, "pad", 90, 1, 1, 1, 1, 1, 1);
    testing::internal::GetCapturedStdout();
    // Drops the commands of the save, so the check at the end sees only what the recalls issued.
    commands.clear();

    EXPECT_TRUE(cs->SwitchToScene(2));  // empty: nothing changes
    expect(expected(), "empty scene");
    EXPECT_EQ(graphics->getFlashLevel(), 0);
    EXPECT_FALSE(cs->isShowBall());
    // Out of range is reported as false, unlike an empty scene, which counts as a successful
    // switch.
    EXPECT_FALSE(cs->SwitchToScene(6));
    EXPECT_FALSE(cs->SwitchToScene(-1));
    expect(expected(), "out of range");

    testing::internal::CaptureStdout();
    EXPECT_TRUE(cs->SwitchToScene(1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(synth().presetName, "pad");
    EXPECT_EQ(synth().masterVolume, 90);
    // The controller's own state and the renderer's are checked together, as a recall has to
    // change both.
    EXPECT_TRUE(cs->isShowBall() && graphics->isBallShown());
    EXPECT_TRUE(cs->isShowStrings() && graphics->areStringsShown());
    EXPECT_TRUE(cs->getBallTravelOn());
    EXPECT_TRUE(cs->isSustainEnabled());
    EXPECT_TRUE(cs->isRingingNotes() && synth().ringingNotes);
    EXPECT_TRUE(cs->GetTapmode() && graphics->isRedPalette());
    EXPECT_EQ(graphics->getFlashLevel(), 200);
    EXPECT_TRUE(commands.empty()) << "a recall does not write the file";
}

// A save that cannot complete (here: the medium takes no more than a few
// bytes) leaves the old file as it was, says so, and tells the caller; the
// scene in memory holds for the session.
TEST_F(Config, FailedSaveKeepsTheOldFile) {
    // The version is current, so start leaves the file alone and the text read before it stays the
    // reference.
    writeConfig("<firmware version=\"1.1.1\"/>" + scene(2, "pad", kSceneValues));
    const std::string before = file();
    start();
    {
        // The medium is full only within this block; the save after it succeeds again.
        FullMedium full(commands);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(cs->saveScene(4, "pad", 70, 1, 1, 0, 1, 0, 1));
        EXPECT_FALSE(cs->initScene(2, true));
        EXPECT_FALSE(cs->saveConfigFile());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string line = "Config file " + path() + " could not be saved.\n";
        // Each of the three failed calls reports its failure once, and nothing else is printed.
        EXPECT_EQ(out, line + line + line);
    }
    EXPECT_EQ(file(), before);
    // A failed save still goes through the whole sequence, so the medium ends up read-only again.
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 4), kSaveCommands);
    EXPECT_EQ(cs->getSceneName(4), "pad") << "the state in memory is kept";
    EXPECT_EQ(cs->getSceneName(2), "") << "the state in memory is kept";
    // Temporary names start with a dot before config.xml. The file itself has no such dot and does
    // not match, so only a leftover would fail here.
    for (const auto& entry : std::filesystem::directory_iterator(workDir))
        EXPECT_EQ(entry.path().filename().string().find(".config.xml"), std::string::npos) << entry.path();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(cs->saveConfigFile());
    EXPECT_TRUE(cs->initScene(2, false));
    testing::internal::GetCapturedStdout();
}

}  // namespace
