// The recordings' files: written as they are made, with a header that states
// what they hold, and never past the size a WAV header can state.
#include <gtest/gtest.h>

#include <vector>

#include "SimRun.h"
#include "TempDir.h"
#include "sim/WavFile.h"

namespace {

TEST(WavWriter, StopsAtItsLimitWithAnHonestHeader) {
    TempDir dir;
    struct Case {
        std::uint64_t limit;  // bytes of data
        std::size_t frames;   // appended
        long kept;            // frames in the file
        bool reached;
    };
    for (const Case c : {Case{1000, 100, 100, false}, Case{1000, 600, 250, true}, Case{1002, 251, 250, true},
                         Case{WavWriter::kFormatLimit, 4410, 4410, false}}) {
        SCOPED_TRACE(::testing::Message() << c.limit << " bytes, " << c.frames << " frames");
        const std::string path = dir.path() + "/rec.wav";
        WavWriter w;
        ASSERT_TRUE(w.open(path, 44100, c.limit)) << w.error();
        std::vector<float> samples(2 * c.frames, 0.25f);
        EXPECT_EQ(w.append(samples.data(), c.frames), !c.reached);
        EXPECT_EQ(w.limitReached(), c.reached);
        if (c.reached) {
            EXPECT_FALSE(w.append(samples.data(), 1));  // nothing more once reached
        }
        ASSERT_TRUE(w.finish()) << w.error();
        EXPECT_EQ(wavFramesIfHonest(path), c.kept);
        WavFile back;
        std::string error;
        ASSERT_TRUE(back.read(path, error)) << error;
        ASSERT_EQ(back.frames(), static_cast<std::size_t>(c.kept));
        if (c.kept > 0) {
            EXPECT_NEAR(back.samples.back(), 0.25f, 1e-4f);
        }
    }
    // The format's own limit: 32-bit sizes, whole frames.
    EXPECT_LE(WavWriter::kFormatLimit + 36, 0xFFFFFFFFull);
    EXPECT_EQ(WavWriter::kFormatLimit % 4, 0u);
}

TEST(WavWriter, AFileThatCannotBeMadeIsNamed) {
    WavWriter w;
    EXPECT_FALSE(w.open("/nonexistent-directory/rec.wav", 44100));
    EXPECT_EQ(w.error(), "cannot write /nonexistent-directory/rec.wav: No such file or directory");
}

}  // namespace
