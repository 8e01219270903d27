// The way from a port's reader to a JACK period, without JACK: the queue
// keeps whole messages in order across its ring's end and refuses what does
// not fit; placeInPeriod() puts each message one period after it arrived,
// at the same offset, keeps the order JACK wants, and carries over what a
// full buffer does not take.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "sim/MidiEventQueue.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Queued {
    std::uint32_t frame;
    Bytes bytes;
    bool operator==(const Queued&) const = default;
};

std::vector<Queued> drain(MidiEventQueue& q) {
    std::vector<Queued> out;
    std::uint32_t frame = 0;
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    while (q.front(frame, data, length)) {
        out.push_back({frame, Bytes(data, data + length)});
        q.pop();
    }
    return out;
}

TEST(MidiEventQueue, KeepsWholeMessagesInOrderAcrossTheRingsEnd) {
    MidiEventQueue q(256);
    std::uint32_t frame = 0;
    // Messages of 3 and 11 bytes (16 and 24 bytes of ring), so that records
    // meet the ring's end at every place.
    for (int round = 0; round < 200; ++round) {
        std::vector<Queued> sent;
        for (int i = 0; i < 5; ++i) {
            Bytes m = i % 2 == 0 ? Bytes{0x90, static_cast<std::uint8_t>(round % 128), static_cast<std::uint8_t>(i)}
                                 : Bytes{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, static_cast<std::uint8_t>(i), 0, 0xF7};
            ASSERT_TRUE(q.push(++frame, m.data(), m.size())) << "round " << round << ", message " << i;
            sent.push_back({frame, m});
        }
        ASSERT_EQ(drain(q), sent) << "round " << round;
    }
}

TEST(MidiEventQueue, RefusesWhatDoesNotFitAndTakesAgainOnceRead) {
    MidiEventQueue q(64);  // four records of up to 8 bytes of message
    const Bytes m = {0x90, 60, 100};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(q.push(static_cast<std::uint32_t>(i), m.data(), m.size()));
    EXPECT_FALSE(q.push(4, m.data(), m.size()));
    ASSERT_EQ(drain(q).size(), 4u);
    EXPECT_TRUE(q.push(5, m.data(), m.size()));
    // Longer than half the ring: never.
    const Bytes sysex(q.longestMessage() + 1, 0x01);
    EXPECT_FALSE(q.push(6, sysex.data(), sysex.size()));
    EXPECT_EQ(drain(q), (std::vector<Queued>{{5, m}}));
}

TEST(MidiEventQueue, OneWriterAndOneReaderOnTwoThreadsLoseNothing) {
    MidiEventQueue q(1024);
    constexpr std::uint32_t kMessages = 200000;
    std::thread writer([&] {
        for (std::uint32_t i = 0; i < kMessages; ++i) {
            const std::uint8_t length = static_cast<std::uint8_t>(1 + i % 13);
            Bytes m(length, static_cast<std::uint8_t>(i & 0x7F));
            while (!q.push(i, m.data(), m.size())) std::this_thread::yield();
        }
    });
    std::uint32_t next = 0;
    while (next < kMessages) {
        std::uint32_t frame = 0;
        const std::uint8_t* data = nullptr;
        std::size_t length = 0;
        if (!q.front(frame, data, length)) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(frame, next);
        ASSERT_EQ(length, 1 + next % 13);
        for (std::size_t k = 0; k < length; ++k) ASSERT_EQ(data[k], next & 0x7F);
        q.pop();
        ++next;
    }
    writer.join();
}

// A port's buffer for one period: what was reserved where, with room for
// `room` events.
struct Buffer {
    std::size_t room = 1000;
    std::vector<std::pair<std::uint32_t, Bytes>> events;
    std::uint8_t* reserve(std::uint32_t offset, std::size_t length) {
        if (events.size() >= room || length > 64) return nullptr;
        events.push_back({offset, Bytes(length)});
        return events.back().second.data();
    }
};

PeriodPlacement place(MidiEventQueue& q, std::uint32_t start, std::uint32_t frames, Buffer& b) {
    return placeInPeriod(q, start, frames, 48000, [&b](std::uint32_t offset, std::size_t n) { return b.reserve(offset, n); });
}

TEST(PlaceInPeriod, AMessageComesOnePeriodLaterAtTheSameOffset) {
    MidiEventQueue q(4096);
    const Bytes a = {0x90, 60, 100}, b = {0x80, 60, 0}, c = {0xB0, 7, 90};
    // Periods of 256 frames starting at 1000, 1256, 1512.
    q.push(1000 + 10, a.data(), a.size());
    q.push(1000 + 200, b.data(), b.size());
    q.push(1256 + 3, c.data(), c.size());
    Buffer p1;
    EXPECT_EQ(place(q, 1256, 256, p1).placed, 2u);
    EXPECT_EQ(p1.events, (std::vector<std::pair<std::uint32_t, Bytes>>{{10, a}, {200, b}}));
    Buffer p2;
    EXPECT_EQ(place(q, 1512, 256, p2).placed, 1u);
    EXPECT_EQ(p2.events, (std::vector<std::pair<std::uint32_t, Bytes>>{{3, c}}));
}

TEST(PlaceInPeriod, AMessageOfTheCurrentPeriodWaitsForTheNext) {
    MidiEventQueue q(4096);
    const Bytes a = {0x90, 60, 100};
    q.push(1256, a.data(), a.size());  // at the current period's very start
    Buffer now;
    EXPECT_EQ(place(q, 1256, 256, now).placed, 0u);
    Buffer next;
    EXPECT_EQ(place(q, 1512, 256, next).placed, 1u);
    EXPECT_EQ(next.events, (std::vector<std::pair<std::uint32_t, Bytes>>{{0, a}}));
}

TEST(PlaceInPeriod, LateMessagesGoToThePeriodsStartInOrder) {
    MidiEventQueue q(4096);
    const Bytes a = {0x90, 60, 100}, b = {0x90, 62, 100}, c = {0x90, 64, 100};
    q.push(100, a.data(), a.size());   // long before (a late period)
    q.push(900, b.data(), b.size());   // the period before last
    q.push(1200, c.data(), c.size());  // the period before: offset 200
    Buffer p;
    EXPECT_EQ(place(q, 1256, 256, p).placed, 3u);
    EXPECT_EQ(p.events, (std::vector<std::pair<std::uint32_t, Bytes>>{{0, a}, {0, b}, {200, c}}));
}

TEST(PlaceInPeriod, OffsetsNeverGoBackward) {
    // Frame times are estimates: a message stamped a little earlier than the
    // one before it still comes after it.
    MidiEventQueue q(4096);
    const Bytes a = {0x90, 60, 100}, b = {0x80, 60, 0};
    q.push(1100, a.data(), a.size());
    q.push(1090, b.data(), b.size());
    Buffer p;
    place(q, 1256, 256, p);
    EXPECT_EQ(p.events, (std::vector<std::pair<std::uint32_t, Bytes>>{{100, a}, {100, b}}));
}

TEST(PlaceInPeriod, AStampTooFarAheadGoesOutAtOnce) {
    // Half a second ahead may be a period the server runs very late; more
    // than a second (the limit given here) is a clock that jumped.
    MidiEventQueue q(4096);
    const Bytes a = {0x90, 60, 100}, b = {0x90, 62, 100};
    q.push(1256 + 24000, a.data(), a.size());
    Buffer p;
    EXPECT_EQ(place(q, 1256, 256, p).placed, 0u);
    drain(q);
    q.push(1256 + 48001, b.data(), b.size());
    EXPECT_EQ(place(q, 1256, 256, p).placed, 1u);
    EXPECT_EQ(p.events, (std::vector<std::pair<std::uint32_t, Bytes>>{{0, b}}));
}

TEST(PlaceInPeriod, FrameTimesWrapAround) {
    MidiEventQueue q(4096);
    const Bytes a = {0x90, 60, 100};
    q.push(0xFFFFFFF0u, a.data(), a.size());  // 16 frames before the wrap
    Buffer p;
    EXPECT_EQ(place(q, 0xFFFFFFF0u + 256, 256, p).placed, 1u);  // the period after, its start past the wrap
    EXPECT_EQ(p.events, (std::vector<std::pair<std::uint32_t, Bytes>>{{0, a}}));
}

TEST(PlaceInPeriod, AFullBufferLeavesTheRestForTheNextPeriod) {
    MidiEventQueue q(1 << 16);
    for (std::uint8_t n = 0; n < 10; ++n) {
        const Bytes m = {0x90, n, 100};
        q.push(1000 + n, m.data(), m.size());
    }
    Buffer p1;
    p1.room = 4;
    const PeriodPlacement first = place(q, 1256, 256, p1);
    EXPECT_EQ(first.placed, 4u);
    EXPECT_TRUE(first.full);
    EXPECT_EQ(first.dropped, 0u);
    Buffer p2;
    const PeriodPlacement second = place(q, 1512, 256, p2);
    EXPECT_EQ(second.placed, 6u);
    ASSERT_EQ(p2.events.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(p2.events[i].first, 0u) << "late: at the start";
        EXPECT_EQ(p2.events[i].second[1], 4 + i) << "in order";
    }
}

TEST(PlaceInPeriod, AMessageNoBufferTakesIsDroppedAndTheNextGoesOn) {
    MidiEventQueue q(1 << 16);
    const Bytes huge(100, 0x01), a = {0x90, 60, 100};
    q.push(1000, huge.data(), huge.size());
    q.push(1001, a.data(), a.size());
    Buffer p;  // takes at most 64 bytes in one event
    const PeriodPlacement r = place(q, 1256, 256, p);
    EXPECT_EQ(r.dropped, 1u);
    EXPECT_EQ(r.placed, 1u);
    EXPECT_EQ(p.events, (std::vector<std::pair<std::uint32_t, Bytes>>{{1, a}}));
}

}  // namespace
