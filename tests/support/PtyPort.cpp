/*
 * Collects on a background thread whatever is written to the slave side of a pseudo-terminal. The
 * thread polls the master side and a wake-up pipe, appends what it reads to received_ under the
 * mutex and notifies the waiting callers, who remove what they take. To stop, the destructor sets
 * a flag and writes to the pipe, then joins the thread before it closes the descriptors.
 */
#include "PtyPort.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

PtyPort::PtyPort(const std::string& linkPath) : link_(linkPath) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
    const char* slave = ptsname(master_);
    // Keep the slave raw from the start so that the line discipline never
    // rewrites bytes (the program under test also sets it raw).
    const int s = open(slave, O_RDWR | O_NOCTTY);
    termios tio{};
    tcgetattr(s, &tio);
    cfmakeraw(&tio);
    tcsetattr(s, TCSANOW, &tio);
    // With no slave descriptor open the master reports a hang-up until the program opens the link;
    // run() allows for that.
    close(s);
    std::filesystem::create_directories(std::filesystem::path(linkPath).parent_path());
    // create_symlink fails if the path exists, so a link left from an earlier run has to go first.
    std::filesystem::remove(linkPath);
    std::filesystem::create_symlink(slave, linkPath);
    if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    // The thread starts last, when the descriptors it polls are ready.
    reader_ = std::thread(&PtyPort::run, this);
}

PtyPort::~PtyPort() {
    {
        std::lock_guard<std::mutex> l(mutex_);
        // The flag is set before the byte is written, so the woken thread finds it at the top of
        // its loop.
        stop_ = true;
    }
    const char c = 0;
    (void)!write(wake_[1], &c, 1);
    reader_.join();
    close(wake_[0]);
    close(wake_[1]);
    close(master_);
    std::error_code ec;
    // The overload with an error code does not throw, which matters in a destructor.
    std::filesystem::remove(link_, ec);
}

void PtyPort::run() {
    unsigned char buf[4096];
    for (;;) {
        {
            std::lock_guard<std::mutex> l(mutex_);
            if (stop_) return;
        }
        pollfd p[2] = {{wake_[0], POLLIN, 0}, {master_, POLLIN, 0}};
        // A failed poll, for example one interrupted by a signal, is simply tried again.
        if (poll(p, 2, -1) < 0) continue;
        if (p[0].revents & POLLIN) {
            char c;
            (void)!read(wake_[0], &c, 1);
            continue;
        }
        if (p[1].revents & POLLIN) {
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) {
                // The lock is taken only after the read, so callers are not held up while the
                // thread waits for bytes.
                std::lock_guard<std::mutex> l(mutex_);
                received_.insert(received_.end(), buf, buf + n);
                cv_.notify_all();
            }
        } else if (p[1].revents & (POLLHUP | POLLERR)) {
            // No slave open at the moment: wait for a wake-up instead of spinning.
            pollfd w{wake_[0], POLLIN, 0};
            // The wait ends after 20 ms at the latest, so a slave opened meanwhile is noticed. A
            // wake-up byte is left in the pipe for the next poll.
            poll(&w, 1, 20);
        }
    }
}

Bytes PtyPort::take(std::size_t count, std::chrono::milliseconds deadline) {
    std::unique_lock<std::mutex> l(mutex_);
    // The mutex is released during the wait, so run() can append. After a timeout the caller gets
    // what there is: 3 bytes if 5 were asked for and 3 came.
    cv_.wait_for(l, deadline, [&] { return received_.size() >= count; });
    const std::size_t n = std::min(count, received_.size());
    Bytes out(received_.begin(), received_.begin() + static_cast<long>(n));
    received_.erase(received_.begin(), received_.begin() + static_cast<long>(n));
    return out;
}

bool PtyPort::received(const Bytes& pattern) {
    std::lock_guard<std::mutex> l(mutex_);
    return std::search(received_.begin(), received_.end(), pattern.begin(), pattern.end()) != received_.end();
}

Bytes PtyPort::takeAll() {
    std::lock_guard<std::mutex> l(mutex_);
    Bytes out;
    out.swap(received_);
    return out;
}

Bytes PtyPort::takeUntil(const Bytes& marker, std::chrono::milliseconds deadline) {
    std::unique_lock<std::mutex> l(mutex_);
    Bytes::iterator at;
    cv_.wait_for(l, deadline, [&] {
        at = std::search(received_.begin(), received_.end(), marker.begin(), marker.end());
        return at != received_.end();
    });
    // The predicate last ran under the lock still held here, so the iterator is valid.
    if (at == received_.end()) {
        Bytes out;
        out.swap(received_);
        out.push_back(0xEE);  // makes the comparison fail visibly: marker never came
        out.push_back(0xEE);
        return out;
    }
    // With the marker F0 7D F7, the bytes 01 02 F0 7D F7 03 return 01 02 and leave 03 for the next
    // call.
    Bytes out(received_.begin(), at);
    received_.erase(received_.begin(), at + static_cast<long>(marker.size()));
    return out;
}

std::string hex(const Bytes& b) {
    std::string s;
    // Two digits and the terminating zero fit; the bytes 0x0A 0xFF become "0A FF".
    char buf[4];
    for (std::size_t i = 0; i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", b[i]);
        if (i) s += ' ';
        s += buf;
    }
    return s;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
