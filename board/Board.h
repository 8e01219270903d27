#pragma once
// The seam between the program and the machine it runs on.
//
// Every absolute path that the program opens or checks outside its working
// directory goes through board::path(), and every shell command through
// board::shell(). On the instrument the root is "/" and commands go to the
// system shell; the simulator and the tests point the root at a directory of
// their own and replace the shell runner, so that nothing they do touches the
// host's devices or remounts, syncs or reboots it.

#include <cstdint>
#include <functional>
#include <string>

namespace board {

// Sets the directory that stands for "/". An empty string or "/" means the
// real root.
void setRoot(const std::string& root);
const std::string& root();

// The rooted form of an absolute path ("/dev/ttyS1" -> root + "/dev/ttyS1").
// Relative paths are returned unchanged.
std::string path(const std::string& absolutePath);

using ShellRunner = std::function<int(const std::string&)>;

// Replaces the shell runner; an empty function restores the system shell.
void setShell(ShellRunner runner);

// Runs a command through the current runner and returns its status.
int shell(const std::string& command);

using Sleeper = std::function<void(unsigned seconds)>;

// Replaces the pause used while the board settles (for example after a
// remount); an empty function restores the real sleep.
void setSleeper(Sleeper sleeper);
void sleepSeconds(unsigned seconds);

using ShortSleeper = std::function<void(unsigned microseconds)>;

// Replaces the short pauses of the window kit (its delay unit is half a
// millisecond); an empty function restores the real sleep.
void setShortSleeper(ShortSleeper sleeper);
void sleepMicroseconds(unsigned microseconds);

using Clock = std::function<std::int64_t()>;

// Replaces the wall clock (whole seconds); an empty function restores the
// system's.
void setClock(Clock clock);
std::int64_t nowSeconds();

// Quotes a word for the POSIX shell. Words made only of characters the shell
// never interprets are returned as they are, so ordinary paths read the same
// in a command line.
std::string shellQuote(const std::string& word);

}  // namespace board
