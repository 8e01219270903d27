#pragma once
// The start-up check that the instrument's system image is complete, and the
// system information text of the system page.

#include <string>

// True when `path` can be opened for reading; otherwise prints
// "<path> does not exist." on standard output.
bool doesFileExist(const std::string& path);

// The system programs are installed and the power-key service runs.
bool systemCheckPassed();

// Version line, maker's notice and the driver and firmware versions. Runs
// shell commands and blocks until they end.
std::string getSystemInfo();
