/*
 * Turns float stereo samples into 16-bit little-endian PCM behind a 44-byte RIFF header, and
 * parses such files back into floats. A recording runs open(), then append() any number of times,
 * then finish(). The header starts with a data size of zero, and finish() overwrites its two sizes
 * from the byte count append() has kept. The first error sticks: later appends refuse to write,
 * and finish() still completes the header but returns false. WavFile::write() is the same sequence
 * with a single append.
 */
#include "sim/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::uint32_t get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

unsigned get16(const unsigned char* p) { return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8; }

std::string waveHeader(int sampleRate, std::uint32_t dataBytes) {
    std::string out;
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk head, so it is the 44-byte header less 8, plus
    // the data.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 2);  // stereo
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 4 per stereo frame, so 44100 Hz gives 176400.
    put32(out, static_cast<std::uint32_t>(sampleRate) * 4);
    put16(out, 4);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    return out;
}

}  // namespace

std::int16_t pcm16(float sample) {
    // Clamping comes before the cast because 16 bits cannot hold a louder sample. Scaling by 32767
    // keeps both ends symmetric: 1.0 gives 32767 and -1.0 gives -32767.
    return static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

bool WavFile::write(const std::string& path, std::string& error) const {
    WavWriter writer;
    if (!writer.open(path, sampleRate) || !writer.append(samples.data(), frames()) || !writer.finish()) {
        error = writer.error();
        return false;
    }
    return true;
}

WavWriter::~WavWriter() {
    // Reached with an open file only when finish() was not called; the header's sizes then stay as
    // open() wrote them.
    if (file_ != nullptr) std::fclose(file_);
}

bool WavWriter::open(const std::string& path, int sampleRate, std::uint64_t limit) {
    path_ = path;
    // Rounded down to whole 4-byte frames, so a limit of 10 becomes 8, room for two frames.
    limit_ = std::min(limit, kFormatLimit) / 4 * 4;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return fail();
    // Unbuffered: what append() counts as written is on its way to the
    // disk, so a failing write is seen at once and the header never claims
    // more than the file holds.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    const std::string header = waveHeader(sampleRate, 0);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) return fail();
    return true;
}

bool WavWriter::fail() {
    // Reads errno, so call it straight after the failing call. Only the first message is kept.
    if (error_.empty()) error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
}

bool WavWriter::append(const float* interleaved, std::size_t frames) {
    if (file_ == nullptr || !error_.empty() || limitReached_) return false;
    // With a limit of 8 and nothing written, three frames (12 bytes) are cut to two, which are
    // written before false is returned. Filling the limit exactly still returns true; the next
    // non-empty append reports it.
    if (dataBytes_ + 4 * static_cast<std::uint64_t>(frames) > limit_) {
        frames = static_cast<std::size_t>((limit_ - dataBytes_) / 4);
        limitReached_ = true;
    }
    block_.resize(4 * frames);
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        const auto v = static_cast<std::uint16_t>(pcm16(interleaved[i]));
        block_[2 * i] = static_cast<unsigned char>(v & 0xFF);
        block_[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
    const std::size_t written = std::fwrite(block_.data(), 1, block_.size(), file_);
    // A short write counts only its whole frames: 10 bytes written count as 8, and the header
    // later leaves out the torn frame.
    dataBytes_ += written / 4 * 4;
    if (written != block_.size()) return fail();
    return !limitReached_;
}

bool WavWriter::finish() {
    // Nothing is open: a repeated call, or one after a failed open(), just reports whether an
    // error was recorded.
    if (file_ == nullptr) return error_.empty();
    const auto dataBytes = static_cast<std::uint32_t>(dataBytes_);
    // Only the two sizes change: the RIFF size at 4, the data size at 40.
    // They are written even after a failed append, so that the header
    // states what the file holds.
    std::string riff, data;
    put32(riff, 36 + dataBytes);
    put32(data, dataBytes);
    const bool patched = std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(riff.data(), 1, 4, file_) == 4 &&
                         std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(data.data(), 1, 4, file_) == 4;
    bool ok = error_.empty();
    if (!patched) ok = fail();
    // Closing can fail too, and counts as a write failure.
    if (std::fclose(file_) != 0 && ok) ok = fail();
    file_ = nullptr;
    return ok;
}

bool WavFile::read(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // A file that cannot be opened yields no bytes and ends here as well.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = path + " is not a WAV file";
        return false;
    }
    std::size_t at = 12;
    bool format = false;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = get32(b + at + 4);
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16 && at + 8 + 16 <= bytes.size()) {
            if (get16(b + at + 8) != 1 || get16(b + at + 10) != 2 || get16(b + at + 22) != 16) {
                error = path + " is not 16-bit PCM stereo";
                return false;
            }
            sampleRate = static_cast<int>(get32(b + at + 12));
            // A data chunk is accepted only after this, since its samples mean nothing until the
            // format is checked.
            format = true;
        } else if (bytes.compare(at, 4, "data") == 0 && format) {
            // A data size larger than the file is cut to the bytes present.
            const std::size_t n = std::min<std::size_t>(size, bytes.size() - at - 8) / 2;
            samples.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                samples[i] = static_cast<float>(static_cast<std::int16_t>(get16(b + at + 8 + 2 * i))) / 32768.0f;
            return true;
        }
        // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1u);
    }
    error = path + " has no audio data";
    return false;
}
