/*
 * Drives the display hardware through memory-mapped registers and maps the frame memory for the
 * processor. Mappings are made on first request and kept until destruction. Drawing calls do
 * nothing until open2dEngine() has mapped the engine's page, and the LCD calls likewise need
 * openLcd(). A drawing operation waits for the engine to be idle, writes its parameters, starts it
 * and polls for the end, so it has finished when the call returns.
 */
#include "board/BoardDisplay.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>

#include "board/Board.h"
#include "board/PhysicalMemory.h"

namespace board {
namespace {

// Packed coordinate words of the 2-D engine: X or a width in the low half,
// Y or a height in the high half.
constexpr std::uint32_t DRAW2D_START_X = 0x0000FFFFu;
constexpr std::uint32_t DRAW2D_START_Y = 0xFFFF0000u;

// Both values are cut to 16 bits so that neither spills into the other half: packed(800, 480)
// gives 0x01E00320.
std::uint32_t packed(std::uint32_t x, std::uint32_t y) {
    return (x & DRAW2D_START_X) | ((y << 16) & DRAW2D_START_Y);
}

// Register offsets in bytes within the 2-D engine's page.
constexpr std::size_t kControl = 0x08;
constexpr std::size_t kStart = 0x10;
constexpr std::size_t kColour = 0x14;
constexpr std::size_t kClipStart = 0x18;
constexpr std::size_t kClipEnd = 0x1C;
constexpr std::size_t kRectStart = 0x20;
constexpr std::size_t kRectEnd = 0x24;
constexpr std::size_t kSrcAddress = 0x30;
constexpr std::size_t kSrcStride = 0x34;
constexpr std::size_t kSrcSize = 0x38;
constexpr std::size_t kSrcFormat = 0x3C;
constexpr std::size_t kDestAddress = 0x40;
constexpr std::size_t kDestStride = 0x44;
constexpr std::size_t kDestFormat = 0x4C;
constexpr std::size_t kStatus = 0x84;

// LCD controller.
constexpr std::size_t kFrameSelect = 0x54;
constexpr std::size_t kScaling = 0x58;

// Offsets are in bytes but the page is indexed in 32-bit words, so 0x54 selects word 21. The
// volatile reference keeps the compiler from dropping, merging or reordering the accesses.
volatile std::uint32_t& reg(volatile std::uint32_t* page, std::size_t offset) { return page[offset / 4]; }

void reportCannotOpen() { std::fputs("Cannot open memory device.\n", stderr); }

void reportUnmapped(std::uint64_t physical) {
    std::fprintf(stderr, "Unable to map memory: 0x%08" PRIx64 "\n", physical);
}

// Maps a register page; on failure says why, as the memory regions do.
volatile std::uint32_t* mapRegisterPage(std::uint64_t physical) {
    MapFailure failure = MapFailure::none;
    void* page = mapm(physical, kRegisterPageLength, &failure);
    if (failure == MapFailure::cannotOpenDevice) reportCannotOpen();
    if (failure == MapFailure::cannotMap) reportUnmapped(physical);
    return static_cast<volatile std::uint32_t*>(page);
}

}  // namespace

// Each region is released with the length it was mapped with and its own descriptor; the register
// pages have no descriptor to close here. The const_cast only removes volatile for unmapm.
BoardDisplay::~BoardDisplay() {
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        const auto region = static_cast<DisplayRegion>(i);
        if (regions_[i].pointer != nullptr)
            unMmapAddr(regions_[i].pointer, regionLength(region), regions_[i].descriptor);
    }
    if (draw2dRegs_ != nullptr) unmapm(const_cast<std::uint32_t*>(draw2dRegs_), kRegisterPageLength);
    if (lcdRegs_ != nullptr) unmapm(const_cast<std::uint32_t*>(lcdRegs_), kRegisterPageLength);
}

// May be called again: the page is mapped once, but the settling read is repeated on each call.
bool BoardDisplay::open2dEngine() {
    if (draw2dRegs_ == nullptr) {
        draw2dRegs_ = mapRegisterPage(kDraw2dRegisters);
        if (draw2dRegs_ == nullptr) return false;
    }
    // Reading register 0 settles the engine after power-up; the value means
    // nothing to us.
    const std::uint32_t ignored = reg(draw2dRegs_, 0x00);
    (void)ignored;
    return true;
}

std::uint32_t* BoardDisplay::mapRegion(DisplayRegion region) {
    Mapping& m = regions_[static_cast<std::size_t>(region)];
    // A failed mapping leaves the pointer null, so the next request for the region tries again.
    if (m.pointer == nullptr) m.pointer = getMmapAddr(physicalAddress(region), regionLength(region), m.descriptor);
    return static_cast<std::uint32_t*>(m.pointer);
}

bool BoardDisplay::openLcd() {
    if (lcdRegs_ == nullptr) {
        lcdRegs_ = mapRegisterPage(kLcdRegisters);
        if (lcdRegs_ == nullptr) return false;
    }
    return true;
}

void* BoardDisplay::getMmapAddr(std::uint64_t physical, std::size_t length, int& descriptor) {
    // The path goes through the board root, so a different root opens its own dev/mem file. O_SYNC
    // asks for uncached access, so that writes reach the memory the display hardware reads.
    const int fd = open(path("/dev/mem").c_str(), O_RDWR | O_SYNC | O_CLOEXEC);
    if (fd < 0) {
        reportCannotOpen();
        return nullptr;
    }
    void* p = fmapm(fd, physical, length);
    // Failure arrives as MAP_FAILED, which is not null; it is turned into nullptr so that callers
    // have a single value to test. The descriptor is closed here because the caller's copy is set
    // only on success.
    if (p == MAP_FAILED) {
        reportUnmapped(physical);
        close(fd);
        return nullptr;
    }
    descriptor = fd;
    return p;
}

void BoardDisplay::unMmapAddr(void* pointer, std::size_t length, int& descriptor) {
    unmapm(pointer, length);
    if (descriptor >= 0) close(descriptor);
    // Marks the descriptor as closed, so a later call cannot close a number that has since been
    // reused.
    descriptor = -1;
}

// Writes the control register, then spins until bit 1 reads back as zero. Both drawing calls do
// this before they touch any parameter, so a running operation keeps its own values.
void BoardDisplay::draw2dWaitIdle() {
    if (draw2dRegs_ == nullptr) return;
    reg(draw2dRegs_, kControl) = 3;
    while ((reg(draw2dRegs_, kControl) & 2u) != 0) {
    }
}

void BoardDisplay::draw2dFill(std::uint32_t colour, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                              std::uint32_t y1, std::uint32_t dest, std::uint32_t stride) {
    if (draw2dRegs_ == nullptr) return;
    draw2dWaitIdle();
    reg(draw2dRegs_, kColour) = colour;
    // The clip area is set to the rectangle itself, which replaces whatever clip an earlier fill
    // left.
    reg(draw2dRegs_, kClipStart) = packed(x0, y0);
    reg(draw2dRegs_, kClipEnd) = packed(x1, y1);
    reg(draw2dRegs_, kRectStart) = packed(x0, y0);
    reg(draw2dRegs_, kRectEnd) = packed(x1, y1);
    reg(draw2dRegs_, kDestAddress) = dest;
    reg(draw2dRegs_, kDestStride) = stride;
    reg(draw2dRegs_, kDestFormat) = 3;
    reg(draw2dRegs_, kControl) = 1;
    // The start register comes last, once every parameter is in place; the loop below then holds
    // the caller until status bit 0 is set.
    reg(draw2dRegs_, kStart) = 2;
    while ((reg(draw2dRegs_, kStatus) & 1u) == 0) {
    }
}

// Unlike the fill, this takes no stride: the source must be laid out with kOffScreenStride and the
// destination with kFrameStride. Both addresses are the numbers given to the engine, not pointers
// from mapRegion().
void BoardDisplay::draw2dBlit(std::uint32_t src, std::uint32_t width, std::uint32_t height, std::uint32_t dest) {
    if (draw2dRegs_ == nullptr) return;
    draw2dWaitIdle();
    reg(draw2dRegs_, kSrcAddress) = src;
    reg(draw2dRegs_, kSrcStride) = kOffScreenStride;
    reg(draw2dRegs_, kSrcSize) = packed(width, height);
    reg(draw2dRegs_, kSrcFormat) = 7;
    reg(draw2dRegs_, kDestAddress) = dest;
    reg(draw2dRegs_, kDestStride) = kFrameStride;
    reg(draw2dRegs_, kDestFormat) = 3;
    reg(draw2dRegs_, 0x50) = 0;
    reg(draw2dRegs_, 0x54) = 0;
    reg(draw2dRegs_, 0x58) = 0;
    reg(draw2dRegs_, 0x5C) = 0;
    // Clears the colour that an earlier fill left in the shared register.
    reg(draw2dRegs_, kColour) = 0;
    reg(draw2dRegs_, kControl) = 1;
    reg(draw2dRegs_, kStart) = 0xAA09;
    while ((reg(draw2dRegs_, kStatus) & 1u) == 0) {
    }
}

void BoardDisplay::lcdSelectFrame(LcdFrame frame) {
    if (lcdRegs_ == nullptr) return;
    // The whole register is written, not just changed in part; the two values differ only in bit
    // 2.
    reg(lcdRegs_, kFrameSelect) = frame == LcdFrame::A ? 0x3600u : 0x3604u;
}

void BoardDisplay::lcdSetScaling(bool on) {
    if (lcdRegs_ == nullptr) return;
    // Switching off writes zero to the whole register, so no other bit in it survives.
    reg(lcdRegs_, kScaling) = on ? 0x300u : 0u;
}

}  // namespace board
