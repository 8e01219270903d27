/*
 * Writes test bytes into a FIFO and tracks how many the reader has yet to take, with waitDrained
 * polling pending() through the general helper waitUntil.
 */
#include "FifoDevice.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <thread>

FifoDevice::FifoDevice(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Fails, and so throws, if something already exists at the path.
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + path);
    fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open fifo: " + path);
}

FifoDevice::~FifoDevice() {
    if (fd_ >= 0) close(fd_);
}

// One call may take only part of a large block, so the loop goes on from done; when the FIFO is
// full it blocks until a reader makes room.
void FifoDevice::write(const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("fifo write failed");
        done += static_cast<std::size_t>(n);
    }
}

int FifoDevice::pending() const {
    int n = 0;
    // The -1 keeps a failed query from looking drained.
    if (ioctl(fd_, FIONREAD, &n) != 0) return -1;
    return n;
}

bool FifoDevice::waitDrained(std::chrono::milliseconds deadline) const {
    return waitUntil([this] { return pending() == 0; }, deadline);
}

// The condition is tested before the deadline, so it gets one try even with a deadline of zero.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
