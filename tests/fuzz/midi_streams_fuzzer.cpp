// libFuzzer target: any byte stream on the synthesizer link or the MIDI
// output, in pieces of any size, through what the simulator does with it.
//   - The splitter gives the same whole messages however the stream is cut,
//     each well formed (a channel message of its status's length, or
//     F0 ... F7), on port 0 or 1.
//   - The link decoder hands the synthesizer only values in their ranges.
//   - The MIDI file written from the stream is one a sequencer opens (read
//     back by the tests' own reader): every track ends well, and holds the
//     splitter's messages of its half, in order, at non-decreasing times.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SmfReader.h"
#include "sim/LinkDecoder.h"
#include "sim/MidiFileWriter.h"
#include "sim/MidiSplitter.h"

namespace {

using Message = std::vector<std::uint8_t>;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "midi_streams_fuzzer: %s\n", what);
    std::abort();
}

int dataBytes(std::uint8_t status) { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

void checkWhole(const std::uint8_t* m, std::size_t n, int port) {
    check(n >= 1 && port >= 0 && port <= 1, "a message without a status, or on no port");
    if (m[0] == 0xF0) {
        check(n >= 2 && m[n - 1] == 0xF7, "a system-exclusive message not ended by F7");
        for (std::size_t i = 1; i + 1 < n; ++i) check(m[i] < 0x80, "a status byte inside a system-exclusive message");
        return;
    }
    check(m[0] >= 0x80 && m[0] < 0xF0, "neither a channel nor a system-exclusive message");
    check(n == 1 + static_cast<std::size_t>(dataBytes(m[0])), "a channel message of the wrong length");
    for (std::size_t i = 1; i < n; ++i) check(m[i] < 0x80, "a status byte as data");
}

// The pieces a reader might get: their sizes drawn from the stream itself.
template <typename Feed>
void inPieces(const std::uint8_t* data, std::size_t size, Feed feed) {
    std::size_t at = 0, k = 0;
    while (at < size) {
        const std::size_t piece = std::min<std::size_t>(size - at, 1 + data[k++ % size] % 7);
        feed(data + at, piece, k);
        at += piece;
    }
}

struct RangeCheckingSynth : Synthesizer {
    static void channel(int c) { check(c >= 0 && c < 32, "a channel outside 0..31"); }
    static void data(int v) { check(v >= 0 && v < 128, "a data value outside 0..127"); }
    void noteOn(int c, int note, int velocity) override { channel(c), data(note), data(velocity); }
    void noteOff(int c, int note) override { channel(c), data(note); }
    void controller(int c, int number, int value) override { channel(c), data(number), data(value); }
    void programChange(int c, int bank, int program) override { channel(c), data(bank), data(program); }
    void pitchBend(int c, int value) override { channel(c), check(value >= 0 && value < 16384, "a bend outside 14 bits"); }
    void nrpn(int c, int msb, int lsb, int value) override { channel(c), data(msb), data(lsb), data(value); }
    void rpn(int c, int msb, int lsb, int value) override { channel(c), data(msb), data(lsb), data(value); }
    void gsParameter(int port, std::uint32_t address, int value) override {
        check(port == 1 || port == 2, "a GS parameter from no port");
        check(address < (1u << 24), "a GS address beyond 24 bits");
        data(value);
    }
};

std::string directory;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tirnel-fuzz-XXXXXX";
    directory = mkdtemp(tmpl.data());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(directory, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::pair<Message, int>> whole, pieces;
    MidiSplitter all([&](const std::uint8_t* m, std::size_t n, int port) {
        checkWhole(m, n, port);
        whole.emplace_back(Message(m, m + n), port);
    });
    all.feed(data, size);
    MidiSplitter cut([&](const std::uint8_t* m, std::size_t n, int port) { pieces.emplace_back(Message(m, m + n), port); });
    inPieces(data, size, [&](const std::uint8_t* p, std::size_t n, std::size_t) { cut.feed(p, n); });
    check(whole == pieces, "the messages depend on how the stream was cut");

    RangeCheckingSynth synth;
    LinkDecoder decoder(synth);
    inPieces(data, size, [&](const std::uint8_t* p, std::size_t n, std::size_t) { decoder.feed(p, n); });

    // As the link's file: two tracks, the pieces a millisecond or more apart.
    const std::string path = directory + "/link.mid";
    {
        MidiFileWriter writer;
        std::string error;
        check(writer.open(path, {"half one", "half two"}, {}, error), "the MIDI file cannot be made");
        const auto start = MidiFileWriter::Clock::now();
        writer.startAt(start);
        inPieces(data, size, [&](const std::uint8_t* p, std::size_t n, std::size_t k) {
            writer.feed(p, n, start + std::chrono::milliseconds(3 * k));
        });
        check(writer.finish(error, start + std::chrono::milliseconds(3 * size + 10)), "the MIDI file cannot be finished");
    }
    const Smf smf = readSmf(path);
    check(smf.error.empty() && smf.endsWell && smf.tracks.size() == 2, "the MIDI file does not read back whole");
    std::vector<Message> halves[2];
    for (const auto& [m, port] : whole) halves[port].push_back(m);
    for (int t = 0; t < 2; ++t) {
        check(smf.tracks[t].size() == halves[t].size(), "a track holds other messages than its half's");
        std::uint32_t last = 0;
        for (std::size_t i = 0; i < halves[t].size(); ++i) {
            check(smf.tracks[t][i].bytes == halves[t][i], "a track's message differs from the stream's");
            check(smf.tracks[t][i].tick >= last, "a track's times go back");
            last = smf.tracks[t][i].tick;
        }
    }
    return 0;
}
