// Preset files: the whole sound setting as one XML document.
#include <tinyxml2.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include "board/Board.h"
#include "main/Globals.h"
#include "sound/AtomicFile.h"
#include "sound/LenientNumber.h"
#include "sound/PresetName.h"
#include "sound/SoundParameters.h"
#include "sound/Synth.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// Only builds the text: "Bass" becomes <working_directory>/presets/Bass.mz. The name goes in
// unchanged, and nothing is checked or opened here.
std::string presetPath(const std::string& name) { return working_directory + "/presets/" + name + ".mz"; }

// Calls `apply` with the attribute's value when the attribute is present.
template <class Apply>
void ifPresent(const XMLElement* e, const char* name, Apply apply) {
    // An absent attribute leaves the target untouched, so whatever default it already holds
    // survives. This lets a preset carry just some of the attributes.
    if (const char* text = e->Attribute(name)) apply(lenientInt(text));
}

bool has(const XMLElement* e, const char* name) { return e->Attribute(name) != nullptr; }

// Guards the arrays indexed by string: 0 to 5 pass, -1 and 6 do not. Call it before using a string
// number read from a file.
bool validString(int s) { return s >= 0 && s < kStrings; }

// Applies a record's attributes that the element has, in the table's load
// order; `address` is what the setters take before the value.
template <class Rows, class... Address>
void applyAttributes(Synth& synth, const XMLElement* e, const Rows& rows, Address... address) {
    // Rows without an attribute name are not part of the file and are skipped. The address is
    // empty for the equalizer and reverb, the block number for an effect, and string plus voice
    // index for a voice, so one loop serves all four tables. Values go through applyParameter
    // rather than straight into the setting.
    inLoadOrder(rows, [&](const auto& row) {
        if (row.attribute == nullptr) return;
        ifPresent(e, row.attribute, [&](int v) { applyParameter(synth, row, v, address...); });
    });
}

// Returns true when the action must not go ahead, so callers stop on true. An empty text from
// presetRefusal means the name is allowed; otherwise the text is the message printed.
bool refuseReserved(const std::string& name, const char* verb) {
    const std::string refusal = presetRefusal(name, verb);
    if (refusal.empty()) return false;
    std::cout << refusal << std::endl;
    return true;
}

}  // namespace

bool Synth::loadPresetFromFile(const std::string& requested) {
    // The reset below clears presetName, which the caller may have passed
    // (reloading the current preset): work on a copy.
    const std::string name = requested;
    const std::string path = presetPath(name);
    if (!isSafePresetName(name)) {
        std::cout << unsafePresetNameMessage(name) << std::endl;
        return false;
    }
    XMLDocument doc;
    const XMLElement* root = nullptr;
    // A file that fails to parse and a document without any element both leave root null and share
    // one message. This is settled before the reset, so a failed load keeps the current sound.
    if (doc.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS) root = doc.FirstChildElement();
    if (root == nullptr) {
        std::cout << "Preset file " << path << " could not be opened." << std::endl;
        return false;
    }

    // From here on the load cannot fail. Elements and attributes the file lacks keep the values
    // the reset gave them. The name has to be set after the reset, which clears it.
    resetSettings();
    presetName = name;
    // The output level is held at 0 while the elements are applied one after another, then put
    // back. The level has to be read before it is zeroed. The file's "master" element does not
    // interfere, as it only writes setting.volume.
    const int rememberedVolume = masterVolume;
    setMasterVolume(0);
    for (const XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        applyPresetElement(e);
    setMasterVolume(rememberedVolume);
    std::cout << "Preset file " << path << " loaded." << std::endl;
    return true;
}

// Handles one child of the root. An element that is incomplete, out of range or unknown is dropped
// on its own, and loading goes on with the next one.
void Synth::applyPresetElement(const XMLElement* e) {
    const std::string element = e->Name();
    if (element == "master") {
        ifPresent(e, "volume", [&](int v) { setting.volume = v; });
    } else if (element == "tuning" || element == "midi_out_channel") {
        if (!has(e, "string") || !has(e, "value")) return;
        const int s = lenientInt(e->Attribute("string"));
        const int v = lenientInt(e->Attribute("value"));
        if (!validString(s)) return;
        if (element == "tuning")
            setting.tuning[s] = static_cast<std::uint8_t>(v);
        else
            setting.midi_out_channel[s] = static_cast<std::int8_t>(v);
    } else if (element == "equalizer") {
        applyAttributes(*this, e, kEqualizerParameters);
        // Bands are nested inside the equalizer element and told apart by their type text, not by
        // position. A band whose type is missing or not in kEqBands is ignored.
        for (const XMLElement* band = e->FirstChildElement("eq_band"); band; band = band->NextSiblingElement("eq_band")) {
            const char* type = band->Attribute("type");
            if (type == nullptr) continue;
            for (const EqBand& b : kEqBands)
                if (std::string(type) == b.type) applyAttributes(*this, band, b.parameters);
        }
    } else if (element == "reverb") {
        applyAttributes(*this, e, kReverbParameters);
    } else if (element == "voice") {
        applyVoiceElement(e);
    } else if (element == "control") {
        const int type = lenientInt(e->Attribute("type"));
        // Type 100 marks a stop-sound controller, not a control list. It lies outside 0 to 18, so
        // it must be handled before the range check below, which would discard it.
        if (type == 100) {
            if (!has(e, "string") || !has(e, "cc") || !has(e, "value")) return;
            const int s = lenientInt(e->Attribute("string"));
            if (validString(s))
                assignMidiStopSound(s, static_cast<unsigned char>(lenientInt(e->Attribute("cc"))),
                                    static_cast<unsigned char>(lenientInt(e->Attribute("value"))));
            return;
        }
        if (!has(e, "type") || type < 0 || type >= kControlKinds) return;
        // Fields the element lacks stay 0, except drag_center, which starts at 64 here although
        // the struct's own default is 0.
        assignable_effect a{};
        a.drag_center = 64;
        ifPresent(e, "name", [&](int v) { a.name = static_cast<unsigned char>(v); });
        ifPresent(e, "string", [&](int v) { a.string = v; });
        ifPresent(e, "index", [&](int v) { a.index = v; });
        ifPresent(e, "output", [&](int v) { a.output = static_cast<unsigned char>(v); });
        ifPresent(e, "channel", [&](int v) { a.channel = static_cast<unsigned char>(v); });
        ifPresent(e, "cc", [&](int v) { a.cc = static_cast<unsigned char>(v); });
        ifPresent(e, "inverse", [&](int v) { a.inverse = v != 0; });
        ifPresent(e, "variation_start", [&](int v) { a.variation_start = v; });
        ifPresent(e, "variation_end", [&](int v) { a.variation_end = v; });
        ifPresent(e, "fxb", [&](int v) { a.fxb = v; });
        ifPresent(e, "drag_center", [&](int v) { a.drag_center = v; });
        addToControl(static_cast<unsigned char>(type), a);
    } else {
        // The six per-block effects.
        if (!has(e, "fxblock")) return;
        // The attribute's presence is tested first because 0 is a real block number and cannot
        // stand for "missing".
        const int b = lenientInt(e->Attribute("fxblock"));
        if (b != 0 && b != 1) return;
        // The element name selects the effect group. A name matching none changes nothing.
        forEachBlockGroup([&](const auto& group) {
            if (element == group.element) applyAttributes(*this, e, group.parameters, b);
        });
    }
}

void Synth::applyVoiceElement(const XMLElement* e) {
    if (!has(e, "string") || !has(e, "wave_id")) return;
    const int s = lenientInt(e->Attribute("string"));
    if (!validString(s)) return;
    // The file stores the wave by name, and the index is looked up again at each load. A name that
    // yields a negative index drops the whole voice before anything is inserted.
    const int wave = getWavetableIndex(e->Attribute("wave_id"));
    if (wave < 0) return;
    const int i = insertNewVoice(s, wave);
    if (i < 0) return;
    // The voice must exist first, since the setters address it by string and the index
    // insertNewVoice returned.
    applyAttributes(*this, e, kVoiceParameters, s, i);
    // Routed to one block at most: the first flag set wins.
    if (has(e, "fxb0_on") && lenientInt(e->Attribute("fxb0_on")) != 0)
        setFxBlockOn(s, i, 0, true);
    else if (has(e, "fxb1_on") && lenientInt(e->Attribute("fxb1_on")) != 0)
        setFxBlockOn(s, i, 1, true);
}

namespace {

// Adds an element with integer attributes in the given order.
XMLElement* add(XMLDocument& doc, XMLElement* parent, const char* name,
                std::initializer_list<std::pair<const char*, int>> attributes) {
    // The document owns the nodes it creates and frees them, so the returned pointer is valid only
    // while doc lives.
    XMLElement* e = doc.NewElement(name);
    for (const auto& [attr, value] : attributes) e->SetAttribute(attr, value);
    parent->InsertEndChild(e);
    return e;
}

// Writes a record's stored parameters in table order.
template <class Record, class Rows>
void setAttributes(XMLElement* e, const Record& record, const Rows& rows) {
    // Skips the same unnamed rows as applyAttributes. Table order may differ from load order
    // without harm, because loading finds attributes by name.
    for (const auto& row : rows)
        if (row.attribute != nullptr) e->SetAttribute(row.attribute, storedValue(record, row));
}

template <class Record, class Rows>
XMLElement* addRecord(XMLDocument& doc, XMLElement* parent, const char* name, const Record& record,
                      const Rows& rows) {
    // The element is returned so that the caller can hang children on it, as the equalizer does
    // with its bands.
    XMLElement* e = doc.NewElement(name);
    setAttributes(e, record, rows);
    parent->InsertEndChild(e);
    return e;
}

}  // namespace

bool Synth::savePresetToFile(const synth_setting* s, const std::string& name) {
    if (refuseReserved(name, "overwrite")) return false;

    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\""));
    XMLElement* root = doc.NewElement("preset");
    doc.InsertEndChild(root);
    // Loading passes over this element: its name matches no branch and it has no fxblock
    // attribute.
    root->InsertEndChild(doc.NewElement("tirnel_id"))->ToElement()->SetAttribute("ap", VERSION_STRING);
    add(doc, root, "master", {{"volume", s->volume}});
    for (int i = 0; i < kStrings; ++i) add(doc, root, "tuning", {{"string", i}, {"value", s->tuning[i]}});
    for (int i = 0; i < kStrings; ++i)
        add(doc, root, "midi_out_channel", {{"string", i}, {"value", s->midi_out_channel[i]}});
    XMLElement* eqElement = addRecord(doc, root, "equalizer", s->equalizer, kEqualizerParameters);
    for (const EqBand& b : kEqBands) {
        XMLElement* band = doc.NewElement("eq_band");
        band->SetAttribute("type", b.type);
        // b.band is a member pointer that picks the matching eq_band out of the equalizer, so the
        // loop needs no case per band.
        setAttributes(band, s->equalizer.*b.band, b.parameters);
        eqElement->InsertEndChild(band);
    }
    addRecord(doc, root, "reverb", s->reverb, kReverbParameters);
    // Each effect is written once per block under the same element name; fxblock, 0 or 1, is what
    // separates the two on loading.
    for (int b = 0; b < kFxBlocks; ++b) {
        forEachBlockGroup([&](const auto& group) {
            XMLElement* e = doc.NewElement(group.element);
            e->SetAttribute("fxblock", b);
            setAttributes(e, s->fx[b].*group.group, group.parameters);
            root->InsertEndChild(e);
        });
    }
    for (int string = 0; string < kStrings; ++string) {
        // List order is kept because assignments refer to a voice by its index within the string.
        for (const voice& v : s->voices[string]) {
            XMLElement* e = doc.NewElement("voice");
            e->SetAttribute("string", string);
            // A wave the catalogue no longer has is written without a name
            // rather than read out of bounds.
            const bool known = v.wave >= 0 && static_cast<std::size_t>(v.wave) < waveNames.size();
            e->SetAttribute("wave_id", known ? waveNames[static_cast<std::size_t>(v.wave)].c_str() : "");
            setAttributes(e, v, kVoiceParameters);
            root->InsertEndChild(e);
        }
    }
    // Assignments are always the engine's own lists.
    for (int kind = 0; kind < kControlKinds; ++kind) {
        // The list index becomes the type attribute: dragging along string 2 is kind 12 + 2 and is
        // written as type 14.
        for (const assignable_effect& a : setting.controls[kind]) {
            add(doc, root, "control",
                {{"type", kind}, {"name", a.name}, {"string", a.string}, {"index", a.index}, {"output", a.output},
                 {"channel", a.channel}, {"cc", a.cc}, {"inverse", a.inverse},
                 {"variation_start", a.variation_start}, {"variation_end", a.variation_end}, {"fxb", a.fxb},
                 {"drag_center", a.drag_center}});
        }
    }
    // These share the "control" element with the assignments above and are recognised on loading
    // by type 100.
    for (int string = 0; string < kStrings; ++string) {
        for (const cc& c : s->stop_sound[string])
            add(doc, root, "control", {{"type", 100}, {"string", string}, {"cc", c.cc}, {"value", c.value}});
    }

    const std::string path = presetPath(name);
    const bool saved = saveDocumentToFlash(doc, path);
    if (!saved) {
        std::cout << "File " << path << " could not be saved." << std::endl;
        return false;
    }
    // Set only after a successful write, so a failed save leaves the current preset name as it
    // was.
    presetName = name;
    std::cout << "File " << path << " saved." << std::endl;
    return true;
}

// Removes just the file: the running sound and presetName are left alone, even if this preset is
// the one loaded.
bool Synth::deletePresetFile(const std::string& name) {
    if (refuseReserved(name, "delete")) return false;
    const std::string path = presetPath(name);
    board::shell("mount -o remount,rw /usr");
    // A file that is already gone counts as deleted. errno is read right after remove, before the
    // next shell call could change it, and the result is kept so that /usr returns to read-only on
    // failure too.
    const bool removed = std::remove(path.c_str()) == 0 || errno == ENOENT;
    board::shell("mount -o remount,ro /usr");
    if (!removed) {
        std::cout << "Preset file " << path << " could not be deleted." << std::endl;
        return false;
    }
    std::cout << "Preset file " << path << " deleted." << std::endl;
    return true;
}
