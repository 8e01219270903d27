#pragma once
// Catches the process's standard output and standard error, where the
// product writes its console lines, and copies every byte to the terminal
// and to a log file, in the order written.

#include <cstdio>
#include <string>
#include <thread>

class ConsoleTee {
public:
    explicit ConsoleTee(const std::string& logPath);
    // Flushes, restores the original descriptors and closes the log.
    ~ConsoleTee();
    ConsoleTee(const ConsoleTee&) = delete;
    ConsoleTee& operator=(const ConsoleTee&) = delete;

    // Empty when the tee stands; otherwise what went wrong (nothing is caught
    // then).
    const std::string& error() const { return error_; }

private:
    void run();

    std::string error_;
    int pipe_[2] = {-1, -1};
    int terminalOut_ = -1;
    int terminalErr_ = -1;
    std::FILE* log_ = nullptr;
    std::thread copier_;
};
