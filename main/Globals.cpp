/*
 * Defines the shared pointers as null, so users can test for absence.
 */
#include "main/Globals.h"

std::string working_directory;
Graphics* pGraph = nullptr;
Synth* pSynth = nullptr;
ControlScreen* pcs = nullptr;
Neck* pnk = nullptr;
Touchpanel* pts = nullptr;
