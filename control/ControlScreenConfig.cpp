// The player's configuration file and the six scenes.
#include <sys/stat.h>

#include <tinyxml2.h>

#include <iostream>

#include "control/ControlScreen.h"
#include "display/Graphics.h"
#include "main/Globals.h"
#include "sound/AtomicFile.h"
#include "sound/LenientNumber.h"
#include "sound/PresetName.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// A scene is loaded only if all eight are present, so a name added here must also be written by
// saveSceneInConfig(), or saved scenes are ignored at the next start.
const char* const kSceneAttributes[8] = {"preset",       "volume",       "ball_mode", "string_mode",
                                         "ball_travel", "sustain_mode", "ringing_mode", "tap_mode"};

// getSceneName() returns a reference, so the answer for a bad index needs an object that outlives
// the call.
const std::string kNoScene;

}  // namespace

std::string ControlScreen::configPath() const { return working_directory + "/config.xml"; }

// A missing file is created from the state in memory, an unreadable one is set aside first, and a
// readable one is rewritten only when readConfig() asks for it.
void ControlScreen::loadConfigFile() {
    const std::string path = configPath();
    XMLDocument doc;
    const XMLElement* root = nullptr;
    if (doc.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS) root = doc.RootElement();
    if (root == nullptr) {
        std::cout << "Config file " << path << " could not be opened." << std::endl;
        struct stat st {};
        // Tells a file that is missing from one that is there but did not parse; only the second
        // has content to keep before the save.
        if (stat(path.c_str(), &st) == 0) {
            // There but unreadable: the player's scenes and settings may be
            // in it, one bad byte away from readable. Nothing is written over
            // it before it is kept.
            const std::string kept = setAsideUnreadable(path);
            if (kept.empty()) {
                std::cout << "Config file " << path << " could not be kept; it is left as it is." << std::endl;
                return;
            }
            std::cout << "Config file " << path << " kept as " << kept << "." << std::endl;
        }
        saveConfigFile();
        return;
    }
    if (readConfig(root)) saveConfigFile();
}

// Applies elements in file order. Unknown ones are skipped, and a setting that is absent or lacks
// its attribute keeps its present value.
bool ControlScreen::readConfig(const XMLElement* root) {
    bool firmwareSeen = false;
    bool versionMismatch = false;
    for (const XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        const char* on = e->Attribute("on");
        if (name == "firmware") {
            firmwareSeen = true;
            const char* version = e->Attribute("version");
            // A firmware element without a version counts as seen and not as a mismatch, so it
            // causes no rewrite by itself.
            if (version != nullptr && std::string(version) != VERSION_STRING) versionMismatch = true;
        } else if (name == "ball_travel") {
            if (on) ballTravelOn = lenientInt(on) != 0;
        } else if (name == "left_handed") {
            // Set directly: setLeftHandMode() would also stop the notes and reverse the neck
            // state.
            if (on) leftHandMode = lenientInt(on) != 0;
        } else if (name == "sustain_enabled") {
            if (on) sustainEnabled = lenientInt(on) != 0;
        } else if (name == "ringing_notes") {
            // Goes through the setter because the synth keeps this mode as well; the other flags
            // here live only in the controller.
            if (on) setRingingNotes(lenientInt(on) != 0);
        } else if (name == "scene_enabled") {
            if (on) scenesEnabled = lenientInt(on) != 0;
        } else if (name.size() == 7 && name.compare(0, 6, "scene_") == 0 && name[6] >= '0' && name[6] <= '5') {
            // Only scene_0 to scene_5 arrive here: scene_3 gives index 3, while scene_12 fails the
            // length test and scene_7 the digit test.
            loadSceneFromConfig(e, name[6] - '0');
        } else if (name == "string_spacing") {
            // The setter also recomputes the touch bands, which a plain assignment would leave at
            // the old spacing.
            if (const char* space = e->Attribute("space")) setStringSpacing(lenientInt(space));
        }
    }
    return !firmwareSeen || versionMismatch;
}

// Takes a scene whole or not at all: a missing attribute or a refused name leaves scenes[index] as
// it was.
void ControlScreen::loadSceneFromConfig(const XMLElement* e, int index) {
    if (index < 0 || index > 5) return;
    for (const char* attribute : kSceneAttributes)
        if (e->Attribute(attribute) == nullptr) return;
    // An empty name is accepted: it marks a scene that was never filled, and SwitchToScene()
    // leaves everything alone for it.
    const std::string preset = e->Attribute("preset");
    // The name becomes a file name when the scene is recalled.
    if (!preset.empty() && !isSafePresetName(preset)) {
        std::cout << unsafePresetNameMessage(preset) << std::endl;
        return;
    }
    scene_t& s = scenes[index];
    s.preset = preset;
    s.volume = lenientInt(e->Attribute("volume"));
    s.ball_mode = lenientInt(e->Attribute("ball_mode"));
    s.string_mode = lenientInt(e->Attribute("string_mode"));
    s.ball_travel = lenientInt(e->Attribute("ball_travel"));
    s.sustain_mode = lenientInt(e->Attribute("sustain_mode"));
    s.ringing_mode = lenientInt(e->Attribute("ringing_mode"));
    s.tap_mode = lenientInt(e->Attribute("tap_mode"));
}

void ControlScreen::saveSceneInConfig(XMLElement* root, int index) {
    const scene_t& s = scenes[index];
    // TinyXML-2 nodes belong to the document that made them, so the element has to come from the
    // root's own document.
    XMLElement* e = root->GetDocument()->NewElement(("scene_" + std::to_string(index)).c_str());
    e->SetAttribute("preset", s.preset.c_str());
    e->SetAttribute("volume", s.volume);
    e->SetAttribute("ball_mode", s.ball_mode);
    e->SetAttribute("string_mode", s.string_mode);
    e->SetAttribute("ball_travel", s.ball_travel);
    e->SetAttribute("sustain_mode", s.sustain_mode);
    e->SetAttribute("ringing_mode", s.ringing_mode);
    e->SetAttribute("tap_mode", s.tap_mode);
    root->InsertEndChild(e);
}

// Builds the whole file from memory and carries nothing over from the old one, so elements that
// readConfig() does not know disappear with the first save.
bool ControlScreen::saveConfigFile() {
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\""));
    XMLElement* root = doc.NewElement("config");
    doc.InsertEndChild(root);
    // Writes 1 or 0 in the "on" attribute, the form that readConfig() compares with zero.
    auto flag = [&](const char* name, bool on) {
        XMLElement* e = doc.NewElement(name);
        e->SetAttribute("on", on ? 1 : 0);
        root->InsertEndChild(e);
    };
    XMLElement* firmware = doc.NewElement("firmware");
    // This stamp keeps the next start with the same version from writing the file again.
    firmware->SetAttribute("version", VERSION_STRING);
    root->InsertEndChild(firmware);
    flag("ball_travel", ballTravelOn);
    flag("left_handed", leftHandMode);
    flag("sustain_enabled", sustainEnabled);
    flag("ringing_notes", ringingNotes);
    flag("scene_enabled", scenesEnabled);
    for (int i = 0; i < 6; ++i) saveSceneInConfig(root, i);
    XMLElement* spacing = doc.NewElement("string_spacing");
    // This is the spacing that the renderer returned, which can differ from the one asked for.
    spacing->SetAttribute("space", stringSpacing);
    root->InsertEndChild(spacing);

    const std::string path = configPath();
    // Written beside the old file and renamed over it: a power cut during a
    // save never costs the player the scenes.
    const bool saved = saveDocumentToFlash(doc, path);
    if (saved)
        std::cout << "Config file " << path << " saved." << std::endl;
    else
        std::cout << "Config file " << path << " could not be saved." << std::endl;
    return saved;
}

bool ControlScreen::initScene(int index, bool save) {
    if (index < 0 || index > 5) return false;
    scenes[index] = scene_t{};
    // Without save this succeeds and touches no file, which the constructor relies on.
    return !save || saveConfigFile();
}

bool ControlScreen::saveScene(int index, const std::string& preset, int volume, int ball_mode, int string_mode,
                              int ball_travel, int sustain_mode, int ringing_mode, int tap_mode) {
    if (index < 0 || index > 5) return false;
    // The values are matched by position, and seven of them are plain integers: a swapped pair
    // would compile and store the wrong modes.
    scenes[index] = scene_t{preset, volume, ball_mode, string_mode, ball_travel, sustain_mode, ringing_mode, tap_mode};
    return saveConfigFile();
}

const std::string& ControlScreen::getSceneName(int index) const {
    if (index < 0 || index > 5) return kNoScene;
    return scenes[index].preset;
}

// True means that the index was valid, not that anything changed: an empty or refused preset name
// also returns true.
bool ControlScreen::SwitchToScene(int index) {
    if (index < 0 || index > 5) return false;
    const scene_t& s = scenes[index];
    if (s.preset.empty()) return true;
    if (!isSafePresetName(s.preset)) {
        std::cout << unsafePresetNameMessage(s.preset) << std::endl;
        return true;
    }
    // The old notes are stopped while their preset is still loaded. Volume and modes follow the
    // load so that the scene has the last word on them.
    turnCurrentNotesOff();
    synth.loadPresetFromFile(s.preset);
    synth.setMasterVolume(s.volume);
    // From here on the modes change in memory only; they reach the configuration file with the
    // next save.
    showBall(s.ball_mode != 0);
    showStrings(s.string_mode != 0);
    setBallTravelOn(s.ball_travel != 0);
    setSustainEnabled(s.sustain_mode != 0);
    setRingingNotes(s.ringing_mode != 0);
    SetTapmode(s.tap_mode != 0);
    graphics->flashScreen();
    return true;
}
