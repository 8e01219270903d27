#pragma once
// 16-bit PCM stereo WAV files: what the simulator records and what its
// tests read back.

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
