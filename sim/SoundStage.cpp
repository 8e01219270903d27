/*
 * Turns the bytes of two ports into sound with one synthesizer per port, either as two timed
 * recordings or as a live mix. Bytes pass through the port's decoder into its synthesizer; while
 * recording, the sound up to their arrival time is rendered first. One mutex guards the
 * synthesizers, files and scratch buffers, since bytes, rendering and control calls share them. A
 * recording needs openRecordings, then startRecording, then finishRecording.
 */
#include "sim/SoundStage.h"

#include <algorithm>

#include "sim/Limiter.h"

SoundStage::SoundStage(const std::string& soundfont, const ConsoleLine& console)
    : chipSynth_(std::make_unique<FluidSynthesizer>(soundfont, "chip stand-in", console)),
      midiOutSynth_(std::make_unique<FluidSynthesizer>(soundfont, "MIDI output synthesizer", console)),
      chipDecoder_(*chipSynth_),
      midiOutDecoder_(*midiOutSynth_),
      console_(console) {}

void SoundStage::fromLink(const std::uint8_t* data, std::size_t length, Clock::time_point when) {
    apply(chipDecoder_, data, length, when);
}

void SoundStage::fromMidiOut(const std::uint8_t* data, std::size_t length, Clock::time_point when) {
    apply(midiOutDecoder_, data, length, when);
}

void SoundStage::apply(LinkDecoder& decoder, const std::uint8_t* data, std::size_t length, Clock::time_point when) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Rendering must come before feeding: otherwise a note would already sound in the stretch
    // before its bytes arrived.
    if (recording_) renderUntil(when);
    decoder.feed(data, length);
}

bool SoundStage::openRecordings(const std::string& chipPath, const std::string& midiOutPath, Failure failed,
                                std::string& error, std::uint64_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    failed_ = std::move(failed);
    for (WavWriter* w : {&chip_, &midiOut_}) {
        if (!w->open(w == &chip_ ? chipPath : midiOutPath, FluidSynthesizer::kSampleRate, limit)) {
            error = w->error();
            return false;
        }
    }
    return true;
}

void SoundStage::startRecording(Clock::time_point start) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recording needs both files open; with only one, bytes still reach the synthesizers but
    // nothing is rendered here.
    recording_ = chip_.isOpen() && midiOut_.isOpen();
    start_ = start;
    rendered_ = 0;
}

bool SoundStage::finishRecording(Clock::time_point end, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (recording_) renderUntil(end);
    recording_ = false;
    bool ok = true;
    for (WavWriter* w : {&chip_, &midiOut_}) {
        // finish() runs on both files even if the first fails; the first error is the one
        // reported.
        if (!w->finish() && ok) {
            error = w->error();
            ok = false;
        }
    }
    return ok;
}

std::uint64_t SoundStage::recordedFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return chip_.frames();
}

void SoundStage::renderUntil(Clock::time_point when) {
    if (when <= start_) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(when - start_).count();
    // The target is counted from the start, not added up per call, so rounding never accumulates:
    // 1,500,000 microseconds give 1.5 times the sample rate.
    const auto target = static_cast<std::uint64_t>(elapsed) * FluidSynthesizer::kSampleRate / 1000000;
    // Bytes that arrive on the other port a little after a later moment was
    // rendered are applied where the recording stands.
    constexpr std::uint64_t kBlock = 512;
    scratch_.resize(2 * kBlock);
    scratchOut_.resize(2 * kBlock);
    while (recording_ && rendered_ < target) {
        // The last block is cut to fit: from 0 to a target of 1200 frames, the blocks are 512, 512
        // and 176.
        const auto frames = static_cast<int>(std::min(kBlock, target - rendered_));
        chipSynth_->render(scratch_.data(), frames);
        midiOutSynth_->render(scratchOut_.data(), frames);
        limiter::limit(scratch_.data(), 2 * static_cast<std::size_t>(frames));
        limiter::limit(scratchOut_.data(), 2 * static_cast<std::size_t>(frames));
        rendered_ += static_cast<std::uint64_t>(frames);
        // The chip's recording first, so that a file system that fills up
        // always names the same file.
        if (chip_.append(scratch_.data(), static_cast<std::size_t>(frames)) &&
            midiOut_.append(scratchOut_.data(), static_cast<std::size_t>(frames)))
            continue;
        recording_ = false;
        const WavWriter& stopped = chip_.error().empty() && !chip_.limitReached() ? midiOut_ : chip_;
        if (!stopped.error().empty()) {
            // Called with mutex_ held, so the callback must not call back into a method here that
            // locks it.
            if (failed_) failed_(stopped.error());
        } else if (console_) {
            console_("recording stopped: " + stopped.path() +
                     " has reached the largest size a WAV file can state; the run goes on without recording");
        }
    }
}

// `interleaved` must hold two floats per frame. The limiter runs once, on the sum, because two
// signals within range can exceed it together.
void SoundStage::renderLive(float* interleaved, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = static_cast<std::size_t>(frames) * 2;
    if (scratch_.size() < n) scratch_.resize(n);
    chipSynth_->render(interleaved, frames);
    midiOutSynth_->render(scratch_.data(), frames);
    for (std::size_t i = 0; i < n; ++i) interleaved[i] += scratch_[i];
    limiter::limit(interleaved, n);
}
