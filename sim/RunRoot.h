#pragma once
// The directory that stands for "/" while the simulator runs: the board's
// programs as stand-ins (the system check looks for them; the shell
// stand-in answers for them), a scratch directory, and the working
// directory, a copy of the sample one unless the player names their own.
//
// A root the simulator made for itself is removed afterwards; one given
// with --root is kept.

#include <string>

class RunRoot {
public:
    // `root` empty: a fresh temporary directory. `workdir` empty: a copy of
    // `sample` at <root>/usr/ap.
    RunRoot(const std::string& root, const std::string& workdir, const std::string& sample);
    ~RunRoot();
    RunRoot(const RunRoot&) = delete;
    RunRoot& operator=(const RunRoot&) = delete;

    // Empty when the root stands; otherwise what went wrong.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    const std::string& workdir() const { return workdir_; }

private:
    std::string error_;
    std::string path_;
    std::string workdir_;
    bool temporary_ = false;
};
