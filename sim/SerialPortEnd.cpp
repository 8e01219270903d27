/*
 * Opens a pseudo-terminal, links its slave to the device path and runs a thread that passes on
 * what arrives at the master. The constructor works in steps and returns at the first failure with
 * error_ set; the thread starts last, so it runs only when all the steps before it succeeded. The
 * thread writes each piece to the record first, then calls the receiver, then adds to the byte
 * count. The destructor stops and joins the thread before it closes anything the thread uses.
 */
#include "sim/SerialPortEnd.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

SerialPortEnd::SerialPortEnd(const std::string& devicePath, const std::string& recordPath, Receiver receiver,
                             Failure failed)
    : link_(devicePath),
      receiver_(std::move(receiver)),
      failed_(std::move(failed)),
      recordPath_(recordPath) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        error_ = std::string("no pseudo-terminal for ") + devicePath + ": " + std::strerror(errno);
        return;
    }
    const char* slave = ptsname(master_);
    // ptsname gives null on failure; the -1 then leads to the same error as an open that failed.
    slave_ = slave == nullptr ? -1 : open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error_ = std::string("cannot open the pseudo-terminal for ") + devicePath;
        return;
    }
    // Raw from the start, so that no byte the program writes before it sets
    // the port raw itself is rewritten by the line discipline.
    termios tio{};
    tcgetattr(slave_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(devicePath).parent_path(), ec);
    struct stat st{};
    if (lstat(devicePath.c_str(), &st) == 0) {
        // The link of an earlier run in a kept root is the simulator's own;
        // anything else there is not, and stays as it is.
        if (!S_ISLNK(st.st_mode)) {
            error_ = devicePath + " is there already and is not a link the simulator made; it leaves it alone";
            return;
        }
        // create_symlink does not replace an existing name, so the old link has to go first.
        unlink(devicePath.c_str());
    }
    std::filesystem::create_symlink(slave, devicePath, ec);
    if (ec) {
        error_ = "cannot stand the port at " + devicePath + ": " + ec.message();
        return;
    }
    // Set only once the link exists, so that the destructor does not remove something this object
    // did not make. It is set before the record file is opened, so a failure there still gets the
    // link removed.
    linked_ = true;
    if (!recordPath.empty()) {
        record_ = std::fopen(recordPath.c_str(), "wb");
        if (record_ == nullptr) {
            error_ = "cannot write " + recordPath + ": " + std::strerror(errno);
            return;
        }
    }
    reader_ = std::thread(&SerialPortEnd::run, this);
}

SerialPortEnd::~SerialPortEnd() {
    stop_.raise();
    // After a constructor that gave up early there is no thread, and joining one that is not
    // joinable would throw.
    if (reader_.joinable()) reader_.join();
    if (record_ != nullptr) std::fclose(record_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
    struct stat st{};
    // Looks again at what stands at the path, since it may have been replaced meanwhile; anything
    // but a link is left there.
    if (linked_ && lstat(link_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(link_.c_str());
}

void SerialPortEnd::run() {
    std::uint8_t buf[4096];
    for (;;) {
        const StopSignal::Wait w = stop_.waitReadable(master_);
        if (w == StopSignal::Wait::Stopped) return;
        if (w == StopSignal::Wait::Failed) {
            if (stop_.pause(StopSignal::kRetryPauseMs) == StopSignal::Pause::Stopped) return;
            continue;
        }
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) {
            // An interrupted read or one with nothing to give is tried again at once. Other errors
            // wait first, so that a lasting one does not spin the thread, and a stop raised during
            // that pause ends it.
            if (n < 0 && errno != EAGAIN && errno != EINTR && stop_.pause(StopSignal::kRetryPauseMs) == StopSignal::Pause::Stopped) return;
            continue;
        }
        // Taken before the record is written, so that a slow disk does not shift the arrival time
        // given to the receiver.
        const Clock::time_point now = Clock::now();
        const std::size_t length = static_cast<std::size_t>(n);
        if (record_ != nullptr &&
            (std::fwrite(buf, 1, length, record_) != length || std::fflush(record_) != 0)) {
            // Built before fclose, which may change errno.
            const std::string message = "cannot write " + recordPath_ + ": " + std::strerror(errno);
            std::fclose(record_);
            // Null turns recording off for the rest of the run and keeps the destructor from
            // closing the file twice; reading and the receiver carry on.
            record_ = nullptr;
            if (failed_) failed_(message);
        }
        if (receiver_) receiver_(buf, length, now);
        bytes_.fetch_add(length);
    }
}
