/*
 * Puts a pipe in place of standard output and error and copies what arrives to a log and, by
 * choice, to the terminal. A copier thread splits the stream into lines, remembers the last one
 * the program wrote and lets simulator lines through to the terminal in either case. The
 * constructor redirects and starts the thread, and the destructor restores the terminal and joins
 * it. mutex_ guards the log, the last line and the drain counters, which the thread shares with
 * callers.
 */
#include "sim/ConsoleTee.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>

namespace {

// A line no program writes: the end of what was written before a drain.
constexpr const char* kDrainMarker = "\x1dtirnel-sim drain\x1d";

// Repeats after a partial write or an interrupting signal until all is written; on any other error
// the rest is dropped silently.
void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Both the C++ streams and stdio may hold text back, so both are emptied before the descriptors
// change or a marker is written.
void flushAll() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // namespace

ConsoleTee::ConsoleTee(const std::string& logPath, Failure failed, bool programToTerminal)
    : failed_(std::move(failed)), logPath_(logPath), programToTerminal_(programToTerminal) {
    if (!logPath.empty()) {
        log_ = std::fopen(logPath.c_str(), "wb");
        if (log_ == nullptr) {
            error_ = "cannot write " + logPath + ": " + std::strerror(errno);
            // An early return starts no thread, so drain and the destructor recognise the failed
            // setup by a copier that isn't joinable.
            return;
        }
    }
    if (pipe2(pipe_, O_CLOEXEC) != 0) {
        error_ = std::string("no pipe for the console: ") + std::strerror(errno);
        return;
    }
    // Text buffered so far belongs to the terminal and must leave before the redirection.
    flushAll();
    // Copies of the real terminal, numbered 3 or higher so that they don't take a standard
    // descriptor.
    terminalOut_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    terminalErr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    dup2(pipe_[1], STDOUT_FILENO);
    dup2(pipe_[1], STDERR_FILENO);
    // Descriptors 1 and 2 now hold the write end. This extra one would keep the pipe open and the
    // copier would never read its end.
    close(pipe_[1]);
    pipe_[1] = -1;
    // Started last, as it uses the terminal copies at once.
    copier_ = std::thread(&ConsoleTee::run, this);
}

ConsoleTee::~ConsoleTee() {
    if (copier_.joinable()) {
        flushAll();
        // Putting the terminal back closes the pipe's last write ends; the
        // copier then reads to the end and stops.
        dup2(terminalOut_, STDOUT_FILENO);
        dup2(terminalErr_, STDERR_FILENO);
        copier_.join();
    }
    for (int fd : {pipe_[0], pipe_[1], terminalOut_, terminalErr_})
        if (fd >= 0) close(fd);
    if (log_ != nullptr) std::fclose(log_);
}

void ConsoleTee::errorLine(const std::string& line) {
    const std::string text = line + "\n";
    // Bypasses the pipe, so the line reaches the terminal even when program output is kept from
    // it; it is therefore logged separately below.
    writeAll(terminalErr_ >= 0 ? terminalErr_ : STDERR_FILENO, text.data(), text.size());
    std::lock_guard<std::mutex> lock(mutex_);
    toLog(text.data(), text.size());
}

std::string ConsoleTee::lastProgramLine() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastLine_;
}

namespace {

bool simulatorLine(const std::string& line) {
    return line.compare(0, 5, "sim: ") == 0 || line.compare(0, 12, "tirnel-sim: ") == 0;
}

}  // namespace

// Called with mutex_ held. Blank and simulator lines leave the previous program line in place.
void ConsoleTee::remember(const std::string& line) {
    if (!line.empty() && !simulatorLine(line)) lastLine_ = line;
}

// Waits until everything written earlier is remembered, so that lastProgramLine is current. The
// copier counts the marker before it writes that batch out, so the log may still lag. After
// deadlineMs it returns regardless.
void ConsoleTee::drain(int deadlineMs) {
    if (!copier_.joinable()) return;
    flushAll();
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned ticket = ++drainsAsked_;
    // The write below may block on a full pipe, which the copier can empty only if it can take the
    // mutex.
    lock.unlock();
    // The marker goes down the same pipe behind everything written so far;
    // the copier counts it when it reaches it.
    const std::string marker = std::string(kDrainMarker) + "\n";
    writeAll(STDOUT_FILENO, marker.data(), marker.size());
    lock.lock();
    // The comparison is "at least", so a caller with ticket 1 also wakes properly when the count
    // has already reached 2.
    drained_.wait_for(lock, std::chrono::milliseconds(deadlineMs), [&] { return drainsSeen_ >= ticket; });
}

// Callers hold mutex_, and so failed_ runs under it too: it must not call errorLine,
// lastProgramLine or drain.
void ConsoleTee::toLog(const char* data, std::size_t length) {
    if (log_ == nullptr) return;
    if (std::fwrite(data, 1, length, log_) == length && std::fflush(log_) == 0) return;
    // Built before fclose, which may change errno. Clearing log_ then makes this the only report.
    const std::string message = "cannot write " + logPath_ + ": " + std::strerror(errno);
    std::fclose(log_);
    log_ = nullptr;
    if (failed_) failed_(message);
}

void ConsoleTee::run() {
    char buf[4096];
    std::string pending;  // the start of a line not yet ended
    const auto copy = [&](const std::string& terminal, const std::string& log) {
        if (!terminal.empty()) writeAll(terminalOut_, terminal.data(), terminal.size());
        if (log.empty()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        toLog(log.data(), log.size());
    };
    for (;;) {
        const ssize_t n = read(pipe_[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero means that all write ends are closed.
        if (n <= 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        std::string log, terminal;
        std::size_t start = 0;
        // For "ab\ncd" this takes "ab" and leaves start at 3, so "cd" stays pending for the next
        // read.
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = pending.substr(start, end - start);
            std::lock_guard<std::mutex> lock(mutex_);
            if (line == kDrainMarker) {
                // Everything before it is remembered; its own line goes nowhere.
                ++drainsSeen_;
                drained_.notify_all();
                continue;
            }
            remember(line);
            log += line;
            log += '\n';
            if (programToTerminal_ || simulatorLine(line)) {
                terminal += line;
                terminal += '\n';
            }
        }
        pending.erase(0, start);
        // A line without an end is passed on as it is, not kept for ever.
        if (pending.size() > 4096) {
            log += pending;
            if (programToTerminal_) terminal += pending;
            pending.clear();
        }
        copy(terminal, log);
    }
    // What remains has no line end and is passed on without one.
    copy(programToTerminal_ ? pending : std::string(), pending);
}
