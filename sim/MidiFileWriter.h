#pragma once
// A port's traffic as a Standard MIDI File that a sequencer opens: every
// channel and system-exclusive message in order, at its time in the run, one
// tick a millisecond (500 ticks a quarter note at the default 120 beats a
// minute, which the file states). The MIDI output makes a file of format 0;
// the synthesizer link, whose port selection switches between two halves of
// 16 channels, makes one of format 1 with a track for each half, named
// and given its MIDI port, as sequencers read channels 17 to 32.
//
// Written as the bytes arrive, so that a run of any length costs no more
// memory than a short one: the first track goes straight into the file,
// the second into a file beside it that is appended at the end. Finished
// whatever ends the run; after a failed write the file is completed up to
// the last whole message written.
//
// Thread-safe: the port's reader feeds it, the run's end finishes it.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/MidiSplitter.h"

class MidiFileWriter {
public:
    using Clock = std::chrono::steady_clock;
    // Called once, when a write fails; the file stops growing there.
    using Failure = std::function<void(const std::string& message)>;

    // One track name per track: one track (format 0) or two (format 1, the
    // link's halves).
    MidiFileWriter() : splitter_([this](const std::uint8_t* m, std::size_t n, int port) { message(m, n, port); }) {}
    ~MidiFileWriter();
    MidiFileWriter(const MidiFileWriter&) = delete;
    MidiFileWriter& operator=(const MidiFileWriter&) = delete;

    // Creates the file (and the second track's file beside it); false with
    // `error` set when it cannot.
    bool open(const std::string& path, const std::vector<std::string>& trackNames, Failure failed, std::string& error);
    // Messages before `start` are placed at its time, tick 0.
    void startAt(Clock::time_point start);
    // Bytes as the port carried them, and when they arrived.
    void feed(const std::uint8_t* data, std::size_t length, Clock::time_point when);
    // Completes the file; false with `error` set when a write failed at any
    // time (the file then holds what was written before). Given the run's
    // end, every track ends there (a sequencer then shows the whole run, as
    // long as its audio); otherwise at its last event.
    bool finish(std::string& error, std::optional<Clock::time_point> end = std::nullopt);

private:
    struct Track {
        std::string path;
        std::FILE* file = nullptr;
        std::uint32_t tick = 0;     // of the last event written
        std::uint64_t written = 0;  // event bytes written whole
        std::uint64_t endSize = 0;  // the end-of-track event as finished
    };
    void message(const std::uint8_t* data, std::size_t length, int port);  // from the splitter, mutex held
    bool writeEvent(Track& t, const std::vector<std::uint8_t>& event);
    void fail(const std::string& path);

    std::mutex mutex_;
    MidiSplitter splitter_;
    std::vector<Track> tracks_;
    std::string path_;
    Failure failed_;
    std::string error_;
    bool open_ = false;
    bool started_ = false;
    Clock::time_point start_{};
    std::uint32_t now_ = 0;  // tick of the bytes being fed
    std::vector<std::uint8_t> event_;
    std::vector<std::uint8_t> withEnd_;
};
