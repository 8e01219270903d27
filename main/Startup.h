#pragma once
// The program's start-up sequence and play loop, shared by the instrument's
// entry point, the simulator and the tests.

#include <functional>

#include <string>

// The working directory: the one argument when exactly one is given, else
// "/usr/ap".
std::string workingDirectoryFromArguments(int argc, char* argv[]);

// Runs the system check, settles the working directory, creates the
// long-lived objects and runs the play loop. On the instrument the loop never
// ends; a caller that passes `keepRunning` gets control back when it returns
// false, after the objects have been taken down again. Returns the exit
// status.
int tirnelMain(int argc, char* argv[], const std::function<bool()>& keepRunning = {});
