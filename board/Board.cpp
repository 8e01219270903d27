/*
 * Keeps the current root and the replaceable hooks for shell, sleeps and clock, one static object
 * each. Every call looks at its hook first and falls back to the operating system when the hook is
 * empty, so a program that sets nothing runs against the real machine.
 */
#include "board/Board.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <utility>

namespace board {
namespace {

// A static inside a function is built on first use, so the seam also works when called during the
// start-up of other static objects.
std::string& rootStorage() {
    static std::string r;
    return r;
}

ShellRunner& runnerStorage() {
    static ShellRunner r;
    return r;
}

ShortSleeper& shortSleeperStorage() {
    static ShortSleeper s;
    return s;
}

Sleeper& sleeperStorage() {
    static Sleeper s;
    return s;
}

Clock& clockStorage() {
    static Clock c;
    return c;
}

}  // namespace

void setRoot(const std::string& root) {
    // Trailing slashes go because path() appends text that begins with one: "/tmp/x//" is stored
    // as "/tmp/x", and "/" as the empty string.
    std::string r = root;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    if (r == "/") r.clear();
    rootStorage() = r;
}

// For the real root this returns an empty string, not "/".
const std::string& root() { return rootStorage(); }

std::string path(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') return absolutePath;
    return rootStorage() + absolutePath;
}

void setShell(ShellRunner runner) { runnerStorage() = std::move(runner); }

int shell(const std::string& command) {
    const ShellRunner& r = runnerStorage();
    if (r) return r(command);
    // std::system returns a wait status on POSIX, not the bare exit code, while a replacement
    // runner's value is passed on unchanged.
    return std::system(command.c_str());
}

void setShortSleeper(ShortSleeper sleeper) { shortSleeperStorage() = std::move(sleeper); }

void sleepMicroseconds(unsigned microseconds) {
    const ShortSleeper& s = shortSleeperStorage();
    if (s) {
        s(microseconds);
        return;
    }
    ::usleep(microseconds);
}

void setSleeper(Sleeper sleeper) { sleeperStorage() = std::move(sleeper); }

void sleepSeconds(unsigned seconds) {
    const Sleeper& s = sleeperStorage();
    if (s)
        s(seconds);
    else
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

void setClock(Clock clock) { clockStorage() = std::move(clock); }

std::int64_t nowSeconds() {
    const Clock& c = clockStorage();
    return c ? c() : static_cast<std::int64_t>(std::time(nullptr));
}

std::string shellQuote(const std::string& word) {
    // An empty word must be quoted as '' or it would vanish from the command line.
    bool plain = !word.empty();
    for (char c : word) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '/' || c == '.' || c == '_' || c == '-' || c == '+' || c == ',' ||
                          c == ':' || c == '@' || c == '%' || c == '=';
        if (!safe) {
            plain = false;
            break;
        }
    }
    if (plain) return word;
    std::string out = "'";
    for (char c : word) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += "'";
    return out;
}

}  // namespace board
