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
#include "sound/Synth.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

std::string presetPath(const std::string& name) { return working_directory + "/presets/" + name + ".mz"; }

// Calls `apply` with the attribute's value when the attribute is present.
template <class Apply>
void ifPresent(const XMLElement* e, const char* name, Apply apply) {
    if (const char* text = e->Attribute(name)) apply(lenientInt(text));
}

bool has(const XMLElement* e, const char* name) { return e->Attribute(name) != nullptr; }

bool validString(int s) { return s >= 0 && s < kStrings; }

const char* const kBandTypes[4] = {"lowest", "lower", "higher", "highest"};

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
    if (doc.LoadFile(path.c_str()) == tinyxml2::XML_SUCCESS) root = doc.FirstChildElement();
    if (root == nullptr) {
        std::cout << "Preset file " << path << " could not be opened." << std::endl;
        return false;
    }

    resetSettings();
    presetName = name;
    const int rememberedVolume = masterVolume;
    setMasterVolume(0);
    for (const XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        applyPresetElement(e);
    setMasterVolume(rememberedVolume);
    std::cout << "Preset file " << path << " loaded." << std::endl;
    return true;
}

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
        ifPresent(e, "on", [&](int v) { setEQOn(v != 0); });
        ifPresent(e, "low_mid_q", [&](int v) { setEQLowMidQ(v); });
        ifPresent(e, "high_mid_q", [&](int v) { setEQHighMidQ(v); });
        using Setter = void (Synth::*)(int);
        static const Setter gains[4] = {&Synth::setEQLowestBandGain, &Synth::setEQLowerBandGain,
                                        &Synth::setEQHigherBandGain, &Synth::setEQHighestBandGain};
        static const Setter frequencies[4] = {&Synth::setEQLowestBandFrequency, &Synth::setEQLowerBandFrequency,
                                              &Synth::setEQHigherBandFrequency, &Synth::setEQHighestBandFrequency};
        for (const XMLElement* band = e->FirstChildElement("eq_band"); band; band = band->NextSiblingElement("eq_band")) {
            const char* type = band->Attribute("type");
            for (int i = 0; type != nullptr && i < 4; ++i) {
                if (std::string(type) != kBandTypes[i]) continue;
                // Look the setters up before calling through them: GCC's bounds
                // check misreads an index inside a member-pointer call.
                const Setter setGain = gains[i];
                const Setter setFrequency = frequencies[i];
                if (const char* gain = band->Attribute("gain")) (this->*setGain)(lenientInt(gain));
                if (const char* frequency = band->Attribute("frequency")) (this->*setFrequency)(lenientInt(frequency));
            }
        }
    } else if (element == "reverb") {
        ifPresent(e, "type", [&](int v) { setReverbType(v); });
        ifPresent(e, "pre_lpf", [&](int v) { setReverbPreLpf(v); });
        ifPresent(e, "level", [&](int v) { setReverbLevel(v); });
        ifPresent(e, "time", [&](int v) { setReverbTime(v); });
        ifPresent(e, "delay_feedback", [&](int v) { setReverbDelayFeedback(v); });
        ifPresent(e, "pre_delay_time", [&](int v) { setReverbPreDelay(v); });
    } else if (element == "voice") {
        applyVoiceElement(e);
    } else if (element == "control") {
        const int type = lenientInt(e->Attribute("type"));
        if (type == 100) {
            if (!has(e, "string") || !has(e, "cc") || !has(e, "value")) return;
            const int s = lenientInt(e->Attribute("string"));
            if (validString(s))
                assignMidiStopSound(s, static_cast<unsigned char>(lenientInt(e->Attribute("cc"))),
                                    static_cast<unsigned char>(lenientInt(e->Attribute("value"))));
            return;
        }
        if (!has(e, "type") || type < 0 || type >= kControlKinds) return;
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
        const int b = lenientInt(e->Attribute("fxblock"));
        if (b != 0 && b != 1) return;
        using Param = void (Synth::*)(int, int);
        using Switch = void (Synth::*)(int, bool);
        auto param = [&](const char* attr, Param p) { ifPresent(e, attr, [&](int v) { (this->*p)(b, v); }); };
        auto onOff = [&](Switch p) { ifPresent(e, "on", [&](int v) { (this->*p)(b, v != 0); }); };
        if (element == "bitcrusher") {
            onOff(&Synth::setBitCrusherOn);
            param("bitresolution", &Synth::setBitcrusherBitResolution);
            param("downsampling", &Synth::setBitcrusherDownsampling);
        } else if (element == "distortion") {
            onOff(&Synth::setDistortionOn);
            param("type", &Synth::setDistortionType);
            param("level", &Synth::setDistortionLevel);
            param("drive", &Synth::setDistortionDrive);
            param("tone", &Synth::setDistortionTone);
            param("booster", &Synth::setDistortionBooster);
        } else if (element == "compression") {
            onOff(&Synth::setCompressorOn);
            param("attack", &Synth::setCompressorAttack);
            param("release", &Synth::setCompressorRelease);
            param("threshold", &Synth::setCompressorThreshold);
            param("ratio", &Synth::setCompressorRatio);
            param("boost", &Synth::setCompressorBoost);
            param("knee", &Synth::setCompressorKnee);
        } else if (element == "modulation") {
            // The type first: switching on sends the stored type.
            param("type", &Synth::setModulationType);
            onOff(&Synth::setModulationOn);
            param("level", &Synth::setModulationLevel);
            param("chorus_delay_time", &Synth::setModulationChorusDelayTime);
            param("chorus_feedback", &Synth::setModulationChorusFeedback);
            param("chorus_hpf", &Synth::setModulationChorusHpf);
            param("delay_feedback_filter", &Synth::setModulationDelayFeedbackFilter);
            param("rate", &Synth::setModulationRate);
            param("depth", &Synth::setModulationDepth);
            param("tremolo", &Synth::setModulationTremolo);
        } else if (element == "delay") {
            onOff(&Synth::setDelayOn);
            param("mode", &Synth::setDelayMode);
            param("pre_lp", &Synth::setDelayPreLp);
            param("level", &Synth::setDelayLevel);
            param("time", &Synth::setDelayTime);
            param("feedback", &Synth::setDelayFeedback);
            param("feedback_filter", &Synth::setDelayFeedbackFilter);
        } else if (element == "mixer") {
            param("low_cut_filter_frequency", &Synth::setMixerLowCutFilterFrequency);
            param("high_cut_filter_frequency", &Synth::setMixerHighCutFilterFrequency);
            param("input_gain", &Synth::setMixerInputGain);
            param("output_level", &Synth::setMixerOutputLevel);
            param("pan", &Synth::setMixerPan);
            param("reverb_send", &Synth::setMixerReverbSend);
        }
    }
}

void Synth::applyVoiceElement(const XMLElement* e) {
    if (!has(e, "string") || !has(e, "wave_id")) return;
    const int s = lenientInt(e->Attribute("string"));
    if (!validString(s)) return;
    const int wave = getWavetableIndex(e->Attribute("wave_id"));
    if (wave < 0) return;
    const int i = insertNewVoice(s, wave);
    if (i < 0) return;
    using Setter = void (Synth::*)(int, int, int);
    static const struct {
        const char* attribute;
        Setter set;
    } order[] = {
        {"amplitude_attack", &Synth::setAmpEnvAttack},       {"amplitude_decay", &Synth::setAmpEnvDecay},
        {"amplitude_release", &Synth::setAmpEnvRelease},     {"filter_frequency", &Synth::setFilterFrequency},
        {"filter_resonance", &Synth::setFilterResonance},    {"detune_course", &Synth::setDetuneCourse},
        {"detune_fine", &Synth::setDetuneFine},              {"vibrate_rate", &Synth::setVibrateRate},
        {"vibrate_depth", &Synth::setVibrateDepth},          {"vibrate_delay", &Synth::setVibrateDelay},
        {"channel_volume", &Synth::setChannelVolume},        {"portamento_time", &Synth::setPortamentoTime},
        {"pan", &Synth::setPan},                             {"pitch_bend_semitones", &Synth::setPitchBendSemitones},
        {"pitch_wheel", &Synth::setPitchWheel},              {"velocity", &Synth::setVoiceVelocity},
        {"reverb_send", &Synth::setReverbSend},              {"filter_type", &Synth::setFilterType},
        {"filter_attack", &Synth::setFilterAttack},          {"filter_decay", &Synth::setFilterDecay},
        {"filter_release", &Synth::setFilterRelease},
    };
    for (const auto& o : order) ifPresent(e, o.attribute, [&](int v) { (this->*o.set)(s, i, v); });
    if (has(e, "fxb0_on") && lenientInt(e->Attribute("fxb0_on")) != 0)
        setFxBlockOn(s, i, 0, true);
    else if (has(e, "fxb1_on") && lenientInt(e->Attribute("fxb1_on")) != 0)
        setFxBlockOn(s, i, 1, true);
}

namespace {

// Adds an element with integer attributes in the given order.
XMLElement* add(XMLDocument& doc, XMLElement* parent, const char* name,
                std::initializer_list<std::pair<const char*, int>> attributes) {
    XMLElement* e = doc.NewElement(name);
    for (const auto& [attr, value] : attributes) e->SetAttribute(attr, value);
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
    root->InsertEndChild(doc.NewElement("tirnel_id"))->ToElement()->SetAttribute("ap", VERSION_STRING);
    add(doc, root, "master", {{"volume", s->volume}});
    for (int i = 0; i < kStrings; ++i) add(doc, root, "tuning", {{"string", i}, {"value", s->tuning[i]}});
    for (int i = 0; i < kStrings; ++i)
        add(doc, root, "midi_out_channel", {{"string", i}, {"value", s->midi_out_channel[i]}});
    const equalizer_t& eq = s->equalizer;
    XMLElement* eqElement =
        add(doc, root, "equalizer", {{"on", eq.on}, {"low_mid_q", eq.low_mid_q}, {"high_mid_q", eq.high_mid_q}});
    const eq_band* bands[4] = {&eq.lowest, &eq.lower, &eq.higher, &eq.highest};
    for (int i = 0; i < 4; ++i) {
        XMLElement* band = doc.NewElement("eq_band");
        band->SetAttribute("type", kBandTypes[i]);
        band->SetAttribute("gain", bands[i]->gain);
        band->SetAttribute("frequency", bands[i]->frequency);
        eqElement->InsertEndChild(band);
    }
    const reverb_t& r = s->reverb;
    add(doc, root, "reverb",
        {{"type", r.type}, {"pre_lpf", r.pre_lpf}, {"level", r.level}, {"time", r.time},
         {"delay_feedback", r.delay_feedback}, {"pre_delay_time", r.pre_delay_time}});
    for (int b = 0; b < kFxBlocks; ++b) {
        const fx_block& f = s->fx[b];
        add(doc, root, "bitcrusher",
            {{"fxblock", b}, {"on", f.bitcrusher.on}, {"bitresolution", f.bitcrusher.bitresolution},
             {"downsampling", f.bitcrusher.downsampling}});
        const distortion_t& d = f.distortion;
        add(doc, root, "distortion",
            {{"fxblock", b}, {"on", d.on}, {"type", d.type}, {"level", d.level}, {"drive", d.drive},
             {"tone", d.tone}, {"booster", d.booster}});
        const compression_t& c = f.compression;
        add(doc, root, "compression",
            {{"fxblock", b}, {"on", c.on}, {"attack", c.attack}, {"release", c.release},
             {"threshold", c.threshold}, {"ratio", c.ratio}, {"boost", c.boost}, {"knee", c.knee}});
        const modulation_t& m = f.modulation;
        add(doc, root, "modulation",
            {{"fxblock", b}, {"on", m.on}, {"type", m.type}, {"level", m.level},
             {"chorus_delay_time", m.chorus_delay_time}, {"chorus_feedback", m.chorus_feedback},
             {"chorus_hpf", m.chorus_hpf}, {"delay_feedback_filter", m.delay_feedback_filter}, {"rate", m.rate},
             {"depth", m.depth}, {"tremolo", m.tremolo}});
        const delay_t& dl = f.delay;
        add(doc, root, "delay",
            {{"fxblock", b}, {"on", dl.on}, {"mode", dl.mode}, {"pre_lp", dl.pre_lp}, {"level", dl.level},
             {"time", dl.time}, {"feedback", dl.feedback}, {"feedback_filter", dl.feedback_filter}});
        const mixer_t& mx = f.mixer;
        add(doc, root, "mixer",
            {{"fxblock", b}, {"low_cut_filter_frequency", mx.low_cut_filter_frequency},
             {"high_cut_filter_frequency", mx.high_cut_filter_frequency}, {"input_gain", mx.input_gain},
             {"output_level", mx.output_level}, {"pan", mx.pan}, {"reverb_send", mx.reverb_send}});
    }
    for (int string = 0; string < kStrings; ++string) {
        for (const voice& v : s->voices[string]) {
            XMLElement* e = doc.NewElement("voice");
            e->SetAttribute("string", string);
            // A wave the catalogue no longer has is written without a name
            // rather than read out of bounds.
            const bool known = v.wave >= 0 && static_cast<std::size_t>(v.wave) < waveNames.size();
            e->SetAttribute("wave_id", known ? waveNames[static_cast<std::size_t>(v.wave)].c_str() : "");
            const std::pair<const char*, int> attributes[] = {
                {"amplitude_attack", v.amplitude_attack}, {"amplitude_decay", v.amplitude_decay},
                {"amplitude_release", v.amplitude_release}, {"detune_course", v.detune_course},
                {"detune_fine", v.detune_fine}, {"vibrate_rate", v.vibrate_rate},
                {"vibrate_depth", v.vibrate_depth}, {"vibrate_delay", v.vibrate_delay},
                {"channel_volume", v.channel_volume}, {"portamento_time", v.portamento_time}, {"pan", v.pan},
                {"pitch_bend_semitones", v.pitch_bend_semitones}, {"pitch_wheel", v.pitch_wheel},
                {"velocity", v.velocity}, {"fxb0_on", v.fxb0_on}, {"fxb1_on", v.fxb1_on},
                {"reverb_send", v.reverb_send}, {"filter_frequency", v.filter_frequency},
                {"filter_resonance", v.filter_resonance}, {"filter_type", v.filter_type},
                {"filter_attack", v.filter_attack}, {"filter_decay", v.filter_decay},
                {"filter_release", v.filter_release}};
            for (const auto& [attr, value] : attributes) e->SetAttribute(attr, value);
            root->InsertEndChild(e);
        }
    }
    // Assignments are always the engine's own lists.
    for (int kind = 0; kind < kControlKinds; ++kind) {
        for (const assignable_effect& a : setting.controls[kind]) {
            add(doc, root, "control",
                {{"type", kind}, {"name", a.name}, {"string", a.string}, {"index", a.index}, {"output", a.output},
                 {"channel", a.channel}, {"cc", a.cc}, {"inverse", a.inverse},
                 {"variation_start", a.variation_start}, {"variation_end", a.variation_end}, {"fxb", a.fxb},
                 {"drag_center", a.drag_center}});
        }
    }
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
    presetName = name;
    std::cout << "File " << path << " saved." << std::endl;
    return true;
}

bool Synth::deletePresetFile(const std::string& name) {
    if (refuseReserved(name, "delete")) return false;
    const std::string path = presetPath(name);
    board::shell("mount -o remount,rw /usr");
    const bool removed = std::remove(path.c_str()) == 0 || errno == ENOENT;
    board::shell("mount -o remount,ro /usr");
    if (!removed) {
        std::cout << "Preset file " << path << " could not be deleted." << std::endl;
        return false;
    }
    std::cout << "Preset file " << path << " deleted." << std::endl;
    return true;
}
