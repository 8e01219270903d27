/*
 * Judges preset names by string checks alone, without touching the file system.
 */
#include "sound/PresetName.h"

bool isSafePresetName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos;
}

std::string unsafePresetNameMessage(const std::string& name) {
    return "Preset name \"" + name + "\" is not allowed.";
}

std::string presetRefusal(const std::string& name, const char* verb) {
    // Both reserved names would pass isSafePresetName, so they need this test of their own.
    if (name == "[default]" || name == "[new]") return std::string("Cannot ") + verb + " " + name + " preset.";
    if (!isSafePresetName(name)) return unsafePresetNameMessage(name);
    return "";
}
