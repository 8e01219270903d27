// The recordings a sequencer opens: a port's bytes cut into messages, and
// the Standard MIDI Files made of them, read back by a reader of the test's
// own and by FluidSynth's MIDI file player.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FluidPlayer.h"
#include "SmfReader.h"
#include "TempDir.h"
#include "sim/MidiFileWriter.h"
#include "sim/MidiSplitter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = MidiFileWriter::Clock;

struct Split {
    Bytes message;
    int port;
    bool operator==(const Split&) const = default;
};

std::vector<Split> split(const Bytes& stream, std::size_t pieceSize,
                         MidiSplitter::SystemMessages system = MidiSplitter::SystemMessages::ForFiles) {
    std::vector<Split> out;
    MidiSplitter splitter([&](const std::uint8_t* m, std::size_t n, int port) { out.push_back({Bytes(m, m + n), port}); },
                          system);
    for (std::size_t i = 0; i < stream.size(); i += pieceSize)
        splitter.feed(stream.data() + i, std::min(pieceSize, stream.size() - i));
    return out;
}

struct SplitCase {
    const char* what;
    Bytes stream;
    std::vector<Split> expected;
};

TEST(MidiSplitter, CutsStreamsIntoWholeMessagesWhateverThePieces) {
    const SplitCase cases[] = {
        {"running status", {0x90, 60, 100, 62, 90, 0xC1, 5, 7},
         {{{0x90, 60, 100}, 0}, {{0x90, 62, 90}, 0}, {{0xC1, 5}, 0}, {{0xC1, 7}, 0}}},
        {"port selection", {0xF5, 0x02, 0xB3, 7, 100, 0xF5, 0x01, 0xB3, 7, 90},
         {{{0xB3, 7, 100}, 1}, {{0xB3, 7, 90}, 0}}},
        {"system exclusive with real-time inside", {0xF0, 0x41, 0x10, 0xF8, 0x42, 0xF7, 0x80, 60, 0},
         {{{0xF0, 0x41, 0x10, 0x42, 0xF7}, 0}, {{0x80, 60, 0}, 0}}},
        {"a system exclusive cut off by a status", {0xF0, 0x41, 0x90, 60, 1}, {{{0x90, 60, 1}, 0}}},
        {"stray data before any status", {5, 6, 0xE0, 0, 64}, {{{0xE0, 0, 64}, 0}}},
    };
    for (const SplitCase& c : cases)
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, c.stream.size()})
            EXPECT_EQ(split(c.stream, piece), c.expected) << c.what << ", pieces of " << piece;
}

// As a live port passes them on: real-time bytes are messages of their own,
// where they fall, and the system-common messages MIDI defines come whole.
TEST(MidiSplitter, AsSentKeepsRealTimeAndSystemCommonMessages) {
    const SplitCase cases[] = {
        {"real-time inside a note", {0x90, 60, 0xF8, 100, 0xFE}, {{{0xF8}, 0}, {{0x90, 60, 100}, 0}, {{0xFE}, 0}}},
        {"real-time inside a system exclusive", {0xF0, 0x41, 0xFA, 0x42, 0xF7},
         {{{0xFA}, 0}, {{0xF0, 0x41, 0x42, 0xF7}, 0}}},
        {"song position, song select, tune request, then running status is gone",
         {0x90, 60, 100, 0xF2, 1, 2, 0xF3, 5, 0xF6, 62, 90, 0xF1, 0x23},
         {{{0x90, 60, 100}, 0}, {{0xF2, 1, 2}, 0}, {{0xF3, 5}, 0}, {{0xF6}, 0}, {{0xF1, 0x23}, 0}}},
        {"running status still resolved", {0xB0, 0x63, 0x37, 0x62, 0x5E, 0x06, 64},
         {{{0xB0, 0x63, 0x37}, 0}, {{0xB0, 0x62, 0x5E}, 0}, {{0xB0, 0x06, 64}, 0}}},
    };
    for (const SplitCase& c : cases)
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, c.stream.size()})
            EXPECT_EQ(split(c.stream, piece, MidiSplitter::SystemMessages::AsSent), c.expected)
                << c.what << ", pieces of " << piece;
}

TEST(MidiFileWriter, TracksTheLinksHalvesAtTheirMilliseconds) {
    TempDir dir;
    const std::string path = dir.path() + "/link.mid";
    MidiFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, {"half one", "half two"}, {}, error)) << error;
    const Clock::time_point start = Clock::now();
    auto at = [&](int ms, const Bytes& b) { writer.feed(b.data(), b.size(), start + std::chrono::milliseconds(ms)); };
    at(-50, {0xC0, 24});  // set up before the recording starts: tick 0
    writer.startAt(start);
    at(0, {0x90, 60});
    at(3, {100});  // the rest of the note-on, a piece later
    at(250, {0xF5, 0x02, 0x91, 64, 90, 0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7});
    at(1000, {0x81, 64, 0, 0xF5, 0x01, 0x80, 60, 0});
    // The run goes on a while after the last message: both tracks end there.
    ASSERT_TRUE(writer.finish(error, start + std::chrono::milliseconds(2600))) << error;

    const Smf smf = readSmf(path);
    ASSERT_EQ(smf.error, "");
    EXPECT_EQ(smf.format, 1);
    EXPECT_EQ(smf.division, 500);
    EXPECT_TRUE(smf.endsWell);
    EXPECT_EQ(smf.endTicks, (std::vector<std::uint32_t>{2600, 2600}));
    EXPECT_EQ(smf.trackNames, (std::vector<std::string>{"half one", "half two"}));
    ASSERT_EQ(smf.tracks.size(), 2u);
    EXPECT_EQ(smf.tracks[0], (std::vector<SmfEvent>{{0, {0xC0, 24}}, {3, {0x90, 60, 100}}, {1000, {0x80, 60, 0}}}));
    EXPECT_EQ(smf.tracks[1], (std::vector<SmfEvent>{{250, {0x91, 64, 90}},
                                                    {250, {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}},
                                                    {1000, {0x81, 64, 0}}}));
    EXPECT_FALSE(std::filesystem::exists(path + ".track2"));
    // A sequencer keeps the halves apart by their ports, and reads every
    // event at the second it came, the header's division and the tempo
    // applied.
    EXPECT_EQ(smf.trackPorts, (std::vector<int>{0, 1}));
    const std::vector<std::vector<double>> fedAt = {{0.0, 0.003, 1.0}, {0.25, 0.25, 1.0}};
    for (std::size_t t = 0; t < fedAt.size(); ++t)
        for (std::size_t i = 0; i < fedAt[t].size(); ++i)
            EXPECT_NEAR(smfSeconds(smf, smf.tracks[t][i].tick), fedAt[t][i], 1e-9) << "track " << t << " event " << i;

    // FluidSynth's player reads it too, every note on and off.
    const Played played = playWithFluidSynth(path, 3);
    ASSERT_TRUE(played.loaded);
    int noteOns = 0, noteOffs = 0;
    for (const auto& e : played.events) {
        noteOns += (e[0] & 0xF0) == 0x90;
        noteOffs += (e[0] & 0xF0) == 0x80;
    }
    EXPECT_EQ(noteOns, 2);
    EXPECT_EQ(noteOffs, 2);
}

// Writes that fail (a full disk, here a file-size limit) stop the file
// growing; it still ends after its last whole message and says so.
TEST(MidiFileWriter, AFullDiskLeavesAWholeFileUpToWhereItGot) {
    TempDir dir;
    const std::string path = dir.path() + "/midi-out.mid";
    std::string failure;
    MidiFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, {"MIDI output"}, [&](const std::string& m) { failure = m; }, error)) << error;
    const Clock::time_point start = Clock::now();
    writer.startAt(start);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int n = 0; n < 2000; ++n) {
        const Bytes on = {0x90, static_cast<std::uint8_t>(n % 128), 100};
        writer.feed(on.data(), on.size(), start + std::chrono::milliseconds(n));
    }
    // The run's end asks for a longer end than the room kept: the track still ends.
    const bool finished = writer.finish(error, start + std::chrono::milliseconds(5000));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(finished);
    EXPECT_NE(failure.find("cannot write " + path), std::string::npos) << failure;
    EXPECT_EQ(error, failure);
    const Smf smf = readSmf(path);
    ASSERT_EQ(smf.error, "");
    EXPECT_TRUE(smf.endsWell);
    ASSERT_EQ(smf.tracks.size(), 1u);
    EXPECT_GT(smf.tracks[0].size(), 100u);
    EXPECT_LT(smf.tracks[0].size(), 2000u);
    for (std::size_t i = 0; i < smf.tracks[0].size(); ++i)
        EXPECT_EQ(smf.tracks[0][i].bytes, (Bytes{0x90, static_cast<std::uint8_t>(i % 128), 100})) << i;
}

}  // namespace
