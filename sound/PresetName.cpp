#include "sound/PresetName.h"

bool isSafePresetName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos;
}

std::string unsafePresetNameMessage(const std::string& name) {
    return "Preset name \"" + name + "\" is not allowed.";
}
