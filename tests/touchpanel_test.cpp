#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "FifoDevice.h"
#include "QueueLock.h"
#include "input/InputEvent.h"
#include "input/Touchpanel.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Raw = std::pair<unsigned, unsigned>;  // raw X and Y of one slot
constexpr unsigned kEmpty = 0xFFFF;

// A panel report with the given raw positions in slots 0.. and the rest empty.
Bytes report(const std::vector<Raw>& slots) {
    // Slot k starts at byte 2 + 4k, X before Y, low byte first, so slot 4 ends at byte 21. Raw X
    // 900 (0x0384) is stored as 0x84, 0x03. Entries after the fifth are ignored.
    Bytes r(Touchpanel::kReportSize, 0);
    r[0] = 0xAA;  // unused bytes must not matter
    r[1] = 0x55;
    for (unsigned k = 0; k < 5; ++k) {
        const Raw raw = k < slots.size() ? slots[k] : Raw{kEmpty, kEmpty};
        r[2 + 4 * k] = static_cast<unsigned char>(raw.first);
        r[3 + 4 * k] = static_cast<unsigned char>(raw.first >> 8);
        r[4 + 4 * k] = static_cast<unsigned char>(raw.second);
        r[5 + 4 * k] = static_cast<unsigned char>(raw.second >> 8);
    }
    return r;
}

Bytes anyEvent() {
    InputEvent e;
    e.type = 3;  // absolute position; the reader does not look
    e.code = 0x35;
    e.value = 321;
    Bytes b(InputEvent::kSize);
    e.toBytes(b.data());
    return b;
}

// A plain copy of a touchstate, so that one comparison covers all slots and both counts.
struct Screen {
    std::array<std::uint32_t, 5> x;
    std::array<std::uint32_t, 5> y;
    unsigned numTouches;
    unsigned oldNumTouches;
    bool operator==(const Screen&) const = default;
};

// Lets a failed EXPECT_EQ print the positions; it has to share Screen's namespace for gtest to
// find it.
std::ostream& operator<<(std::ostream& os, const Screen& s) {
    os << "{";
    for (int k = 0; k < 5; ++k) os << "(" << s.x[k] << "," << s.y[k] << ")";
    return os << " touches " << s.numTouches << " old " << s.oldNumTouches << "}";
}

Screen screen(const touchstate& t) {
    Screen s{};
    for (int k = 0; k < 5; ++k) {
        s.x[k] = t.x[k];
        s.y[k] = t.y[k];
    }
    s.numTouches = t.numTouches;
    s.oldNumTouches = t.oldNumTouches;
    return s;
}

using Getter = void (Touchpanel::*)(touchstate*);

// A panel whose two devices are FIFOs that the test writes, the way the
// driver offers a report and then signals it.
class TouchDevices : public BoardFixture {
protected:
    // Members are built in declaration order, so both FIFOs exist before the Touchpanel that reads
    // them.
    TouchDevices()
        : events(root.path() + "/dev/event2"),
          panel(root.path() + "/dev/nastech_ts"),
          touch(std::make_unique<Touchpanel>()) {}

    void send(const Bytes& panelReport) {
        panel.write(panelReport);
        events.write(anyEvent());
    }

    // The reader works on its own thread. Calling take() before the report is queued would return
    // the previous state instead.
    bool waitQueued(std::size_t n) {
        return waitUntil([&] { return touch->queueLength() >= n; });
    }

    // Takes at most one report from the queue. The member pointer lets the same helper drive
    // either getter.
    Screen take(Getter get = &Touchpanel::getTouchState) {
        touchstate out{};
        ((*touch).*get)(&out);
        return screen(out);
    }

    FifoDevice events;
    FifoDevice panel;
    std::unique_ptr<Touchpanel> touch;  // declared last: stops before the FIFOs close
};

// The expected count needs its own field, because a position of (0, 0) is what a free slot decodes
// to.
struct MirrorCase {
    const char* name;
    Raw raw;
    std::uint32_t x, y;
    bool inUse;
};

// Screen X is 799 - raw X and screen Y is 599 - raw Y: raw (399, 299) gives (400, 300). Raw X 900
// would give -101, which must come out as 800 and not as a huge unsigned number.
TEST_F(TouchDevices, MirrorsRawPositionsOntoTheScreen) {
    const MirrorCase cases[] = {
        {"raw 0 is one pixel inside the far edge", {0, 0}, 799, 599, true},
        {"raw 799/599 lands on (0, 0): a free slot", {799, 599}, 0, 0, false},
        {"raw 798/598 is the nearest corner still touched", {798, 598}, 1, 1, true},
        {"raw 900/700 is held at the screen's edge", {900, 700}, 800, 600, true},
        {"the middle", {399, 299}, 400, 300, true},
        {"X 0xFFFF is an empty slot whatever its Y", {0xFFFF, 123}, 0, 0, false},
        {"the largest raw values do not wrap", {0xFFFE, 0xFFFF}, 800, 600, true},
    };
    unsigned slot = 0;
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in another slot, so that every slot's offset is read.
        std::vector<Raw> slots(slot + 1, Raw{kEmpty, 0});
        slots[slot] = c.raw;
        send(report(slots));
        ASSERT_TRUE(waitQueued(1));
        const Screen s = take();
        Screen expected{};
        expected.x[slot] = c.x;
        expected.y[slot] = c.y;
        expected.numTouches = c.inUse ? 1 : 0;
        // This is the count of the report before, so it depends on the preceding case.
        expected.oldNumTouches = s.oldNumTouches;  // checked elsewhere
        EXPECT_EQ(s, expected);
        slot = (slot + 1) % 5;
    }
}

class TouchGetters : public TouchDevices, public ::testing::WithParamInterface<Getter> {};

TEST_P(TouchGetters, TwoLiftsCountDownOneReportPerCall) {
    // All three reports are queued before the first is taken, so a getter that skipped to the
    // newest would lose the steps between.
    send(report({{99, 199}, {299, 399}}));
    send(report({{kEmpty, kEmpty}, {299, 399}}));
    send(report({}));
    ASSERT_TRUE(waitQueued(3));

    // Slot 0 is 799 - 99 = 700 and 599 - 199 = 400. The old count follows the previous report: 0,
    // then 2, then 1.
    Screen twoDown{{700, 500, 0, 0, 0}, {400, 200, 0, 0, 0}, 2, 0};
    Screen oneLifted{{0, 500, 0, 0, 0}, {0, 200, 0, 0, 0}, 1, 2};
    Screen allLifted{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 1};
    // Queued is not handled: the count goes up as the reports are taken.
    EXPECT_EQ(touch->reportsHandled(), 0u);
    EXPECT_EQ(take(GetParam()), twoDown);
    EXPECT_EQ(touch->reportsHandled(), 1u);
    EXPECT_EQ(take(GetParam()), oneLifted);
    EXPECT_EQ(take(GetParam()), allLifted);
    EXPECT_EQ(touch->reportsHandled(), 3u);
    EXPECT_EQ(touch->queueLength(), 0u);
    // Nothing queued: the last state again, counts unchanged.
    EXPECT_EQ(take(GetParam()), allLifted);
    EXPECT_EQ(touch->reportsHandled(), 3u);
    // The old count stays 1: a call that takes no report must not shift the current count into it.
    EXPECT_EQ(touch->getNumTouches(), 0);
    EXPECT_EQ(touch->getOldNumTouches(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothGetters, TouchGetters,
                         ::testing::Values(&Touchpanel::getTouchState, &Touchpanel::getConfigMenuTouchState),
                         [](const ::testing::TestParamInfo<Getter>& info) {
                             // gtest needs a distinct alphanumeric name for each parameter, which
                             // a member pointer cannot supply.
                             return info.param == &Touchpanel::getTouchState ? "Play" : "Menu";
                         });

TEST_F(TouchDevices, ShortReportIsDiscarded) {
    testing::internal::CaptureStderr();
    panel.write(Bytes(10, 0x11));
    events.write(anyEvent());
    // A FIFO is a byte stream: without this wait the 10 short bytes could run together with the
    // next report.
    ASSERT_TRUE(panel.waitDrained());
    send(report({{399, 299}}));
    ASSERT_TRUE(waitQueued(1));
    // The valid report was queued after the short one was read, so the error message is already
    // written.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(touch->reportsHandled(), 1u) << "the dropped report is not counted as handled";
    EXPECT_EQ(take(), (Screen{{400, 0, 0, 0, 0}, {300, 0, 0, 0, 0}, 1, 0}));
    EXPECT_EQ(touch->reportsHandled(), 2u);
    EXPECT_EQ(touch->queueLength(), 0u);
    EXPECT_NE(err.find("Touch panel report could not be read.\n"), std::string::npos) << err;
}

TEST_F(TouchDevices, DestroyingWhileThePanelIsSilentReturns) {
    events.write(anyEvent());
    // Once the event is consumed, the reader has only the empty panel FIFO to wait for.
    ASSERT_TRUE(events.waitDrained());
    touch.reset();  // would hang if the reader could not be woken
}

class TouchWithoutDevices : public BoardFixture {};

TEST_F(TouchWithoutDevices, ReportsBothDevicesAndStillTakesQueuedReports) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        Touchpanel touch;
        touchpanel_event e{};
        // The free slot lies between two touches: positions must stay in their slots while the
        // count skips the gap.
        const Bytes r = report({{0, 0}, {kEmpty, kEmpty}, {399, 299}});
        std::copy(r.begin(), r.end(), e.report);
        touch.addToEventQueue(e);
        touchstate out{};
        touch.getConfigMenuTouchState(&out);
        EXPECT_EQ(screen(out), (Screen{{799, 0, 400, 0, 0}, {599, 0, 300, 0, 0}, 2, 0}));
    }  // joins the reader, so its start line is out
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Touch panel could not be opened.\nTouch panel could not be opened.\n");
    EXPECT_EQ(out, "Touch panel started.\n");
}

// The reader thread appends to the queue while the main thread takes from
// it, so every use of the queue holds its lock.
TEST_F(TouchWithoutDevices, EveryUseOfTheQueueHoldsItsLock) {
    Touchpanel touch;  // without devices its reader never reaches the queue
    touchpanel_event e{};
    const Bytes r = report({{399, 299}});
    std::copy(r.begin(), r.end(), e.report);
    touchstate play{}, menu{};
    expectEveryUseHoldsTheLock(touch.queueMutex, {
        {"addToEventQueue", [&] { touch.addToEventQueue(e); }},
        {"addToEventQueue again", [&] { touch.addToEventQueue(e); }},
        {"queueLength", [&] { EXPECT_EQ(touch.queueLength(), 2u); }},
        {"getTouchState", [&] { touch.getTouchState(&play); }},
        {"getConfigMenuTouchState", [&] { touch.getConfigMenuTouchState(&menu); }},
    });
    EXPECT_EQ(screen(play), (Screen{{400, 0, 0, 0, 0}, {300, 0, 0, 0, 0}, 1, 0}));
    EXPECT_EQ(screen(menu), (Screen{{400, 0, 0, 0, 0}, {300, 0, 0, 0, 0}, 1, 1}));
    EXPECT_EQ(touch.queueLength(), 0u);
}

TEST_F(TouchWithoutDevices, AccessorsIgnoreSlotsThatDoNotExist) {
    Touchpanel touch;
    // The setters mirror too: 1 reads back as 799, while 0 stays 0.
    touch.setX(4, 1);
    touch.setY(4, 0);
    touch.setX(5, 100);
    touch.setY(1000, 100);
    EXPECT_EQ(touch.getX(4), 799u);
    EXPECT_EQ(touch.getY(4), 0u);
    EXPECT_EQ(touch.getX(5), 0u);
    EXPECT_EQ(touch.getY(1000), 0u);
    // Writes to slots 5 and 1000 must not have spilled into existing slots.
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(touch.getX(k) + touch.getY(k), 0u) << k;
}

}  // namespace

namespace {

// Stand-ins for the panel build their reports with `encode`: what they
// encode must decode to the same screen positions.
TEST_F(TouchWithoutDevices, EncodedScreenPositionsDecodeUnchanged) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    touchstate in{};
    // Slot 1 is (0, 0), which decodes as free, hence four touches from five slots. (799, 599)
    // covers the far corner, raw (0, 0).
    const std::uint32_t xs[5] = {1, 0, 400, 799, 250};
    const std::uint32_t ys[5] = {1, 0, 300, 599, 1};
    for (int k = 0; k < 5; ++k) {
        in.x[k] = xs[k];
        in.y[k] = ys[k];
    }
    touchstate out{};
    {
        // The inner scope ends the reader before the captures are closed, so its output stays out
        // of the test log.
        Touchpanel touch;
        touch.addToEventQueue(Touchpanel::encode(in));
        touch.getTouchState(&out);
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(out.x[k], in.x[k]) << k;
        EXPECT_EQ(out.y[k], in.y[k]) << k;
    }
    EXPECT_EQ(out.numTouches, 4);
}

}  // namespace
