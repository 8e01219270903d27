#pragma once
// The program's start-up sequence, shared by the instrument's entry point,
// the simulator and the tests.

// Runs the system check, settles the working directory and creates the
// long-lived objects. Returns the exit status when the program ends.
int tirnelMain(int argc, char* argv[]);
