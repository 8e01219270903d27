#pragma once
// Plays a script against a running simulator: sends its fingers and frets,
// lets its time pass and takes its snapshots into the record directory.

#include <string>

#include "sim/Script.h"

class Simulator;

class ScriptRunner {
public:
    ScriptRunner(Simulator& simulator, std::string recordDir);

    // Runs every command in order; false with `error` set to
    // "line N: what went wrong" when a command could not be carried out.
    bool run(const Script& script, std::string& error);

    // Where snapshot NAME is written.
    std::string snapshotPath(const std::string& name) const;

private:
    bool step(const ScriptCommand& command, std::string& error);

    Simulator& sim_;
    std::string recordDir_;
};
