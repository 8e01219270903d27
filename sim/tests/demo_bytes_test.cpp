// The demo's bytes, pinned: sim/demo.script played as ./run.sh plays it must
// send exactly the bytes stored in sim/tests/expected/, on the link and on
// the MIDI output. A change to what the instrument sends that every unit
// test lets through shows here, named as the first message that differs,
// decoded, with its time in the run.
//
// When a change of the bytes is intended, renew the expectation with
//   sim/tests/renew-demo-bytes.sh [BUILD_DIR]
// and say in the commit why the bytes changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SimRun.h"
#include "SmfReader.h"
#include "TempDir.h"

namespace {

using Message = std::vector<std::uint8_t>;

// A port's messages in the order sent, each with its link half and its
// index within that half.
struct Sent {
    Message bytes;
    int half = 0;
    std::size_t indexInHalf = 0;
};

std::vector<Sent> sentInOrder(const std::string& stream) {
    std::vector<Sent> out;
    const auto halves = portMessages(stream);
    // portMessages keeps each half's order; the global order comes from a
    // second walk that only follows the port selections.
    std::size_t next[2] = {0, 0};
    int half = 0;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(stream[i]);
        if (b == 0xF5 && i + 1 < stream.size()) {
            half = stream[i + 1] == 2 ? 1 : 0;
            ++i;
            continue;
        }
        if (b < 0x80 || b == 0xF7) continue;
        if (next[half] < halves[half].size()) {
            out.push_back({halves[half][next[half]], half, next[half]});
            ++next[half];
        }
        // Running status inside parameter messages: the further messages
        // of the same status follow as data; count them here.
        if (b < 0xF0) {
            const std::size_t data = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
            std::size_t k = i + 1 + data;
            while (k + data - 1 < stream.size() && static_cast<std::uint8_t>(stream[k]) < 0x80) {
                if (next[half] < halves[half].size()) {
                    out.push_back({halves[half][next[half]], half, next[half]});
                    ++next[half];
                }
                k += data;
            }
            i = k - 1;
        } else if (b == 0xF0) {
            while (i < stream.size() && static_cast<std::uint8_t>(stream[i]) != 0xF7) ++i;
        }
    }
    return out;
}

std::string describe(const Message& m, int half, bool link) {
    if (m.empty()) return "nothing";
    char text[160];
    const int ch = (m[0] & 0x0F) + (link && half == 1 ? 16 : 0) + 1;
    const char* port = link ? (half == 0 ? "link port 1" : "link port 2") : "MIDI output";
    auto d = [&](std::size_t k) { return k < m.size() ? static_cast<int>(m[k]) : -1; };
    switch (m[0] & 0xF0) {
        case 0x80: std::snprintf(text, sizeof text, "%s, channel %d, note off %d velocity %d", port, ch, d(1), d(2)); break;
        case 0x90: std::snprintf(text, sizeof text, "%s, channel %d, note on %d velocity %d", port, ch, d(1), d(2)); break;
        case 0xB0: std::snprintf(text, sizeof text, "%s, channel %d, controller %d = %d", port, ch, d(1), d(2)); break;
        case 0xC0: std::snprintf(text, sizeof text, "%s, channel %d, program %d", port, ch, d(1)); break;
        case 0xE0: std::snprintf(text, sizeof text, "%s, channel %d, pitch bend %d", port, ch, d(1) | d(2) << 7); break;
        default: {
            std::string hex;
            for (std::uint8_t b : m) {
                char h[4];
                std::snprintf(h, sizeof h, " %02X", b);
                hex += h;
            }
            std::snprintf(text, sizeof text, "%s, system exclusive%s", port, hex.c_str());
        }
    }
    return text;
}

// "" when the streams are the same; otherwise the first differing message
// of each, decoded, and when it was sent (from the run's MIDI file).
std::string firstDifference(const std::string& got, const std::string& expected, const Smf& timing, bool link) {
    if (got == expected) return "";
    const std::vector<Sent> g = sentInOrder(got), e = sentInOrder(expected);
    std::size_t i = 0;
    while (i < g.size() && i < e.size() && g[i].bytes == e[i].bytes && g[i].half == e[i].half) ++i;
    std::string when = "after the end of the run";
    if (i < g.size() && static_cast<std::size_t>(g[i].half) < timing.tracks.size() &&
        g[i].indexInHalf < timing.tracks[g[i].half].size()) {
        char t[64];
        std::snprintf(t, sizeof t, "%.3f s into the script",
                      static_cast<double>(timing.tracks[g[i].half][g[i].indexInHalf].tick) / 1000.0);
        when = t;
    }
    if (i == g.size() && i == e.size()) return "the same messages, differently framed";
    return "message " + std::to_string(i + 1) + " (" + when + "): sent " +
           (i < g.size() ? describe(g[i].bytes, g[i].half, link) : "nothing more") + ", expected " +
           (i < e.size() ? describe(e[i].bytes, e[i].half, link) : "nothing more") + " (" +
           std::to_string(g.size()) + " messages sent, " + std::to_string(e.size()) + " expected)";
}

TEST(DemoBytes, TheDemoSendsThePinnedBytes) {
    TempDir dir;
    const std::string source = TIRNEL_SOURCE_DIR;
    const std::string work = dir.path() + "/work";
    std::filesystem::copy(source + "/sample", work, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(source + "/sim/demo-config.xml", work + "/config.xml");
    const SimRun run = SimRun::script(dir, fileBytes(source + "/sim/demo.script"), "--workdir " + work);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"link", "midi-out"}) {
        SCOPED_TRACE(name);
        const std::string expected = fileBytes(source + "/sim/tests/expected/demo-" + name + ".bin");
        const std::string got = fileBytes(run.recordDir + "/" + name + ".bin");
        const Smf timing = readSmf(run.recordDir + "/" + name + ".mid");
        EXPECT_EQ(firstDifference(got, expected, timing, std::string(name) == "link"), "")
            << "If the change is intended: sim/tests/renew-demo-bytes.sh, and say why in the commit.";
    }
}

// The description a failure gives: one controller value changed in the
// middle of a parameter message.
TEST(DemoBytes, ADifferenceIsNamedAsTheMessageThatDiffers) {
    const std::string expected("\xF5\x01\xB2\x63\x37\x62\x5E\x06\x40\xF5\x02\x93\x3C\x64", 14);
    std::string got = expected;
    got[8] = 0x41;
    Smf timing;
    timing.tracks = {{{0, {}}, {0, {}}, {2500, {}}}, {{2600, {}}}};
    EXPECT_EQ(firstDifference(got, expected, timing, true),
              "message 3 (2.500 s into the script): sent link port 1, channel 3, controller 6 = 65, expected link "
              "port 1, channel 3, controller 6 = 64 (4 messages sent, 4 expected)");
    EXPECT_EQ(firstDifference(expected, expected, timing, true), "");
}

}  // namespace
