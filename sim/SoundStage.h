#pragma once
// What the simulator sounds like: the chip's stand-in behind the
// synthesizer link and a second synthesizer behind the MIDI output, each fed
// by a link decoder.
//
// Two ways to listen. Live, an audio callback pulls the mix of both as it
// plays. Recorded, every piece of bytes is applied at the moment it arrived:
// before it is decoded, both synthesizers are rendered up to that moment
// into their recordings, so the recording holds what would have been heard,
// in real time, whatever the machine's audio device. Recordings go to their
// files as they are rendered; nothing of them is kept in memory.
//
// Both ways pass the sound through a soft limiter (sim/Limiter.h), so that
// a loud chord is never cut off at full scale.
//
// Thread-safe: the two port readers and the audio callback meet at one mutex,
// which is never held across I/O other than the recordings' own writes.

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
    // Called once, with the mutex held, when a recording cannot be written;
    // recording stops there.
    using Failure = std::function<void(const std::string& message)>;

    SoundStage(const std::string& soundfont, const ConsoleLine& console);

    // From the port readers.
    void fromLink(const std::uint8_t* data, std::size_t length, Clock::time_point when);
    void fromMidiOut(const std::uint8_t* data, std::size_t length, Clock::time_point when);

    // Creates the two recordings' files (the chip's stand-in, and the MIDI
    // output's synthesizer); `limit` is each file's largest data size in
    // bytes. False with `error` set when they cannot be.
    bool openRecordings(const std::string& chipPath, const std::string& midiOutPath, Failure failed,
                        std::string& error, std::uint64_t limit = WavWriter::kFormatLimit);
    // Recording starts at `start` (bytes before it set the synthesizers up
    // without being heard) and ends at finishRecording, which completes both
    // files; false with `error` naming the file when any write failed.
    void startRecording(Clock::time_point start);
    bool finishRecording(Clock::time_point end, std::string& error);
    // Frames recorded so far.
    std::uint64_t recordedFrames();

    // For the audio callback: `frames` stereo frames of both synthesizers
    // mixed.
    void renderLive(float* interleaved, int frames);

    bool ready() const { return chipSynth_->ready(); }
    // Why either synthesizer could not load the soundfont; empty when both did.
    std::string loadError() const {
        return chipSynth_->loadError().empty() ? midiOutSynth_->loadError() : chipSynth_->loadError();
    }

private:
    void apply(LinkDecoder& decoder, const std::uint8_t* data, std::size_t length, Clock::time_point when);
    void renderUntil(Clock::time_point when);  // with mutex_ held

    std::unique_ptr<FluidSynthesizer> chipSynth_;
    std::unique_ptr<FluidSynthesizer> midiOutSynth_;
    LinkDecoder chipDecoder_;
    LinkDecoder midiOutDecoder_;
    ConsoleLine console_;

    std::mutex mutex_;
    bool recording_ = false;
    Clock::time_point start_;
    std::uint64_t rendered_ = 0;  // frames since start_
    WavWriter chip_;
    WavWriter midiOut_;
    Failure failed_;
    std::vector<float> scratch_;
    std::vector<float> scratchOut_;
};
