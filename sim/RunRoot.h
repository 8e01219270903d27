#pragma once
// The directory that stands for "/" while the simulator runs: the board's
// programs as stand-ins (the system check looks for them; the shell
// stand-in answers for them), a scratch directory, a device directory, and
// usually the working directory.
//
// The simulator writes only into a root it made itself: a fresh temporary
// one, or a directory named with --root that did not exist, was empty, or
// holds the mark of an earlier run. Anything else is refused before a byte
// is written, and no symbolic link inside the root is ever followed: a
// stand-in or a device that would land behind one is refused instead.
//
// A temporary root is removed afterwards; one given with --root is kept.

#include <string>

class RunRoot {
public:
    // The file that marks a root as the simulator's own.
    static constexpr const char* kMark = ".tirnel-sim-root";

    // `root` empty: a fresh temporary directory. `workdir` empty: a copy of
    // `sample` at <root>/usr/ap; with `fresh` a new copy every time, else
    // the one an earlier run left in a kept root.
    RunRoot(const std::string& root, const std::string& workdir, const std::string& sample, bool fresh);
    ~RunRoot();
    RunRoot(const RunRoot&) = delete;
    RunRoot& operator=(const RunRoot&) = delete;

    // Why the simulator will not use `root` as its root (empty when it
    // would). Looks only; writes nothing.
    static std::string refusal(const std::string& root);

    // The working directory kept across runs under `dataHome` (made from
    // `sample` the first time); empty with `error` set when it cannot be.
    static std::string keptWorkdir(const std::string& dataHome, const std::string& sample, std::string& error);

    // Empty when the root stands; otherwise what went wrong.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    const std::string& workdir() const { return workdir_; }
    bool temporary() const { return temporary_; }

private:
    bool claim(const std::string& root);
    // Without `write` only looks: false with error_ set when the path would
    // pass a symbolic link or a file the simulator did not make.
    bool makeDirectory(const std::string& relative, bool write);
    bool placeStandIn(const std::string& relative, bool write);

    std::string error_;
    std::string path_;
    std::string workdir_;
    bool temporary_ = false;
};
