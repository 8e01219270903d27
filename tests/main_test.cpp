/*
 * Checks the steps around start-up (finding the needed programs and service, choosing the working
 * directory, collecting version text) against a temporary root directory. The fixture first builds
 * a state in which the check passes, with a fake shell that records the command and writes a set
 * text to the file the command redirects to. Tests then take something away, change that text or
 * replace the shell before calling the code, which reads the file back. Expected paths therefore
 * begin with the temporary root.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "BoardFixture.h"
#include "board/Board.h"
#include "main/Globals.h"
#include "main/Startup.h"
#include "main/SystemCheck.h"

namespace {

// The leading slash lets a path be appended to root.path() as it stands; p + 1 drops it where the
// root's helper is given a relative path.
const char* const kPrograms[] = {"/usr/bin/modinfo", "/usr/bin/samprom", "/usr/bin/power_key", "/usr/bin/otgd",
                                 "/usr/bin/read_mac_sn"};

class SystemCheck : public BoardFixture {
protected:
    SystemCheck() {
        for (const char* p : kPrograms) root.writeFile(std::string(p + 1), "#!/bin/sh\n");
        root.makeDirs("tmp");
        // The fake shell writes what a process listing would have written.
        board::setShell([this](const std::string& c) {
            commands.push_back(c);
            // Everything after the last "> " is taken as the file name, and a command without one
            // writes nothing. A name in single quotes loses them: '/a b' is 6 characters with its
            // quotes, and the 4 from index 1 are kept.
            const auto gt = c.rfind("> ");
            if (gt != std::string::npos) {
                std::string target = c.substr(gt + 2);
                if (!target.empty() && target.front() == '\'') target = target.substr(1, target.size() - 2);
                std::ofstream(target) << shellOutput;
            }
            return 0;
        });
    }
    std::string shellOutput = "  612 root      1500 S    /usr/bin/power_key\n";
};

TEST_F(SystemCheck, PassesWhenEverythingIsThere) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(systemCheckPassed());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], "(ps | grep power_key | grep -v ps) > " + root.path() + "/tmp/systest");
}

class MissingProgram : public SystemCheck, public ::testing::WithParamInterface<const char*> {};

// The output is compared whole, so the programs still in place must print nothing. The empty
// command list shows that the files are checked before the shell is asked about the service.
TEST_P(MissingProgram, PrintsOnlyItsOwnLineAndMainFails) {
    std::remove((root.path() + GetParam()).c_str());
    char arg0[] = "tirnel";
    char* argv[] = {arg0, nullptr};
    testing::internal::CaptureStdout();
    EXPECT_EQ(tirnelMain(1, argv), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), root.path() + GetParam() + " does not exist.\n");
    EXPECT_TRUE(commands.empty());
}

INSTANTIATE_TEST_SUITE_P(EachProgram, MissingProgram, ::testing::ValuesIn(kPrograms));

// The length of the result decides: 0, 1 and 3 characters fail, 4 pass. The text need not name the
// service here, since the grep in the command does that filtering.
TEST_F(SystemCheck, ServiceNotRunning) {
    for (const char* listing : {"", "\n", "ab\n"}) {
        shellOutput = listing;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(systemCheckPassed()) << '"' << listing << '"';
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "power_key is not running.\n");
    }
    shellOutput = "abc\n";  // four characters with the newline: enough
    EXPECT_TRUE(systemCheckPassed());
}

TEST_F(SystemCheck, MissingResultFileCountsAsEmpty) {
    // This shell writes no result file, so there is nothing to read back.
    board::setShell([](const std::string&) { return 127; });
    testing::internal::CaptureStdout();
    EXPECT_FALSE(systemCheckPassed());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "power_key is not running.\n");
}

struct Args {
    std::vector<std::string> args;
    const char* directory;
};

class WorkingDirectory : public SystemCheck, public ::testing::WithParamInterface<Args> {};

TEST_P(WorkingDirectory, ComesFromExactlyOneArgument) {
    std::vector<std::string> storage = GetParam().args;
    std::vector<char*> argv;
    // storage is complete before pointers into it are taken, so they stay valid. The closing null
    // is left out of the argument count.
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    EXPECT_EQ(workingDirectoryFromArguments(static_cast<int>(storage.size()), argv.data()), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkingDirectory,
                         ::testing::Values(Args{{"tirnel"}, "/usr/ap"}, Args{{"tirnel", "/media/x y"}, "/media/x y"},
                                           Args{{"tirnel", "a", "b"}, "/usr/ap"}));

TEST_F(SystemCheck, InformationWhenEveryCommandFails) {
    board::setShell([this](const std::string& c) {
        commands.push_back(c);
        return 1;
    });
    working_directory = "/usr/ap";
    const std::string info = getSystemInfo();
    EXPECT_EQ(info.rfind(std::string(VERSION_ID) + "\n", 0), 0u);
    const auto firstLine = info.find('\n');
    // The second line runs from just after the first newline up to the next one. The last
    // comparison takes all that remains, so nothing may follow the closing sentence.
    const auto notice = info.substr(firstLine + 1, info.find('\n', firstLine + 1) - firstLine - 1);
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(info.substr(firstLine + 1 + notice.size()), "\n\nNo driver version information found.");
}

TEST_F(SystemCheck, InformationCommandAndCollectedLines) {
    working_directory = "/usr/ap";
    shellOutput = "SN: 1234\nTP:            1.2\nDSP: v2.0\n";
    const std::string info = getSystemInfo();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0],
              "(read_mac_sn | grep SN ; "
              "modinfo /usr/ap/driver/nastech_ts.ko | grep -v srcversion | grep version | sed 's/version/TP/g' ; "
              "modinfo /usr/ap/driver/keyboard144.ko | grep -v srcversion | grep version | sed 's/version/NK/g' ; "
              "modinfo /usr/ap/driver/sam3716.ko | grep -v srcversion | grep version | sed 's/version/SY/g' ; "
              "modinfo /usr/ap/driver/guitar_key.ko | grep -v srcversion | grep version | sed 's/version/PW/g' ; "
              "echo -ne 'DSP: v'; strings /usr/ap/3716-FW_VESK.bin | grep 3716-VESK | cut -d\\  -f 2) > " +
                  root.path() + "/tmp/sysinfo");
    EXPECT_NE(info.find("\n\nSN: 1234\nTP:            1.2\nDSP: v2.0\n"), std::string::npos) << info;
}

TEST_F(SystemCheck, HostileWorkingDirectoryRunsNothingExtra) {
    // Run the real shell on the command, with a directory name that would
    // run a command if spliced in unquoted.
    const std::string canary = root.path() + "/canary";
    // Merely putting this name between single quotes would not hold it together: the quote in
    // "it's" would end the quoting, touch would run as its own command, and the last quote would
    // open the rest again, leaving the shell no syntax error to stop at.
    working_directory = root.path() + "/it's a dir; touch " + canary + "; echo '";
    root.makeDirs("bin");
    // Stand-ins for the programs the command runs, found through PATH.
    const std::pair<const char*, const char*> tools[] = {
        {"read_mac_sn", "echo 'SN: 42'"}, {"modinfo", "echo \"version: [$1]\""}, {"strings", "echo \"x [$1]\""}};
    for (const auto& [tool, body] : tools) {
        root.writeFile(std::string("bin/") + tool, std::string("#!/bin/sh\n") + body + "\n");
        chmod((root.path() + "/bin/" + tool).c_str(), 0755);
    }
    board::setShell([this](const std::string& c) {
        commands.push_back(c);
        // The root's bin directory comes first so that its scripts win, and the old PATH stays for
        // grep, sed and cut.
        const std::string withPath = "PATH=" + root.path() + "/bin:$PATH; export PATH; " + c;
        return std::system(withPath.c_str());
    });
    const std::string info = getSystemInfo();
    EXPECT_FALSE(root.exists("canary"));
    EXPECT_NE(info.find("SN: 42\n"), std::string::npos) << info;
    // modinfo saw the whole path as one argument.
    EXPECT_NE(info.find("TP: [" + working_directory + "/driver/nastech_ts.ko]\n"), std::string::npos) << info;
    EXPECT_NE(info.find("PW: [" + working_directory + "/driver/guitar_key.ko]\n"), std::string::npos) << info;
}

}  // namespace
