#pragma once
// What the simulator sounds like: the chip's stand-in behind the
// synthesizer link and a second synthesizer behind the MIDI output, each fed
// by a link decoder.
//
// Two ways to listen. Live, an audio callback pulls the mix of both as it
// plays. Recorded, every piece of bytes is applied at the moment it arrived:
// before it is decoded, both synthesizers are rendered up to that moment
// into their recordings, so the recording holds what would have been heard,
// in real time, whatever the machine's audio device.
//
// Thread-safe: the two port readers and the audio callback meet at one mutex,
// which is never held across I/O.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/FluidSynthesizer.h"
#include "sim/LinkDecoder.h"
#include "sim/WavFile.h"

class SoundStage {
public:
    using Clock = std::chrono::steady_clock;
    using ConsoleLine = FluidSynthesizer::ConsoleLine;

    SoundStage(const std::string& soundfont, const ConsoleLine& console);

    // From the port readers.
    void fromLink(const std::uint8_t* data, std::size_t length, Clock::time_point when);
    void fromMidiOut(const std::uint8_t* data, std::size_t length, Clock::time_point when);

    // Recording starts at `start` (bytes before it set the synthesizers up
    // without being heard) and ends at finishRecording.
    void startRecording(Clock::time_point start);
    void finishRecording(Clock::time_point end);
    // The recordings: the chip's stand-in, and the MIDI output's synthesizer.
    const WavFile& chipRecording() const { return chip_; }
    const WavFile& midiOutRecording() const { return midiOut_; }

    // For the audio callback: `frames` stereo frames of both synthesizers
    // mixed.
    void renderLive(float* interleaved, int frames);

    bool ready() const { return chipSynth_->ready(); }

private:
    void apply(LinkDecoder& decoder, const std::uint8_t* data, std::size_t length, Clock::time_point when);
    void renderUntil(Clock::time_point when);  // with mutex_ held

    std::unique_ptr<FluidSynthesizer> chipSynth_;
    std::unique_ptr<FluidSynthesizer> midiOutSynth_;
    LinkDecoder chipDecoder_;
    LinkDecoder midiOutDecoder_;

    std::mutex mutex_;
    bool recording_ = false;
    Clock::time_point start_;
    WavFile chip_;
    WavFile midiOut_;
    std::vector<float> scratch_;
};
