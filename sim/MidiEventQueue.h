#pragma once
// Whole MIDI messages on their way from a port's reader thread to the JACK
// process thread: each stamped with the JACK frame time at which it arrived,
// kept in order, and handed to a JACK period one period later at the same
// offset in it.
//
// The queue is a ring of bytes with one writer and one reader and no lock:
// the process thread must never wait for the reader thread, nor allocate.
// A message is stored whole or not at all, so the reader never sees part of
// one.
//
// placeInPeriod() is the process thread's side, kept apart from JACK so that
// it can be tested on its own: a message that arrived in the period before
// the current one goes to the same offset in the current one (the delay is
// exactly one period, and the messages keep their spacing); one that arrived
// earlier still (the first period, a late cycle, a backlog) goes to the
// period's start, after what is already placed (JACK wants every port's
// events in time order); one that arrived in the current period waits for
// the next. A stamp further ahead than `ahead` frames cannot be a time of
// arrival (a clock that jumped): that message goes out at once, as a late
// one. When the period's buffer is full, what did not fit waits for the
// next period; only a message that fits in no period (too long for an empty
// buffer) is dropped there.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class MidiEventQueue {
public:
    // `capacity` bytes of ring, rounded up to a power of two. A message
    // takes its length and 8 bytes, rounded up to a multiple of 8.
    explicit MidiEventQueue(std::size_t capacity);
    MidiEventQueue(const MidiEventQueue&) = delete;
    MidiEventQueue& operator=(const MidiEventQueue&) = delete;

    // The writer: false (and nothing stored) when the message does not fit.
    bool push(std::uint32_t frame, const std::uint8_t* data, std::size_t length);

    // The reader: the oldest message, without taking it; false when there is
    // none. The bytes stay valid until pop().
    bool front(std::uint32_t& frame, const std::uint8_t*& data, std::size_t& length);
    // Takes the message front() showed.
    void pop();

    // Whether every message stored has been taken (from either side).
    bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

    // The longest message that can ever be stored.
    std::size_t longestMessage() const { return buffer_.size() / 2 - kHeader; }

private:
    static constexpr std::size_t kHeader = 8;  // frame (4 bytes), length (4 bytes)
    static constexpr std::uint32_t kSkip = 0xFFFFFFFFu;  // the rest of the ring is unused: go on at its start
    static std::size_t recordSize(std::size_t length) { return (kHeader + length + 7) & ~std::size_t{7}; }

    std::vector<std::uint8_t> buffer_;
    std::size_t mask_ = 0;
    // Positions counted from the start, never wrapped; each written by one
    // side only.
    std::atomic<std::uint64_t> head_{0};  // the writer's
    std::atomic<std::uint64_t> tail_{0};  // the reader's
    std::size_t frontSize_ = 0;           // the reader's: the record front() showed, skip included
};

// What placeInPeriod() did in one period.
struct PeriodPlacement {
    std::size_t placed = 0;
    std::size_t dropped = 0;  // too long for an empty buffer
    bool full = false;        // the buffer took no more: the rest waits
};

// Moves the messages due in the period that starts at frame `periodStart`
// and lasts `frames` frames from `queue` into a port's buffer through
// `reserve(offset, length)`, which returns where to copy the bytes, or null
// when the buffer has no room for them.
template <typename Reserve>
PeriodPlacement placeInPeriod(MidiEventQueue& queue, std::uint32_t periodStart, std::uint32_t frames,
                              std::uint32_t ahead, Reserve&& reserve) {
    PeriodPlacement result;
    std::uint32_t lastOffset = 0;
    std::uint32_t frame = 0;
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    while (frames > 0 && queue.front(frame, data, length)) {
        // How long before this period's start the message arrived (frame
        // times wrap around: the difference is taken modulo 2^32).
        const auto age = static_cast<std::int32_t>(periodStart - frame);
        // It arrived in this period: the next one takes it.
        if (age <= 0 && -static_cast<std::int64_t>(age) <= ahead) break;
        std::uint32_t offset = age <= 0 || static_cast<std::uint32_t>(age) >= frames ? 0 : frames - static_cast<std::uint32_t>(age);
        if (offset < lastOffset) offset = lastOffset;
        std::uint8_t* to = reserve(offset, length);
        if (to == nullptr) {
            if (result.placed > 0) {
                result.full = true;
                break;  // the rest in the next period
            }
            ++result.dropped;  // not even an empty buffer takes it
            queue.pop();
            continue;
        }
        std::memcpy(to, data, length);
        queue.pop();
        lastOffset = offset;
        ++result.placed;
    }
    return result;
}
