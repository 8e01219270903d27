#pragma once
// Runs build/bin/tirnel-sim on a script in a fresh record directory and
// keeps what it printed.

#include <string>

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
