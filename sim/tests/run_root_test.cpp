// The simulator's root: it writes only into a directory it made itself or an
// empty one, follows no symbolic link it did not make, and deletes nothing
// it did not create. The working directory kept across runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "SimRun.h"
#include "TempDir.h"
#include "sim/InputDevices.h"
#include "sim/RunRoot.h"
#include "sim/SerialPortEnd.h"

namespace {

namespace fs = std::filesystem;

std::string sample() { return std::string(TIRNEL_SOURCE_DIR) + "/sample"; }

// Every file and link under `dir`, with its contents or target.
std::string inventory(const std::string& dir) {
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        out += e.path().string();
        if (e.is_symlink())
            out += " -> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            out += ": " + fileBytes(e.path().string());
        out += "\n";
    }
    return out;
}

TEST(RunRoot, RefusesWhatItDidNotMakeAndChangesNothingThere) {
    struct Case {
        const char* what;
        std::function<void(const TempDir& root, const TempDir& elsewhere)> plant;
        const char* message;
    };
    const Case cases[] = {
        {"the player's own programs",
         [](const TempDir& r, const TempDir&) {
             r.writeFile("usr/bin/modinfo", "mine\n");
             r.writeFile("usr/test_mode/testmode", "mine too\n");
         },
         "is neither empty nor a root the simulator made"},
        {"a file where a port goes", [](const TempDir& r, const TempDir&) { r.writeFile("dev/ttyS1", "data\n"); },
         "is neither empty nor a root the simulator made"},
        {"dev a symbolic link",
         [](const TempDir& r, const TempDir& e) { fs::create_directory_symlink(e.path(), r.path() + "/dev"); },
         "is neither empty nor a root the simulator made"},
        {"a root of an earlier run with dev a symbolic link",
         [](const TempDir& r, const TempDir& e) {
             r.writeFile(RunRoot::kMark, "");
             fs::create_directory_symlink(e.path(), r.path() + "/dev");
         },
         "/dev is a symbolic link the simulator did not make"},
        {"a root of an earlier run with usr a symbolic link",
         [](const TempDir& r, const TempDir& e) {
             r.writeFile(RunRoot::kMark, "");
             fs::create_directory_symlink(e.path(), r.path() + "/usr");
         },
         "/usr is a symbolic link the simulator did not make"},
        {"a root of an earlier run with a stand-in replaced by a link",
         [](const TempDir& r, const TempDir& e) {
             r.writeFile(RunRoot::kMark, "");
             r.makeDirs("usr/bin");
             e.writeFile("modinfo", "the host's\n");
             fs::create_symlink(e.path() + "/modinfo", r.path() + "/usr/bin/modinfo");
         },
         "is there already and is not the simulator's stand-in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root, elsewhere;
        c.plant(root, elsewhere);
        const std::string before = inventory(root.path()) + inventory(elsewhere.path());
        {
            const RunRoot run(root.path(), "", sample(), false);
            EXPECT_NE(run.error().find(c.message), std::string::npos) << run.error();
        }
        EXPECT_EQ(inventory(root.path()) + inventory(elsewhere.path()), before);
    }
}

TEST(RunRoot, RefusesTheHostsRootAndALinkAsTheRoot) {
    // Looked at only: refusal() writes nothing.
    EXPECT_NE(RunRoot::refusal("/").find("is neither empty nor a root the simulator made"), std::string::npos);
    TempDir dir;
    dir.makeDirs("empty");
    fs::create_directory_symlink(dir.path() + "/empty", dir.path() + "/link");
    EXPECT_NE(RunRoot::refusal(dir.path() + "/link").find("is a symbolic link"), std::string::npos);
    dir.writeFile("file", "");
    EXPECT_NE(RunRoot::refusal(dir.path() + "/file").find("is not a directory"), std::string::npos);
    EXPECT_EQ(RunRoot::refusal(dir.path() + "/empty"), "");
    EXPECT_EQ(RunRoot::refusal(dir.path() + "/new/root"), "");
}

// In a root the simulator made, a device path taken by something else is
// left alone, and the port's link is not removed afterwards.
TEST(RunRoot, DevicesLeaveWhatIsNotTheirsAlone) {
    TempDir root;
    root.writeFile("dev/ttyS1", "not a port\n");
    root.writeFile("dev/event3", "not a FIFO\n");
    {
        const SerialPortEnd port(root.path() + "/dev/ttyS1", "", {});
        EXPECT_NE(port.error().find("is there already and is not a link the simulator made"), std::string::npos)
            << port.error();
        const InputDevices devices(root.path());
        EXPECT_NE(devices.error().find("is there already and is not a FIFO the simulator made"), std::string::npos)
            << devices.error();
    }
    EXPECT_EQ(root.readFile("dev/ttyS1"), "not a port\n");
    EXPECT_EQ(root.readFile("dev/event3"), "not a FIFO\n");
}

// A new directory becomes a root that is kept, and serves again; each
// scripted run in it starts from a fresh copy of the sample, whatever the
// run before left in its working directory.
TEST(RunRoot, AKeptRootServesRunAfterRun) {
    TempDir dir;
    const std::string root = dir.path() + "/root";
    const std::string presets = root + "/usr/ap/presets";
    for (int run = 0; run < 2; ++run) {
        TempDir scriptDir;
        const SimRun r = SimRun::script(scriptDir, "wait 50\n", "--root " + root);
        ASSERT_EQ(r.status, 0) << "run " << run << "\n" << r.output;
        EXPECT_TRUE(fs::is_regular_file(root + "/" + RunRoot::kMark));
        EXPECT_TRUE(fs::is_regular_file(root + "/usr/bin/modinfo"));
        EXPECT_TRUE(fs::is_directory(presets));
        EXPECT_NE(r.output.find("working directory " + root + "/usr/ap (a fresh copy of sample/)"), std::string::npos)
            << r.output;
        EXPECT_FALSE(fs::exists(presets + "/left-over.mz")) << "run " << run;
        EXPECT_EQ(fileBytes(presets + "/[default].mz"), fileBytes(sample() + "/presets/[default].mz")) << "run " << run;
        // What a run saved, and a preset it changed.
        std::ofstream(presets + "/left-over.mz") << "<preset/>\n";
        std::ofstream(presets + "/[default].mz", std::ios::trunc) << "<preset/>\n";
    }
}

TEST(RunRoot, RefusedRootEndsTheRunWithStatus2) {
    TempDir root, scriptDir;
    root.writeFile("usr/bin/modinfo", "mine\n");
    const SimRun r = SimRun::script(scriptDir, "wait 50\n", "--root " + root.path());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("tirnel-sim: --root " + root.path() + " is neither empty nor a root"), std::string::npos)
        << r.output;
    EXPECT_EQ(root.readFile("usr/bin/modinfo"), "mine\n");
}

// Presets saved while playing by hand are there at the next start.
TEST(KeptWorkdir, MadeFromTheSampleOnceThenKept) {
    TempDir data;
    std::string error;
    const std::string first = RunRoot::keptWorkdir(data.path(), sample(), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(first, data.path() + "/tirnel-sim/work");
    EXPECT_EQ(fileBytes(first + "/presets/[default].mz"), fileBytes(sample() + "/presets/[default].mz"));
    data.writeFile("tirnel-sim/work/presets/mine.mz", "<preset/>\n");
    fs::remove(first + "/presets/chorus.mz");
    EXPECT_EQ(RunRoot::keptWorkdir(data.path(), sample(), error), first);
    EXPECT_EQ(error, "");
    EXPECT_EQ(data.readFile("tirnel-sim/work/presets/mine.mz"), "<preset/>\n");
    EXPECT_FALSE(fs::exists(first + "/presets/chorus.mz"));  // nothing copied over the player's choices
}

}  // namespace
