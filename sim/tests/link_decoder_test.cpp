// The link decoder: byte streams of the synthesizer link, whole and split
// into single bytes, and the synthesizer calls they must produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/LinkDecoder.h"

namespace {

// Checks the link decoder by comparing text: each case pairs a byte stream with the synthesizer
// calls it must cause, and a recording synthesizer turns every call it receives into one line of
// text. The decoder gets the stream twice, once in a single block and once a byte at a time, with
// a fresh recorder and decoder for each pass. Both passes must give the same list, so order,
// missing calls and extra calls all count.
class RecordingSynth : public Synthesizer {
public:
    std::vector<std::string> calls;

    void noteOn(int ch, int note, int velocity) override { add("noteOn", {ch, note, velocity}); }
    void noteOff(int ch, int note) override { add("noteOff", {ch, note}); }
    void controller(int ch, int number, int value) override { add("cc", {ch, number, value}); }
    void programChange(int ch, int bank, int program) override { add("program", {ch, bank, program}); }
    void pitchBend(int ch, int value) override { add("bend", {ch, value}); }
    void nrpn(int ch, int msb, int lsb, int value) override { add("nrpn", {ch, msb, lsb, value}); }
    void rpn(int ch, int msb, int lsb, int value) override { add("rpn", {ch, msb, lsb, value}); }
    // The port here counts from 1, unlike the channels, which run from 0 to 31 across both ports.
    // The address is recorded in decimal: bytes 0x40 0x01 0x33 make 0x400133, expected as 4194611.
    // Three 7-bit bytes fit an int, so the cast loses nothing.
    void gsParameter(int port, std::uint32_t address, int value) override {
        add("gs", {port, static_cast<int>(address), value});
    }

private:
    // Joins the name and the decimal arguments with single spaces, so noteOn(16, 60, 100) becomes
    // "noteOn 16 60 100". The expected strings must match this spacing and argument order exactly.
    void add(const char* name, std::initializer_list<int> args) {
        std::string s = name;
        for (int a : args) s += " " + std::to_string(a);
        calls.push_back(s);
    }
};

struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> calls;
};

// Expected channels include the port's offset: after F5 02, status B3 means channel 16 + 3 = 19.
// Bend values join two 7-bit halves, low one first: 00 40 gives 64 * 128 = 8192. An empty call
// list demands that the stream causes no call at all.
const Case kCases[] = {
    {"port 1 is selected at the start", {0x90, 60, 100}, {"noteOn 0 60 100"}},
    {"port select moves channels to 16..31 and back",
     {0xF5, 0x02, 0x90, 60, 100, 0xB3, 7, 90, 0xF5, 0x01, 0x93, 62, 80},
     {"noteOn 16 60 100", "cc 19 7 90", "noteOn 3 62 80"}},
    {"a port select with a bad port number changes nothing", {0xF5, 0x05, 0x90, 60, 1}, {"noteOn 0 60 1"}},
    {"running status repeats the last status; velocity 0 is a note-off",
     {0x92, 60, 127, 64, 127, 60, 0, 0xB2, 10, 0, 91, 40},
     {"noteOn 2 60 127", "noteOn 2 64 127", "noteOff 2 60", "cc 2 10 0", "cc 2 91 40"}},
    {"the port select ends running status", {0x90, 60, 1, 0xF5, 0x02, 61, 1, 0x90, 62, 1}, {"noteOn 0 60 1", "noteOn 16 62 1"}},
    {"real-time bytes inside a message change nothing", {0x90, 0xF8, 60, 0xFE, 100, 0xF8, 61, 100},
     {"noteOn 0 60 100", "noteOn 0 61 100"}},
    {"data bytes without a status are dropped", {60, 100, 0x80, 60, 0}, {"noteOff 0 60"}},
    {"an NRPN as the transport sends it", {0xB5, 0x63, 0x01, 0x62, 0x63, 0x06, 0x40}, {"nrpn 5 1 99 64"}},
    {"an RPN: pitch-bend range", {0xB1, 0x65, 0x00, 0x64, 0x00, 0x06, 12}, {"rpn 1 0 0 12"}},
    {"an NRPN split by other channels' messages and a port change",
     {0xB0, 0x63, 0x37, 0x91, 50, 90, 0xF5, 0x02, 0xB0, 0x63, 0x01, 0xF5, 0x01, 0xB0, 0x62, 0x5E, 0x06, 64},
     {"noteOn 1 50 90", "nrpn 0 55 94 64"}},
    {"data entry repeats the last parameter; a new LSB keeps the MSB",
     {0xB0, 0x63, 0x3A, 0x62, 0x31, 0x06, 10, 0x06, 20, 0x62, 0x36, 0x06, 30},
     {"nrpn 0 58 49 10", "nrpn 0 58 49 20", "nrpn 0 58 54 30"}},
    {"an RPN number replaces an NRPN number", {0xB0, 0x63, 0x01, 0x62, 0x08, 0x65, 0x00, 0x06, 5, 0x64, 0x02, 0x06, 70},
     {"rpn 0 0 2 70"}},
    {"the null RPN and data entry without a parameter do nothing",
     {0xB0, 0x06, 5, 0x65, 0x7F, 0x64, 0x7F, 0x06, 9, 0x26, 1}, {}},
    {"bank select and program change", {0xB4, 0x00, 0x00, 0xC4, 24, 0xB4, 0x00, 0x08, 0xC4, 25},
     {"program 4 0 24", "program 4 8 25"}},
    {"pitch bend, low 7 bits first", {0xE0, 0x00, 0x40, 0xF5, 0x02, 0xE5, 0x7F, 0x7F}, {"bend 0 8192", "bend 21 16383"}},
    {"GS reverb parameter", {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x01, 0x33, 0x40, 0x00, 0xF7}, {"gs 1 4194611 64"}},
    {"GS routing names the selected port",
     {0xF5, 0x02, 0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x44, 0x22, 0x02, 0x00, 0xF7}, {"gs 2 4211746 2"}},
    {"GS reset, then running status is gone",
     {0x90, 60, 1, 0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x00, 0xF7, 61, 1},
     {"noteOn 0 60 1", "gs 1 4194431 0"}},
    {"a block from another maker, a short one and one cut by a status byte are dropped",
     {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7, 0xF0, 0x41, 0x00, 0xF7, 0xF0, 0x41, 0x00, 0x42, 0x12, 0x90,
      60, 1},
     {"noteOn 0 60 1"}},
    {"controllers that carry on unchanged", {0xB0, 121, 0, 126, 0, 65, 127, 120, 0, 123, 0, 5, 30},
     {"cc 0 121 0", "cc 0 126 0", "cc 0 65 127", "cc 0 120 0", "cc 0 123 0", "cc 0 5 30"}},
    {"key and channel pressure are skipped with their data", {0xA0, 60, 10, 0xD0, 5, 0x90, 60, 1}, {"noteOn 0 60 1"}},
};

class LinkDecoderCase : public ::testing::TestWithParam<Case> {};

TEST_P(LinkDecoderCase, WholeAndByteByByte) {
    const Case& c = GetParam();
    RecordingSynth whole;
    LinkDecoder(whole).feed(c.bytes.data(), c.bytes.size());
    // A failed EXPECT does not end the test, so the bytewise pass still runs and shows whether
    // only one way of feeding breaks.
    EXPECT_EQ(whole.calls, c.calls) << c.name;

    RecordingSynth split;
    // One decoder must live through the whole loop, because the selected port, running status,
    // parameter numbers and half-received messages have to carry over between feeds.
    LinkDecoder decoder(split);
    // The pointer is to the loop's own copy of the byte, so the decoder must take the byte during
    // the call and not keep the pointer.
    for (std::uint8_t b : c.bytes) decoder.feed(&b, 1);
    EXPECT_EQ(split.calls, c.calls) << c.name << " (byte by byte)";
}

// Makes one test of each table entry, so a new case needs only a new row. The tests are numbered
// by position, which is why the failure messages print the case's name.
INSTANTIATE_TEST_SUITE_P(Streams, LinkDecoderCase, ::testing::ValuesIn(kCases));

}  // namespace
