// How a run of the simulator ends, whatever ends it: the program's own exits,
// signals, a record file that cannot be written, options it cannot use. Each
// time: the status and a message on standard error that say why, the
// recordings whole up to then, and the temporary root gone.
#include <gtest/gtest.h>

#include <sstream>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <regex>
#include <string>

#include "SimRun.h"
#include "SmfReader.h"
#include "TempDir.h"
#include "sim/FluidSynthesizer.h"
#include "sim/SimOptions.h"

namespace {

namespace fs = std::filesystem;
constexpr std::chrono::seconds kDeadline{60};

// What every ended run leaves: both recordings with headers that state what
// they hold, the console log, and no temporary root.
void expectTidyEnd(const SimProcess& run) {
    for (const char* file : {"/audio.wav", "/midi-out.wav"})
        EXPECT_GE(wavFramesIfHonest(run.recordDir() + file), 0) << file;
    EXPECT_TRUE(fs::exists(run.recordDir() + "/console.log"));
    for (const char* file : {"/link.mid", "/midi-out.mid"}) {
        const Smf smf = readSmf(run.recordDir() + file);
        EXPECT_EQ(smf.error, "") << file;
        EXPECT_TRUE(smf.endsWell) << file;
    }
    const std::string root = run.root();
    ASSERT_FALSE(root.empty()) << run.out();
    EXPECT_FALSE(fs::exists(root)) << root << " was left behind";
}

TEST(ProgramEnds, TheRunEndsWithTheProgramsStatusAndLastLine) {
    struct Case {
        const char* what;
        const char* script;
        bool emptyPresets;
        const char* lastLine;  // in the message on standard error
        const char* console;   // in console.log
    };
    const Case cases[] = {
        // No presets: the program ends during its start-up.
        {"no presets", "wait 5000\n", true, "No presets found. Exiting.", "No presets found. Exiting."},
        // Both outer strings at fret 24, the middle two at fret 1, and the
        // menu gesture: the factory test starts and the board would reboot.
        {"factory test", "fret 0 24\nfret 5 24\nfret 2 1\nfret 3 1\nsync\nsnapshot before\nmenu\nwait 5000\n", false,
         "", "sim: shell stand-in (not run): /usr/test_mode/testmode; reboot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SimProcess::Options options;
        if (c.emptyPresets) {
            dir.makeDirs("work/presets");
            fs::copy_file(std::string(TIRNEL_SOURCE_DIR) + "/sample/wavetable.txt", dir.path() + "/work/wavetable.txt");
            options.arguments = {"--workdir", dir.path() + "/work"};
        }
        SimProcess run(dir, c.script, options);
        EXPECT_EQ(run.wait(kDeadline), 1) << run.out() << run.err();
        EXPECT_NE(run.err().find("tirnel-sim: the program ended with status 1"), std::string::npos) << run.err();
        EXPECT_NE(run.err().find(c.lastLine), std::string::npos) << run.err();
        EXPECT_NE(fileBytes(run.recordDir() + "/console.log").find(c.console), std::string::npos);
        expectTidyEnd(run);
        if (!c.emptyPresets) {
            EXPECT_TRUE(fs::exists(run.recordDir() + "/before.png"));
            // Recorded up to the end, not a moment more: the script's wait was cut short.
            const long frames = wavFramesIfHonest(run.recordDir() + "/audio.wav");
            EXPECT_GT(frames, 0);
            EXPECT_LT(frames, 5 * 44100);
        }
    }
}

TEST(Signals, StopTheRunPromptlyAndKeepWhatWasRecorded) {
    struct Case {
        int signal;
        int status;
        const char* name;
        bool window;
    };
    std::vector<Case> cases = {{SIGINT, 130, "SIGINT", false}, {SIGTERM, 143, "SIGTERM", false}};
    // With the window open as well (under the virtual X server).
    if (std::getenv("DISPLAY") != nullptr) cases.push_back({SIGTERM, 143, "SIGTERM", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.window ? " with the window" : ""));
        TempDir dir;
        SimProcess::Options options;
        if (c.window) options.arguments = {"--window"};
        SimProcess run(dir, "snapshot started\nwait 60000\n", options);
        ASSERT_TRUE(run.waitFor([&] { return fs::exists(run.recordDir() + "/started.png"); }, kDeadline))
            << run.out() << run.err();
        run.signal(c.signal);
        // Long before the script's minute is over.
        EXPECT_EQ(run.wait(std::chrono::seconds(30)), c.status) << run.out() << run.err();
        EXPECT_NE(run.err().find(std::string("tirnel-sim: stopped by ") + c.name), std::string::npos) << run.err();
        expectTidyEnd(run);
        EXPECT_GT(wavFramesIfHonest(run.recordDir() + "/audio.wav"), 0);
    }
}

// Writes past a small file-size limit fail (EFBIG) as they would on a full
// disk. The limit lets the link's record and the console log through, and
// stops the chip's recording after about half a second.
TEST(RecordFailure, EndsTheRunNamingTheFile) {
    TempDir dir;
    SimProcess::Options options;
    options.fileSizeLimit = 100000;
    SimProcess run(dir, "wait 20000\n", options);
    EXPECT_EQ(run.wait(kDeadline), 1) << run.out() << run.err();
    EXPECT_NE(run.err().find("tirnel-sim: cannot write " + run.recordDir() + "/audio.wav: File too large"),
              std::string::npos)
        << run.err();
    EXPECT_NE(run.err().find("sim: script stopped"), std::string::npos) << run.err();
    // The header states what the file holds, no more.
    const long frames = wavFramesIfHonest(run.recordDir() + "/audio.wav");
    EXPECT_GT(frames, 0);
    // The MIDI files end after their last whole message.
    for (const char* file : {"/link.mid", "/midi-out.mid"}) {
        const Smf smf = readSmf(run.recordDir() + file);
        EXPECT_EQ(smf.error, "") << file;
        EXPECT_TRUE(smf.endsWell) << file;
    }
    EXPECT_LE(frames * 4 + 44, options.fileSizeLimit);
    EXPECT_FALSE(fs::exists(run.root()));
}

TEST(BadOptions, StopBeforeAnythingStartsWithAMessageOnStandardError) {
    TempDir dir;
    dir.writeFile("not-a-soundfont.sf2", "RIFF but not really\n");
    dir.writeFile("header-only.sf2", std::string("RIFF\x04\x00\x00\x00sfbk", 12));
    dir.makeDirs("a-directory");
    dir.makeDirs("folder.sf2");
    // A download that stopped: the first part of a real soundfont.
    const std::string real = FluidSynthesizer::defaultSoundfont();
    if (!real.empty()) dir.writeFile("cut-short.sf2", fileBytes(real).substr(0, 1 << 20));
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> unset;
        std::string message;
    };
    const Case cases[] = {
        {{"--soundfont", dir.path() + "/missing.sf2"}, {}, "--soundfont " + dir.path() + "/missing.sf2: no such file"},
        {{"--soundfont", dir.path() + "/not-a-soundfont.sf2"}, {},
         "--soundfont " + dir.path() + "/not-a-soundfont.sf2 is not a SoundFont (.sf2) file"},
        {{"--window"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, "--window: no display"},
        {{"--soundfont", dir.path() + "/folder.sf2"}, {},
         "--soundfont " + dir.path() + "/folder.sf2: it is a directory, not a SoundFont (.sf2) file"},
        {{"--soundfont", dir.path() + "/header-only.sf2"}, {},
         "--soundfont " + dir.path() + "/header-only.sf2 cannot be loaded: "},
        {{"--soundfont", dir.path() + "/cut-short.sf2"}, {},
         "--soundfont " + dir.path() + "/cut-short.sf2 cannot be loaded: "},
        {{"--loop-rate", "fast"}, {}, "--loop-rate takes cycles a second, 100 to 1000000: \"fast\""},
    };
    for (const Case& c : cases) {
        if (c.message.find("cut-short") != std::string::npos && real.empty()) continue;
        SCOPED_TRACE(c.message);
        TempDir runDir;
        SimProcess::Options options;
        options.arguments = c.arguments;
        options.unsetEnvironment = c.unset;
        SimProcess run(runDir, "wait 100\n", options);
        EXPECT_EQ(run.wait(kDeadline), 2);
        EXPECT_NE(run.err().find("tirnel-sim: " + c.message), std::string::npos) << run.err();
        EXPECT_EQ(run.out().find("Initialising MIDI"), std::string::npos) << run.out();
        // One line, and none of FluidSynth's own.
        const std::string err = run.err();
        // One message (the usage may follow it), none of FluidSynth's own.
        EXPECT_EQ(err.find("tirnel-sim: "), 0u) << err;
        EXPECT_EQ(err.find("tirnel-sim: ", 1), std::string::npos) << err;
        EXPECT_EQ(err.find("FluidSynth"), std::string::npos) << err;
        EXPECT_EQ(err.find("fluidsynth:"), std::string::npos) << err;
    }

    // A script that is a directory.
    const std::string command = std::string(TIRNEL_SIM_BINARY) + " --no-window --script " + dir.path() +
                                "/a-directory --record " + dir.path() + "/record 2>" + dir.path() + "/err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(fileBytes(dir.path() + "/err").find("it is a directory"), std::string::npos);

    // A record directory that is a file: the line says why it cannot be used,
    // and the file is left as it was.
    dir.writeFile("short.script", "wait 10\n");
    dir.writeFile("taken", "mine\n");
    const std::string onFile = std::string(TIRNEL_SIM_BINARY) + " --no-window --script " + dir.path() +
                               "/short.script --record " + dir.path() + "/taken 2>" + dir.path() + "/err";
    const int fileStatus = std::system(onFile.c_str());
    ASSERT_TRUE(WIFEXITED(fileStatus));
    EXPECT_EQ(WEXITSTATUS(fileStatus), 2);
    EXPECT_EQ(fileBytes(dir.path() + "/err"),
              "tirnel-sim: cannot use the record directory " + dir.path() + "/taken: it is a file, not a folder\n");
    EXPECT_EQ(dir.readFile("taken"), "mine\n");
}

// --quiet keeps the program's console lines off the terminal and in
// console.log; the simulator's own lines and its closing summary still show.
TEST(Quiet, TheProgramsLinesGoToTheLogOnly) {
    TempDir dir;
    SimProcess::Options options;
    options.arguments = {"--quiet"};
    SimProcess run(dir, "wait 100\n", options);
    ASSERT_EQ(run.wait(kDeadline), 0) << run.err();
    const std::string terminal = run.out() + run.err();
    const std::string log = fileBytes(run.recordDir() + "/console.log");
    EXPECT_EQ(terminal.find("Graphics started."), std::string::npos) << terminal;
    EXPECT_NE(log.find("Graphics started."), std::string::npos) << log;
    EXPECT_NE(terminal.find("sim: root "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("sim: script done after"), std::string::npos) << terminal;
    // Every line of the terminal is one of the simulator's.
    std::istringstream lines(terminal);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("sim: ", 0) == 0 || line.rfind("tirnel-sim: ", 0) == 0) << line;
}

// When the stop signals cannot be watched they are let through again, so
// the run can still be stopped, and a line says the recordings may be left
// unfinished.
TEST(Signals, AWatchThatCannotBeSetUpIsSaidAndTheRunStaysStoppable) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's runtime must be the first library of the process: nothing can be preloaded";
#endif
    TempDir dir;
    SimProcess::Options options;
    options.setEnvironment = {{"LD_PRELOAD", SIGNALFD_REFUSED_LIBRARY}};
    SimProcess run(dir, "wait 30000\n", options);
    ASSERT_TRUE(run.waitFor([&] { return run.out().find("Graphics started.") != std::string::npos; }, kDeadline))
        << run.out() << run.err();
    EXPECT_NE(run.err().find("tirnel-sim: cannot watch for SIGINT, SIGTERM and SIGHUP"), std::string::npos)
        << run.err();
    const auto sent = std::chrono::steady_clock::now();
    run.signal(SIGTERM);
    // Ended by the signal itself (-1: no exit status), long before the
    // script's 30 s; a blocked signal would leave it running.
    EXPECT_EQ(run.wait(std::chrono::seconds(25)), -1) << run.err();
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(20)) << "the signal was not let through";
}

// -h and --help print every option with a line of its own and end well; the
// README names the same options.
TEST(Help, ListsEveryOptionAndTheReadmeNamesTheSame) {
    for (const char* flag : {"-h", "--help"}) {
        TempDir dir;
        const std::string command = std::string(TIRNEL_SIM_BINARY) + " " + flag + " >" + dir.path() + "/out 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << flag;
        EXPECT_EQ(fileBytes(dir.path() + "/out"), std::string(SimOptions::usage()) + "\n" + SimOptions::helpText());
    }
    auto options = [](const std::string& text) {
        std::set<std::string> found;
        const std::regex option("--[a-z][a-z-]*[a-z]");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    };
    const std::set<std::string> listed = options(SimOptions::helpText());
    for (const char* o : {"--root", "--workdir", "--soundfont", "--script", "--record", "--window", "--no-window",
                          "--mute", "--loop-rate", "--jack", "--jack-connect", "--help"})
        EXPECT_TRUE(listed.count(o)) << o;
    // The README's options of tirnel-sim: those in its simulator sections.
    const std::string readme = fileBytes(std::string(TIRNEL_SOURCE_DIR) + "/README.md");
    const std::size_t from = readme.find("## Playing and scripting the simulator");
    const std::size_t to = readme.find("\n## ", from + 1);
    ASSERT_NE(from, std::string::npos);
    std::set<std::string> named = options(readme.substr(from, to - from));
    EXPECT_EQ(named, listed);
}

// The closing line weighs the CPU time against the whole run, start-up
// included, not against the script's few milliseconds.
TEST(ClosingLine, ReportsCpuAgainstTheWholeRun) {
    TempDir dir;
    const SimRun run = SimRun::script(dir, "wait 10\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex line(
        R"(script done after ([0-9.]+) s \(the run ([0-9.]+) s\); CPU time ([0-9.]+) s user \+ ([0-9.]+) s system \(([0-9.]+) % of one core over the whole run\))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, line)) << run.output;
    const double script = std::stod(m[1]), whole = std::stod(m[2]), cpu = std::stod(m[3]) + std::stod(m[4]);
    EXPECT_GE(whole, script);
    EXPECT_NEAR(std::stod(m[5]), 100.0 * cpu / whole, 1.0);
}

}  // namespace
