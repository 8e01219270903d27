#include "sim/MidiFileWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr std::uint16_t kTicksPerQuarter = 500;  // with a quarter of 500,000 us: a tick a millisecond
constexpr long kFirstTrackLength = 18;           // offset of the first track's length field
constexpr long kFirstTrackEvents = 22;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putVariable(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 1) out.push_back(static_cast<std::uint8_t>(bytes[--n] | 0x80));
    out.push_back(bytes[0]);
}

bool writeAll(std::FILE* f, const std::vector<std::uint8_t>& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
}

const std::vector<std::uint8_t> kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

}  // namespace

MidiFileWriter::~MidiFileWriter() {
    std::string ignored;
    finish(ignored);
}

bool MidiFileWriter::open(const std::string& path, const std::vector<std::string>& trackNames, Failure failed,
                          std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    failed_ = std::move(failed);
    tracks_.resize(trackNames.size());
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        t.path = i == 0 ? path : path + ".track" + std::to_string(i + 1);
        t.file = std::fopen(t.path.c_str(), "w+b");
        if (t.file == nullptr) {
            error = "cannot write " + t.path + ": " + std::strerror(errno);
            return false;
        }
    }
    // The header and the first track's own header; its length is filled in
    // at the end.
    std::vector<std::uint8_t> head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, tracks_.size() > 1 ? std::uint8_t{1} : std::uint8_t{0},
                                      0, static_cast<std::uint8_t>(tracks_.size()),
                                      static_cast<std::uint8_t>(kTicksPerQuarter >> 8),
                                      static_cast<std::uint8_t>(kTicksPerQuarter & 0xFF), 'M', 'T', 'r', 'k', 0, 0, 0, 0};
    if (!writeAll(tracks_[0].file, head)) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    open_ = true;
    // Each track begins with its name and port; the first also with the tempo
    // that makes a tick a millisecond.
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        std::vector<std::uint8_t> e = {0x00, 0xFF, 0x03};
        putVariable(e, static_cast<std::uint32_t>(trackNames[i].size()));
        e.insert(e.end(), trackNames[i].begin(), trackNames[i].end());
        if (tracks_.size() > 1) e.insert(e.end(), {0x00, 0xFF, 0x21, 0x01, static_cast<std::uint8_t>(i)});
        if (i == 0) e.insert(e.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
        if (!writeEvent(tracks_[i], e)) {
            error = error_;
            return false;
        }
    }
    return true;
}

void MidiFileWriter::startAt(Clock::time_point start) {
    std::lock_guard<std::mutex> lock(mutex_);
    start_ = start;
    started_ = true;
}

void MidiFileWriter::feed(const std::uint8_t* data, std::size_t length, Clock::time_point when) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || !error_.empty()) return;
    const auto ms = started_ ? std::chrono::duration_cast<std::chrono::milliseconds>(when - start_).count() : 0;
    now_ = ms <= 0 ? 0 : static_cast<std::uint32_t>(ms);
    splitter_.feed(data, length);
}

void MidiFileWriter::message(const std::uint8_t* data, std::size_t length, int port) {
    if (!error_.empty()) return;
    Track& t = tracks_[static_cast<std::size_t>(port) < tracks_.size() ? static_cast<std::size_t>(port) : 0];
    const std::uint32_t tick = now_ < t.tick ? t.tick : now_;
    event_.clear();
    putVariable(event_, tick - t.tick);
    if (data[0] == 0xF0) {
        // A system-exclusive event: F0, the length of what follows, the rest.
        event_.push_back(0xF0);
        putVariable(event_, static_cast<std::uint32_t>(length - 1));
        event_.insert(event_.end(), data + 1, data + length);
    } else {
        event_.insert(event_.end(), data, data + length);
    }
    if (writeEvent(t, event_)) t.tick = tick;
}

bool MidiFileWriter::writeEvent(Track& t, const std::vector<std::uint8_t>& event) {
    // Each event is followed by the track's end, which the next one
    // overwrites: the end's room is always taken on the disk, so that a
    // track can be ended where it stopped even when the disk is full.
    withEnd_.assign(event.begin(), event.end());
    withEnd_.insert(withEnd_.end(), kEndOfTrack.begin(), kEndOfTrack.end());
    if (!writeAll(t.file, withEnd_) || std::fseek(t.file, -static_cast<long>(kEndOfTrack.size()), SEEK_CUR) != 0) {
        fail(t.path);
        return false;
    }
    t.written += event.size();
    return true;
}

void MidiFileWriter::fail(const std::string& path) {
    if (!error_.empty()) return;
    error_ = "cannot write " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
    if (failed_) failed_(error_);
}

bool MidiFileWriter::finish(std::string& error, std::optional<Clock::time_point> end) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (tracks_.empty()) return true;
    bool ok = error_.empty();
    if (open_) {
        open_ = false;
        std::uint32_t endTick = 0;
        if (end && started_) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*end - start_).count();
            endTick = ms <= 0 ? 0 : static_cast<std::uint32_t>(ms);
        }
        // Every track ends after its last whole event (what a failed write
        // left half-written goes), at the run's end when there is room for
        // it; otherwise, at its last event, over room the file already has.
        for (std::size_t i = 0; i < tracks_.size(); ++i) {
            Track& t = tracks_[i];
            const off_t events = (i == 0 ? kFirstTrackEvents : 0) + static_cast<off_t>(t.written);
            std::vector<std::uint8_t> atEnd;
            putVariable(atEnd, endTick > t.tick ? endTick - t.tick : 0);
            atEnd.insert(atEnd.end(), kEndOfTrack.begin() + 1, kEndOfTrack.end());
            const auto endWith = [&](const std::vector<std::uint8_t>& e) {
                return std::fflush(t.file) == 0 && ftruncate(fileno(t.file), events + static_cast<off_t>(e.size())) == 0 &&
                       std::fseek(t.file, static_cast<long>(events), SEEK_SET) == 0 && writeAll(t.file, e);
            };
            t.endSize = atEnd.size();
            if (error_.empty() && endWith(atEnd)) continue;
            t.endSize = kEndOfTrack.size();
            if (!endWith(kEndOfTrack)) ok = false;
        }
        const auto lengthOf = [](const Track& t) { return static_cast<std::uint32_t>(t.written + t.endSize); };
        Track& first = tracks_[0];
        std::vector<std::uint8_t> length;
        put32(length, lengthOf(first));
        if (std::fseek(first.file, kFirstTrackLength, SEEK_SET) != 0 || !writeAll(first.file, length) ||
            std::fseek(first.file, 0, SEEK_END) != 0)
            ok = false;
        // The other tracks after it, each with its own header.
        std::size_t whole = 1;
        for (std::size_t i = 1; i < tracks_.size(); ++i) {
            Track& t = tracks_[i];
            std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
            put32(chunk, lengthOf(t));
            const long before = std::ftell(first.file);
            bool copied = writeAll(first.file, chunk) && std::fseek(t.file, 0, SEEK_SET) == 0;
            char buffer[8192];
            for (std::uint64_t left = lengthOf(t); copied && left > 0;) {
                const std::size_t n = std::fread(buffer, 1, left < sizeof buffer ? left : sizeof buffer, t.file);
                copied = n > 0 && std::fwrite(buffer, 1, n, first.file) == n;
                left -= n;
            }
            copied = copied && std::fflush(first.file) == 0;
            if (!copied) {
                ok = false;
                std::fflush(first.file);
                if (before >= 0 && ftruncate(fileno(first.file), before) != 0) {
                }
                break;
            }
            ++whole;
        }
        if (whole < tracks_.size()) {
            // A track cut short is no track: the header counts those whole,
            // and what was appended of the next goes.
            const std::vector<std::uint8_t> count = {0, static_cast<std::uint8_t>(whole)};
            if (std::fseek(first.file, 10, SEEK_SET) == 0) writeAll(first.file, count);
        }
        if (!ok && error_.empty()) fail(path_);
    }
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].file != nullptr && std::fclose(tracks_[i].file) != 0 && ok) {
            ok = false;
            if (error_.empty()) fail(tracks_[i].path);
        }
        tracks_[i].file = nullptr;
        if (i > 0) {
            std::error_code ec;
            std::filesystem::remove(tracks_[i].path, ec);
        }
    }
    tracks_.clear();
    error = error_;
    return ok;
}
