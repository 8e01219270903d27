// The simulator's stand-ins for the board: the neck's report it writes, as
// the neck reader decodes it, and the shell runner's answers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "board/Board.h"
#include "input/InputEvent.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "sim/InputDevices.h"
#include "sim/StandInShell.h"

namespace {

TEST(NeckReport, DecodesToTheHighestHeldFretOfEachString) {
    struct Case {
        std::vector<std::pair<int, int>> held;  // (string, fret)
        unsigned char frets[6];
    };
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0, 0}},
        {{{0, 1}, {1, 8}, {2, 9}, {3, 16}, {4, 17}, {5, 24}}, {1, 8, 9, 16, 17, 24}},
        {{{2, 5}, {2, 3}, {2, 12}}, {0, 0, 12, 0, 0, 0}},  // a chord shape on one string: the highest sounds
        {{{5, 24}, {5, 1}, {0, 7}}, {7, 0, 0, 0, 0, 24}},
    };
    for (const Case& c : cases) {
        std::uint32_t held[6] = {};
        for (auto [s, f] : c.held) held[s] |= 1u << (f - 1);
        unsigned char report[Neck::kReportSize];
        InputDevices::encodeNeck(held, report);
        const neckstate state = Neck::decodeReport(report);
        for (int s = 0; s < 6; ++s) EXPECT_EQ(state.fret[s], c.frets[s]) << "string " << s;
    }
}

// What the devices carry: each change of the neck is its matrix report and
// one key event; each change of the fingers one panel report and one event.
TEST(InputDevices, WriteTheDriversFormats) {
    TempDir root;
    InputDevices devices(root.path());
    ASSERT_EQ(devices.error(), "");
    auto readAll = [&](const char* device, std::size_t size) {
        const int fd = open((root.path() + device).c_str(), O_RDONLY | O_NONBLOCK);
        std::vector<unsigned char> bytes(size + 64);
        const ssize_t n = read(fd, bytes.data(), bytes.size());
        close(fd);
        bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        return bytes;
    };
    devices.holdOnly(3, 10);
    devices.setButton(3, 2, true);  // lower than 10: the report still says 10
    const auto matrix = readAll("/dev/keyboard144", 2 * Neck::kReportSize);
    ASSERT_EQ(matrix.size(), 2 * Neck::kReportSize);
    EXPECT_EQ(Neck::decodeReport(matrix.data() + Neck::kReportSize).fret[3], 10);
    const auto events = readAll("/dev/event3", 2 * InputEvent::kSize);
    ASSERT_EQ(events.size(), 2 * InputEvent::kSize);
    EXPECT_EQ(InputEvent::fromBytes(events.data()).type, InputEvent::kKeyType);

    devices.touch(0, 300, 200);
    devices.touch(1, 0, 0);  // the very corner is reported a pixel in, not as a free slot
    devices.liftAll();
    const auto reports = readAll("/dev/nastech_ts", 3 * Touchpanel::kReportSize);
    ASSERT_EQ(reports.size(), 3 * Touchpanel::kReportSize);
    touchstate both{};
    both.x[0] = 300;
    both.y[0] = 200;
    both.x[1] = 1;
    const touchpanel_event expected = Touchpanel::encode(both);
    EXPECT_TRUE(std::equal(expected.report, expected.report + Touchpanel::kReportSize,
                           reports.data() + Touchpanel::kReportSize));
    const touchpanel_event none = Touchpanel::encode(touchstate{});
    EXPECT_TRUE(std::equal(none.report, none.report + Touchpanel::kReportSize,
                           reports.data() + 2 * Touchpanel::kReportSize));
    EXPECT_EQ(readAll("/dev/event2", 4 * InputEvent::kSize).size(), 3 * InputEvent::kSize);
}

TEST(StandInShell, AnswersTheSystemCommandsAndRunsNothing) {
    TempDir root;
    root.makeDirs("tmp");
    std::vector<std::string> said;
    const StandInShell shell(root.path(), [&](const std::string& l) { said.push_back(l); });
    const std::string systest = root.path() + "/tmp/systest";
    EXPECT_EQ(shell("(ps | grep power_key | grep -v ps) > " + board::shellQuote(systest)), 0);
    EXPECT_NE(root.readFile("tmp/systest").find("power_key"), std::string::npos);

    // A quoted result path (a root with a blank in its name) is unquoted.
    root.makeDirs("with blank/tmp");
    const StandInShell quoted(root.path() + "/with blank", [&](const std::string& l) { said.push_back(l); });
    const std::string sysinfo = root.path() + "/with blank/tmp/sysinfo";
    EXPECT_EQ(quoted("(read_mac_sn | grep SN ; modinfo x) > " + board::shellQuote(sysinfo)), 0);
    EXPECT_NE(root.readFile("with blank/tmp/sysinfo").find("SN: "), std::string::npos);
    EXPECT_NE(root.readFile("with blank/tmp/sysinfo").find("DSP: v"), std::string::npos);

    // Nothing outside the root is written.
    EXPECT_EQ(shell("(ps | grep power_key) > /tmp/../etc/systest-elsewhere"), 1);
    EXPECT_EQ(shell("(ps | grep power_key) > " + root.path() + "/../x"), 1);

    said.clear();
    for (const char* c : {"mount -o remount,rw /usr", "sync", "reboot", "samprom /wavetable.bin",
                          "/usr/test_mode/testmode"})
        EXPECT_EQ(shell(c), 0) << c;
    ASSERT_EQ(said.size(), 5u);
    EXPECT_EQ(said[0], "shell stand-in (not run): mount -o remount,rw /usr");
    EXPECT_EQ(said[4], "shell stand-in (not run): /usr/test_mode/testmode");
}

}  // namespace
