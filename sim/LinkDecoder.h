#pragma once
// Takes apart the byte stream of the synthesizer link (or of a plain MIDI
// port) and drives a Synthesizer with what it says.
//
// The stream may arrive in pieces of any size: a message split across reads,
// a parameter number sent long before its data entry, other channels'
// messages in between, all decode as if the bytes had come at once.
//
// On the link, F5 01 / F5 02 select the port that the following channel
// messages address (channels 0..15 or 16..31). Running status is honoured;
// as in MIDI, a system-common message (the port select among them) or a
// system-exclusive block ends it, and real-time bytes (F8..FF) may appear
// anywhere without disturbing anything.
//
// Not thread-safe: one reader thread feeds one decoder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/Synthesizer.h"

class LinkDecoder {
public:
    explicit LinkDecoder(Synthesizer& synth);

    void feed(const std::uint8_t* data, std::size_t length);

    // The currently selected port, 1 or 2.
    int port() const { return port_; }

private:
    struct ChannelState {
        int bank = 0;
        // Parameter number last selected, -1 = none; `registered` tells which
        // pair of controllers selected it.
        int paramMsb = -1;
        int paramLsb = -1;
        bool registered = false;
    };

    void byte(std::uint8_t b);
    void channelMessage();
    void controller(int channel, int number, int value);
    void systemExclusive();

    Synthesizer& synth_;
    int port_ = 1;
    std::uint8_t status_ = 0;  // running status, 0 = none
    std::uint8_t data_[2] = {0, 0};
    int have_ = 0;
    bool portSelect_ = false;  // the next data byte is a port number
    bool inSysex_ = false;
    std::vector<std::uint8_t> sysex_;
    std::array<ChannelState, 32> channels_{};
};
