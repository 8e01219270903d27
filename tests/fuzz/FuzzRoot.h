#pragma once
// What every fuzz target that reaches the board's files needs: a fresh
// temporary root with a working directory in it, no shell, no pauses (long or
// short), and the console silenced (the readers report every file they read
// on standard output; the fuzzer's own report must stay readable).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/Board.h"
#include "main/Globals.h"

// Returns the working directory (the root's "/work").
inline std::string makeFuzzRoot() {
    // In memory where the machine offers it: a target that writes its input
    // to a file each run spends most of its time there on a disk.
    std::string tmpl = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/tirnel-fuzz-XXXXXX" : "/tmp/tirnel-fuzz-XXXXXX";
    const std::string root = mkdtemp(tmpl.data());
    std::filesystem::create_directories(root + "/dev");
    std::filesystem::create_directories(root + "/work/presets");
    std::filesystem::create_symlink("/dev/null", root + "/dev/ttyS1");
    std::filesystem::create_symlink("/dev/null", root + "/dev/ttyS2");
    board::setRoot(root);
    // Removed when the fuzzer ends of itself (a crash leaves it, beside the
    // crash's input).
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(board::root(), ec);
    });
    board::setShell([](const std::string&) { return 0; });
    board::setSleeper([](unsigned) {});
    // The short pauses too: the controller rests 60 ms when the menus open
    // and a few microseconds between a MIDI output note's off and on, which
    // only cost the fuzzer time (a sleep is never shorter than the timer's
    // slack).
    board::setShortSleeper([](unsigned) {});
    working_directory = root + "/work";
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
    return working_directory;
}

// Replaces the file at `path` with exactly the fuzzer's bytes.
inline void writeFuzzFile(const std::string& path, const unsigned char* data, std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) abort();
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}
