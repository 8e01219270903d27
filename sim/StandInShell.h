#pragma once
// The shell runner behind the board seam while the simulator runs: nothing
// the program asks the shell for runs on the host. The system check's
// process listing and the system-information commands are answered with
// plausible lines in the result files they name; remounts, syncs, reboots,
// soundbank writes and the factory test are logged and reported as done.

#include <functional>
#include <string>

class StandInShell {
public:
    using ConsoleLine = std::function<void(const std::string&)>;

    // `root` stands for "/": result files are written only inside it.
    StandInShell(std::string root, ConsoleLine console);

    int operator()(const std::string& command) const;

    // The file a command's output is redirected to (the word after the last
    // "> ", unquoted), or empty.
    static std::string redirectTarget(const std::string& command);

private:
    bool writeResult(const std::string& command, const std::string& text) const;

    std::string root_;
    ConsoleLine console_;
};
