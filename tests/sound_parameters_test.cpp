// The parameter tables drive files, assignments and the menus' translation:
// a row copied without changing its code, control or attribute would
// silently shadow another parameter, and a row whose attribute, field and
// setter disagree would lose its value on a reload. Both are checked over
// whatever rows the tables hold, so new rows are covered too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <type_traits>
#include <set>
#include <span>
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

// A row as a failure names it: its record, its attribute, or its place.
template <class Row>
std::string nameOf(const std::string& record, const Row& row, std::size_t index) {
    return record + " " + (row.attribute != nullptr ? row.attribute : "row " + std::to_string(index));
}

// Calls f(record name, rows, the record in a setting) for every record that
// a reset of the setting sends: the effect blocks' groups (of block `b`),
// the reverb, the equaliser and its bands.
template <class F>
void forEachResetRecord(int b, F f) {
    forEachBlockGroup([&](const auto& group) {
        f(std::string(group.element), group.parameters,
          [&group, b](synth_setting& s) -> auto& { return s.fx[b].*group.group; });
    });
    f(std::string("reverb"), std::span(kReverbParameters), [](synth_setting& s) -> auto& { return s.reverb; });
    f(std::string("equalizer"), std::span(kEqualizerParameters),
      [](synth_setting& s) -> auto& { return s.equalizer; });
    for (const EqBand& band : kEqBands)
        f(std::string(band.type), std::span(band.parameters),
          [&band](synth_setting& s) -> auto& { return s.equalizer.*band.band; });
}

bool hasSetter(const auto& row) { return isSent(row); }

// A row that forgot its reset value would leave the chip at the previous
// preset's value when an older preset without the attribute is loaded.
TEST(SoundParameterTables, EveryParameterAResetSendsHasItsResetValue) {
    forEachResetRecord(0, [](const std::string& record, auto rows, auto) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (hasSetter(rows[i])) {
                EXPECT_NE(rows[i].reset, kNoReset) << nameOf(record, rows[i], i) << " has no reset value";
            }
    });
}

// A row without a code cannot be assigned to a gesture, and a value row
// without a control is not translated from its fader: where the others of
// its record have one, the row says why it has none.
TEST(SoundParameterTables, ARowLacksItsCodeOrControlOnlyWithAReason) {
    const auto check = [](const std::string& record, auto rows) {
        bool anyCode = false, anyControl = false;
        for (const auto& row : rows) {
            anyCode = anyCode || row.code != TARGET_NONE;
            anyControl = anyControl || (row.field != nullptr && row.control != 0);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const std::string name = nameOf(record, row, i);
            EXPECT_FALSE(row.code != TARGET_NONE && row.noCode != nullptr) << name << " has a code and a reason for none";
            EXPECT_FALSE(row.control != 0 && row.noControl != nullptr)
                << name << " has a control and a reason for none";
            if (!hasSetter(row)) continue;
            if (anyCode && row.code == TARGET_NONE) {
                EXPECT_NE(row.noCode, nullptr) << name << " has no target code: a gesture cannot drive it";
            }
            if (anyControl && row.field != nullptr && row.control == 0) {
                EXPECT_NE(row.noControl, nullptr) << name << " has no control: its fader is not translated";
            }
        }
    };
    forEachResetRecord(0, [&](const std::string& record, auto rows, auto) { check(record, rows); });
    check("voice", std::span(kVoiceParameters));
}

// A row that is set but has no attribute is never saved: the files' round
// trip below skips it, so the row must say why.
TEST(SoundParameterTables, ARowThatIsSetIsStoredOrSaysWhyNot) {
    const auto check = [](const std::string& record, auto rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            if (hasSetter(row) && row.attribute == nullptr) {
                EXPECT_NE(row.noAttribute, nullptr) << nameOf(record, row, i) << " is never saved";
            }
            EXPECT_FALSE(row.attribute != nullptr && row.noAttribute != nullptr)
                << nameOf(record, row, i) << " has an attribute and a reason for none";
        }
    };
    forEachResetRecord(0, [&](const std::string& record, auto rows, auto) { check(record, rows); });
    check("voice", std::span(kVoiceParameters));
}

// A row is sent one way: by its setter, its switch's setter, or the NRPN of
// its effect block, which only block rows have. A named setter that sends
// through its row, with the row naming that setter again, would never end.
TEST(SoundParameterTables, EveryRowIsSentOneWay) {
    const auto check = [](const std::string& record, auto rows, bool block) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const int ways = (row.set != nullptr) + (row.setOn != nullptr) + (row.nrpn != 0);
            EXPECT_LE(ways, 1) << nameOf(record, row, i);
            if (!block) {
                EXPECT_EQ(row.nrpn, 0) << nameOf(record, row, i) << ": only an effect block's row has an NRPN";
            }
        }
    };
    forEachBlockGroup([&](const auto& group) { check(group.element, group.parameters, true); });
    check("reverb", std::span(kReverbParameters), false);
    check("equalizer", std::span(kEqualizerParameters), false);
    for (const EqBand& band : kEqBands) check(band.type, std::span(band.parameters), false);
    check("voice", std::span(kVoiceParameters), false);
}

// A row that keeps a value but neither has a setter nor a message would be
// loaded and saved but never reach the chip: it must say why.
TEST(SoundParameterTables, EveryStoredRowIsSentOrSaysWhyNot) {
    const auto check = [](const std::string& record, auto rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const bool stored = row.field != nullptr || row.flag != nullptr;
            if (stored && !isSent(row)) {
                EXPECT_NE(row.notSent, nullptr) << nameOf(record, row, i) << " never reaches the chip";
            }
            EXPECT_FALSE(isSent(row) && row.notSent != nullptr) << nameOf(record, row, i) << " is sent and says not";
        }
    };
    forEachResetRecord(0, [&](const std::string& record, auto rows, auto) { check(record, rows); });
    check("voice", std::span(kVoiceParameters));
}

// The reset's own order of the groups holds the same six groups.
TEST(SoundParameterTables, TheResetOrderHoldsEveryGroupOnce) {
    std::multiset<std::string> inFiles, inReset;
    forEachBlockGroup([&](const auto& group) { inFiles.insert(group.element); });
    forEachBlockGroupInResetOrder([&](const auto& group) { inReset.insert(group.element); });
    EXPECT_EQ(inReset, inFiles);
}

// Every parameter away from its reset value, then a reset: each is back in
// the setting, on both blocks, and the message its setter sends for the
// reset value is among what the reset sent the chip.
TEST_F(SynthFixture, AResetSendsEveryParameterItsRowsValue) {
    for (int b = 0; b < kFxBlocks; ++b)
        forEachResetRecord(b, [&](const std::string&, auto rows, auto record) {
            for (const auto& row : rows)
                if (hasSetter(row)) {
                    if (row.flag != nullptr)
                        record(synth->setting).*row.flag = row.reset == 0;
                    else
                        record(synth->setting).*row.field = row.reset == 7 ? 8 : 7;
                }
        });
    linkBytes();
    synth->resetSettings();
    const Bytes reset = linkBytes();
    for (int b = 0; b < kFxBlocks; ++b)
        forEachResetRecord(b, [&](const std::string& record, auto rows, auto of) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto& row = rows[i];
                if (!hasSetter(row)) continue;
                const std::string name = nameOf(record, row, i) + " of block " + std::to_string(b);
                EXPECT_EQ(storedValue(of(synth->setting), row), row.reset) << name;
                if constexpr (std::is_invocable_v<decltype(row.set), Synth&, int, int>)
                    applyParameter(*synth, row, row.reset, b);
                else
                    applyParameter(*synth, row, row.reset);
                Bytes message = linkBytes();
                ASSERT_FALSE(message.empty()) << name;
                // The reverb type's setter sends the other reverb values after
                // its own message, which the reset sends at their reset values
                // later: its own message is the one to look for.
                if (const auto end = std::find(message.begin(), message.end(), 0xF7); end != message.end())
                    message.erase(end + 1, message.end());
                EXPECT_NE(std::search(reset.begin(), reset.end(), message.begin(), message.end()), reset.end())
                    << name << ": the reset did not send it";
            }
        });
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
