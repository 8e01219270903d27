/*
 * Acts out the 2-D engine and the LCD controller on one block of words. Region mappings, fills and
 * copies turn physical addresses into pointers through at, which refuses ranges outside the block.
 * One mutex guards the display state and is held during fills and copies, but writes through a
 * mapped region's pointer take no lock. Each change of state goes through changed, which counts it
 * and tells the listener, while one condition variable links frame selection with the threads that
 * wait for it or hold it up.
 */
#include "board/SimulatedDisplay.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace board {
namespace {

// Frame A lies highest of the three regions, so its end is the end of the block.
constexpr std::uint32_t kMemoryEnd = kFrameA + kFrameLength;

}  // namespace

SimulatedDisplay::SimulatedDisplay() : memory_((kMemoryEnd - kOffScreen) / 4, 0u) {}

std::uint32_t* SimulatedDisplay::at(std::uint32_t physical, std::uint64_t length) {
    if (physical < kOffScreen || physical % 4 != 0) return nullptr;
    // The sum is made in 64 bits so that a large length cannot wrap round and pass the test.
    if (static_cast<std::uint64_t>(physical) + length > kMemoryEnd) return nullptr;
    return memory_.data() + (physical - kOffScreen) / 4;
}

std::uint32_t* SimulatedDisplay::mapRegion(DisplayRegion region) {
    return at(physicalAddress(region), regionLength(region));
}

void SimulatedDisplay::draw2dFill(std::uint32_t colour, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                                  std::uint32_t y1, std::uint32_t dest, std::uint32_t stride) {
    // The engine takes 16-bit coordinates.
    x0 &= 0xFFFFu, y0 &= 0xFFFFu, x1 &= 0xFFFFu, y1 &= 0xFFFFu;
    // Must precede the count: the corners are inclusive, so 10 to 19 gives 10 pixels, but reversed
    // corners would wrap the unsigned subtraction.
    if (x1 < x0 || y1 < y0) return;
    const std::uint64_t count = x1 - x0 + 1;
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::uint64_t y = y0; y <= y1; ++y) {
        const std::uint64_t line = dest + y * stride + x0 * 4u;
        // Lines outside display memory are dropped, as a bus error would
        // stop the real engine rather than let it write elsewhere.
        if (line > kMemoryEnd) break;
        std::uint32_t* p = at(static_cast<std::uint32_t>(line), count * 4);
        // A line below the block is skipped rather than ending the loop, since later lines may
        // reach the block.
        if (p == nullptr) continue;
        for (std::uint64_t i = 0; i < count; ++i) p[i] = colour;
    }
}

void SimulatedDisplay::draw2dBlit(std::uint32_t src, std::uint32_t width, std::uint32_t height, std::uint32_t dest) {
    width &= 0xFFFFu, height &= 0xFFFFu;
    if (width == 0 || height == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::uint64_t y = 0; y < height; ++y) {
        const std::uint64_t from = src + y * kOffScreenStride;
        const std::uint64_t to = dest + y * kFrameStride;
        if (from > kMemoryEnd || to > kMemoryEnd) break;
        const std::uint32_t* s = at(static_cast<std::uint32_t>(from), width * 4ull);
        std::uint32_t* d = at(static_cast<std::uint32_t>(to), width * 4ull);
        if (s == nullptr || d == nullptr) continue;
        // memmove because the two rows may overlap when both addresses lie in the same region.
        std::memmove(d, s, width * 4u);
    }
}

void SimulatedDisplay::lcdSelectFrame(LcdFrame frame) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases the mutex, so other threads can still read the state and lift the hold.
    // Until then the old frame stays the shown one and the selection is not counted.
    if (hold_) {
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !hold_; });
        held_ = false;
    }
    shown_ = frame;
    ++selections_;
    // Waiters with different conditions share this variable, so all are woken and each tests its
    // own.
    changed_.notify_all();
    changed();
}

void SimulatedDisplay::lcdSetScaling(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    scaled_ = on;
    changed();
}

void SimulatedDisplay::setRotated(bool rotated) {
    std::lock_guard<std::mutex> lock(mutex_);
    rotated_ = rotated;
    changed();
}

void SimulatedDisplay::changed() {
    ++changes_;
    if (listener_) listener_();
}

std::uint64_t SimulatedDisplay::changes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return changes_;
}

void SimulatedDisplay::setChangeListener(std::function<void()> listener) {
    // Once the lock is obtained no call to the old listener is running, and none can follow.
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = std::move(listener);
}

bool SimulatedDisplay::rotated() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rotated_;
}

LcdFrame SimulatedDisplay::shownFrame() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

bool SimulatedDisplay::scaled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scaled_;
}

std::uint64_t SimulatedDisplay::frameSelections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return selections_;
}

bool SimulatedDisplay::waitForFrameSelections(std::uint64_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count is tested before sleeping, so selections that have already happened satisfy the
    // wait at once.
    return changed_.wait_for(lock, timeout, [&] { return selections_ >= count; });
}

void SimulatedDisplay::holdFrameSelection(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = hold;
    changed_.notify_all();
}

bool SimulatedDisplay::waitUntilSelectionHeld(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return held_; });
}

// Takes no lock: picture calls it with mutex_ held, and locking again would deadlock. Coordinates
// outside the region give 0.
std::uint32_t SimulatedDisplay::pixel(DisplayRegion region, int x, int y) const {
    const bool offScreen = region == DisplayRegion::OffScreen;
    const int width = offScreen ? kOffScreenWidth : kFrameWidth;
    const int height = offScreen ? kOffScreenHeight : kFrameHeight;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Word index of the region's first pixel. Frame B starts at 0x960000 / 4 = 2457600, so its
    // pixel (2, 1) is word 2457600 + 800 + 2 = 2458402.
    const std::size_t base = (physicalAddress(region) - kOffScreen) / 4;
    return memory_[base + static_cast<std::size_t>(y) * width + x];
}

std::uint32_t SimulatedDisplay::panelPixel(int x, int y) const {
    LcdFrame frame;
    bool enlarged;
    bool turned;
    {
        // Copies the three values together so that they match. The pixel is read after the lock is
        // released, so a selection may come in between.
        std::lock_guard<std::mutex> lock(mutex_);
        frame = shown_;
        enlarged = scaled_;
        turned = rotated_;
    }
    if (turned) {
        // The frame-buffer device turns the whole picture: the panel's top
        // left shows the frame's bottom right.
        x = kFrameWidth - 1 - x;
        y = kFrameHeight - 1 - y;
    }
    const DisplayRegion region = frame == LcdFrame::A ? DisplayRegion::FrameA : DisplayRegion::FrameB;
    // Division by eight maps panel x 0 to 799 onto columns 0 to 99, and y 0 to 599 onto rows 0 to
    // 74.
    return enlarged ? pixel(region, x / 8, y / 8) : pixel(region, x, y);
}

void SimulatedDisplay::panelPicture(std::vector<std::uint32_t>& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    picture(out);
}

bool SimulatedDisplay::panelPictureIfEnlarged(std::vector<std::uint32_t>& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested under the same lock as the read, so the enlargement cannot be switched off between
    // the two.
    if (!scaled_) return false;
    picture(out);
    return true;
}

void SimulatedDisplay::picture(std::vector<std::uint32_t>& out) const {
    out.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    const DisplayRegion region = shown_ == LcdFrame::A ? DisplayRegion::FrameA : DisplayRegion::FrameB;
    // Turned, the panel's top left shows the frame's bottom right.
    auto source = [this](int x, int y) {
        return rotated_ ? std::pair{kFrameWidth - 1 - x, kFrameHeight - 1 - y} : std::pair{x, y};
    };
    if (!scaled_) {
        std::size_t k = 0;
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x) {
                const auto [fx, fy] = source(x, y);
                out[k++] = pixel(region, fx, fy);
            }
        return;
    }
    // Enlarged eight times: one read per cell; the first line of each row of
    // cells is copied to the seven below it.
    for (int y = 0; y < kFrameHeight; y += 8) {
        std::uint32_t* line = out.data() + static_cast<std::size_t>(y) * kFrameWidth;
        for (int x = 0; x < kFrameWidth; x += 8) {
            // One corner speaks for the whole cell even when turned: panel x 0 to 7 becomes 799 to
            // 792, and each of these divided by 8 is 99. This relies on both panel sides being
            // multiples of eight.
            const auto [fx, fy] = source(x, y);
            std::fill(line + x, line + x + 8, pixel(region, fx / 8, fy / 8));
        }
        for (int r = 1; r < 8; ++r) std::copy(line, line + kFrameWidth, line + static_cast<std::size_t>(r) * kFrameWidth);
    }
}

}  // namespace board
