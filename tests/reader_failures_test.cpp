// Both input readers when their device fails: a device that has ended (or
// hung up), one whose reads fail, a read that would block, and a wait that
// fails. Each is reported as the readers report it, and none makes a reader
// spin: it retries the device at a slow pace and stops at once when asked.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BoardFixture.h"
#include "FifoDevice.h"
#include "StderrLog.h"
#include "input/InputEvent.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"

// This test's executable stands in for the C library's read(): a read of one
// armed descriptor fails once with a chosen error, every other read goes
// through. A device whose read reports "try again" right after a wait said
// it was readable cannot be made on purpose; this is how the test gets one.
namespace {
std::atomic<int> armedFd{-1};
std::atomic<int> armedError{0};
std::atomic<int> injected{0};

using ReadFunction = ssize_t (*)(int, void*, size_t);
ReadFunction realRead() {
    static const auto real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    return real;
}

// The next read of `fd` fails with `error`; the bytes waiting there stay.
void failNextRead(int fd, int error) {
    armedError.store(error);
    armedFd.store(fd);
}
}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    int expected = fd;
    if (fd >= 0 && armedFd.compare_exchange_strong(expected, -1)) {
        injected.fetch_add(1);
        errno = armedError.load();
        return -1;
    }
    return realRead()(fd, buffer, size);
}

namespace {

using Bytes = std::vector<unsigned char>;

// One reader behind the same few operations.
class Reader {
public:
    virtual ~Reader() = default;
    virtual std::size_t queued() = 0;
    virtual int eventFd() const = 0;
};

class NeckReader : public Reader {
public:
    std::size_t queued() override { return neck.queueLength(); }
    int eventFd() const override { return neck.eventFd; }
    Neck neck;
};

class PanelReader : public Reader {
public:
    std::size_t queued() override { return panel.queueLength(); }
    int eventFd() const override { return panel.eventFd; }
    Touchpanel panel;
};

struct ReaderCase {
    const char* name;
    const char* eventDevice;   // waited on
    const char* reportDevice;  // read after each event
    std::size_t reportSize;
    const char* errorLine;      // a failed wait
    const char* readErrorLine;  // a failed read of an event
    std::function<std::unique_ptr<Reader>()> make;
};

const ReaderCase kReaders[] = {
    {"Neck", "/dev/event3", "/dev/keyboard144", Neck::kReportSize, "Neck error.", "Neck read error.",
     [] { return std::unique_ptr<Reader>(new NeckReader); }},
    {"TouchPanel", "/dev/event2", "/dev/nastech_ts", Touchpanel::kReportSize, "Touch panel error.",
     "Touch panel read error.", [] { return std::unique_ptr<Reader>(new PanelReader); }},
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

Bytes keyEvent() {
    InputEvent e;
    e.type = InputEvent::kKeyType;
    e.code = 30;
    e.value = 1;
    Bytes b(InputEvent::kSize);
    e.toBytes(b.data());
    return b;
}

std::chrono::nanoseconds processCpuTime() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// CPU time the whole process spends while the test thread sleeps for
// `window`. A reader waiting as it should costs next to nothing; one that
// spins costs most of the window.
std::chrono::milliseconds cpuDuring(std::chrono::milliseconds window) {
    const auto before = processCpuTime();
    std::this_thread::sleep_for(window);
    return std::chrono::duration_cast<std::chrono::milliseconds>(processCpuTime() - before);
}

constexpr std::chrono::milliseconds kWindow{600};
constexpr std::chrono::milliseconds kMostCpu{150};

class ReaderFailures : public BoardFixture, public ::testing::WithParamInterface<ReaderCase> {
protected:
    std::string device(const char* path) const { return root.path() + path; }
    void append(const char* path, const Bytes& bytes) const {
        std::ofstream out(device(path), std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// An empty file reads as end-of-file for ever, as a device that has hung up
// does: the reader waits quietly and picks up data that comes later.
TEST_P(ReaderFailures, EndedDeviceIsRetriedSlowlyAndQuietly) {
    root.writeFile(std::string(GetParam().eventDevice).substr(1), "");
    root.writeFile(std::string(GetParam().reportDevice).substr(1), "");
    StderrLog err;
    testing::internal::CaptureStdout();
    auto reader = GetParam().make();
    EXPECT_LT(cpuDuring(kWindow), kMostCpu) << "the reader spins on end-of-file";
    EXPECT_EQ(err.text(), "");

    append(GetParam().reportDevice, Bytes(GetParam().reportSize, 0));
    append(GetParam().eventDevice, keyEvent());
    EXPECT_TRUE(waitUntil([&] { return reader->queued() == 1; })) << "the device is never tried again";
    reader.reset();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(err.text(), "");
}

// A directory standing at the device path opens but every read fails.
TEST_P(ReaderFailures, FailingReadsAreReportedAtASlowPace) {
    root.makeDirs(std::string(GetParam().eventDevice).substr(1));
    root.writeFile(std::string(GetParam().reportDevice).substr(1), "");
    StderrLog err;
    testing::internal::CaptureStdout();
    auto reader = GetParam().make();
    EXPECT_TRUE(waitUntil([&] { return err.count(GetParam().readErrorLine) >= 2; })) << err.text();
    EXPECT_LT(cpuDuring(kWindow), kMostCpu) << "the reader spins on a failing read";
    const auto start = std::chrono::steady_clock::now();
    reader.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << "stopping waits out the pace";
    testing::internal::GetCapturedStdout();
    // Only that line, and far fewer of it than a spinning reader writes.
    const std::string text = err.text();
    EXPECT_EQ(static_cast<std::size_t>(err.count(GetParam().readErrorLine)) * (std::string(GetParam().readErrorLine).size() + 1),
              text.size())
        << text;
    EXPECT_LE(err.count(GetParam().readErrorLine), 20);
}

// A read that would block right after the wait said the device was readable
// is no failure: the reader says nothing, waits again and takes the event.
TEST_P(ReaderFailures, ReadThatWouldBlockIsRetriedSilently) {
    FifoDevice events(device(GetParam().eventDevice));
    FifoDevice report(device(GetParam().reportDevice));
    StderrLog err;
    testing::internal::CaptureStdout();
    auto reader = GetParam().make();
    ASSERT_GE(reader->eventFd(), 0);
    const int before = injected.load();
    failNextRead(reader->eventFd(), EAGAIN);
    report.write(Bytes(GetParam().reportSize, 0));
    events.write(keyEvent());
    EXPECT_TRUE(waitUntil([&] { return reader->queued() == 1; })) << "the event after the failed read is lost";
    EXPECT_EQ(injected.load(), before + 1) << "the reader never met the failing read";
    armedFd.store(-1);  // a reader that never read must not leave the next test a failure
    reader.reset();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(err.text(), "");
}

// The wait itself fails when the process may not hold as many descriptors as
// it waits on; the reader says so and goes on once it can wait again.
TEST_P(ReaderFailures, FailedWaitIsReported) {
    FifoDevice events(device(GetParam().eventDevice));
    FifoDevice report(device(GetParam().reportDevice));
    StderrLog err;
    testing::internal::CaptureStdout();
    auto reader = GetParam().make();
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit one = old;
    one.rlim_cur = 1;
    setrlimit(RLIMIT_NOFILE, &one);
    // The reader is in its wait already or enters it now; a wait begun
    // before the limit ends only when the device speaks.
    report.write(Bytes(GetParam().reportSize, 0));
    events.write(keyEvent());
    const bool reported = waitUntil([&] { return err.count(GetParam().errorLine) >= 1; });
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_TRUE(reported) << err.text();
    // After its pause the reader waits again and takes the event it could
    // not wait for: a failed wait never ends it.
    EXPECT_TRUE(waitUntil([&] { return reader->queued() >= 1; })) << "the reader stopped after the failed wait";
    reader.reset();
    testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderFailures, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
