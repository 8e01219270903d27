#include "sim/StandInShell.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

StandInShell::StandInShell(std::string root, ConsoleLine console) : root_(std::move(root)), console_(std::move(console)) {}

std::string StandInShell::redirectTarget(const std::string& command) {
    const std::size_t at = command.rfind("> ");
    if (at == std::string::npos) return {};
    std::string word = command.substr(at + 2);
    while (!word.empty() && (word.back() == ' ' || word.back() == '\n')) word.pop_back();
    // Undo board::shellQuote: '...' with '\'' for a quote inside.
    if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'') {
        std::string out;
        for (std::size_t i = 1; i + 1 < word.size(); ++i) {
            if (word.compare(i, 4, "'\\''") == 0) {
                out += '\'';
                i += 3;
            } else {
                out += word[i];
            }
        }
        return out;
    }
    return word;
}

bool StandInShell::writeResult(const std::string& command, const std::string& text) const {
    const std::string target = redirectTarget(command);
    // Only files under the simulator's root: a command that named any other
    // place is not the system's own.
    if (target.empty() || root_.empty() || target.compare(0, root_.size() + 1, root_ + "/") != 0 ||
        target.find("/../") != std::string::npos) {
        console_("shell stand-in: no result file inside the root for: " + command);
        return false;
    }
    // Never through a symbolic link: the result lands in the root or nowhere.
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && written;
}

int StandInShell::operator()(const std::string& command) const {
    if (command.rfind("(ps ", 0) == 0) {
        // The process listing shows the power-key service.
        return writeResult(command, "  97 root      1520 S    /usr/bin/power_key\n") ? 0 : 1;
    }
    if (command.find("read_mac_sn") != std::string::npos) {
        return writeResult(command,
                           "SN: SIM000001\n"
                           "TP: 1.0.0-sim\n"
                           "NK: 1.0.0-sim\n"
                           "SY: 1.0.0-sim\n"
                           "PW: 1.0.0-sim\n"
                           "DSP: v1.0.0-sim\n")
                   ? 0
                   : 1;
    }
    // mount, sync, reboot, samprom, the factory test and anything else:
    // logged, never run.
    console_("shell stand-in (not run): " + command);
    return 0;
}
