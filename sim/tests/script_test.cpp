// The script reader: what each line means, and the line number and reason
// of the first bad one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "sim/Script.h"

namespace {

using Kind = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommandWithItsLine) {
    ScriptError error;
    const auto script = Script::parse(
        "# demo\n"
        "wait 250\n"
        "  fret 5 12   # low string\n"
        "touch 4 799 599\r\n"
        "\n"
        "lift 4\n"
        "tap 799 0\n"
        "menu\n"
        "snapshot after-menu_1.x\n"
        "sync\n"
        "fret 0 0\n",
        error);
    ASSERT_TRUE(script) << error.text();
    // Arguments fill a, b and c in the order written, so a touch has its finger in a and x in b,
    // while a tap, having no finger, has x in a. Numbers a command does not take are expected as
    // 0, and the name as empty.
    struct Expected {
        Kind kind;
        int a, b, c;
        const char* name;
        int line;
    };
    const Expected expected[] = {
        {Kind::Wait, 250, 0, 0, "", 2},  {Kind::Fret, 5, 12, 0, "", 3},  {Kind::Touch, 4, 799, 599, "", 4},
        {Kind::Lift, 4, 0, 0, "", 6},    {Kind::Tap, 799, 0, 0, "", 7},  {Kind::Menu, 0, 0, 0, "", 8},
        {Kind::Snapshot, 0, 0, 0, "after-menu_1.x", 9},                  {Kind::Sync, 0, 0, 0, "", 10},
        {Kind::Fret, 0, 0, 0, "", 11},
    };
    // Must stop the test on a mismatch: the loop indexes commands by the length of expected.
    ASSERT_EQ(script->commands.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ScriptCommand& c = script->commands[i];
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        EXPECT_EQ(c.a, expected[i].a) << i;
        EXPECT_EQ(c.b, expected[i].b) << i;
        EXPECT_EQ(c.c, expected[i].c) << i;
        EXPECT_EQ(c.name, expected[i].name) << i;
        EXPECT_EQ(c.line, expected[i].line) << i;
    }
    EXPECT_EQ(script->waitedMs(), 250);
}

// Numeric cases mostly sit one past a limit, such as 800 for x, where the test above accepts 799.
// The last wait has too many digits for a 32-bit int and must be refused with its text quoted
// unchanged, not wrapped into range.
TEST(Script, FirstBadLineIsNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait\n", "line 1: expected \"wait MS\", got 0 arguments"},
        {"wait 1\nwait -5\n", "line 2: wait: milliseconds must be a whole number from 0 to 3600000, got \"-5\""},
        {"wait 1.5\n", "line 1: wait: milliseconds must be a whole number from 0 to 3600000, got \"1.5\""},
        {"fret 0 25\n", "line 1: fret: fret must be a whole number from 0 to 24, got \"25\""},
        {"touch 5 1 1\n", "line 1: touch: finger must be a whole number from 0 to 4, got \"5\""},
        {"touch 0 800 1\n", "line 1: touch: x must be a whole number from 0 to 799, got \"800\""},
        {"touch 0 1 600\n", "line 1: touch: y must be a whole number from 0 to 599, got \"600\""},
        {"lift\n", "line 1: expected \"lift ID\", got 0 arguments"},
        {"tap 10\n", "line 1: expected \"tap X Y\", got 1 argument"},
        {"tap 10 600\n", "line 1: tap: y must be a whole number from 0 to 599, got \"600\""},
        {"menu now\n", "line 1: expected \"menu\", got 1 argument"},
        {"sync 3\n", "line 1: expected \"sync\", got 1 argument"},
        {"snapshot a/b\n", "line 1: snapshot name \"a/b\" must be letters, digits, '-', '_' or '.' (not first)"},
        {"snapshot .hidden\n", "line 1: snapshot name \".hidden\" must be letters, digits, '-', '_' or '.' (not first)"},
        {"# ok\nWAIT 3\n", "line 2: unknown command \"WAIT\""},
        {"wait 99999999999\n", "line 1: wait: milliseconds must be a whole number from 0 to 3600000, got \"99999999999\""},
    };
    for (const auto& [text, message] : cases) {
        // Fresh for each case, so a message left by the case before cannot satisfy the comparison.
        ScriptError error;
        EXPECT_FALSE(Script::parse(text, error)) << text;
        EXPECT_EQ(error.text(), message) << text;
    }
}

}  // namespace

namespace {

// The demo that ./run.sh plays must stay a valid script.
TEST(Script, ShippedDemoReads) {
    std::ifstream in(std::string(TIRNEL_SOURCE_DIR) + "/sim/demo.script");
    // Without this stop, a missing file would be read as empty text.
    ASSERT_TRUE(in);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScriptError error;
    const auto script = Script::parse(text, error);
    ASSERT_TRUE(script) << error.text();
    EXPECT_GT(script->waitedMs(), 3000);
    int snapshots = 0, menus = 0;
    for (const ScriptCommand& c : script->commands) {
        // Each comparison adds 1 when true and 0 when false.
        snapshots += c.kind == Kind::Snapshot;
        menus += c.kind == Kind::Menu;
    }
    EXPECT_GE(snapshots, 3);
    // Exactly one, unlike the snapshots, where more than three also pass.
    EXPECT_EQ(menus, 1);
}

}  // namespace
