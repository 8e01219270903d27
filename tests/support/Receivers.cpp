/*
 * Works out from two MIDI byte streams which notes would still be heard. Both streams go through
 * the same decoding function, each with its own parser state, so a message may be split over
 * several calls. A complete channel message updates the held keys or controller values of its
 * channel, and audible() lists the held keys of the channels that no controller silences.
 * heldBySustain() then relates such a note to the strings latched in the controller.
 */
#include "Receivers.h"

#include "control/ControlScreen.h"
#include "sound/Synth.h"

Receivers::Channel::Channel() {
    for (auto& v : cc) v = 0;
    cc[7] = 100;   // a General MIDI receiver's volume after power-on
    cc[11] = 127;  // expression
}

Receivers::Receivers(std::set<int> stopControllers) : stopControllers_(std::move(stopControllers)) {
    // A stop-sound controller the instrument never set lets the sound through.
    for (auto& c : out_)
        for (int n : stopControllers_) c.cc[n & 0x7F] = 127;
}

void Receivers::feedLink(const std::vector<unsigned char>& bytes) { feed(true, bytes); }
void Receivers::feedOut(const std::vector<unsigned char>& bytes) { feed(false, bytes); }

void Receivers::feed(bool link, const std::vector<unsigned char>& bytes) {
    Parser& p = link ? linkParser_ : outParser_;
    for (const unsigned char b : bytes) {
        // These bytes are skipped before the parser state is touched, so one between the two data
        // bytes of a note does no harm.
        if (b >= 0xF8) continue;  // real-time bytes may come anywhere
        if (p.sysex) {
            if (b == 0xF7) {
                p.sysex = false;
                continue;
            }
            if (b < 0x80) continue;
            p.sysex = false;  // a status ends the block early; it counts
        }
        if (b >= 0x80) {
            p.portSelect = false;
            // A new status drops a half-collected message: 90 3C 80 leaves nothing of the note-on.
            p.have = 0;
            if (b == 0xF0) {
                p.sysex = true;
                p.status = 0;
            } else if (b == 0xF5 && link) {
                // Only the link takes F5 as a port selection; on the output it is treated like the
                // other system messages.
                p.portSelect = true;
                p.status = 0;
            } else if (b >= 0xF0) {
                p.status = 0;  // other system messages: their data is ignored
            } else {
                p.status = b;
            }
            continue;
        }
        if (p.portSelect) {
            // Other numbers leave the port as it was. The choice holds across messages until the
            // next F5.
            if (b == 1 || b == 2) p.port = b;
            p.portSelect = false;
            continue;
        }
        // Data bytes with no channel status in force are dropped.
        if (p.status == 0) continue;
        p.data[p.have++] = b;
        // Program change (C0) and channel pressure (D0) carry one data byte, the other channel
        // messages two.
        const int need = (p.status & 0xF0) == 0xC0 || (p.status & 0xF0) == 0xD0 ? 1 : 2;
        if (p.have == need) {
            // Running status: the status stays for the next data bytes.
            message(link, p.status + (link && p.port == 2 ? 0x100 : 0), p.data);
            p.have = 0;
        }
    }
}

void Receivers::message(bool link, int status, const unsigned char* data) {
    // Port 2 of the link arrives as 0x100 added to the status: 0x193 gives 3 + 16 = channel 19.
    const int channel = (status & 0x0F) + (status >= 0x100 ? 16 : 0);
    Channel& c = link ? link_[channel] : out_[channel & 0x0F];
    switch (status & 0xF0) {
        case 0x90:
            if (data[1] != 0) {
                c.keys.set(data[0]);
                break;
            }
            [[fallthrough]];  // velocity 0 is a note-off
        case 0x80: c.keys.reset(data[0]); break;
        case 0xB0:
            c.cc[data[0]] = data[1];
            // All Sound Off and All Notes Off release the keys of this one channel, not of the
            // whole receiver.
            if (data[0] == 120 || data[0] == 123) c.keys.reset();
            if (data[0] == 121) c.cc[11] = 127;  // reset all controllers (volume stays)
            break;
        default: break;
    }
}

bool Receivers::silenced(bool link, const Channel& c) const {
    if (c.cc[7] == 0 || c.cc[11] == 0) return true;
    // The stop-sound controllers apply to the MIDI output alone; on the link only 7 and 11 can
    // silence a channel.
    if (link) return false;
    for (int n : stopControllers_)
        if (c.cc[n & 0x7F] == 0) return true;
    return false;
}

std::vector<Receivers::Sounding> Receivers::audible() const {
    std::vector<Sounding> out;
    for (int ch = 0; ch < 32; ++ch)
        if (!silenced(true, link_[ch]))
            for (int n = 0; n < 128; ++n)
                if (link_[ch].keys.test(n)) out.push_back({true, ch, n});
    for (int ch = 0; ch < 16; ++ch)
        if (!silenced(false, out_[ch]))
            for (int n = 0; n < 128; ++n)
                if (out_[ch].keys.test(n)) out.push_back({false, ch, n});
    return out;
}

std::string Receivers::describe(const std::vector<Sounding>& notes) {
    std::string s;
    for (const Sounding& n : notes) {
        if (!s.empty()) s += ", ";
        s += std::string(n.link ? "link" : "MIDI output") + " channel " + std::to_string(n.channel) + " note " +
             std::to_string(n.note);
    }
    return s;
}

bool heldBySustain(const Receivers::Sounding& n, ControlScreen& controller) {
    const synth_setting& s = controller.GetSynth()->setting;
    for (int u = 0; u < 6; ++u) {
        if (!controller.sustained[u]) continue;
        // The match is by channel, so every note on the string's output channel counts as held,
        // whichever key it is.
        if (!n.link && s.midi_out_channel[u] == n.channel) return true;
        // A string with an output channel of 0 or more is not matched to link notes; only a
        // negative one has its voices' channels searched.
        if (n.link && s.midi_out_channel[u] < 0)
            for (const voice& v : s.voices[u])
                if (v.channel == n.channel) return true;
    }
    return false;
}
