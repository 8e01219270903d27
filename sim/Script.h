#pragma once
// A simulator script: one command a line, `#` starts a comment.
//
//   wait MS          let MS milliseconds pass
//   fret S F         hold fret F (1..24) of string S (0..5); F = 0 lets go
//   touch ID X Y     finger ID (0..4) down at, or moved to, panel pixel X Y
//   lift ID          finger ID up
//   tap X Y          a finger down at panel pixel X Y for a tenth of a
//                    second, lifted, and the program given time to answer
//                    (as a player taps a button)
//   menu             the two-corner menu gesture
//   snapshot NAME    NAME.png: what the panel shows (and NAME-window.png,
//                    the whole window, when the window is open)
//   sync             wait until every input sent has been handled and the
//                    link has been quiet for a moment

#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind { Wait, Fret, Touch, Lift, Tap, Menu, Snapshot, Sync };
    Kind kind = Kind::Wait;
    int a = 0, b = 0, c = 0;  // the numbers, in the order written
    std::string name;         // snapshot name
    int line = 0;             // 1-based
};

// What went wrong with a script, and on which line; formatted only where it
// is shown.
struct ScriptError {
    int line = 0;  // 1-based
    std::string message;

    // "line N: message"
    std::string text() const;
    // "FILE:N: message", as compilers name a place in a file.
    std::string in(const std::string& file) const;
};

class Script {
public:
    // The commands of `text`, or nothing and `error` set to the first bad
    // line and what is wrong with it.
    static std::optional<Script> parse(const std::string& text, ScriptError& error);

    std::vector<ScriptCommand> commands;
    // The sum of the waits, in milliseconds.
    long long waitedMs() const;
};
