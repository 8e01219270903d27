#pragma once
// Sends standard error to a file for the lifetime of the object, so that a
// test can wait for a line that another thread writes (the capture of the
// test framework can be read only once, at the end).

#include <string>

class StderrLog {
public:
    StderrLog();
    ~StderrLog();
    StderrLog(const StderrLog&) = delete;
    StderrLog& operator=(const StderrLog&) = delete;

    // Everything written so far. Opens no descriptor, so it also works while
    // a test keeps the process from opening any.
    std::string text() const;
    // How many times `line` (with its line end) was written so far.
    int count(const std::string& line) const;

private:
    int file_ = -1;
    int saved_ = -1;
};
