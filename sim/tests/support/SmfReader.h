#pragma once
// A Standard MIDI File read back independently of the simulator's writer,
// and a port's byte stream cut into messages the same independent way, so
// that tests can compare the two.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct SmfEvent {
    std::uint32_t tick = 0;           // absolute
    std::vector<std::uint8_t> bytes;  // a channel message, or F0 + the system-exclusive data
    bool operator==(const SmfEvent&) const = default;
};
// For test failures: "tick: 90 3C 64".
void PrintTo(const SmfEvent& e, std::ostream* os);

struct Smf {
    int format = -1;
    int division = 0;
    std::vector<std::vector<SmfEvent>> tracks;  // channel and system-exclusive events only
    std::vector<std::string> trackNames;
    std::vector<int> trackPorts;  // each track's MIDI port meta event (FF 21), -1 without one
    // Tempo changes (FF 51) in tick order: {tick, microseconds per quarter}.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;
    bool endsWell = true;  // every track ended with its end-of-track event, inside its chunk
    std::vector<std::uint32_t> endTicks;  // each track's end-of-track event, absolute
    std::string error;     // why it could not be read
};

Smf readSmf(const std::string& path);

// When a tick falls, in seconds from the start, as a sequencer reads it:
// the header's ticks per quarter note and the tempo in force (120 beats a
// minute until the first tempo event).
double smfSeconds(const Smf& smf, std::uint32_t tick);

// The messages of a port's bytes, by the link's half (F5 01 / F5 02) they
// were sent on; a port that never selects one has everything in half 0.
std::vector<std::vector<std::vector<std::uint8_t>>> portMessages(const std::string& bytes);
