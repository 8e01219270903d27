// A preset edited by hand with values no screen would set must never break
// the link: every data byte the program writes is 0..127, so that a
// receiver never mistakes a value for the start of a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "ControllerFixture.h"

namespace {

// Why `bytes` is not a run of whole MIDI messages as this program sends
// them (channel messages with their data bytes, running status inside a
// parameter message's controller triple, port selections F5 01 and F5 02,
// system-exclusive messages), or "" when it is.
std::string wholeMessages(const Bytes& bytes) {
    std::size_t i = 0;
    std::uint8_t running = 0;
    auto at = [&](std::size_t k) { return "at byte " + std::to_string(k) + ": "; };
    while (i < bytes.size()) {
        std::uint8_t status = bytes[i];
        if (status < 0x80) {
            if (running == 0) return at(i) + "a data byte where a message should begin";
            status = running;
            --i;  // the data starts here
        }
        running = 0;
        if (status == 0xF5) {
            if (i + 1 >= bytes.size() || (bytes[i + 1] != 1 && bytes[i + 1] != 2)) return at(i) + "a bad port selection";
            i += 2;
        } else if (status == 0xF0) {
            std::size_t k = i + 1;
            while (k < bytes.size() && bytes[k] < 0x80) ++k;
            if (k >= bytes.size() || bytes[k] != 0xF7) return at(k) + "a system-exclusive message cut short";
            i = k + 1;
        } else if (status < 0xF0) {
            const std::size_t data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            for (std::size_t k = 1; k <= data; ++k)
                if (i + k >= bytes.size() || bytes[i + k] >= 0x80) return at(i + k) + "a channel message cut short";
            i += 1 + data;
            running = status;
        } else {
            return at(i) + "an unexpected status byte";
        }
    }
    return "";
}

class HostilePreset : public ControllerFixture {};

TEST_F(HostilePreset, ValuesOutOfRangeNeverCorruptTheLinkOrTheOutput) {
    std::ofstream(workDir + "/presets/[default].mz", std::ios::trunc) << R"(<?xml version="1.0"?>
<preset>
    <master volume="999"/>
    <tuning string="0" value="300"/>
    <tuning string="1" value="-5"/>
    <midi_out_channel string="5" value="15"/>
    <equalizer on="1" low_mid_q="200" high_mid_q="999">
        <eq_band type="lowest" gain="999" frequency="300"/>
        <eq_band type="highest" gain="-40" frequency="128"/>
    </equalizer>
    <reverb type="77" pre_lpf="900" level="999" time="255" delay_feedback="128" pre_delay_time="4000"/>
    <distortion fxblock="0" on="1" type="99" level="500" drive="256" tone="-1" booster="40"/>
    <delay fxblock="1" on="1" mode="9" pre_lp="300" level="128" time="999" feedback="200" feedback_filter="129"/>
    <mixer fxblock="0" low_cut_filter_frequency="200" high_cut_filter_frequency="999" input_gain="300" output_level="999" pan="999" reverb_send="130"/>
    <voice string="0" wave_id="wave0" pan="999" channel_volume="300" velocity="200" portamento_time="999"
           amplitude_attack="128" filter_frequency="999" filter_resonance="-3" detune_course="400" pitch_bend_semitones="99"
           pitch_wheel="99999" vibrate_rate="1000" reverb_send="222"/>
    <voice string="1" wave_id="wave1" pan="-1" velocity="-100" channel_volume="255"/>
    <control type="0" name="83" output="1" channel="0" cc="200" inverse="0" variation_start="0" variation_end="999"/>
    <control type="1" name="83" output="0" channel="40" cc="130" inverse="1" variation_start="-50" variation_end="300"/>
    <control type="0" name="82" output="1" channel="17" variation_start="0" variation_end="500"/>
    <control type="18" name="83" output="1" channel="2" cc="255" variation_start="200" variation_end="900"/>
    <control type="100" string="5" cc="300" value="999"/>
    <control type="1" name="60" string="0" index="0" variation_start="0" variation_end="700"/>
</preset>
)";
    testing::internal::CaptureStdout();
    construct();
    testing::internal::GetCapturedStdout();
    // Strings struck, one of them routed to the MIDI output, dragged, the
    // pad touched and let go, the strings stopped.
    neckstate n{};
    n.fret[0] = 3;
    n.fret[1] = 5;
    n.fret[5] = 7;
    cycle(n);
    for (int s : {0, 1, 5}) {
        cycle({Point{675, static_cast<unsigned>(536 - 96 * s)}});
        cycle({Point{760, static_cast<unsigned>(536 - 96 * s)}});
        cycle({});
    }
    cycle({Point{275, 300}});
    cycle({Point{100, 50}});
    cycle({Point{500, 590}});
    cycle({});
    cycle(neckstate{});
    cycles(5);

    const Bytes link = linkBytes();
    const Bytes out = outBytes();
    ASSERT_GT(link.size(), 1000u);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(wholeMessages(link), "") << "the link: " << hex(Bytes(link.begin(), link.begin() + 40));
    EXPECT_EQ(wholeMessages(out), "") << "the MIDI output";

    // A value past 127 reaches the wire as 127, the nearest value there is,
    // never as some other value that would sound or set something else.
    struct Held {
        const char* what;
        bool onLink;
        Bytes message;
    };
    const Held held[] = {
        {"voice pan 999 (channel 0)", true, {0xB0, 10, 0x7F}},
        {"voice velocity 200: string 0 at fret 3 (tuning 300, low 8 bits 44)", true, {0x90, 44 + 3, 0x7F}},
        {"reverb level 999", true, {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x01, 0x33, 0x7F, 0x00, 0xF7}},
        {"stop-sound value 999 of string 5 (controller 300, low 8 bits 44)", false, {0xBF, 44, 0x7F}},
    };
    for (const Held& h : held) {
        const Bytes& stream = h.onLink ? link : out;
        EXPECT_NE(std::search(stream.begin(), stream.end(), h.message.begin(), h.message.end()), stream.end())
            << h.what << ": " << hex(h.message) << " not sent";
    }
}

// The checker itself finds a value byte of 128 or more.
TEST(WholeMessages, FindsAValueReadAsAStatus) {
    EXPECT_EQ(wholeMessages({0xB0, 7, 100, 0xF5, 1, 0xF0, 0x41, 0x12, 0xF7, 0xC3, 5}), "");
    EXPECT_NE(wholeMessages({0xB0, 10, 0xE7, 0x90, 60, 100}), "");
    EXPECT_NE(wholeMessages({0xF0, 0x41, 0xC8, 0xF7}), "");
    EXPECT_EQ(wholeMessages({0xB0, 0x63, 0x37, 0x62, 0x5E, 0x06, 0x40}), "");  // an NRPN, running status
    EXPECT_NE(wholeMessages({0xB0, 0x63, 0x37, 0x62, 0x5E, 0x06, 0xE7}), "");
}

}  // namespace
