/*
 * Turns the text of a script into a list of checked commands, or into the number of the first bad
 * line and a message. Script::parse cuts the text into lines and hands each to parseLine, which
 * splits it into words, finds the row of kSyntax for the first word and checks the rest against
 * that row. Parsing stops at the first mistake and then returns no commands, so a caller gets a
 * whole script or none of it.
 */
#include "sim/Script.h"

#include <array>
#include <sstream>

namespace {

// Range of one number of a command: {name, lowest, highest}.
struct Range {
    const char* name;
    // Both bounds are allowed values: fret takes 0 as well as 24.
    long long low;
    long long high;
};

// One command as a script writes it: its word, its numbers with their
// ranges (a snapshot takes a name instead), its usage. A new command is one
// row here, a kind, and its case in ScriptRunner::step (the simulator is
// built with -Werror=switch, so a kind without one does not build).
struct Syntax {
    const char* word;
    ScriptCommand::Kind kind;
    const char* usage;
    std::array<Range, 3> ranges;  // the first `numbers` are used
    // Counts the filled entries of ranges; the rest are zeroed and parseLine does not read them.
    // It stays 0 in a row that takes a name.
    int numbers;
    bool takesName = false;
};

constexpr Range kX{"x", 0, 799}, kY{"y", 0, 599}, kFinger{"finger", 0, 4};

// The order of the ranges is the order of the arguments, and it decides the field each number
// lands in: for touch the finger is a, X is b and Y is c, while for tap X is a and Y is b.
constexpr Syntax kSyntax[] = {
    {"wait", ScriptCommand::Kind::Wait, "wait MS", {{{"milliseconds", 0, 3600000}}}, 1},
    {"fret", ScriptCommand::Kind::Fret, "fret STRING FRET", {{{"string", 0, 5}, {"fret", 0, 24}}}, 2},
    {"touch", ScriptCommand::Kind::Touch, "touch ID X Y", {{kFinger, kX, kY}}, 3},
    {"lift", ScriptCommand::Kind::Lift, "lift ID", {{kFinger}}, 1},
    {"tap", ScriptCommand::Kind::Tap, "tap X Y", {{kX, kY}}, 2},
    {"menu", ScriptCommand::Kind::Menu, "menu", {}, 0},
    {"snapshot", ScriptCommand::Kind::Snapshot, "snapshot NAME", {}, 0, true},
    {"sync", ScriptCommand::Kind::Sync, "sync", {}, 0},
};

// Accepts plain decimal digits, so a sign, a point or a space makes it fail. The limit of nine
// digits keeps the value at 999999999 or less, which also fits an int; it counts leading zeros
// too. On failure value may hold a partial result.
bool wholeNumber(const std::string& word, long long& value) {
    if (word.empty() || word.size() > 9) return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// A snapshot name becomes a file name in the record directory: no paths,
// nothing hidden.
bool fileName(const std::string& name) {
    // A leading dot is refused here although dots are allowed later, so "a.b" passes while ".a"
    // and ".." do not.
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Returns the problem, or an empty string when there is none. A blank or comment line is no
// problem either, so empty tells the caller to skip it; command is then left untouched.
std::string parseLine(const std::string& line, ScriptCommand& command, bool& empty) {
    // Without a '#' find gives npos and substr keeps the whole line. "wait 50 # rest" becomes the
    // words "wait" and "50".
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    empty = words.empty();
    if (empty) return {};
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (words[0] == s.word) syntax = &s;
    if (syntax == nullptr) return "unknown command \"" + words[0] + "\"";
    command.kind = syntax->kind;
    const std::size_t wanted = syntax->takesName ? 1 : static_cast<std::size_t>(syntax->numbers);
    // The command word itself is not counted. Exactly two words mean one argument, which is where
    // the message drops its plural s.
    if (words.size() - 1 != wanted)
        return std::string("expected \"") + syntax->usage + "\", got " + std::to_string(words.size() - 1) +
               " argument" + (words.size() == 2 ? "" : "s");
    if (syntax->takesName) {
        if (!fileName(words[1]))
            return "snapshot name \"" + words[1] + "\" must be letters, digits, '-', '_' or '.' (not first)";
        command.name = words[1];
        return {};
    }
    int* fields[] = {&command.a, &command.b, &command.c};
    for (int i = 0; i < syntax->numbers; ++i) {
        long long v = 0;
        const Range& r = syntax->ranges[static_cast<std::size_t>(i)];
        // The range is tested after the digits, so v is a real number by then. "fret 5 25" passes
        // for the string, then fails because 25 is above 24.
        if (!wholeNumber(words[1 + i], v) || v < r.low || v > r.high)
            return std::string(syntax->word) + ": " + r.name + " must be a whole number from " + std::to_string(r.low) +
                   " to " + std::to_string(r.high) + ", got \"" + words[1 + i] + "\"";
        *fields[i] = static_cast<int>(v);
    }
    return {};
}

}  // namespace

std::string ScriptError::text() const { return "line " + std::to_string(line) + ": " + message; }

std::string ScriptError::in(const std::string& file) const {
    return file + ":" + std::to_string(line) + ": " + message;
}

std::optional<Script> Script::parse(const std::string& text, ScriptError& error) {
    Script script;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        // getline removes the newline alone; this drops the carriage return of a file with CRLF
        // line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptCommand command;
        bool empty = false;
        const std::string problem = parseLine(line, command, empty);
        if (!problem.empty()) {
            error = {number, problem};
            return std::nullopt;
        }
        if (empty) continue;
        command.line = number;
        script.commands.push_back(command);
    }
    return script;
}

long long Script::waitedMs() const {
    // Wider than the int of one command: a wait may be 3600000 ms, and 597 of those already exceed
    // a 32-bit int. The pauses inside a tap and the time a sync takes are not in the sum.
    long long total = 0;
    for (const ScriptCommand& c : commands)
        if (c.kind == ScriptCommand::Kind::Wait) total += c.a;
    return total;
}
