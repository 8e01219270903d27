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

}  // namespace

bool WavFile::write(const std::string& path, std::string& error) const {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 2);  // stereo
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * 4);
    put16(out, 4);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : samples) {
        const float c = std::clamp(s, -1.0f, 1.0f);
        put16(out, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(c * 32767.0f)))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WavFile::read(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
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
            format = true;
        } else if (bytes.compare(at, 4, "data") == 0 && format) {
            const std::size_t n = std::min<std::size_t>(size, bytes.size() - at - 8) / 2;
            samples.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                samples[i] = static_cast<float>(static_cast<std::int16_t>(get16(b + at + 8 + 2 * i))) / 32768.0f;
            return true;
        }
        at += 8 + size + (size & 1u);
    }
    error = path + " has no audio data";
    return false;
}
