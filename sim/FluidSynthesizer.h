#pragma once
// The synthesizer chip's stand-in: FluidSynth with a General MIDI soundfont
// on 32 channels, driven through the Synthesizer calls of the link decoder.
//
// Every voice and effect parameter of the chip goes to FluidSynth's nearest
// equivalent (envelopes, filter, vibrato, tuning, reverb, chorus). What has
// none is listed once (notRendered(), said at the start), so that a player
// knows what the simulator does not render without a line per parameter;
// a parameter the chip does not know at all is named the first time it
// arrives.
//
// Thread-safe: FluidSynth serialises its own calls, and the few values kept
// here are guarded by a mutex of their own. The audio side calls render().

#include <fluidsynth.h>

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "sim/Synthesizer.h"

class FluidSynthesizer : public Synthesizer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 32;

    using ConsoleLine = std::function<void(const std::string&)>;

    // `name` prefixes the console lines ("chip", "MIDI output").
    FluidSynthesizer(const std::string& soundfont, std::string name, ConsoleLine console);
    ~FluidSynthesizer() override;
    FluidSynthesizer(const FluidSynthesizer&) = delete;
    FluidSynthesizer& operator=(const FluidSynthesizer&) = delete;

    // False when FluidSynth or the soundfont could not be set up; the calls
    // then do nothing and render() gives silence.
    bool ready() const { return soundfontId_ >= 0; }
    // Why the soundfont could not be loaded (FluidSynth's reason); empty
    // when it was, or when there was none to load.
    const std::string& loadError() const { return loadError_; }

    // Writes `frames` stereo frames to `interleaved` (left, right, ...).
    void render(float* interleaved, int frames);

    void noteOn(int channel, int note, int velocity) override;
    void noteOff(int channel, int note) override;
    void controller(int channel, int number, int value) override;
    void programChange(int channel, int bank, int program) override;
    void pitchBend(int channel, int value) override;
    void nrpn(int channel, int msb, int lsb, int value) override;
    void rpn(int channel, int msb, int lsb, int value) override;
    void gsParameter(int port, std::uint32_t address, int value) override;

    // The chip's parameters that have no FluidSynth equivalent, as one
    // phrase ("the equaliser, distortion, ...").
    static const char* notRendered();

    // The soundfont the simulator uses: fluid-soundfont-gm when installed,
    // else TimGM6mb; empty when neither is there.
    static std::string defaultSoundfont();

    // The glide of the chip's portamento time 0..127, in milliseconds.
    static int portamentoMilliseconds(int value);
    // FluidSynth's reverb for the chip's reverb type (0..5 rooms, halls and
    // plate), time (0..127) and pre-filter (0..7).
    struct ReverbSetting {
        double roomSize = 0, damping = 0, width = 0;
    };
    static ReverbSetting reverbSetting(int type, int time, int preLowPass);

private:
    void giveEveryChannelItsOwnMode();
    void effectBlockParameter(int block, int lsb, int value);
    void updateChorusSends();
    void applyGain();
    // Names a parameter that has no FluidSynth equivalent, once.
    void unmapped(const std::string& parameter);
    void setGenerator(int channel, int generator, float value);
    struct ReverbState {
        int type = 4, time = 64, preLowPass = 0;
    };
    // Sets one of the reverb's values and gives FluidSynth all of them.
    void setReverb(int ReverbState::*field, int value);

    std::string name_;
    std::string loadError_;
    ConsoleLine console_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundfontId_ = -1;

    std::mutex mutex_;  // everything below
    std::set<std::string> named_;
    int masterVolume_ = 64;
    int synthVolume_ = 100;
    std::array<int, kChannels> routing_{};  // effect block + 1, 0 = none
    std::array<bool, 2> modulationOn_{};
    std::array<int, 2> modulationLevel_{};
    ReverbState reverb_;
};
