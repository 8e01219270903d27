/*
 * Reads a Standard MIDI File into events per track and cuts a port's byte stream into messages of
 * the same shape, with the status byte written out even where running status left it out. readSmf
 * moves a Cursor over the whole file held in memory; a read past the end clears its ok flag, which
 * stays cleared and stops the reading of events. smfSeconds turns a tick of that result into
 * seconds. portMessages keeps its own position and shares only channelDataBytes with the file
 * reader.
 */
#include "SmfReader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

struct Cursor {
    const std::string& d;
    std::size_t at;
    bool ok = true;
    std::uint8_t byte() {
        if (at >= d.size()) {
            ok = false;
            return 0;
        }
        return static_cast<std::uint8_t>(d[at++]);
    }
    std::uint32_t be(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | byte();
        return v;
    }
    // Seven bits per byte, the high bit set on all but the last: 81 48 gives 1 * 128 + 72 = 200. A
    // fourth byte with the high bit still set clears ok.
    std::uint32_t variable() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            v = v << 7 | (b & 0x7F);
            if ((b & 0x80) == 0) return v;
        }
        ok = false;
        return v;
    }
};

// Program change (C0) and channel pressure (D0) carry one data byte.
int channelDataBytes(std::uint8_t status) { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

}  // namespace

void PrintTo(const SmfEvent& e, std::ostream* os) {
    *os << e.tick << ":";
    static const char* hex = "0123456789ABCDEF";
    for (std::uint8_t b : e.bytes) *os << ' ' << hex[b >> 4] << hex[b & 15];
}

Smf readSmf(const std::string& path) {
    Smf smf;
    std::ifstream in(path, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Cursor c{d, 0};
    if (d.compare(0, 4, "MThd") != 0) {
        smf.error = "no MThd";
        return smf;
    }
    c.at = 4;
    const std::uint32_t headerLength = c.be(4);
    smf.format = static_cast<int>(c.be(2));
    const int tracks = static_cast<int>(c.be(2));
    smf.division = static_cast<int>(c.be(2));
    // Follows the stated length, not the 6 bytes read, so that a longer header is skipped whole.
    c.at = 8 + headerLength;
    for (int t = 0; t < tracks; ++t) {
        if (d.compare(c.at, 4, "MTrk") != 0) {
            smf.error = "track " + std::to_string(t) + ": no MTrk";
            return smf;
        }
        c.at += 4;
        const std::uint32_t length = c.be(4);
        const std::size_t end = c.at + length;
        if (end > d.size()) {
            smf.error = "track " + std::to_string(t) + " runs past the file's end";
            return smf;
        }
        // These three grow together and share the track's index; endTicks grows only when an end
        // event is read.
        smf.tracks.emplace_back();
        smf.trackNames.emplace_back();
        smf.trackPorts.push_back(-1);
        std::uint32_t tick = 0;
        std::uint8_t running = 0;
        bool ended = false;
        while (c.ok && c.at < end && !ended) {
            tick += c.variable();
            std::uint8_t status = c.byte();
            if (status < 0x80) {  // running status
                // The byte was already data, so it is given back and read again below. With no
                // channel status before it, running is 0 and the error branch is taken.
                --c.at;
                status = running;
            }
            if (status == 0xFF) {
                const std::uint8_t type = c.byte();
                const std::uint32_t n = c.variable();
                if (type == 0x03) smf.trackNames.back() = d.substr(c.at, n);
                if (type == 0x21 && n == 1) smf.trackPorts.back() = static_cast<std::uint8_t>(d[c.at]);
                if (type == 0x51 && n == 3) {
                    // The position is put back after the read, so that the common skip below
                    // counts the three bytes once.
                    const std::size_t at = c.at;
                    smf.tempos.emplace_back(tick, c.be(3));
                    c.at = at;
                }
                if (type == 0x2F) {
                    ended = true;
                    smf.endTicks.push_back(tick);
                }
                c.at += n;
            } else if (status == 0xF0) {
                const std::uint32_t n = c.variable();
                SmfEvent e{tick, {0xF0}};
                for (std::uint32_t i = 0; i < n; ++i) e.bytes.push_back(c.byte());
                smf.tracks.back().push_back(e);
            } else if (status >= 0x80 && status < 0xF0) {
                running = status;
                SmfEvent e{tick, {status}};
                for (int i = 0; i < channelDataBytes(status); ++i) e.bytes.push_back(c.byte());
                smf.tracks.back().push_back(e);
            } else {
                smf.error = "track " + std::to_string(t) + ": unexpected status byte";
                return smf;
            }
        }
        // Stays false after one bad track. An end event with bytes left over in its chunk counts
        // as bad too.
        smf.endsWell = smf.endsWell && ended && c.at == end;
        c.at = end;
    }
    if (!c.ok) smf.error = "cut short";
    return smf;
}

double smfSeconds(const Smf& smf, std::uint32_t tick) {
    if (smf.division <= 0 || (smf.division & 0x8000) != 0) return -1;  // no ticks per quarter note
    auto tempos = smf.tempos;
    // Tempos are collected track by track, so a later track's can lie earlier in time. The sort is
    // stable, so on an equal tick the last one read wins.
    std::stable_sort(tempos.begin(), tempos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double seconds = 0;
    std::uint32_t from = 0, perQuarter = 500000;
    for (const auto& [at, tempo] : tempos) {
        if (at >= tick) break;
        // With division 480 and a tempo of 250000 at tick 480, tick 960 falls at 0.5 + 0.25 = 0.75
        // seconds.
        seconds += static_cast<double>(at - from) * perQuarter / 1e6 / smf.division;
        from = at;
        perQuarter = tempo;
    }
    return seconds + static_cast<double>(tick - from) * perQuarter / 1e6 / smf.division;
}

std::vector<std::vector<std::vector<std::uint8_t>>> portMessages(const std::string& bytes) {
    std::vector<std::vector<std::vector<std::uint8_t>>> halves(2);
    int half = 0;
    std::vector<std::uint8_t> message;
    std::uint8_t running = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b == 0xF5 && i + 1 < bytes.size()) {
            half = bytes[i + 1] == 2 ? 1 : 0;
            i += 2;
        } else if (b == 0xF0) {
            message.assign(1, b);
            for (++i; i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) != 0xF7; ++i)
                message.push_back(static_cast<std::uint8_t>(bytes[i]));
            message.push_back(0xF7);
            ++i;
            halves[half].push_back(message);
            running = 0;
        } else {
            std::uint8_t status = b;
            // A data byte is not stepped over: the loop below takes it as the first data byte
            // under the repeated status. 90 3C 64 3E 64 gives 90 3C 64 and 90 3E 64.
            if (b < 0x80)
                status = running;
            else
                ++i;
            running = status;
            message.assign(1, status);
            for (int k = 0; k < channelDataBytes(status) && i < bytes.size(); ++k, ++i)
                message.push_back(static_cast<std::uint8_t>(bytes[i]));
            halves[half].push_back(message);
        }
    }
    return halves;
}
