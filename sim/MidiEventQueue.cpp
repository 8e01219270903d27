/*
 * Passes stamped messages from one writer to one reader through a ring, without locks. head_ and
 * tail_ count bytes written and freed and keep growing; mask_ turns them into places in the
 * buffer. The reader calls front(), uses the bytes in place, then calls pop().
 */
#include "sim/MidiEventQueue.h"

namespace {

// Rounds up, so 100 gives 128; masking a position works only with such sizes.
std::size_t powerOfTwo(std::size_t n) {
    std::size_t p = 64;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

MidiEventQueue::MidiEventQueue(std::size_t capacity) : buffer_(powerOfTwo(capacity)), mask_(buffer_.size() - 1) {}

bool MidiEventQueue::push(std::uint32_t frame, const std::uint8_t* data, std::size_t length) {
    if (length > longestMessage()) return false;
    const std::size_t size = recordSize(length);
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    // The acquire pairs with the release in pop(), so bytes are overwritten only after the reader
    // has freed them.
    const std::uint64_t free = buffer_.size() - (head - tail_.load(std::memory_order_acquire));
    const std::size_t at = static_cast<std::size_t>(head) & mask_;
    // A record is never split across the ring's end: what is left there is
    // skipped (always a multiple of 8, so there is room for the mark).
    const std::size_t toEnd = buffer_.size() - at;
    // With 16 bytes left at the end, a 24-byte record skips those 16 and needs 40 free.
    const std::size_t skip = size > toEnd ? toEnd : 0;
    if (skip + size > free) return false;
    std::size_t to = at;
    if (skip > 0) {
        std::memcpy(&buffer_[at + 4], &kSkip, 4);
        to = 0;
    }
    const auto stored = static_cast<std::uint32_t>(length);
    std::memcpy(&buffer_[to], &frame, 4);
    std::memcpy(&buffer_[to + 4], &stored, 4);
    if (length > 0) std::memcpy(&buffer_[to + kHeader], data, length);
    // Published whole: the reader sees the record only with its bytes.
    head_.store(head + skip + size, std::memory_order_release);
    return true;
}

bool MidiEventQueue::front(std::uint32_t& frame, const std::uint8_t*& data, std::size_t& length) {
    const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    const std::uint64_t head = head_.load(std::memory_order_acquire);
    if (head == tail) return false;
    std::size_t at = static_cast<std::size_t>(tail) & mask_;
    std::uint32_t stored = 0;
    std::memcpy(&stored, &buffer_[at + 4], 4);
    std::size_t skipped = 0;
    if (stored == kSkip) {
        skipped = buffer_.size() - at;
        at = 0;
        std::memcpy(&stored, &buffer_[4], 4);
    }
    std::memcpy(&frame, &buffer_[at], 4);
    data = &buffer_[at + kHeader];
    length = stored;
    // Includes the skipped end of the ring, so that pop() frees both together; data stays valid
    // until then.
    frontSize_ = skipped + recordSize(stored);
    return true;
}

// Needs a front() before it: otherwise frontSize_ is 0 and nothing is freed.
void MidiEventQueue::pop() {
    const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    tail_.store(tail + frontSize_, std::memory_order_release);
    frontSize_ = 0;
}
