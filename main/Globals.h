#pragma once
// The long-lived objects of the program, set once by the start-up sequence
// and read by the menu side. None is ever freed.

#include <string>

class Graphics;
class Synth;
class ControlScreen;
class Neck;
class Touchpanel;

extern std::string working_directory;
extern Graphics* pGraph;
extern Synth* pSynth;
extern ControlScreen* pcs;
extern Neck* pnk;
extern Touchpanel* pts;

// First line of the system information text.
inline constexpr const char VERSION_ID[] = "Vesk Tirnel Control System v1.1.1";
// Version written into preset files.
inline constexpr const char VERSION_STRING[] = "1.1.1";
