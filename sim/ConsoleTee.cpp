#include "sim/ConsoleTee.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

}  // namespace

ConsoleTee::ConsoleTee(const std::string& logPath) {
    log_ = std::fopen(logPath.c_str(), "wb");
    if (log_ == nullptr) {
        error_ = "cannot write " + logPath + ": " + std::strerror(errno);
        return;
    }
    if (pipe2(pipe_, O_CLOEXEC) != 0) {
        error_ = std::string("no pipe for the console: ") + std::strerror(errno);
        return;
    }
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    terminalOut_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    terminalErr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    dup2(pipe_[1], STDOUT_FILENO);
    dup2(pipe_[1], STDERR_FILENO);
    close(pipe_[1]);
    pipe_[1] = -1;
    copier_ = std::thread(&ConsoleTee::run, this);
}

ConsoleTee::~ConsoleTee() {
    if (copier_.joinable()) {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(stdout);
        std::fflush(stderr);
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

void ConsoleTee::run() {
    char buf[4096];
    for (;;) {
        const ssize_t n = read(pipe_[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        const std::size_t length = static_cast<std::size_t>(n);
        writeAll(terminalOut_, buf, length);
        std::fwrite(buf, 1, length, log_);
        std::fflush(log_);
    }
}
