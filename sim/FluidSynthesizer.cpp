#include "sim/FluidSynthesizer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

// Nearest FluidSynth generator of a voice parameter (NRPN 01 xx), with the
// step per value away from the centre 64, in the generator's own units.
struct GeneratorMapping {
    int lsb;
    int generator;
    float perStep;
};

constexpr GeneratorMapping kVoiceParameters[] = {
    {0x08, GEN_VIBLFOFREQ, 20.0f},      // vibrato rate: cents of the LFO frequency
    {0x09, GEN_VIBLFOTOPITCH, 2.0f},    // vibrato depth: cents of pitch swing
    {0x0A, GEN_VIBLFODELAY, 40.0f},     // vibrato delay: timecents
    {0x20, GEN_FILTERFC, 75.0f},        // filter cut-off: cents
    {0x21, GEN_FILTERQ, 3.0f},          // filter resonance: centibels
    {0x63, GEN_VOLENVATTACK, 60.0f},    // amplitude envelope: timecents
    {0x64, GEN_VOLENVDECAY, 60.0f},
    {0x66, GEN_VOLENVRELEASE, 60.0f},
};

// The filter envelope (controllers 80..82) has no filter of its own in
// FluidSynth; the modulation envelope, which drives the filter in most
// soundfont presets, is the nearest.
constexpr GeneratorMapping kFilterEnvelope[] = {
    {80, GEN_MODENVATTACK, 60.0f},
    {81, GEN_MODENVDECAY, 60.0f},
    {82, GEN_MODENVRELEASE, 60.0f},
};

struct Named {
    int lsb;
    const char* name;
};

constexpr Named kGlobalParameters[] = {
    {0x55, "equaliser on/off"},           {0x01, "equaliser low-mid Q"},
    {0x02, "equaliser high-mid Q"},       {0x08, "equaliser lowest band gain"},
    {0x09, "equaliser lower band gain"},  {0x0A, "equaliser higher band gain"},
    {0x0B, "equaliser highest band gain"}, {0x0C, "equaliser lowest band frequency"},
    {0x0D, "equaliser lower band frequency"}, {0x0E, "equaliser higher band frequency"},
    {0x0F, "equaliser highest band frequency"},
};

constexpr Named kBlockParameters[] = {
    {0x24, "bit crusher on/off"},       {0x25, "bit crusher resolution"},
    {0x26, "bit crusher downsampling"}, {0x60, "distortion type"},
    {0x61, "distortion on/off"},        {0x62, "distortion drive"},
    {0x64, "distortion tone"},          {0x66, "distortion level"},
    {0x68, "distortion noise reduction"}, {0x69, "distortion booster"},
    {0x41, "compressor on/off"},        {0x42, "compressor attack"},
    {0x43, "compressor release"},       {0x44, "compressor threshold"},
    {0x45, "compressor ratio"},         {0x46, "compressor boost"},
    {0x47, "compressor knee"},          {0x32, "modulation chorus delay time"},
    {0x33, "modulation chorus feedback"}, {0x34, "modulation chorus high-pass filter"},
    {0x35, "modulation delay feedback filter"}, {0x38, "modulation tremolo"},
    {0x59, "delay on/off"},             {0x5A, "delay mode"},
    {0x5B, "delay pre-low-pass"},       {0x5C, "delay level"},
    {0x5D, "delay time"},               {0x5E, "delay feedback"},
    {0x5F, "delay feedback filter"},    {0x21, "mixer input gain"},
    {0x22, "mixer low-cut filter"},     {0x23, "mixer high-cut filter"},
    {0x2A, "mixer output level"},       {0x2B, "mixer pan"},
    {0x2D, "mixer reverb send"},        {0x7F, "effect block reset"},
};

template <std::size_t N>
const char* nameOf(const Named (&table)[N], int lsb) {
    for (const Named& n : table)
        if (n.lsb == lsb) return n.name;
    return nullptr;
}

std::string hexByte(int b) {
    char s[4];
    std::snprintf(s, sizeof s, "%02X", b & 0xFF);
    return s;
}

bool validChannel(int channel) { return channel >= 0 && channel < FluidSynthesizer::kChannels; }

// FluidSynth's first error since they were last taken (its log is
// process-wide): the first says what is wrong, the later ones only that the
// other readers it tried failed too.
std::mutex errorMutex;
std::string lastError;

void keepError(int, const char* message, void*) {
    std::lock_guard<std::mutex> lock(errorMutex);
    if (message != nullptr && lastError.empty()) lastError = message;
}

std::string takeLastError() {
    std::lock_guard<std::mutex> lock(errorMutex);
    std::string e;
    e.swap(lastError);
    return e;
}

}  // namespace

const char* FluidSynthesizer::notRendered() {
    return "the equaliser, distortion, compressor, delay, bit crusher and mixer, the voices' filter type, the reverb's "
           "delay types, delay feedback and pre-delay, and the modulation's feedback, filters and tremolo";
}

std::string FluidSynthesizer::defaultSoundfont() {
    for (const char* p : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                          "/usr/share/sounds/sf2/default-GM.sf2"}) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

FluidSynthesizer::FluidSynthesizer(const std::string& soundfont, std::string name, ConsoleLine console)
    : name_(std::move(name)), console_(std::move(console)) {
    // FluidSynth's own messages (missing samples and the like) would drown
    // the product's console; its errors are kept to say why a soundfont
    // could not be loaded, in the simulator's own words.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, level <= FLUID_ERR ? &keepError : nullptr, nullptr);
    settings_ = new_fluid_settings();
    if (settings_ == nullptr) return;
    fluid_settings_setint(settings_, "synth.midi-channels", kChannels);
    fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings_, "synth.polyphony", 256);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) return;
    if (soundfont.empty()) {
        console_(name_ + ": no General MIDI soundfont found; silent.");
        return;
    }
    takeLastError();
    soundfontId_ = fluid_synth_sfload(synth_, soundfont.c_str(), 1);
    if (soundfontId_ < 0) {
        loadError_ = takeLastError();
        if (loadError_.empty()) loadError_ = "FluidSynth could not load it";
        return;
    }
    giveEveryChannelItsOwnMode();
    applyGain();
}

FluidSynthesizer::~FluidSynthesizer() {
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
}

void FluidSynthesizer::render(float* interleaved, int frames) {
    if (!ready()) {
        std::fill(interleaved, interleaved + 2 * frames, 0.0f);
        return;
    }
    fluid_synth_write_float(synth_, frames, interleaved, 0, 2, interleaved, 1, 2);
}

void FluidSynthesizer::giveEveryChannelItsOwnMode() {
    // FluidSynth starts with one basic channel that rules all channels in
    // poly mode, and switches a channel to mono only as part of such a
    // group. The chip sets mono mode channel by channel, so every channel
    // becomes a basic channel of its own.
    fluid_synth_reset_basic_channel(synth_, -1);
    for (int ch = 0; ch < kChannels; ++ch) fluid_synth_set_basic_channel(synth_, ch, FLUID_CHANNEL_MODE_OMNIOFF_POLY, 1);
}

void FluidSynthesizer::noteOn(int channel, int note, int velocity) {
    if (ready() && validChannel(channel)) fluid_synth_noteon(synth_, channel, note, velocity);
}

void FluidSynthesizer::noteOff(int channel, int note) {
    if (ready() && validChannel(channel)) fluid_synth_noteoff(synth_, channel, note);
}

void FluidSynthesizer::setGenerator(int channel, int generator, float value) {
    fluid_synth_set_gen(synth_, channel, generator, value);
}

void FluidSynthesizer::controller(int channel, int number, int value) {
    if (!ready() || !validChannel(channel)) return;
    switch (number) {
        case 126:  // mono mode
        case 127:  // poly mode
            fluid_synth_reset_basic_channel(synth_, channel);
            fluid_synth_set_basic_channel(synth_, channel,
                                          number == 126 ? FLUID_CHANNEL_MODE_OMNIOFF_MONO : FLUID_CHANNEL_MODE_OMNIOFF_POLY, 1);
            return;
        case 5:  // portamento time
        {
            // FluidSynth reads controllers 5 and 37 together as milliseconds.
            const int ms = portamentoMilliseconds(value);
            fluid_synth_cc(synth_, channel, 5, ms / 128);
            fluid_synth_cc(synth_, channel, 37, ms % 128);
            return;
        }
        case 79: return;  // filter type: see notRendered()
        case 80:
        case 81:
        case 82:
            for (const GeneratorMapping& m : kFilterEnvelope)
                if (m.lsb == number) setGenerator(channel, m.generator, (value - 64) * m.perStep);
            return;
        default: fluid_synth_cc(synth_, channel, number, value); return;
    }
}

void FluidSynthesizer::programChange(int channel, int bank, int program) {
    if (!ready() || !validChannel(channel)) return;
    fluid_synth_bank_select(synth_, channel, static_cast<unsigned>(bank));
    fluid_synth_program_change(synth_, channel, program);
}

void FluidSynthesizer::pitchBend(int channel, int value) {
    if (ready() && validChannel(channel)) fluid_synth_pitch_bend(synth_, channel, value);
}

void FluidSynthesizer::nrpn(int channel, int msb, int lsb, int value) {
    if (!ready() || !validChannel(channel)) return;
    if (msb == 0x01) {
        for (const GeneratorMapping& m : kVoiceParameters) {
            if (m.lsb == lsb) {
                setGenerator(channel, m.generator, (value - 64) * m.perStep);
                return;
            }
        }
    } else if (msb == 0x37 && (lsb == 0x5E || lsb == 0x07)) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            (lsb == 0x5E ? masterVolume_ : synthVolume_) = value;
        }
        applyGain();
        return;
    } else if (msb == 0x37) {
        if (nameOf(kGlobalParameters, lsb) != nullptr) return;  // see notRendered()
    } else if (msb == 0x3A || msb == 0x3B) {
        effectBlockParameter(msb - 0x3A, lsb, value);
        return;
    }
    unmapped("NRPN " + hexByte(msb) + " " + hexByte(lsb));
}

void FluidSynthesizer::rpn(int channel, int msb, int lsb, int value) {
    if (!ready() || !validChannel(channel)) return;
    if (msb == 0 && lsb == 0) {
        fluid_synth_pitch_wheel_sens(synth_, channel, value);
    } else if (msb == 0 && lsb == 1) {
        setGenerator(channel, GEN_FINETUNE, (value - 64) * 100.0f / 64.0f);  // cents
    } else if (msb == 0 && lsb == 2) {
        setGenerator(channel, GEN_COARSETUNE, static_cast<float>(value - 64));  // semitones
    } else {
        unmapped("RPN " + hexByte(msb) + " " + hexByte(lsb));
    }
}

void FluidSynthesizer::effectBlockParameter(int block, int lsb, int value) {
    switch (lsb) {
        case 0x30:  // modulation type, 0 = off: FluidSynth's chorus stands in for every type
        {
            std::lock_guard<std::mutex> lock(mutex_);
            modulationOn_[block] = value != 0;
        }
            updateChorusSends();
            return;
        case 0x31: {
            std::lock_guard<std::mutex> lock(mutex_);
            modulationLevel_[block] = value;
        }
            updateChorusSends();
            return;
        case 0x36:  // rate: 0.1 to 5 Hz
            fluid_synth_set_chorus_group_speed(synth_, -1, 0.1 + value * 4.9 / 127.0);
            return;
        case 0x37:  // depth: 0 to 20 ms
            fluid_synth_set_chorus_group_depth(synth_, -1, value * 20.0 / 127.0);
            return;
        default: break;
    }
    // Known ones are in notRendered(); anything else is named once for both
    // blocks.
    if (nameOf(kBlockParameters, lsb) == nullptr) unmapped("effect block parameter " + hexByte(lsb));
}

void FluidSynthesizer::updateChorusSends() {
    // A channel routed to a block whose modulation is on sends to the
    // chorus at the block's modulation level.
    std::array<int, kChannels> sends{};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int ch = 0; ch < kChannels; ++ch) {
            const int block = routing_[ch] - 1;
            sends[ch] = block >= 0 && modulationOn_[block] ? modulationLevel_[block] : 0;
        }
    }
    for (int ch = 0; ch < kChannels; ++ch) fluid_synth_cc(synth_, ch, 93, sends[ch]);
}

void FluidSynthesizer::applyGain() {
    float gain;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        gain = 0.5f * static_cast<float>(masterVolume_) / 64.0f * static_cast<float>(synthVolume_) / 100.0f;
    }
    if (synth_ != nullptr) fluid_synth_set_gain(synth_, gain);
}

void FluidSynthesizer::gsParameter(int port, std::uint32_t address, int value) {
    if (!ready()) return;
    const int hi = static_cast<int>(address >> 16), mid = static_cast<int>((address >> 8) & 0xFF),
              lo = static_cast<int>(address & 0xFF);
    if (address == 0x40007F) {  // GS reset
        fluid_synth_system_reset(synth_);
        giveEveryChannelItsOwnMode();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            routing_.fill(0);
        }
        updateChorusSends();
        return;
    }
    if (hi == 0x40 && mid == 0x01) {  // reverb
        switch (lo) {
            case 0x30:  // type: the delay types have no equivalent and keep the last room
                setReverb(&ReverbState::type, std::clamp(value, 0, 5));
                return;
            case 0x32: setReverb(&ReverbState::preLowPass, std::clamp(value, 0, 7)); return;
            case 0x33: fluid_synth_set_reverb_group_level(synth_, -1, value / 127.0); return;
            case 0x34: setReverb(&ReverbState::time, std::clamp(value, 0, 127)); return;
            case 0x35:  // delay feedback and pre-delay: see notRendered()
            case 0x37: return;
            default: break;
        }
    }
    if ((hi == 0x40 || hi == 0x50) && (mid & 0xF0) == 0x10 && lo == 0x15) {
        // A part's rhythm setting: 0 plays melodies, anything else drums.
        const int channel = (mid & 0x0F) + (hi == 0x50 ? 16 : 0);
        fluid_synth_set_channel_type(synth_, channel, value == 0 ? CHANNEL_TYPE_MELODIC : CHANNEL_TYPE_DRUM);
        return;
    }
    if (hi == 0x40 && (mid & 0xF0) == 0x40 && lo == 0x22) {
        // Effect-block routing of the channel on the selected port.
        const int channel = (mid & 0x0F) + (port == 2 ? 16 : 0);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            routing_[channel] = value == 1 || value == 2 ? value : 0;
        }
        updateChorusSends();
        return;
    }
    unmapped("GS parameter " + hexByte(hi) + " " + hexByte(mid) + " " + hexByte(lo));
}

int FluidSynthesizer::portamentoMilliseconds(int value) {
    // A square law: fine steps where glides are short, about a second and a
    // half at the top. 0 -> 2 ms, 20 -> 39 ms, 64 -> 382 ms, 127 -> 1500 ms.
    const double v = std::clamp(value, 0, 127) / 127.0;
    return static_cast<int>(2.0 + 1498.0 * v * v + 0.5);
}

FluidSynthesizer::ReverbSetting FluidSynthesizer::reverbSetting(int type, int time, int preLowPass) {
    // Each room type its own size, brightness and width; the time scales
    // the size, so that a longer time gives a longer tail in every type.
    struct Character {
        double room, damp, width;
    };
    static constexpr Character kTypes[] = {
        {0.50, 0.60, 0.50},  // room 1
        {0.60, 0.50, 0.60},  // room 2
        {0.70, 0.40, 0.70},  // room 3
        {0.85, 0.30, 0.90},  // hall 1
        {1.00, 0.20, 1.00},  // hall 2
        {0.90, 0.05, 0.80},  // plate: bright
    };
    const Character& c = kTypes[std::clamp(type, 0, 5)];
    ReverbSetting r;
    r.roomSize = c.room * (0.3 + 0.7 * std::clamp(time, 0, 127) / 127.0);
    // The pre-filter (0..7) darkens whatever the type's own brightness.
    r.damping = c.damp + (1.0 - c.damp) * std::clamp(preLowPass, 0, 7) / 7.0;
    r.width = 100.0 * c.width;
    return r;
}

void FluidSynthesizer::setReverb(int ReverbState::*field, int value) {
    ReverbSetting r;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reverb_.*field = value;
        r = reverbSetting(reverb_.type, reverb_.time, reverb_.preLowPass);
    }
    fluid_synth_set_reverb_group_roomsize(synth_, -1, r.roomSize);
    fluid_synth_set_reverb_group_damp(synth_, -1, r.damping);
    fluid_synth_set_reverb_group_width(synth_, -1, r.width);
}

void FluidSynthesizer::unmapped(const std::string& parameter) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!named_.insert(parameter).second) return;
    }
    console_(name_ + ": " + parameter + " has no FluidSynth equivalent; not rendered.");
}
