#pragma once
// Builds the byte stream expected on a port, written independently of the
// code under test: for the synthesizer link it inserts the port-select
// message whenever a channel lies on the other port.

#include <initializer_list>
#include <string>

#include "PtyPort.h"

class Wire {
public:
    // `link`: the synthesizer link (port selection); otherwise the MIDI output.
    explicit Wire(bool link = true, int activePort = 1) : link_(link), active_(activePort) {}

    Wire& noteOn(int ch, int note, int velocity) { return channel(0x90, ch, {note, velocity}); }
    Wire& noteOff(int ch, int note, int velocity = 0) { return channel(0x80, ch, {note, velocity}); }
    Wire& cc(int ch, int controller, int value) { return channel(0xB0, ch, {controller, value}); }
    Wire& pitch(int ch, int value) { return channel(0xE0, ch, {value & 0x7F, value >> 7}); }
    Wire& nrpn(int ch, int msb, int lsb, int value) {
        return channel(0xB0, ch, {0x63, msb, 0x62, lsb, 0x06, value});
    }
    Wire& rpn(int ch, int msb, int lsb, int value) { return channel(0xB0, ch, {0x65, msb, 0x64, lsb, 0x06, value}); }
    Wire& program(int ch, int bank, int program) {
        channel(0xB0, ch, {0x00, bank});
        return raw({0xC0 + (ch & 0x0F), program});
    }
    // A system-exclusive block sent without port selection.
    Wire& sysex(std::initializer_list<int> data) { return raw(data); }
    // A system-exclusive block after selecting the port of `ch`.
    Wire& sysexTo(int ch, std::initializer_list<int> data) {
        select(ch);
        return raw(data);
    }
    // The 11-byte reverb/GS parameter message.
    Wire& gs(int address, int value) {
        return sysex({0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x01, address, value, 0x00, 0xF7});
    }
    // Effect-block routing of a channel.
    Wire& routing(int ch, int value) {
        return sysexTo(ch, {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x40 + (ch & 0x0F), 0x22, value, 0x00, 0xF7});
    }
    Wire& raw(std::initializer_list<int> data) {
        for (int b : data) bytes.push_back(static_cast<unsigned char>(b));
        return *this;
    }
    Wire& append(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    int activePort() const { return active_; }

    Bytes bytes;

private:
    void select(int ch) {
        if (!link_) return;
        const int want = ch >= 16 ? 2 : 1;
        if (want != active_) {
            bytes.push_back(0xF5);
            bytes.push_back(static_cast<unsigned char>(want));
            active_ = want;
        }
    }
    Wire& channel(int status, int ch, std::initializer_list<int> data) {
        select(ch);
        bytes.push_back(static_cast<unsigned char>(status + (ch & 0x0F)));
        for (int b : data) bytes.push_back(static_cast<unsigned char>(b));
        return *this;
    }

    bool link_;
    int active_;
};

// Empty when equal; otherwise where the two streams part and what follows.
std::string streamDifference(const Bytes& got, const Bytes& expected);
