#include "DrainedPorts.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "board/Board.h"
#include "main/Globals.h"

DrainedPorts::DrainedPorts() {
    char tmpl[] = "/tmp/tirnel-bench-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::filesystem::create_directories(root_ + "/dev");
    for (const char* port : {"/dev/ttyS1", "/dev/ttyS2"}) {
        const std::string p = root_ + port;
        mkfifo(p.c_str(), 0600);
        // O_NONBLOCK lets a read-only open of a FIFO return at once; without it the open would
        // wait here for a writer.
        readers_.push_back(open(p.c_str(), O_RDONLY | O_NONBLOCK));
    }
    board::setRoot(root_);
    board::setShell([](const std::string&) { return 0; });
    board::setSleeper([](unsigned) {});
    working_directory = root_;
    drain_ = std::thread([this] {
        char buf[65536];
        while (!stop_) {
            pollfd p[2] = {{readers_[0], POLLIN, 0}, {readers_[1], POLLIN, 0}};
            // The 50 ms limit makes the loop look at stop_ again even when nothing arrives, which
            // bounds the destructor's join.
            if (poll(p, 2, 50) <= 0) continue;
            for (auto& one : p)
                if (one.revents & POLLIN) (void)!read(one.fd, buf, sizeof buf);
        }
    });
}

DrainedPorts::~DrainedPorts() {
    stop_ = true;
    drain_.join();
    for (int fd : readers_) close(fd);
    std::filesystem::remove_all(root_);
    board::setRoot("/");
    board::setShell(nullptr);
    board::setSleeper(nullptr);
}

void silenceStdout(bool on) {
    static int saved = -1;
    std::fflush(stdout);
    // saved is also the state: a second silencing call changes nothing, so the original descriptor
    // is not overwritten by /dev/null.
    if (on && saved < 0) {
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    } else if (!on && saved >= 0) {
        dup2(saved, 1);
        close(saved);
        saved = -1;
    }
}
