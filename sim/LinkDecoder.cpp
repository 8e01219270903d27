#include "sim/LinkDecoder.h"

namespace {

constexpr std::size_t kLongestSysex = 256;  // longer blocks are no GS parameter

int dataLength(std::uint8_t status) {
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0: return 1;
        default: return 2;
    }
}

}  // namespace

LinkDecoder::LinkDecoder(Synthesizer& synth) : synth_(synth) { sysex_.reserve(kLongestSysex); }

void LinkDecoder::feed(const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) byte(data[i]);
}

void LinkDecoder::byte(std::uint8_t b) {
    if (b >= 0xF8) return;  // real-time: clock, start, stop, active sensing, reset

    if (b & 0x80) {
        if (inSysex_) {
            inSysex_ = false;
            if (b == 0xF7) {
                systemExclusive();
                return;
            }
            // Any other status byte aborts the block and is taken as itself.
        }
        portSelect_ = false;
        have_ = 0;
        if (b < 0xF0) {
            status_ = b;
            return;
        }
        status_ = 0;  // system messages end running status
        if (b == 0xF0) {
            inSysex_ = true;
            sysex_.clear();
            sysex_.push_back(b);
        } else if (b == 0xF5) {
            portSelect_ = true;
        }
        // Other system-common messages (song position, tune request, ...)
        // mean nothing to the chip; their data bytes fall on no status.
        return;
    }

    if (inSysex_) {
        if (sysex_.size() < kLongestSysex) sysex_.push_back(b);
        return;
    }
    if (portSelect_) {
        portSelect_ = false;
        if (b == 1 || b == 2) port_ = b;
        return;
    }
    if (status_ == 0) return;  // data without a status: nothing to attach it to
    data_[have_++] = b;
    if (have_ < dataLength(status_)) return;
    have_ = 0;
    channelMessage();
}

void LinkDecoder::channelMessage() {
    const int channel = (status_ & 0x0F) + (port_ == 2 ? 16 : 0);
    const int a = data_[0], v = data_[1];
    switch (status_ & 0xF0) {
        case 0x80: synth_.noteOff(channel, a); break;
        case 0x90:
            if (v == 0)
                synth_.noteOff(channel, a);
            else
                synth_.noteOn(channel, a, v);
            break;
        case 0xB0: controller(channel, a, v); break;
        case 0xC0: synth_.programChange(channel, channels_[channel].bank, a); break;
        case 0xE0: synth_.pitchBend(channel, a | (v << 7)); break;
        default: break;  // key and channel pressure: the chip has no use for them
    }
}

void LinkDecoder::controller(int channel, int number, int value) {
    ChannelState& c = channels_[channel];
    switch (number) {
        case 0: c.bank = value; return;
        case 32: return;  // bank select LSB: one bank byte is all the link uses
        case 99:          // NRPN MSB, LSB
        case 98:
        case 101:  // RPN MSB, LSB
        case 100: {
            const bool registered = number >= 100;
            if (registered != c.registered) c.paramMsb = c.paramLsb = -1;
            c.registered = registered;
            (number == 99 || number == 101 ? c.paramMsb : c.paramLsb) = value;
            return;
        }
        case 6:
            if (c.paramMsb < 0 || c.paramLsb < 0) return;
            if (c.registered) {
                if (c.paramMsb == 0x7F && c.paramLsb == 0x7F) return;  // the null parameter
                synth_.rpn(channel, c.paramMsb, c.paramLsb, value);
            } else {
                synth_.nrpn(channel, c.paramMsb, c.paramLsb, value);
            }
            return;
        case 38: return;  // data entry LSB: every parameter here is 7-bit
        default: synth_.controller(channel, number, value); return;
    }
}

void LinkDecoder::systemExclusive() {
    // F0 41 dev 42 12 a1 a2 a3 value [more data] checksum F7: the checksum
    // is not looked at (the instrument sends 00 in its place).
    const std::vector<std::uint8_t>& s = sysex_;
    if (s.size() < 10 || s[1] != 0x41 || s[3] != 0x42 || s[4] != 0x12) return;
    const std::uint32_t address = static_cast<std::uint32_t>(s[5]) << 16 | static_cast<std::uint32_t>(s[6]) << 8 | s[7];
    synth_.gsParameter(port_, address, s[8]);
}
