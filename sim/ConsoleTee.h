#pragma once
// Catches the process's standard output and standard error, where the
// product writes its console lines, and copies every byte to the terminal
// and, when a log is asked for, to a log file, in the order written.
//
// It also remembers the product's last line (the simulator's own lines
// begin with "sim: "), so that a run the program ended can say how.

#include <cstdio>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ConsoleTee {
public:
    // Called once, on the copier's thread, when the log cannot be written;
    // the terminal still gets everything.
    using Failure = std::function<void(const std::string& message)>;

    // `logPath` empty: no log. `programToTerminal` false: the product's
    // lines go to the log only, the simulator's own still to the terminal.
    explicit ConsoleTee(const std::string& logPath, Failure failed = {}, bool programToTerminal = true);
    // Flushes, restores the original descriptors and closes the log.
    ~ConsoleTee();
    ConsoleTee(const ConsoleTee&) = delete;
    ConsoleTee& operator=(const ConsoleTee&) = delete;

    // Empty when the tee stands; otherwise what went wrong (nothing is caught
    // then).
    const std::string& error() const { return error_; }

    // A line for the terminal's standard error (and the log), past the
    // catch: the simulator's own error messages.
    void errorLine(const std::string& line);

    // The last complete line the product wrote; empty if none.
    std::string lastProgramLine() const;
    // Waits (at most `deadlineMs`) until everything written to standard
    // output and error so far has been copied: a line written just before
    // the program ended is then its last line, not still in the pipe.
    void drain(int deadlineMs = 2000);

private:
    void run();
    void remember(const std::string& line);
    void toLog(const char* data, std::size_t length);

    std::string error_;
    Failure failed_;
    std::string logPath_;
    bool programToTerminal_ = true;
    int pipe_[2] = {-1, -1};
    int terminalOut_ = -1;
    int terminalErr_ = -1;
    std::FILE* log_ = nullptr;
    std::thread copier_;

    mutable std::mutex mutex_;  // the log and the lines below
    std::condition_variable drained_;
    unsigned drainsAsked_ = 0, drainsSeen_ = 0;
    std::string lastLine_;
};
