#pragma once
// Runs build/bin/tirnel-sim on a script in a fresh record directory and
// keeps what it printed.

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"

struct SimRun {
    int status = -1;
    std::string output;  // standard output and standard error together
    std::string recordDir;

    // Writes `script` to a file and runs the simulator on it, with the
    // record directory inside `dir`; `extra` goes on the command line.
    static SimRun script(const TempDir& dir, const std::string& script, const std::string& extra = "");
};

// The bytes of a file.
std::string fileBytes(const std::string& path);

// The simulator started in the background on a script, its standard output
// and standard error kept apart in files, so that a test can wait for a
// moment of the run, send it a signal and see how it ended.
class SimProcess {
public:
    struct Options {
        std::vector<std::string> arguments;  // after --script FILE --record DIR (and --no-window unless given)
        long fileSizeLimit = 0;              // bytes; 0: none. Writes past it fail with EFBIG.
        std::vector<std::string> unsetEnvironment;
        std::vector<std::pair<std::string, std::string>> setEnvironment;
        bool withoutScript = false;  // played by hand: no --script, no --record
    };

    SimProcess(const TempDir& dir, const std::string& script, const Options& options);
    // Kills the run if it is still going.
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Polls `condition` until it holds, the run ends or `deadline` passes.
    bool waitFor(const std::function<bool()>& condition, std::chrono::seconds deadline) const;
    void signal(int number) const;
    // Waits for the end: the exit status, or -1 when it did not end in time
    // (it is killed then) or ended by a signal.
    int wait(std::chrono::seconds deadline);

    std::string out() const;
    std::string err() const;
    const std::string& recordDir() const { return recordDir_; }
    // The root the simulator named on its first line ("sim: root DIR ...").
    std::string root() const;

private:
    std::string dir_;
    std::string recordDir_;
    int pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};

// The frames of a WAV file whose header agrees with its size; -1 when the
// header states more or less than the file holds, or it is no WAV file.
long wavFramesIfHonest(const std::string& path);
