/*
 * Switches a process-wide file size limit from inside the fake shell, so writes past 16 bytes fail
 * between the two commands.
 */
#include "FullMedium.h"

#include <csignal>

#include "board/Board.h"

FullMedium::FullMedium(std::vector<std::string>& commands) : commands_(commands) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default this signal would end the process; ignored, the oversized write just returns an
    // error.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    board::setShell([this](const std::string& c) {
        commands_.push_back(c);
        struct rlimit small = old_;
        // Only the soft limit drops, so it can be raised again.
        small.rlim_cur = 16;
        if (c == "mount -o remount,rw /usr") setrlimit(RLIMIT_FSIZE, &small);
        if (c == "sync") setrlimit(RLIMIT_FSIZE, &old_);
        return 0;
    });
}

FullMedium::~FullMedium() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
    // The fixture's commands outlive this object.
    board::setShell([commands = &commands_](const std::string& c) {
        commands->push_back(c);
        return 0;
    });
}
