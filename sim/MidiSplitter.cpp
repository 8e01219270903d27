#include "sim/MidiSplitter.h"

namespace {

// Longest system-exclusive message kept whole; a longer one (a stream gone
// wrong) is dropped rather than held in memory.
constexpr std::size_t kLongestSysex = 4096;

}  // namespace

void MidiSplitter::feed(const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) byte(data[i]);
}

int MidiSplitter::dataBytes(std::uint8_t s) {
    switch (s & 0xF0) {
        case 0xC0:
        case 0xD0: return 1;
        default: return 2;
    }
}

void MidiSplitter::byte(std::uint8_t b) {
    if (b >= 0xF8) {
        // Real-time: no part of any message, but a message of its own.
        if (system_ == SystemMessages::AsSent) message_(&b, 1, port_);
        return;
    }
    if (inSysex_) {
        if (b < 0x80) {
            if (pending_.size() < kLongestSysex) pending_.push_back(b);
            return;
        }
        inSysex_ = false;
        if (b == 0xF7 && pending_.size() < kLongestSysex) {
            pending_.push_back(b);
            message_(pending_.data(), pending_.size(), port_);
        }
        pending_.clear();
        if (b == 0xF7) return;
        // Any other status ends it unfinished; it is dropped and b read anew.
    }
    if (portSelect_) {
        portSelect_ = false;
        if (b == 0x01 || b == 0x02) {
            port_ = b - 1;
            return;
        }
    }
    if (b >= 0x80) {
        pending_.clear();
        needed_ = 0;
        if (b == 0xF0) {
            inSysex_ = true;
            running_ = 0;
            pending_.push_back(b);
        } else if (b == 0xF5) {
            portSelect_ = true;
        } else if (b < 0xF0) {
            running_ = b;
            pending_.push_back(b);
            needed_ = dataBytes(b);
        } else {
            // Other system common messages cancel running status. None is
            // sent on these ports; as sent, those MIDI defines are passed on.
            running_ = 0;
            if (system_ == SystemMessages::AsSent && (b == 0xF1 || b == 0xF2 || b == 0xF3 || b == 0xF6)) {
                pending_.push_back(b);
                needed_ = b == 0xF2 ? 2 : b == 0xF6 ? 0 : 1;
                if (needed_ == 0) {
                    message_(pending_.data(), pending_.size(), port_);
                    pending_.clear();
                }
            }
        }
        return;
    }
    // A data byte.
    if (needed_ == 0) {
        if (running_ == 0) return;  // nothing to belong to
        pending_.assign(1, running_);
        needed_ = dataBytes(running_);
    }
    pending_.push_back(b);
    if (--needed_ == 0) {
        message_(pending_.data(), pending_.size(), port_);
        pending_.clear();
    }
}
