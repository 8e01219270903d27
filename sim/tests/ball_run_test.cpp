// The thrown ball in a scripted run of the whole simulator: it travels on
// at the instrument's pace, bounces off the pad's edges and stops when a
// finger takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "TempDir.h"
#include "sim/PngFile.h"

namespace {

// The middle of the brightest part of the glow: with the strings hidden and
// no finger down, the ball (its glow is saturated over a disc around it).
struct Spot {
    int x = -1, y = -1;
};

Spot brightest(const std::string& path) {
    PngFile png;
    EXPECT_TRUE(png.read(path)) << path;
    int most = -1;
    for (std::uint32_t p : png.pixels) most = std::max(most, brightness(p));
    long long sumX = 0, sumY = 0, n = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            if (brightness(png.at(x, y)) == most) {
                sumX += x;
                sumY += y;
                ++n;
            }
    if (n == 0) return {};
    return Spot{static_cast<int>(sumX / n), static_cast<int>(sumY / n)};
}

// The values of controller 20 on channel 1 of the MIDI output, in order.
std::vector<int> controller20(const std::string& path) {
    const std::string out = fileBytes(path);
    std::vector<int> values;
    for (std::size_t i = 0; i + 2 < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) == 0xB0 && out[i + 1] == 20) values.push_back(out[i + 2]);
    return values;
}

TEST(BallRun, AThrownBallTravelsBouncesAndStopsWhenTaken) {
    TempDir dir;
    const std::string work = dir.path() + "/work";
    namespace fs = std::filesystem;
    fs::copy(std::string(TIRNEL_SOURCE_DIR) + "/sample", work, fs::copy_options::recursive);
    // Scene 0 shows the ball, lets it travel and hides the strings; the
    // ball's height drives controller 20 on the MIDI output.
    dir.writeFile("work/config.xml",
                  "<?xml version=\"1.0\"?>\n<config>\n"
                  "    <ball_travel on=\"1\"/>\n    <scene_enabled on=\"1\"/>\n"
                  "    <scene_0 preset=\"[default]\" volume=\"100\" ball_mode=\"1\" string_mode=\"0\" ball_travel=\"1\""
                  " sustain_mode=\"0\" ringing_mode=\"0\" tap_mode=\"0\"/>\n</config>\n");
    const std::string preset = work + "/presets/[default].mz";
    std::string text = fileBytes(preset);
    const std::size_t end = text.rfind("</preset>");
    ASSERT_NE(end, std::string::npos);
    text.insert(end,
                "    <control type=\"3\" name=\"83\" string=\"0\" index=\"0\" output=\"1\" channel=\"0\" cc=\"20\""
                " inverse=\"0\" variation_start=\"0\" variation_end=\"127\" fxb=\"0\" drag_center=\"64\"/>\n");
    std::ofstream(preset, std::ios::binary) << text;

    // No sync: a shown ball that may travel sends its controls at every
    // travel step, even at rest, so the link is never quiet.
    // The ball starts at (275, 300); a quick drag upwards and a lift throw
    // it. Four fingers down its column then take it wherever it is on its
    // way up and down that column.
    const SimRun run = SimRun::script(dir,
                                      "wait 200\nfret 0 24\nwait 200\nfret 0 0\nwait 200\n"
                                      "touch 0 275 300\nwait 50\n"
                                      "touch 0 275 284\nwait 10\ntouch 0 275 268\nwait 10\n"
                                      "touch 0 275 252\nwait 10\ntouch 0 275 236\nwait 10\n"
                                      "touch 0 275 220\nlift 0\n"
                                      "snapshot travelling-1\nwait 100\nsnapshot travelling-2\n"
                                      "wait 1500\n"
                                      "touch 0 275 90\ntouch 1 275 270\ntouch 2 275 450\ntouch 3 275 590\n"
                                      "wait 200\nlift 0\nlift 1\nlift 2\nlift 3\n"
                                      "wait 1000\n",
                                      "--workdir " + work);
    ASSERT_EQ(run.status, 0) << run.output;

    // Travelling: up the column, away from where it was let go.
    const Spot t1 = brightest(run.recordDir + "/travelling-1.png");
    const Spot t2 = brightest(run.recordDir + "/travelling-2.png");
    EXPECT_NEAR(t1.x, 275, 8);
    EXPECT_NEAR(t2.x, 275, 8);
    EXPECT_LT(t2.y, t1.y) << "the ball did not travel on up";

    // The controller follows it up to the top edge and back down.
    const std::vector<int> cc = controller20(run.recordDir + "/midi-out.bin");
    ASSERT_GT(cc.size(), 20u) << run.output;
    std::size_t top = 0;
    for (std::size_t i = 0; i < cc.size(); ++i)
        if (cc[i] < cc[top]) top = i;
    EXPECT_LE(cc[top], 2) << "never reached the top edge";
    ASSERT_LT(top + 5, cc.size()) << "no bounce: it stopped at the edge";
    EXPECT_GT(cc[top + 5], cc[top]) << "no bounce";

    // Taken and let go without a throw: it stays where it is, and its
    // travel steps (at rest they still come, every 500 cycles) send the
    // same height again and again.
        const std::vector<int> tail(cc.end() - 10, cc.end());
    for (int v : tail) EXPECT_EQ(v, tail.front()) << "still moving after it was taken";
}

}  // namespace
