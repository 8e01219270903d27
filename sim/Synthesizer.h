#pragma once
// What the link decoder drives: the calls a synthesizer receives once the
// link's byte stream has been taken apart. Channels are 0..31: the link's
// port select has already been folded in (port 2 holds channels 16..31).
//
// Kept small so that a recorder can stand behind it in tests and a software
// synthesizer behind it in the simulator.

#include <cstdint>

class Synthesizer {
public:
    virtual ~Synthesizer() = default;

    virtual void noteOn(int channel, int note, int velocity) = 0;
    // A note-on with velocity 0 arrives here too.
    virtual void noteOff(int channel, int note) = 0;
    // Every controller except bank select and the parameter-number and
    // data-entry controllers, which the decoder turns into the calls below.
    virtual void controller(int channel, int number, int value) = 0;
    // The bank is the last bank select (controller 0) seen on the channel.
    virtual void programChange(int channel, int bank, int program) = 0;
    // 14-bit value, 8192 = centre.
    virtual void pitchBend(int channel, int value) = 0;
    // A data entry (controller 6) after a complete parameter number.
    virtual void nrpn(int channel, int msb, int lsb, int value) = 0;
    virtual void rpn(int channel, int msb, int lsb, int value) = 0;
    // A GS data-set message (F0 41 dev 42 12 a1 a2 a3 value ... F7): the
    // 24-bit address, its first data byte, and the link port (1 or 2) that
    // was selected when it arrived, which tells the part addresses of the
    // form 40 4x yy which half of the 32 channels they mean.
    virtual void gsParameter(int port, std::uint32_t address, int value) = 0;
};
