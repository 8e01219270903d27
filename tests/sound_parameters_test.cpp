// The parameter tables drive files, assignments and the menus' translation:
// a row copied without changing its code, control or attribute would
// silently shadow another parameter, and a row whose attribute, field and
// setter disagree would lose its value on a reload. Both are checked over
// whatever rows the tables hold, so new rows are covered too.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "SynthFixture.h"
#include "sound/SoundParameters.h"

namespace {

TEST(SoundParameterTables, EveryCodeAndEveryControlNamesOneRow) {
    std::map<int, int> codes, controls;
    forEachSoundParameter([&](const auto& row) {
        if (row.code != TARGET_NONE) ++codes[row.code];
        if (row.control != 0) ++controls[row.control];
    });
    for (auto [code, rows] : codes) EXPECT_EQ(rows, 1) << "target code " << code;
    for (auto [control, rows] : controls) EXPECT_EQ(rows, 1) << "control " << control;
    // The codes the engine handles itself are no row's.
    for (int code : {TARGET_MIDI_VELOCITY, TARGET_MIDI_PITCH, TARGET_MIDI_CC}) EXPECT_EQ(codes.count(code), 0u) << code;
}

TEST(SoundParameterTables, EveryAttributeAppearsOnceInItsRecord) {
    const auto distinct = [](const char* record, const auto& rows) {
        std::set<std::string> seen;
        for (const auto& row : rows)
            if (row.attribute != nullptr) {
                EXPECT_TRUE(seen.insert(row.attribute).second) << record << " " << row.attribute;
            }
    };
    forEachBlockGroup([&](const auto& group) { distinct(group.element, group.parameters); });
    distinct("reverb", kReverbParameters);
    distinct("equalizer", kEqualizerParameters);
    for (const EqBand& band : kEqBands) distinct(band.type, band.parameters);
    distinct("voice", kVoiceParameters);
}

class SoundParameterFiles : public SynthFixture {
protected:
    void SetUp() override {
        SynthFixture::SetUp();
        root.makeDirs("presets");
    }
};

// Every stored row of every record gets its own value, is saved and loaded
// again, and must come back in its own field.
TEST_F(SoundParameterFiles, EveryStoredRowComesBackInItsOwnField) {
    synth->insertNewVoice(2, 3);
    synth_setting written;
    synth->GetCurrentSetting(&written);
    int next = 1;
    const auto fill = [&](auto& record, const auto& rows) {
        for (const auto& row : rows) {
            if (row.attribute == nullptr) continue;
            if (row.flag != nullptr)
                record.*row.flag = true;
            else
                record.*row.field = next++;
        }
    };
    for (fx_block& block : written.fx)
        forEachBlockGroup([&](const auto& group) { fill(block.*group.group, group.parameters); });
    fill(written.reverb, kReverbParameters);
    fill(written.equalizer, kEqualizerParameters);
    for (const EqBand& band : kEqBands) fill(written.equalizer.*band.band, band.parameters);
    voice& v = written.voices[2][0];
    fill(v, kVoiceParameters);
    v.fxb1_on = false;  // a voice is routed to one block at most
    ASSERT_LT(next, 128);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(synth->savePresetToFile(&written, "every"));
    ASSERT_TRUE(synth->loadPresetFromFile("every"));
    testing::internal::GetCapturedStdout();

    const synth_setting& read = synth->setting;
    const auto compare = [](const std::string& record, const auto& was, const auto& is, const auto& rows) {
        for (const auto& row : rows)
            if (row.attribute != nullptr) {
                EXPECT_EQ(storedValue(is, row), storedValue(was, row)) << record << " " << row.attribute;
            }
    };
    for (int b = 0; b < kFxBlocks; ++b)
        forEachBlockGroup([&](const auto& group) {
            compare(group.element + std::to_string(b), written.fx[b].*group.group, read.fx[b].*group.group,
                    group.parameters);
        });
    compare("reverb", written.reverb, read.reverb, kReverbParameters);
    compare("equalizer", written.equalizer, read.equalizer, kEqualizerParameters);
    for (const EqBand& band : kEqBands)
        compare(band.type, written.equalizer.*band.band, read.equalizer.*band.band, band.parameters);
    ASSERT_EQ(read.voices[2].size(), 1u);
    compare("voice", v, read.voices[2][0], kVoiceParameters);
}

}  // namespace
