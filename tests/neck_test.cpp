#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "FifoDevice.h"
#include "QueueLock.h"
#include "input/InputEvent.h"
#include "input/Neck.h"

namespace {

using Frets = std::array<unsigned char, 6>;
using Bytes = std::vector<unsigned char>;

Frets frets(const neckstate& s) { return {s.fret[0], s.fret[1], s.fret[2], s.fret[3], s.fret[4], s.fret[5]}; }

neckstate state(const Frets& f) {
    neckstate s{};
    for (int i = 0; i < 6; ++i) s.fret[i] = f[i];
    return s;
}

Bytes event(std::uint16_t type, std::uint16_t code = 0, std::int32_t value = 0) {
    InputEvent e;
    e.seconds = 1234;
    e.microseconds = 5678;
    e.type = type;
    e.code = code;
    e.value = value;
    Bytes b(InputEvent::kSize);
    e.toBytes(b.data());
    return b;
}

// A matrix report with the given bytes set and every other byte 0.
Bytes report(const std::vector<std::pair<int, unsigned char>>& bytes) {
    Bytes r(Neck::kReportSize, 0);
    for (const auto& [index, value] : bytes) r[index] = value;
    return r;
}

// A neck whose two devices are FIFOs that the test writes, the way the
// driver sends a key event and then offers the matrix.
class NeckDevices : public BoardFixture {
protected:
    NeckDevices()
        : events(root.path() + "/dev/event3"),
          matrix(root.path() + "/dev/keyboard144"),
          neck(std::make_unique<Neck>()) {}

    // A change of the matrix: the report is ready when the key event arrives.
    void change(const Bytes& matrixReport) {
        matrix.write(matrixReport);
        events.write(event(InputEvent::kKeyType, 30, 1));
    }

    bool waitQueued(std::size_t n) {
        return waitUntil([&] { return neck->queueLength() >= n; });
    }

    Frets take(bool leftHanded = false) {
        neckstate out{};
        neck->getNeckState(&out, leftHanded);
        return frets(out);
    }

    FifoDevice events;
    FifoDevice matrix;
    std::unique_ptr<Neck> neck;  // declared last: stops before the FIFOs close
};

struct DecodeCase {
    const char* name;
    std::vector<std::pair<int, unsigned char>> bytes;
    Frets expected;
};

TEST_F(NeckDevices, DecodesTheHighestHeldFretOfEachString) {
    const DecodeCase cases[] = {
        {"frets 3 and 7 of string 2", {{2, 0x44}}, {0, 0, 7, 0, 0, 0}},
        {"fret 24 of string 5", {{17, 0x80}}, {0, 0, 0, 0, 0, 24}},
        {"fret 1 of string 0", {{0, 0x01}}, {1, 0, 0, 0, 0, 0}},
        {"nothing held", {}, {0, 0, 0, 0, 0, 0}},
        {"frets 8 and 9 of string 0 across two groups", {{0, 0x80}, {6, 0x01}}, {9, 0, 0, 0, 0, 0}},
        {"one button in each group of string 1", {{1, 0x02}, {7, 0x08}, {13, 0x08}}, {0, 20, 0, 0, 0, 0}},
        {"frets 9 and 16 of string 4, fret 17 of string 3", {{10, 0x81}, {15, 0x01}}, {0, 0, 0, 17, 16, 0}},
        {"every button held",
         {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}, {8, 0xFF},
          {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0xFF}, {13, 0xFF}, {14, 0xFF}, {15, 0xFF}, {16, 0xFF},
          {17, 0xFF}},
         {24, 24, 24, 24, 24, 24}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        change(report(c.bytes));
        ASSERT_TRUE(waitQueued(1));
        EXPECT_EQ(take(), c.expected);
        EXPECT_EQ(neck->queueLength(), 0u);
    }
}

TEST_F(NeckDevices, QueuedStatesAreTakenOnePerCallAndTheLastOneStays) {
    change(report({{0, 0x04}}));              // string 0 fret 3
    change(report({{0, 0x04}, {9, 0x02}}));   // and string 3 fret 10
    change(report({{9, 0x02}}));              // string 0 released
    ASSERT_TRUE(waitQueued(3));
    // Queued is not handled: the count goes up as the states are taken, and
    // a call that finds nothing leaves it.
    EXPECT_EQ(neck->reportsHandled(), 0u);
    EXPECT_EQ(take(), (Frets{3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(neck->reportsHandled(), 1u);
    EXPECT_EQ(take(), (Frets{3, 0, 0, 10, 0, 0}));
    EXPECT_EQ(take(), (Frets{0, 0, 0, 10, 0, 0}));
    EXPECT_EQ(neck->reportsHandled(), 3u);
    EXPECT_EQ(take(), (Frets{0, 0, 0, 10, 0, 0}));
    EXPECT_EQ(neck->reportsHandled(), 3u);
    EXPECT_EQ(neck->getStringButton(3), 10);
}

TEST_F(NeckDevices, EventsOfOtherTypesReadNoReport) {
    // Were a synchronisation or scan event to read the matrix, the reader
    // would sit on the empty matrix device and leave the later events unread.
    events.write(event(0));       // synchronisation
    events.write(event(4, 4, 7)); // scan code
    events.write(event(InputEvent::kKeyType, 30, 1));
    ASSERT_TRUE(events.waitDrained());
    EXPECT_EQ(neck->queueLength(), 0u);

    matrix.write(report({{4, 0x10}}));
    ASSERT_TRUE(waitQueued(1));
    EXPECT_EQ(take(), (Frets{0, 0, 0, 0, 5, 0}));
    EXPECT_EQ(neck->queueLength(), 0u);
}

TEST_F(NeckDevices, ShortMatrixReadIsDiscarded) {
    testing::internal::CaptureStderr();
    matrix.write(Bytes(10, 0xFF));
    events.write(event(InputEvent::kKeyType, 30, 1));
    ASSERT_TRUE(matrix.waitDrained());
    change(report({{3, 0x01}}));
    ASSERT_TRUE(waitQueued(1));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(neck->reportsHandled(), 1u) << "the dropped report is not counted as handled";
    EXPECT_EQ(take(), (Frets{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(neck->reportsHandled(), 2u);
    EXPECT_EQ(neck->queueLength(), 0u);
    EXPECT_NE(err.find("Neck matrix could not be read.\n"), std::string::npos) << err;
}

TEST_F(NeckDevices, DestroyingWhileTheMatrixIsSilentReturns) {
    events.write(event(InputEvent::kKeyType, 30, 1));
    ASSERT_TRUE(events.waitDrained());
    neck.reset();  // would hang if the reader could not be woken
}

TEST_F(NeckDevices, LeftHandedMirrorsTheStringOrder) {
    for (unsigned s = 0; s < 6; ++s) neck->setStringButton(s, s + 1);
    EXPECT_EQ(take(true), (Frets{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(take(false), (Frets{1, 2, 3, 4, 5, 6}));

    // A state from the queue is stored as the neck reports it and only the
    // copy handed out is mirrored.
    change(report({{0, 0x01}, {11, 0x80}}));  // string 0 fret 1, string 5 fret 16
    ASSERT_TRUE(waitQueued(1));
    EXPECT_EQ(take(true), (Frets{16, 0, 0, 0, 0, 1}));
    EXPECT_EQ(neck->getStringButton(0), 1);
    EXPECT_EQ(neck->getStringButton(5), 16);
}

class NeckWithoutDevices : public BoardFixture {};

TEST_F(NeckWithoutDevices, ReportsBothDevicesAndStillTakesQueuedStates) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        Neck neck;
        neck.addToEventQueue(state({2, 0, 0, 0, 0, 24}));
        neckstate out{};
        neck.getNeckState(&out, false);
        EXPECT_EQ(frets(out), (Frets{2, 0, 0, 0, 0, 24}));
    }  // joins the reader, so its start line is out
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Neck could not be opened.\nNeck could not be opened.\n");
    EXPECT_EQ(out, "Neck started.\n");
}

// The reader thread appends to the queue while the main thread takes from
// it, so every use of the queue holds its lock.
TEST_F(NeckWithoutDevices, EveryUseOfTheQueueHoldsItsLock) {
    Neck neck;  // without devices its reader never reaches the queue
    neckstate out{};
    expectEveryUseHoldsTheLock(neck.queueMutex, {
        {"addToEventQueue", [&] { neck.addToEventQueue(state({0, 7, 0, 0, 0, 0})); }},
        {"queueLength", [&] { EXPECT_EQ(neck.queueLength(), 1u); }},
        {"getNeckState", [&] { neck.getNeckState(&out, false); }},
    });
    EXPECT_EQ(frets(out), (Frets{0, 7, 0, 0, 0, 0}));
}

TEST_F(NeckWithoutDevices, StringButtonIgnoresFretsAndStringsOutOfRange) {
    Neck neck;
    neck.setStringButton(2, 24);
    neck.setStringButton(2, 25);   // no such fret: string 2 keeps 24
    neck.setStringButton(6, 5);    // no such string: nothing changes
    neck.setStringButton(1000, 5);
    neckstate out{};
    neck.getNeckState(&out, false);
    EXPECT_EQ(frets(out), (Frets{0, 0, 24, 0, 0, 0}));
    EXPECT_EQ(neck.getStringButton(6), 0);
}

}  // namespace
