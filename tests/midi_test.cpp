#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "BoardFixture.h"
#include "sound/MIDI.h"

namespace {

// A message on the MIDI output that ends every observed stream; whatever the
// port received before it is exactly what the code under test wrote.
const Bytes kOutMarker = {0xB0 + 15, 0x7F, 0x7F};

class MidiWire : public BoardFixture {
protected:
    void SetUp() override {
        standSerialPorts();
        midi = std::make_unique<MIDI>();
    }

    // Link bytes up to an end marker that leaves the port state alone: a
    // sysex, which never selects a port.
    Bytes linkBytes() {
        static const unsigned char marker[3] = {0xF0, 0x7D, 0xF7};
        midi->sendSysex(0, marker, 3);
        return link->takeUntil({0xF0, 0x7D, 0xF7});
    }
    Bytes outBytes() {
        midi->sendCC(1, 15, 0x7F, 0x7F);
        return midiOut->takeUntil(kOutMarker);
    }

    std::unique_ptr<MIDI> midi;
};

TEST_F(MidiWire, PortSelectionFollowsTheChannel) {
    midi->sendNoteOn(0, 15, 60, 100);
    midi->sendNoteOn(0, 16, 61, 101);
    midi->sendNoteOn(0, 31, 62, 102);
    midi->sendNoteOn(0, 3, 63, 103);
    EXPECT_EQ(hex(linkBytes()), hex({0x9F, 60, 100,  //
                                     0xF5, 0x02, 0x90, 61, 101, 0x9F, 62, 102,  //
                                     0xF5, 0x01, 0x93, 63, 103}));
    EXPECT_EQ(midi->activePort, 1);
}

TEST_F(MidiWire, FirstMessageAfterConstructionSelectsOnlyForTheSecondPort) {
    midi->sendCC(0, 0, 7, 100);
    EXPECT_EQ(hex(linkBytes()), hex({0xB0, 7, 100}));
    MIDI second;
    second.sendCC(0, 20, 7, 100);
    static const unsigned char marker[3] = {0xF0, 0x7D, 0xF7};
    second.sendSysex(0, marker, 3);
    EXPECT_EQ(hex(link->takeUntil({0xF0, 0x7D, 0xF7})), hex({0xF5, 0x02, 0xB4, 7, 100}));
}

TEST_F(MidiWire, MidiOutputNeverSelectsNorChangesThePort) {
    midi->sendNoteOn(1, 15, 60, 90);  // channels go out unchanged there
    EXPECT_EQ(midi->activePort, 1);
    midi->sendNoteOn(0, 16, 60, 90);  // link now on port 2
    midi->sendNoteOff(1, 3, 60, 0);
    midi->sendPitch(1, 0, 8192);
    EXPECT_EQ(midi->activePort, 2);
    EXPECT_EQ(hex(outBytes()), hex({0x9F, 60, 90, 0x83, 60, 0, 0xE0, 0x00, 0x40}));
    EXPECT_EQ(hex(linkBytes()), hex({0xF5, 0x02, 0x90, 60, 90}));
}

struct Encoding {
    const char* name;
    std::function<void(MIDI&)> send;
    Bytes link;
    Bytes out;
};

class MidiEncoding : public MidiWire, public ::testing::WithParamInterface<Encoding> {};

TEST_P(MidiEncoding, WritesTheseBytes) {
    GetParam().send(*midi);
    EXPECT_EQ(hex(linkBytes()), hex(GetParam().link));
    EXPECT_EQ(hex(outBytes()), hex(GetParam().out));
}

const unsigned char kSysex[5] = {0xF0, 0x41, 0x10, 0x42, 0xF7};

INSTANTIATE_TEST_SUITE_P(
    All, MidiEncoding,
    ::testing::Values(
        Encoding{"NoteOn", [](MIDI& m) { m.sendNoteOn(0, 5, 64, 127); }, {0x95, 64, 127}, {}},
        Encoding{"NoteOff", [](MIDI& m) { m.sendNoteOff(0, 5, 64, 0); }, {0x85, 64, 0}, {}},
        Encoding{"PitchCentre", [](MIDI& m) { m.sendPitch(0, 2, 8192); }, {0xE2, 0x00, 0x40}, {}},
        Encoding{"PitchTop", [](MIDI& m) { m.sendPitch(1, 2, 16383); }, {}, {0xE2, 0x7F, 0x7F}},
        Encoding{"PitchLow", [](MIDI& m) { m.sendPitch(0, 0, 0x81); }, {0xE0, 0x01, 0x01}, {}},
        Encoding{"CC", [](MIDI& m) { m.sendCC(0, 9, 74, 33); }, {0xB9, 74, 33}, {}},
        Encoding{"NRPN", [](MIDI& m) { m.sendNRPN(0, 17, 0x37, 0x5E, 64); },
                 {0xF5, 0x02, 0xB1, 0x63, 0x37, 0x62, 0x5E, 0x06, 64}, {}},
        Encoding{"RPN", [](MIDI& m) { m.sendRPN(1, 4, 0x00, 0x02, 70); }, {}, {0xB4, 0x65, 0x00, 0x64, 0x02, 0x06, 70}},
        Encoding{"SoundOffToLink", [](MIDI& m) { m.sendSoundOff(0, 3); }, {0xB3, 0x78, 0x00}, {}},
        Encoding{"SoundOffToOutput", [](MIDI& m) { m.sendSoundOff(1, 3); }, {}, {0xB3, 0x78, 0x00}},
        Encoding{"SoundOffFlagTwoGoesToLink", [](MIDI& m) { m.sendSoundOff(2, 3); }, {0xB3, 0x78, 0x00}, {}},
        Encoding{"ProgramChange", [](MIDI& m) { m.sendProgramChange(18, 1, 25); },
                 {0xF5, 0x02, 0xB2, 0x00, 0x01, 0xC2, 25}, {}},
        Encoding{"SysexNoSelect", [](MIDI& m) { m.sendSysex(0, kSysex, 5); }, {0xF0, 0x41, 0x10, 0x42, 0xF7}, {}},
        Encoding{"SysexToOutput", [](MIDI& m) { m.sendSysex(1, kSysex, 5); }, {}, {0xF0, 0x41, 0x10, 0x42, 0xF7}},
        Encoding{"SysexToChannel", [](MIDI& m) { m.sendSysexToChannel(0, kSysex, 5, 16); },
                 {0xF5, 0x02, 0xF0, 0x41, 0x10, 0x42, 0xF7}, {}},
        Encoding{"SysexToChannelOnOutput", [](MIDI& m) { m.sendSysexToChannel(1, kSysex, 5, 16); }, {},
                 {0xF0, 0x41, 0x10, 0x42, 0xF7}},
        Encoding{"GSReset", [](MIDI& m) { m.sendGSReset(); },
                 {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x00, 0xF7}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidiWire, AllNotesOffCoversEveryChannelAndNote) {
    midi->sendAllNotesOff();
    Bytes expected;
    for (int ch = 0; ch < 32; ++ch) {
        if (ch == 16) expected.insert(expected.end(), {0xF5, 0x02});
        for (int note = 0; note < 128; ++note)
            expected.insert(expected.end(), {static_cast<unsigned char>(0x80 + ch % 16), static_cast<unsigned char>(note), 0});
    }
    EXPECT_EQ(expected.size(), 4096u * 3 + 2);
    const Bytes got = linkBytes();
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    // The port stays on the second port until a low channel comes.
    midi->sendNoteOn(0, 0, 1, 1);
    EXPECT_EQ(hex(linkBytes()), hex({0xF5, 0x01, 0x90, 1, 1}));
}

TEST_F(MidiWire, AMessageLargerThanThePortQueueIsWrittenWholeBeforeTheNext) {
    // Far more than a terminal's queue holds: the non-blocking port accepts it
    // in pieces, and the next message must follow the last piece.
    Bytes big(256 * 1024);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i % 127);
    big.front() = 0xF0;
    big.back() = 0xF7;
    std::thread sender([&] {
        midi->sendSysex(0, big.data(), static_cast<std::uint32_t>(big.size()));
        midi->sendNoteOn(0, 1, 60, 64);
    });
    sender.join();
    const Bytes got = linkBytes();
    ASSERT_EQ(got.size(), big.size() + 3);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), got.begin()));
    EXPECT_EQ(hex(Bytes(got.end() - 3, got.end())), "91 3C 40");
    // Counted piece by piece as the port took them, the marker too; nothing
    // on the other port.
    EXPECT_EQ(midi->linkBytesWritten(), got.size() + 3);
    EXPECT_EQ(midi->midiOutBytesWritten(), 0u);
}

TEST_F(MidiWire, ClosedPortsDropMessagesAndReopenKeepsThePort) {
    midi->sendNoteOn(0, 20, 60, 1);
    EXPECT_EQ(hex(link->take(5)), hex({0xF5, 0x02, 0x94, 60, 1}));
    const int oldLink = midi->synthFd;
    midi->closePorts();
    EXPECT_EQ(midi->synthFd, -1);
    EXPECT_EQ(midi->midiOutFd, -1);
    // A pipe opened now takes the freed numbers; it must receive nothing.
    int reused[2];
    ASSERT_EQ(pipe2(reused, O_NONBLOCK), 0);
    EXPECT_TRUE(reused[0] == oldLink || reused[1] == oldLink);
    midi->sendNoteOn(0, 20, 61, 1);
    midi->sendNoteOn(1, 2, 61, 1);
    char c;
    EXPECT_EQ(read(reused[0], &c, 1), -1);
    // What no port took is not counted.
    EXPECT_EQ(midi->linkBytesWritten(), 5u);
    EXPECT_EQ(midi->midiOutBytesWritten(), 0u);
    close(reused[0]);
    close(reused[1]);
    testing::internal::CaptureStdout();
    midi->openPorts();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Initialising MIDI... success.\n");
    midi->sendNoteOn(0, 21, 62, 1);  // port 2 is still selected: no select message
    EXPECT_EQ(hex(linkBytes()), hex({0x95, 62, 1}));
}

TEST_F(BoardFixture, PortsThatCannotBeOpenedFailAndSendingReturnsAtOnce) {
    testing::internal::CaptureStdout();
    MIDI midi;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Initialising MIDI... FAILED.\n");
    EXPECT_EQ(midi.synthFd, -1);
    EXPECT_EQ(midi.midiOutFd, -1);
    const auto start = std::chrono::steady_clock::now();
    midi.sendAllNotesOff();
    midi.sendNoteOn(1, 0, 60, 100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(BoardFixture, SecondPortMissingLeavesTheFirstOpen) {
    link = std::make_unique<PtyPort>(root.path() + "/dev/ttyS1");
    testing::internal::CaptureStdout();
    MIDI midi;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Initialising MIDI... FAILED.\n");
    EXPECT_GE(midi.synthFd, 0);
    EXPECT_EQ(midi.midiOutFd, -1);
    midi.sendNoteOn(0, 0, 60, 100);
    EXPECT_EQ(hex(link->take(3)), "90 3C 64");
}

// The speed test against a FIFO at the link's path: its capacity decides
// whether the port keeps up, without any timing luck.
class UartSpeedTest : public BoardFixture {
protected:
    // Returns the read end of a FIFO of `capacity` bytes at the link's path.
    int standFifo(int capacity) {
        root.makeDirs("dev");
        const std::string fifo = root.path() + "/dev/ttyS1";
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const int r = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(fcntl(r, F_SETPIPE_SZ, capacity), capacity);
        return r;
    }
    std::string run(MIDI& midi) {
        testing::internal::CaptureStdout();
        midi.uartSpeedTest();
        return testing::internal::GetCapturedStdout();
    }
    std::string drain(int fd) {
        std::string all;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
        return all;
    }
};

TEST_F(UartSpeedTest, SendsTenThousandNoteOnsWhenThePortKeepsUp) {
    const int r = standFifo(64 * 1024);
    testing::internal::CaptureStdout();
    MIDI midi;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(run(midi), "Starting UART speed test... done.\n");
    std::string expected;
    for (int i = 0; i < 10000; ++i) expected += "\x90\x3C\x7F";
    EXPECT_TRUE(drain(r) == expected);
    close(r);
}

TEST_F(UartSpeedTest, StopsAtTheFirstRefusedWrite) {
    const int r = standFifo(4096);  // room for 1365 messages and one byte
    testing::internal::CaptureStdout();
    MIDI midi;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(run(midi),
              "Starting UART speed test... UART: Resource temporarily unavailable\n"
              "Failed on message 1365. Wrote -1 bytes.\n");
    EXPECT_EQ(drain(r).size(), 1365u * 3);
    close(r);
}

TEST_F(BoardFixture, UartSpeedTestWithoutAPortFailsOnTheFirstMessage) {
    testing::internal::CaptureStdout();
    MIDI midi;
    midi.uartSpeedTest();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Initialising MIDI... FAILED.\n"
              "Starting UART speed test... UART: Bad file descriptor\n"
              "Failed on message 0. Wrote -1 bytes.\n");
}

TEST_F(MidiWire, BoardSerialRegistersAreSetWhenPhysicalMemoryIsThere) {
    // A sparse file stands for physical memory: the register page lies at
    // its physical address.
    const std::string mem = root.path() + "/dev/mem";
    const int fd = open(mem.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 0x48003000), 0);
    std::uint32_t junk[2] = {0xDEADBEEF, 0xDEADBEEF};
    ASSERT_EQ(pwrite(fd, junk, 8, 0x48002030), 8);
    testing::internal::CaptureStdout();
    MIDI m;
    testing::internal::GetCapturedStdout();
    std::uint32_t words[2] = {1, 1};
    ASSERT_EQ(pread(fd, words, 8, 0x48002030), 8);
    close(fd);
    EXPECT_EQ(words[0], 0x78u);
    EXPECT_EQ(words[1], 0u);
}

// Ports whose other side stops reading: FIFOs at both device paths, which the
// ports open read-write, so that no hang-up ever comes. Each holds 4096 bytes.
class StalledPorts : public BoardFixture {
protected:
    void SetUp() override {
        root.makeDirs("dev");
        for (int i = 0; i < 2; ++i) {
            const std::string path = root.path() + (i == 0 ? "/dev/ttyS1" : "/dev/ttyS2");
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            readEnd[i] = open(path.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(fcntl(readEnd[i], F_SETPIPE_SZ, 4096), 4096);
        }
        testing::internal::CaptureStdout();
        midi = std::make_unique<MIDI>();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        midi.reset();
        for (int fd : readEnd) close(fd);
    }
    Bytes drain(int port) {
        Bytes all;
        unsigned char buf[4096];
        ssize_t n;
        while ((n = read(readEnd[port], buf, sizeof buf)) > 0) all.insert(all.end(), buf, buf + n);
        return all;
    }

    int readEnd[2] = {-1, -1};
    std::unique_ptr<MIDI> midi;
};

struct StallCase {
    const char* name;
    unsigned char toMidiOut;
    int port;  // index of the FIFO
    const char* line;
};

class PortStall : public StalledPorts, public ::testing::WithParamInterface<StallCase> {};

TEST_P(PortStall, MessagesAreDroppedWholeWithOneLineAndWritingResumesWhenItDrains) {
    const StallCase& c = GetParam();
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    // Three times what the port holds: without a bound the writer waits for
    // ever at the 1366th message.
    for (int i = 0; i < 4096; ++i) midi->sendNoteOn(c.toMidiOut, 3, static_cast<unsigned char>(i % 128), 100);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.line) + "\n");
    // One wait of a few tens of milliseconds, then every further message is
    // dropped at once.
    EXPECT_LT(took, std::chrono::seconds(2));
    const Bytes got = drain(c.port);
    ASSERT_EQ(got.size(), 1365u * 3) << "only whole messages reach the port";
    // The count is what the port took, not what was sent.
    EXPECT_EQ(c.toMidiOut ? midi->midiOutBytesWritten() : midi->linkBytesWritten(), got.size());
    EXPECT_EQ(c.toMidiOut ? midi->linkBytesWritten() : midi->midiOutBytesWritten(), 0u);
    for (std::size_t i = 0; i < got.size(); i += 3)
        ASSERT_EQ(hex(Bytes(got.begin() + static_cast<long>(i), got.begin() + static_cast<long>(i) + 3)),
                  hex({0x93, static_cast<unsigned char>((i / 3) % 128), 100}));

    // Drained: messages flow again, and a later stall is reported again.
    testing::internal::CaptureStderr();
    midi->sendCC(c.toMidiOut, 20, 7, 99);
    const Bytes resumed = drain(c.port);
    if (c.toMidiOut)
        EXPECT_EQ(hex(resumed), hex({0xB4, 7, 99}));
    else  // the chip may have missed a port select while messages were dropped
        EXPECT_EQ(hex(resumed), hex({0xF5, 0x02, 0xB4, 7, 99}));
    for (int i = 0; i < 1400; ++i) midi->sendNoteOn(c.toMidiOut, 3, 1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Ports, PortStall,
                         ::testing::Values(StallCase{"SynthesizerLink", 0, 0,
                                                     "Synthesizer link not accepting data: messages dropped."},
                                           StallCase{"MidiOutput", 1, 1,
                                                     "MIDI output not accepting data: messages dropped."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StalledPorts, AStalledOutputLeavesTheLinkAlone) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 1400; ++i) midi->sendNoteOn(1, 0, 1, 1);
    midi->sendNoteOn(0, 0, 60, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "MIDI output not accepting data: messages dropped.\n");
    EXPECT_EQ(hex(drain(0)), hex({0x90, 60, 1}));
}

// Raw mode keeps hardware flow control as it was: a chip that never raises
// its line could stop the link.
TEST_F(BoardFixture, PortsAreConfiguredWithoutHardwareFlowControl) {
    standSerialPorts();
    for (const char* path : {"/dev/ttyS1", "/dev/ttyS2"}) {
        const int fd = open((root.path() + path).c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios tio{};
        ASSERT_EQ(tcgetattr(fd, &tio), 0);
        tio.c_cflag |= CRTSCTS;
        ASSERT_EQ(tcsetattr(fd, TCSANOW, &tio), 0);
        close(fd);
    }
    testing::internal::CaptureStdout();
    MIDI midi;
    testing::internal::GetCapturedStdout();
    for (int fd : {midi.synthFd, midi.midiOutFd}) {
        termios tio{};
        ASSERT_EQ(tcgetattr(fd, &tio), 0);
        EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
    }
}

}  // namespace
