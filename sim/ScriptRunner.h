#pragma once
// Plays a script against a running simulator: sends its fingers and frets,
// lets its time pass and takes its snapshots into the record directory.

#include <string>

#include "sim/Script.h"

class Simulator;

class ScriptRunner {
public:
    ScriptRunner(Simulator& simulator, std::string recordDir);

    // Runs every command in order; false with `error` set to the command's
    // line and what went wrong when it could not be carried out.
    bool run(const Script& script, ScriptError& error);

    // Where snapshot NAME is written.
    std::string snapshotPath(const std::string& name) const;

private:
    bool step(const ScriptCommand& command, std::string& error);

    Simulator& sim_;
    std::string recordDir_;
};
