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
#include <algorithm>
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

// The messages of one pass over the stream, their bytes end to end: no
// allocation a message (under the address sanitizer those were a large part
// of each run), and the room kept from one input to the next.
struct Messages {
    struct Span {
        std::size_t at, size;
        int port;
        bool operator==(const Span&) const = default;
    };
    std::vector<std::uint8_t> bytes;
    std::vector<Span> spans;
    void clear() { bytes.clear(), spans.clear(); }
    void add(const std::uint8_t* m, std::size_t n, int port) {
        spans.push_back({bytes.size(), n, port});
        bytes.insert(bytes.end(), m, m + n);
    }
    bool operator==(const Messages&) const = default;
};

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
Messages whole, pieces;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the machine offers it: the file is written message by
    // message (each flushed, as the simulator's own), and on a disk those
    // writes were most of each run.
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                             : tmp != nullptr && *tmp != '\0'            ? tmp
                                                                          : "/tmp";
    std::string tmpl = base + "/tirnel-fuzz-XXXXXX";
    directory = mkdtemp(tmpl.data());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(directory, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    whole.clear();
    pieces.clear();
    MidiSplitter all([&](const std::uint8_t* m, std::size_t n, int port) {
        checkWhole(m, n, port);
        whole.add(m, n, port);
    });
    all.feed(data, size);
    MidiSplitter cut([&](const std::uint8_t* m, std::size_t n, int port) { pieces.add(m, n, port); });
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
    std::size_t next[2] = {0, 0};
    std::uint32_t last[2] = {0, 0};
    for (const Messages::Span& m : whole.spans) {
        const int t = m.port;
        check(next[t] < smf.tracks[t].size(), "a track holds fewer messages than its half's");
        const SmfEvent& e = smf.tracks[t][next[t]++];
        check(e.bytes.size() == m.size && std::equal(e.bytes.begin(), e.bytes.end(), whole.bytes.begin() + m.at),
              "a track's message differs from the stream's");
        check(e.tick >= last[t], "a track's times go back");
        last[t] = e.tick;
    }
    for (int t = 0; t < 2; ++t) check(next[t] == smf.tracks[t].size(), "a track holds more messages than its half's");
    return 0;
}
