#include "sim/SoundStage.h"

#include <algorithm>

SoundStage::SoundStage(const std::string& soundfont, const ConsoleLine& console)
    : chipSynth_(std::make_unique<FluidSynthesizer>(soundfont, "chip stand-in", console)),
      midiOutSynth_(std::make_unique<FluidSynthesizer>(soundfont, "MIDI output synthesizer", console)),
      chipDecoder_(*chipSynth_),
      midiOutDecoder_(*midiOutSynth_) {}

void SoundStage::fromLink(const std::uint8_t* data, std::size_t length, Clock::time_point when) {
    apply(chipDecoder_, data, length, when);
}

void SoundStage::fromMidiOut(const std::uint8_t* data, std::size_t length, Clock::time_point when) {
    apply(midiOutDecoder_, data, length, when);
}

void SoundStage::apply(LinkDecoder& decoder, const std::uint8_t* data, std::size_t length, Clock::time_point when) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (recording_) renderUntil(when);
    decoder.feed(data, length);
}

void SoundStage::startRecording(Clock::time_point start) {
    std::lock_guard<std::mutex> lock(mutex_);
    recording_ = true;
    start_ = start;
    chip_.samples.clear();
    midiOut_.samples.clear();
}

void SoundStage::finishRecording(Clock::time_point end) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!recording_) return;
    renderUntil(end);
    recording_ = false;
}

void SoundStage::renderUntil(Clock::time_point when) {
    if (when <= start_) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(when - start_).count();
    const std::size_t target = static_cast<std::size_t>(elapsed * FluidSynthesizer::kSampleRate / 1000000);
    // Bytes that arrive on the other port a little after a later moment was
    // rendered are applied where the recording stands.
    constexpr std::size_t kBlock = 512;
    while (chip_.frames() < target) {
        const std::size_t frames = std::min(kBlock, target - chip_.frames());
        const std::size_t at = chip_.samples.size();
        chip_.samples.resize(at + 2 * frames);
        midiOut_.samples.resize(at + 2 * frames);
        chipSynth_->render(chip_.samples.data() + at, static_cast<int>(frames));
        midiOutSynth_->render(midiOut_.samples.data() + at, static_cast<int>(frames));
    }
}

void SoundStage::renderLive(float* interleaved, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = static_cast<std::size_t>(frames) * 2;
    if (scratch_.size() < n) scratch_.resize(n);
    chipSynth_->render(interleaved, frames);
    midiOutSynth_->render(scratch_.data(), frames);
    for (std::size_t i = 0; i < n; ++i) interleaved[i] += scratch_[i];
}
