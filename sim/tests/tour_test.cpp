// The tour of every menu screen (sim/tour.script), run as sim/tour.sh runs
// it: each screen it names was reached. A screen counts as reached when a
// region that screen draws differs, in its snapshot, from the same region in
// every other snapshot of the tour (a tap that missed leaves the previous
// picture in place), and is not one flat colour. And every picture of the
// README that the tour takes is the tour's, pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "SimRun.h"
#include "TempDir.h"
#include "sim/PngFile.h"

namespace {

namespace fs = std::filesystem;

struct Region {
    int x, y, width, height;
};

struct Screen {
    const char* snapshot;
    Region own;  // what only this screen draws there
};

// One entry per screen of the tour: its snapshot and its own region.
constexpr Region kTitle{0, 0, 800, 58};
const Screen kScreens[] = {
    {"menu-quickset", {10, 300, 220, 200}},    // the volume fader
    {"menu-main-page1", {50, 200, 170, 90}},   // PRESETS
    {"menu-main-page2", {50, 200, 170, 90}},   // COMPRESSION
    {"menu-main-page3", {50, 200, 170, 90}},   // MODULATION, the strip at its end
    {"presets-screen", {50, 78, 190, 58}},     // [default] chosen in the grid
    {"presets-keyboard", {0, 160, 800, 320}},  // the keys
    {"presets-overwrite", {0, 430, 800, 170}}, // the question and its answers
    {"menu-scenes", {4, 63, 96, 438}},          // the slots' numbers
    {"menu-system", {0, 80, 800, 170}},         // the system information
    {"menu-synth", {0, 62, 210, 440}},          // the strings' tunes
    {"menu-voice", {0, 62, 800, 538}},          // below the title, the strip not open
    {"menu-voice-options", {140, 500, 520, 100}}, // the option strip
    {"menu-control-assignments", kTitle},
    {"menu-midi-control", kTitle},
    {"menu-bitcrusher", kTitle},
    {"menu-compression", kTitle},
    {"menu-distortion", kTitle},
    {"menu-modulation", kTitle},
    {"menu-delay", kTitle},
    {"menu-reverb", kTitle},
    {"menu-mixer", kTitle},
    {"menu-eq", kTitle},
};

bool sameRegion(const PngFile& a, const PngFile& b, const Region& r) {
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

std::size_t coloursIn(const PngFile& p, const Region& r) {
    std::set<std::uint32_t> colours;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) colours.insert(p.at(x, y));
    return colours.size();
}

TEST(Tour, ReachesEveryScreenItNames) {
    TempDir dir;
    const std::string source = TIRNEL_SOURCE_DIR;
    const std::string work = dir.path() + "/work";
    fs::copy(source + "/sample", work, fs::copy_options::recursive);
    fs::copy_file(source + "/sim/tour-config.xml", work + "/config.xml");
    const std::string script = fileBytes(source + "/sim/tour.script");
    ASSERT_FALSE(script.empty());
    const SimRun run = SimRun::script(dir, script, "--workdir " + work);
    ASSERT_EQ(run.status, 0) << run.output;

    std::vector<PngFile> pictures(std::size(kScreens) + 1);
    ASSERT_TRUE(pictures.back().read(run.recordDir + "/tour-play.png")) << "the play-mode picture before the menus";
    for (std::size_t i = 0; i < std::size(kScreens); ++i)
        ASSERT_TRUE(pictures[i].read(run.recordDir + "/" + kScreens[i].snapshot + ".png")) << kScreens[i].snapshot;

    for (std::size_t i = 0; i < std::size(kScreens); ++i) {
        const Screen& s = kScreens[i];
        EXPECT_GT(coloursIn(pictures[i], s.own), 2u) << s.snapshot << ": its region is blank";
        for (std::size_t j = 0; j < pictures.size(); ++j) {
            if (j == i) continue;
            const char* other = j < std::size(kScreens) ? kScreens[j].snapshot : "tour-play";
            EXPECT_FALSE(sameRegion(pictures[i], pictures[j], s.own))
                << s.snapshot << " shows in its own region what " << other << " shows: not reached";
        }
    }

    // Every picture the README shows is what the tour shows now, pixel for
    // pixel: a change to a screen, a widget, a bitmap or a font that was not
    // meant to change what the player sees fails here. One that was meant
    // to is taken into the README with sim/tour.sh.
    int compared = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(source + "/docs")) {
        const std::string name = e.path().filename().string();
        if (!fs::exists(run.recordDir + "/" + name)) continue;
        PngFile shown, documented;
        ASSERT_TRUE(shown.read(run.recordDir + "/" + name)) << name;
        ASSERT_TRUE(documented.read(e.path().string())) << name;
        ASSERT_EQ(shown.width, documented.width) << name;
        ASSERT_EQ(shown.height, documented.height) << name;
        std::size_t differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.at(x, y) != documented.at(x, y) && differing++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(differing, 0u) << "docs/" << name << ": " << differing << " pixels differ from the tour's, the first at ("
                                 << firstX << ", " << firstY << "); if the change is meant, run sim/tour.sh";
        ++compared;
    }
    EXPECT_GE(compared, 20) << "the README's pictures were not found beside the tour's";
}

}  // namespace
