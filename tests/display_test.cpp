#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "BoardFixture.h"
#include "board/BoardDisplay.h"
#include "board/Display.h"

using board::DisplayRegion;
using board::LcdFrame;

namespace {

TEST(DisplaySelection, BoardHardwareUnlessTheSimulatedDisplayIsChosen) {
    // The choice of display is shared by the whole process, so this holds only while no earlier
    // test has left a simulated display selected. The last step goes back to the board's display
    // for the same reason.
    EXPECT_EQ(board::simulatedDisplay(), nullptr);
    EXPECT_NE(dynamic_cast<board::BoardDisplay*>(board::makeDisplayHardware().get()), nullptr);
    auto sim = board::useSimulatedDisplay();
    EXPECT_EQ(board::makeDisplayHardware(), sim);
    EXPECT_EQ(board::simulatedDisplay(), sim);
    board::useBoardDisplay();
    EXPECT_EQ(board::simulatedDisplay(), nullptr);
}

TEST(SimulatedDisplay, RegionsLieAtTheirPhysicalOffsets) {
    board::SimulatedDisplay sim;
    std::uint32_t* off = sim.mapRegion(DisplayRegion::OffScreen);
    std::uint32_t* b = sim.mapRegion(DisplayRegion::FrameB);
    std::uint32_t* a = sim.mapRegion(DisplayRegion::FrameA);
    // Pointer differences count 32-bit words, hence the division by 4: 0x960000 bytes are 1920
    // surface lines of 5120 bytes.
    EXPECT_EQ(b - off, 0x960000 / 4);           // the surface ends where frame B begins
    EXPECT_EQ(a - b, (1920000 + 1024) / 4);     // frame A 1024 bytes after frame B
}

TEST(SimulatedDisplay, FillCoversTheInclusiveRectangleAtItsStride) {
    board::SimulatedDisplay sim;
    // Both corners belong to the rectangle: columns 2 to 4 and rows 1 to 3 make nine pixels. The
    // loops run past every side, so a fill one pixel too large is caught.
    sim.draw2dFill(0x112233, 2, 1, 4, 3, board::kFrameB, board::kFrameStride);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 3;
            EXPECT_EQ(sim.pixel(DisplayRegion::FrameB, x, y), inside ? 0x112233u : 0u) << x << ", " << y;
        }
    // Surface lines are 5120 bytes apart.
    sim.draw2dFill(0x445566, 0, 0, 0, 1, board::kOffScreen, board::kOffScreenStride);
    // With the frame's stride of 3200 the second line would start at word 800 instead of 1280, and
    // this pixel would stay zero.
    EXPECT_EQ(sim.pixel(DisplayRegion::OffScreen, 0, 1), 0x445566u);
}

TEST(SimulatedDisplay, CopyTakesSurfaceLinesToFrameLines) {
    board::SimulatedDisplay sim;
    std::uint32_t* off = sim.mapRegion(DisplayRegion::OffScreen);
    // Each source pixel gets its own value from its row and column; the + 1 keeps the first one
    // different from the zero background.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) off[(10 + y) * 1280 + 20 + x] = 0x100 * y + x + 1;
    sim.draw2dBlit(board::kOffScreen + 10 * 5120 + 20 * 4, 3, 3, board::kFrameB + 5 * 3200 + 7 * 4);
    EXPECT_EQ(sim.pixel(DisplayRegion::FrameB, 7, 5), 1u);
    EXPECT_EQ(sim.pixel(DisplayRegion::FrameB, 9, 7), 0x203u);
    EXPECT_EQ(sim.pixel(DisplayRegion::FrameB, 10, 7), 0u);
    EXPECT_EQ(sim.pixel(DisplayRegion::FrameB, 7, 8), 0u);
}

TEST(SimulatedDisplay, OperationsOutsideDisplayMemoryWriteNothing) {
    board::SimulatedDisplay sim;
    // Lines past the end of frame A and addresses below the surface are
    // dropped; the lines that fit are still filled.
    sim.draw2dFill(0x99, 0, 598, 799, 700, board::kFrameA, board::kFrameStride);
    // Rows 598 to 700 were asked for and the frame ends at row 599, so this is the last pixel that
    // fits.
    EXPECT_EQ(sim.pixel(DisplayRegion::FrameA, 799, 599), 0x99u);
    sim.draw2dFill(0x99, 0, 0, 10, 10, 0x1000, board::kFrameStride);
    sim.draw2dBlit(board::kOffScreen, 800, 600, board::kFrameA + 599 * 3200);
    sim.draw2dBlit(0x10, 4, 4, board::kFrameB);
    EXPECT_EQ(sim.pixel(DisplayRegion::FrameB, 0, 0), 0u);
}

TEST(SimulatedDisplay, PanelShowsTheSelectedFrameEnlargedOrNot) {
    board::SimulatedDisplay sim;
    std::uint32_t* a = sim.mapRegion(DisplayRegion::FrameA);
    std::uint32_t* b = sim.mapRegion(DisplayRegion::FrameB);
    a[1 * 800 + 2] = 0xA;   // frame A pixel (2, 1)
    b[1 * 800 + 2] = 0xB;
    b[16 * 800 + 17] = 0xC;  // frame B pixel (17, 16)
    EXPECT_EQ(sim.panelPixel(2, 1), 0xAu);
    sim.lcdSelectFrame(LcdFrame::B);
    EXPECT_EQ(sim.frameSelections(), 1u);
    EXPECT_EQ(sim.panelPixel(2, 1), 0xBu);
    EXPECT_EQ(sim.panelPixel(17, 16), 0xCu);
    sim.lcdSetScaling(true);
    // Enlarged, a frame pixel covers 8 by 8 panel pixels: 16 / 8 = 2 and 8 / 8 = 1. Panel column
    // 23 still belongs to column 2, while 24 starts column 3, which is zero.
    EXPECT_EQ(sim.panelPixel(16, 8), 0xBu);   // cell (2, 1)
    EXPECT_EQ(sim.panelPixel(23, 15), 0xBu);
    EXPECT_EQ(sim.panelPixel(24, 8), 0u);
}

// A picture that cannot be written says where and why on the error stream.
TEST(SimulatedDisplay, APictureThatCannotBeWrittenIsReported) {
    board::SimulatedDisplay sim;
    const std::string path = "/nonexistent-directory/panel.png";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sim.writePng(path));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string start = "Could not write " + path + ": ";
    EXPECT_EQ(err.rfind(start, 0), 0u) << err;
    ASSERT_GT(err.size(), start.size() + 1) << "no reason given: " << err;
    EXPECT_EQ(err.back(), '\n') << err;
}

// "/dev/mem" stood in for by a sparse file as large as the highest physical
// address used.
class BoardDisplayTest : public BoardFixture {
protected:
    // Must run before a display maps anything. Extending the file with ftruncate leaves holes that
    // read as zero, so registers start at 0; the length has to reach the end of frame A because
    // touching a mapped page past the end of a file raises SIGBUS.
    void standMemory() {
        root.makeDirs("dev");
        const int fd = open((root.path() + "/dev/mem").c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(board::kFrameA) + static_cast<off_t>(board::kFrameLength)), 0);
        close(fd);
    }

    // Maps frame A, the LCD page and the 2-D engine's page, each of which
    // must fail, and returns what the failures reported.
    static std::string failedMappings(board::BoardDisplay& display) {
        testing::internal::CaptureStderr();
        // The order of these three calls fixes the order of the messages the callers compare.
        EXPECT_EQ(display.mapRegion(DisplayRegion::FrameA), nullptr);
        EXPECT_FALSE(display.openLcd());
        EXPECT_FALSE(display.open2dEngine());
        return testing::internal::GetCapturedStderr();
    }

    // Reads through a fresh descriptor instead of the display's own mapping, so it sees what
    // really reached the file. The preset value keeps a failed read from passing for a zero
    // register.
    std::uint32_t wordAt(std::uint64_t physical) {
        const int fd = open((root.path() + "/dev/mem").c_str(), O_RDONLY);
        std::uint32_t w = 0xFFFFFFFF;
        EXPECT_EQ(pread(fd, &w, 4, static_cast<off_t>(physical)), 4);
        close(fd);
        return w;
    }

    // A word of the 2-D engine's page, as the engine would write it.
    void putRegister(std::size_t offset, std::uint32_t value) {
        const int fd = open((root.path() + "/dev/mem").c_str(), O_WRONLY);
        ASSERT_EQ(pwrite(fd, &value, 4, static_cast<off_t>(board::kDraw2dRegisters + offset)), 4);
        close(fd);
    }
    std::uint32_t engineRegister(std::size_t offset) { return wordAt(board::kDraw2dRegisters + offset); }

    // How many of this process's descriptors are open on the memory device.
    int descriptorsOnMemory() const {
        const std::filesystem::path memory = std::filesystem::canonical(root.path() + "/dev/mem");
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            n += std::filesystem::read_symlink(entry.path(), error) == memory;
        }
        return n;
    }
};

TEST_F(BoardDisplayTest, LcdRegistersSelectTheFrameAndTheScaling) {
    standMemory();
    board::BoardDisplay display;
    ASSERT_TRUE(display.openLcd());
    struct Case {
        std::function<void()> act;
        std::uint64_t reg;
        std::uint32_t value;
    };
    // The order matters: each register is first set and then changed back, so the 0x3600 and the
    // final 0 prove that bits were cleared, not that the file was zero to begin with.
    const Case cases[] = {
        {[&] { display.lcdSelectFrame(LcdFrame::B); }, 0x08004054, 0x3604},
        {[&] { display.lcdSelectFrame(LcdFrame::A); }, 0x08004054, 0x3600},
        {[&] { display.lcdSetScaling(true); }, 0x08004058, 0x300},
        {[&] { display.lcdSetScaling(false); }, 0x08004058, 0},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(wordAt(c.reg), c.value) << std::hex << c.reg;
    }
}

TEST_F(BoardDisplayTest, RegionsMapAtTheirPhysicalAddresses) {
    standMemory();
    board::BoardDisplay display;
    std::uint32_t* b = display.mapRegion(DisplayRegion::FrameB);
    ASSERT_NE(b, nullptr);
    // The last pixel of the frame, index 479999, is at byte 1919996, which is 1920000 - 4.
    b[800 * 600 - 1] = 0x00ABCDEF;
    EXPECT_EQ(wordAt(board::kFrameB + 1920000 - 4), 0x00ABCDEFu);
}

// Each region keeps the descriptor it was mapped through; a display taken
// down leaves none of them open, so that making the renderer again does not
// use up the process's descriptors.
TEST_F(BoardDisplayTest, TakenDownItLeavesNoDescriptorOpen) {
    standMemory();
    {
        board::BoardDisplay display;
        for (const DisplayRegion region : {DisplayRegion::FrameA, DisplayRegion::FrameB, DisplayRegion::OffScreen})
            ASSERT_NE(display.mapRegion(region), nullptr);
        ASSERT_TRUE(display.openLcd());
        ASSERT_TRUE(display.open2dEngine());
        ASSERT_GT(descriptorsOnMemory(), 0);
    }
    EXPECT_EQ(descriptorsOnMemory(), 0);
}

TEST_F(BoardDisplayTest, MissingMemoryDeviceIsReported) {
    board::BoardDisplay display;
    EXPECT_EQ(failedMappings(display),
              "Cannot open memory device.\n"
              "Cannot open memory device.\n"
              "Cannot open memory device.\n");
    // Nothing is mapped, so the operations do nothing.
    display.lcdSelectFrame(LcdFrame::B);
    display.draw2dFill(0, 0, 0, 1, 1, board::kFrameA, 3200);
}

// The 2-D engine's register programme for a fill and a copy. A child process
// stands in for the engine on the same memory file: it reports idle when
// asked (0x08 <- 3) and finishes an operation once one is started (0x10),
// after `busy` (a large copy takes the real engine a while). It keeps a
// record in words of the page that no register uses: how many times it was
// asked for idle before the operation started, and whether it was asked
// while an operation was still going (the next operation begun too early).
class EngineStandIn {
public:
    static constexpr std::size_t kIdleAsksBeforeStart = 0x200;
    static constexpr std::size_t kAskedWhileBusy = 0x204;

    explicit EngineStandIn(const std::string& memory, std::chrono::milliseconds busy = {}) {
        pid_ = fork();
        if (pid_ != 0) return;
        const int fd = open(memory.c_str(), O_RDWR);
        void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, board::kDraw2dRegisters);
        if (page == MAP_FAILED) _exit(2);
        auto* r = static_cast<volatile std::uint32_t*>(page);
        auto started = [r] { return r[0x10 / 4] != 0 && (r[0x84 / 4] & 1u) == 0; };
        std::uint32_t asks = 0;
        for (;;) {
            if (started()) {
                r[kIdleAsksBeforeStart / 4] = asks;
                const auto end = std::chrono::steady_clock::now() + busy;
                while (std::chrono::steady_clock::now() < end) {
                    if (r[0x08 / 4] == 3) r[kAskedWhileBusy / 4] = 1;
                    sched_yield();
                }
                r[0x84 / 4] = 1;
            }
            if (r[0x08 / 4] == 3) {
                // Asked after a start it has not taken up yet: asked while busy.
                if (started()) r[kAskedWhileBusy / 4] = 1;
                ++asks;
                r[0x08 / 4] = 1;
            }
            sched_yield();
        }
    }
    ~EngineStandIn() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

TEST_F(BoardDisplayTest, TwoDEngineProgrammesForFillAndCopy) {
    standMemory();
    const std::string memory = root.path() + "/dev/mem";
    auto put = [&](std::size_t offset, std::uint32_t value) { putRegister(offset, value); };
    auto reg = [&](std::size_t offset) { return engineRegister(offset); };
    for (std::size_t offset : {0x14u, 0x50u, 0x54u, 0x58u, 0x5Cu}) put(offset, 0xDEAD);
    EngineStandIn engine(memory);
    board::BoardDisplay display;
    ASSERT_TRUE(display.open2dEngine());

    display.draw2dFill(0x123456, 1, 2, 30, 40, board::kFrameA, 3200);
    const std::pair<std::size_t, std::uint32_t> fill[] = {
        {0x14, 0x123456},     {0x18, 1 | 2 << 16}, {0x1C, 30 | 40 << 16}, {0x20, 1 | 2 << 16},
        {0x24, 30 | 40 << 16}, {0x40, board::kFrameA}, {0x44, 3200},     {0x4C, 3},
        {0x08, 1},            {0x10, 2},           {0x84, 1}};
    for (const auto& [offset, value] : fill) EXPECT_EQ(reg(offset), value) << "fill, register 0x" << std::hex << offset;

    put(0x10, 0);  // the engine is finished: ready for the next operation
    put(0x84, 0);
    display.draw2dBlit(board::kOffScreen + 5120 * 3 + 4 * 2, 7, 9, board::kFrameB + 3200 * 4 + 4 * 5);
    const std::pair<std::size_t, std::uint32_t> copy[] = {
        {0x30, board::kOffScreen + 5120 * 3 + 4 * 2}, {0x34, 5120}, {0x38, 7 | 9 << 16}, {0x3C, 7},
        {0x40, board::kFrameB + 3200 * 4 + 4 * 5},   {0x44, 3200}, {0x4C, 3},           {0x50, 0},
        {0x54, 0}, {0x58, 0}, {0x5C, 0}, {0x14, 0}, {0x08, 1}, {0x10, 0xAA09}, {0x84, 1}};
    for (const auto& [offset, value] : copy) EXPECT_EQ(reg(offset), value) << "copy, register 0x" << std::hex << offset;
}

// Each operation waits for the engine to be idle before it programmes it,
// and for the operation to finish before it returns: the renderer shows a
// frame, or programmes the next operation, only once the engine is done
// with the last.
TEST_F(BoardDisplayTest, TwoDEngineOperationsWaitForIdleAndForTheirEnd) {
    struct Case {
        const char* name;
        std::function<void(board::BoardDisplay&)> operation;
    };
    const Case cases[] = {
        {"fill", [](board::BoardDisplay& d) { d.draw2dFill(0x123456, 0, 0, 9, 9, board::kFrameA, 3200); }},
        {"copy", [](board::BoardDisplay& d) { d.draw2dBlit(board::kOffScreen, 8, 8, board::kFrameB); }},
    };
    standMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t offset : {0x08u, 0x10u, 0x84u}) putRegister(offset, 0);
        putRegister(EngineStandIn::kIdleAsksBeforeStart, 0xFF);  // no operation started
        putRegister(EngineStandIn::kAskedWhileBusy, 0);
        {
            EngineStandIn engine(root.path() + "/dev/mem", std::chrono::milliseconds(20));
            board::BoardDisplay display;
            ASSERT_TRUE(display.open2dEngine());
            c.operation(display);
            display.draw2dWaitIdle();  // what the next operation begins with
        }
        EXPECT_EQ(engineRegister(EngineStandIn::kIdleAsksBeforeStart), 1u) << "not asked for idle first";
        EXPECT_EQ(engineRegister(EngineStandIn::kAskedWhileBusy), 0u) << "returned before the engine was done";
        EXPECT_EQ(engineRegister(0x84) & 1u, 1u);
    }
}

// A memory device that cannot map (here /dev/null) is a failed mapping, not
// a missing device.
TEST_F(BoardDisplayTest, MemoryThatCannotBeMappedIsReportedWithItsAddress) {
    root.makeDirs("dev");
    // Opening the link succeeds and the mapping is what fails, so the message carries the address
    // of the page, such as 0x08004000 for the LCD registers at 0x08004054 and 0x08004058.
    ASSERT_EQ(symlink("/dev/null", (root.path() + "/dev/mem").c_str()), 0);
    board::BoardDisplay display;
    EXPECT_EQ(failedMappings(display),
              "Unable to map memory: 0x53e2b000\n"
              "Unable to map memory: 0x08004000\n"
              "Unable to map memory: 0x08003000\n");
}

}  // namespace
