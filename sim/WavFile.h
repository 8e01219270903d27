#pragma once
// 16-bit PCM stereo WAV files: what the simulator records and what its
// tests read back.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class WavFile {
public:
    // Interleaved stereo samples in -1..1 (clipped beyond).
    std::vector<float> samples;
    int sampleRate = 44100;

    std::size_t frames() const { return samples.size() / 2; }

    // False (and a message in `error`) when the file cannot be written.
    bool write(const std::string& path, std::string& error) const;
    // Reads a file written by write(): 16-bit PCM, two channels.
    bool read(const std::string& path, std::string& error);
};

// Samples in -1..1 as 16-bit PCM (clipped beyond).
std::int16_t pcm16(float sample);

// A 16-bit PCM stereo WAV file written as it is recorded: the header goes
// first with the lengths left open and is completed by finish(), so that a
// recording of any length costs no memory. A file never grows past the
// format's limit (its sizes are 32-bit): the frame that would pass it is
// not written and limitReached() says so.
class WavWriter {
public:
    // The largest data size a WAV header can state, in whole stereo frames.
    static constexpr std::uint64_t kFormatLimit = (0xFFFFFFFFull - 36) / 4 * 4;

    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates `path`; `limit` is the largest data size in bytes (tests give a
    // small one). False with error() set when it cannot.
    bool open(const std::string& path, int sampleRate, std::uint64_t limit = kFormatLimit);
    // Appends `frames` stereo frames. False once a write has failed or the
    // limit is reached; nothing more is written after that.
    bool append(const float* interleaved, std::size_t frames);
    // Completes the header and closes the file; false with error() set when
    // any write failed.
    bool finish();

    bool isOpen() const { return file_ != nullptr; }
    bool limitReached() const { return limitReached_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    std::uint64_t frames() const { return dataBytes_ / 4; }

private:
    bool fail();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t limit_ = kFormatLimit;
    bool limitReached_ = false;
    std::vector<unsigned char> block_;
};
