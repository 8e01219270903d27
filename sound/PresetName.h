#pragma once
// Preset names become file names in the presets directory. Names typed on
// the instrument are digits and lower-case letters, but names also come from
// files (scenes in the configuration file), and those must never reach a
// file outside the directory.

#include <string>

// False for an empty name, one containing '/', or one beginning with '.'.
bool isSafePresetName(const std::string& name);

// The one-line refusal printed for an unsafe name.
std::string unsafePresetNameMessage(const std::string& name);

// Why the engine refuses to `verb` ("overwrite", "delete") a preset of this
// name: "[default]" and "[new]" are its own, unsafe names are not files of
// the directory. Empty when it does not refuse.
std::string presetRefusal(const std::string& name, const char* verb);
