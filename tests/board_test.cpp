#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/LinuxFrameBuffer.h"
#include "board/PhysicalMemory.h"
#include "board/ProgramEnd.h"

namespace {

TEST(BoardPath, RootsAbsolutePathsOnly) {
    board::setRoot("/tmp/sim/");
    EXPECT_EQ(board::path("/dev/ttyS1"), "/tmp/sim/dev/ttyS1");
    EXPECT_EQ(board::path("presets/a.mz"), "presets/a.mz");
    board::setRoot("/");
    EXPECT_EQ(board::path("/dev/ttyS1"), "/dev/ttyS1");
    board::setRoot("");
    EXPECT_EQ(board::path("/dev/mem"), "/dev/mem");
}

TEST(BoardShell, RunnerIsReplaceableAndRestorable) {
    std::string seen;
    board::setShell([&](const std::string& c) {
        seen = c;
        return 7;
    });
    EXPECT_EQ(board::shell("sync"), 7);
    EXPECT_EQ(seen, "sync");
    board::setShell(nullptr);
    // The default runner returns a wait status, not the bare exit code, hence WEXITSTATUS.
    EXPECT_EQ(WEXITSTATUS(board::shell("exit 3")), 3);
}

TEST(BoardShell, QuotingKeepsAWordWhole) {
    EXPECT_EQ(board::shellQuote("/usr/ap/driver/x.ko"), "/usr/ap/driver/x.ko");
    EXPECT_EQ(board::shellQuote(""), "''");
    EXPECT_EQ(board::shellQuote("a b"), "'a b'");
    // A single quote closes the quoted word, adds an escaped quote and opens it again.
    EXPECT_EQ(board::shellQuote("it's;$(x)"), "'it'\\''s;$(x)'");
}

// Letters of both cases, digits and the punctuation of paths pass as they
// are, the first and last of each range among them; the characters just
// beyond those ranges are quoted.
TEST(BoardShell, QuotingLeavesPlainWordsAsTheyAre) {
    const std::pair<const char*, const char*> cases[] = {
        {"A", "A"},
        {"Z", "Z"},
        {"a", "a"},
        {"z", "z"},
        {"0", "0"},
        {"9", "9"},
        {"/media/USB/Presets/A-1_b+c,d:e@f%g=h.mz", "/media/USB/Presets/A-1_b+c,d:e@f%g=h.mz"},
        {"[", "'['"},
        {"`", "'`'"},
        {"{", "'{'"},
        {"*", "'*'"},
        {"~", "'~'"},
    };
    for (const auto& [word, quoted] : cases) EXPECT_EQ(board::shellQuote(word), quoted) << word;
}

// The program's own ending goes to the ender set (the simulator's), with its
// status and the ender's context; with none set it ends the process.
TEST(BoardProgramEnd, GoesToTheEnderSetOrEndsTheProcess) {
    EXPECT_EXIT(
        {
            static int context = 40;
            board::setProgramEnder([](int status, void* c) { std::_Exit(status + *static_cast<int*>(c)); }, &context);
            board::endProgram(3);
        },
        ::testing::ExitedWithCode(43), "");
    // Exit code 99 would show that the first ender was still set.
    EXPECT_EXIT(
        {
            board::setProgramEnder([](int, void*) { std::_Exit(99); }, nullptr);
            board::setProgramEnder(nullptr, nullptr);
            board::endProgram(5);
        },
        ::testing::ExitedWithCode(5), "");
}

TEST_F(BoardFixture, PhysicalMappingReachesTheUnalignedAddress) {
    const std::string mem = root.path() + "/dev/mem";
    root.makeDirs("dev");
    const int fd = open(mem.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 3 * 4096), 0);
    // 4196 is no multiple of the page size, which mmap itself would refuse as an offset.
    void* p = fmapm(fd, 4096 + 100, 8);
    ASSERT_NE(p, MAP_FAILED);
    std::memcpy(p, "ABCDEFGH", 8);
    unmapm(p, 8);
    char got[9] = {};
    ASSERT_EQ(pread(fd, got, 8, 4096 + 100), 8);
    EXPECT_STREQ(got, "ABCDEFGH");

    unsigned char* q = static_cast<unsigned char*>(mapm(2 * 4096 + 4, 4));
    ASSERT_NE(q, nullptr);
    q[0] = 0x5A;
    unmapm(q, 4);
    unsigned char b = 0;
    ASSERT_EQ(pread(fd, &b, 1, 2 * 4096 + 4), 1);
    EXPECT_EQ(b, 0x5A);
    close(fd);
}

// Started with standard input closed, as a service may be, the program gets
// descriptor 0 for the first file it opens: the frame buffer is open on it
// all the same.
TEST_F(BoardFixture, FrameBufferOpensOnDescriptorZero) {
    root.writeFile("dev/fb0", "");
    const int input = dup(STDIN_FILENO);
    ASSERT_GE(input, 0);
    close(STDIN_FILENO);
    bool opened = false, onZero = false;
    {
        board::LinuxFrameBuffer device;
        opened = device.open();
        onZero = fcntl(STDIN_FILENO, F_GETFD) != -1;
    }
    const bool closedAgain = fcntl(STDIN_FILENO, F_GETFD) == -1;
    dup2(input, STDIN_FILENO);
    close(input);
    ASSERT_TRUE(onZero) << "the device did not get descriptor 0";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closedAgain) << "the device's descriptor was left open";
}

TEST_F(BoardFixture, NoPhysicalMemoryMeansNoMapping) {
    // The two report failure differently: mapm with nullptr, fmapm with MAP_FAILED.
    EXPECT_EQ(mapm(0x48002000, 4096), nullptr);
    EXPECT_EQ(fmapm(-1, 0x1000, 16), MAP_FAILED);
}

}  // namespace
