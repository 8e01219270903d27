/*
 * Points descriptor 2 at a temporary file while the object lives, and reads that file back on
 * request.
 */
#include "StderrLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

StderrLog::StderrLog() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tirnel-stderr-XXXXXX";
    file_ = mkostemp(name.data(), O_CLOEXEC);
    if (file_ < 0) std::abort();
    // The unlinked file lasts until its descriptors are closed, so nothing is left to remove.
    unlink(name.c_str());
    // Text still buffered goes to the old target before the switch.
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(file_, 2);
}

StderrLog::~StderrLog() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    close(file_);
}

std::string StderrLog::text() const {
    std::string out;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        // pread leaves the file offset alone, which descriptor 2 shares for its writes.
        const ssize_t n = pread(file_, buffer, sizeof buffer, at);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return out;
}

int StderrLog::count(const std::string& line) const {
    const std::string all = text();
    const std::string wanted = line + "\n";
    int n = 0;
    for (std::size_t at = all.find(wanted); at != std::string::npos; at = all.find(wanted, at + wanted.size())) ++n;
    return n;
}
