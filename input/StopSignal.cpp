#include "input/StopSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {
// Only used when the pipe could not be made.
constexpr int kFallbackPollMs = 50;
}  // namespace

StopSignal::StopSignal() {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
}

StopSignal::~StopSignal() {
    if (pipe_[0] >= 0) close(pipe_[0]);
    if (pipe_[1] >= 0) close(pipe_[1]);
}

void StopSignal::raise() {
    // The pipe first, then the flag: whoever sees the flag raised knows the
    // write is over, and may then close the pipe (end its owner).
    if (pipe_[1] >= 0) {
        const char c = 1;
        // A full pipe already wakes the reader, so a failed write changes nothing.
        (void)!write(pipe_[1], &c, 1);
    }
    raised_.store(true);
}

StopSignal::Wait StopSignal::waitReadable(int fd) const {
    for (;;) {
        if (raised_.load()) return Wait::Stopped;
        pollfd p[2] = {{fd, POLLIN, 0}, {pipe_[0], POLLIN, 0}};
        const int r = poll(p, 2, pipe_[0] >= 0 ? -1 : kFallbackPollMs);
        if (raised_.load()) return Wait::Stopped;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return Wait::Failed;
        // Hang-ups and errors count as readable: the read that follows
        // reports what went wrong.
        if (p[0].revents != 0) return Wait::Ready;
    }
}

StopSignal::Pause StopSignal::pause(int milliseconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (raised_.load()) return Pause::Stopped;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Pause::Elapsed;
        const int slice = pipe_[0] >= 0 ? static_cast<int>(left.count()) : std::min<int>(kFallbackPollMs, static_cast<int>(left.count()));
        pollfd p{pipe_[0], POLLIN, 0};
        poll(&p, 1, slice);
    }
}
