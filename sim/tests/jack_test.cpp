// Live MIDI on JACK ports (tirnel-sim --jack), against a real JACK server:
// each test starts jackd of its own on the dummy backend, under a name of
// its own, and reads the simulator's ports with a small JACK client of the
// tests. What the ports carry must be what the run recorded (midi-out.bin,
// link.bin's two halves), message for message, in order, each one period
// after it was sent; without a server the run does not start; a server that
// goes away leaves the run going and its recordings whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JackServer.h"
#include "SimRun.h"
#include "SmfReader.h"
#include "TempDir.h"
#include "sim/JackMidi.h"
#include "sim/SerialPortEnd.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

const std::string kSource = TIRNEL_SOURCE_DIR;

// A working directory as the demo's: scenes on (fret 24 of string S recalls
// scene S), scene 4 the midiout preset (strings 0 to 2 on the MIDI output).
std::string demoWorkdir(const TempDir& dir) {
    const std::string work = dir.path() + "/work";
    std::filesystem::copy(kSource + "/sample", work, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(kSource + "/sim/demo-config.xml", work + "/config.xml");
    return work;
}

// Strings on the MIDI output (struck and bent), then strings on the link.
const char* const kPlayBothPorts =
    "wait 200\n"
    "fret 4 24\nsync\nfret 4 0\nsync\n"  // scene 4: midiout
    "fret 0 3\nfret 1 2\nsync\n"
    "touch 0 675 536\nwait 120\nlift 0\n"
    "touch 0 675 440\nwait 90\nlift 0\n"
    "touch 0 675 344\nwait 150\nlift 0\n"
    "touch 0 600 536\nwait 100\ntouch 0 650 536\nwait 40\ntouch 0 700 536\nwait 40\ntouch 0 760 536\nwait 200\nlift 0\n"
    "sync\nfret 0 0\nfret 1 0\nsync\n"
    "fret 0 24\nsync\nfret 0 0\nsync\n"  // scene 0: [default], on the link
    "touch 0 675 56\nwait 70\nlift 0\n"
    "touch 0 675 248\nwait 130\nlift 0\n"
    "touch 0 600 440\nwait 60\ntouch 0 700 440\nwait 60\ntouch 0 760 440\nwait 100\nlift 0\n"
    "sync\n";

std::string hex(const Bytes& b) {
    std::string s;
    char h[4];
    for (std::uint8_t x : b) {
        std::snprintf(h, sizeof h, "%02X ", x);
        s += h;
    }
    return s;
}

std::vector<Bytes> bytesOf(const std::vector<JackReader::Event>& events) {
    std::vector<Bytes> out;
    for (const auto& e : events) out.push_back(e.bytes);
    return out;
}

// "" when `got` holds the same messages as `expected`, in the same order;
// otherwise the first that differs.
std::string firstDifference(const std::vector<Bytes>& got, const std::vector<Bytes>& expected) {
    std::size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
    if (i == got.size() && i == expected.size()) return "";
    return "message " + std::to_string(i + 1) + ": on the port " + (i < got.size() ? hex(got[i]) : "nothing more") +
           ", recorded " + (i < expected.size() ? hex(expected[i]) : "nothing more") + " (" +
           std::to_string(got.size()) + " on the port, " + std::to_string(expected.size()) + " recorded)";
}

// Where each of `got` is in `expected`, when `got` is `expected` with some
// messages left out and the rest in order; empty when it is not.
std::vector<std::size_t> placesIn(const std::vector<Bytes>& got, const std::vector<Bytes>& expected) {
    std::vector<std::size_t> at;
    std::size_t j = 0;
    for (const Bytes& m : got) {
        while (j < expected.size() && expected[j] != m) ++j;
        if (j == expected.size()) return {};
        at.push_back(j++);
    }
    return at;
}

// The lines of `text` that contain `part`.
std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

std::vector<std::string> lines(const std::string& text) { return linesWith(text, ""); }

SimProcess::Options withArguments(std::vector<std::string> arguments) {
    SimProcess::Options o;
    o.arguments = std::move(arguments);
    return o;
}

std::string connectArgs(const std::string& reader) {
    return "--jack-connect " + reader + ":midi-out --jack-connect link-1=" + reader + ":link-1 --jack-connect link-2=" +
           reader + ":link-2";
}

#define REQUIRE_JACKD() ASSERT_TRUE(jackdInstalled()) << "jackd is not installed: .ci/deps.sh installs jackd2"

// One run that plays strings on both ports, read live by the test's client.
class JackRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        if (!jackdInstalled()) return;
        server = new JackServer(dir->path() + "/jackd.log");
        if (!server->error().empty()) return;
        reader = new JackReader(server->name(), "reader", {"midi-out", "link-1", "link-2"});
        if (!reader->error().empty()) return;
        run = new SimRun(SimRun::script(*dir, kPlayBothPorts,
                                        "--workdir " + demoWorkdir(*dir) + " --jack " + server->name() + " " +
                                            connectArgs("reader")));
        // The last periods reach the reader before its client stops: wait
        // until it has every recorded message, or for five seconds when some
        // never come (periods it missed).
        if (run->status == 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (std::size_t p = 0; p < 3; ++p)
                while (reader->count(p) < recorded(p).size() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (std::size_t p = 0; p < 3; ++p) received[p] = reader->events(p);
        overflow = reader->overflow();
    }
    static void TearDownTestSuite() {
        delete reader;
        delete server;
        delete run;
        delete dir;
        reader = nullptr;
        server = nullptr;
        run = nullptr;
    }
    void SetUp() override {
        REQUIRE_JACKD();
        ASSERT_TRUE(server->error().empty()) << server->error();
        ASSERT_TRUE(reader->error().empty()) << reader->error();
        ASSERT_EQ(run->status, 0) << run->output;
        ASSERT_EQ(overflow, 0u);
    }
    // The messages recorded on port p (0 midi-out, 1 link-1, 2 link-2).
    static std::vector<Bytes> recorded(std::size_t p) {
        const std::string bin = fileBytes(run->recordDir + (p == 0 ? "/midi-out.bin" : "/link.bin"));
        return portMessages(bin)[p == 0 ? 0 : p - 1];
    }

    static TempDir* dir;
    static JackServer* server;
    static JackReader* reader;
    static SimRun* run;
    static std::vector<JackReader::Event> received[3];
    static std::size_t overflow;
};

TempDir* JackRun::dir = nullptr;
JackServer* JackRun::server = nullptr;
JackReader* JackRun::reader = nullptr;
SimRun* JackRun::run = nullptr;
std::vector<JackReader::Event> JackRun::received[3];
std::size_t JackRun::overflow = 0;

// The messages of the periods the test's reader missed (a busy machine:
// the server skips a late client) never reach it; the rest must still be
// the recorded ones, in order. Without a missed period, every one.
TEST_F(JackRun, EachPortCarriesTheRecordedMessagesWholeAndInOrder) {
    const char* names[] = {"midi-out", "link-1", "link-2"};
    const std::uint32_t missed = reader->missedPeriods();
    for (std::size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(names[p]);
        const std::vector<Bytes> expected = recorded(p);
        if (missed == 0) {
            EXPECT_EQ(firstDifference(bytesOf(received[p]), expected), "");
        } else {
            std::printf("the reader missed %u periods: %zu of %zu messages reached it on %s\n", missed,
                        received[p].size(), expected.size(), names[p]);
            EXPECT_EQ(placesIn(bytesOf(received[p]), expected).size(), received[p].size())
                << "not the recorded messages in order: " << firstDifference(bytesOf(received[p]), expected);
        }
    }
    // Enough of each to mean something: the strings struck on the MIDI
    // output, the start-up and the strings on the link, the link's second
    // half at least at the start-up (a note-off for every note).
    EXPECT_GE(received[0].size(), 6u);
    EXPECT_GE(received[1].size(), 2048u);
    EXPECT_GE(received[2].size(), 2048u);
    // Every event one message with its status byte (no running status), no
    // port selection.
    for (std::size_t p = 0; p < 3; ++p)
        for (const auto& e : received[p]) {
            ASSERT_FALSE(e.bytes.empty());
            EXPECT_GE(e.bytes[0], 0x80) << hex(e.bytes);
            EXPECT_NE(e.bytes[0], 0xF5) << hex(e.bytes);
        }
}

TEST_F(JackRun, EachMessageComesWithinOnePeriodOfItsTimeInTheRun) {
    // The MIDI files give each message's time in the run (a millisecond a
    // tick, from the script's start), taken when the port's reader got its
    // bytes; the port stamps it at that same moment, and the reader sees it
    // one period later at its place in the period. So the lag between the
    // two is the same for every message, within the file's millisecond: each
    // message lies within a period of the median lag, and within a
    // millisecond and a half of it unless it was put at its period's start
    // instead of its own offset.
    //
    // An xrun (a period the server ran late, which a busy machine brings
    // about: the sanitizers' builds, tests in parallel, a server without
    // real-time rights) moves JACK's clock against the run's for the
    // messages around it; JACK tells its clients so. With xruns reported
    // (or periods the reader missed) the timing is the host's, not the
    // simulator's: it is printed and not judged (seen under a load of 5:
    // 26 xruns, seven messages in ten within a period). The messages'
    // order and content are judged by the test above either way.
    const Smf midiOut = readSmf(run->recordDir + "/midi-out.mid");
    const Smf link = readSmf(run->recordDir + "/link.mid");
    ASSERT_TRUE(midiOut.error.empty() && link.error.empty());
    const double periodMs = 1000.0 * server->period() / server->rate();
    const std::vector<SmfEvent>* tracks[3] = {&midiOut.tracks[0], &link.tracks[0], &link.tracks[1]};
    std::vector<double> lags;
    for (std::size_t p = 0; p < 3; ++p) {
        // Each message received against its place in the recording (all of
        // them unless the reader missed periods).
        const std::vector<std::size_t> at = placesIn(bytesOf(received[p]), recorded(p));
        ASSERT_EQ(at.size(), received[p].size()) << p;
        ASSERT_EQ(tracks[p]->size(), recorded(p).size()) << p;
        if (reader->missedPeriods() == 0) {
            ASSERT_EQ(received[p].size(), recorded(p).size()) << p;
        }
        for (std::size_t i = 0; i < received[p].size(); ++i) {
            const std::uint32_t tick = (*tracks[p])[at[i]].tick;
            if (tick == 0) continue;  // before the script (its start-up), or in its first millisecond
            lags.push_back(static_cast<double>(received[p][i].usecs) / 1000.0 - tick);
        }
    }
    ASSERT_GE(lags.size(), 20u);
    std::vector<double> sorted = lags;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::size_t inPeriod = 0, atOffset = 0;
    for (double lag : lags) {
        inPeriod += std::fabs(lag - median) <= periodMs + 1.0;
        atOffset += std::fabs(lag - median) <= 1.5;
    }
    const std::uint32_t xruns = reader->xruns() + reader->missedPeriods();
    const std::string seen = std::to_string(lags.size()) + " messages, lags from " + std::to_string(sorted.front() - median) +
                             " to " + std::to_string(sorted.back() - median) + " ms of the median; a period is " +
                             std::to_string(periodMs) + " ms; " + std::to_string(xruns) + " xruns or missed periods";
    std::printf("timing: %s; %zu within a period, %zu within 1.5 ms\n", seen.c_str(), inPeriod, atOffset);
    if (xruns != 0) GTEST_SKIP() << "the server ran late (" << seen << "): the timing is not judged";
    EXPECT_EQ(inPeriod, lags.size()) << seen;
    EXPECT_EQ(atOffset, lags.size()) << seen;
}

TEST_F(JackRun, TheRunSaysWhereThePortsAreAndThatNothingWasLeftOut) {
    EXPECT_EQ(linesWith(run->output, "sim: JACK: client tirnel on the server \"" + server->name() + "\"").size(), 1u)
        << run->output;
    EXPECT_NE(run->output.find("tirnel:midi-out connected to reader:midi-out"), std::string::npos) << run->output;
    EXPECT_NE(run->output.find("tirnel:link-2 connected to reader:link-2"), std::string::npos) << run->output;
    EXPECT_TRUE(linesWith(run->output, "left out").empty()) << run->output;
}

// The files a script records are the same with the ports as without: the
// demo's bytes are the pinned ones (sim/tests/demo_bytes_test.cpp), and the
// link's port carries them too.
TEST(JackDemo, TheDemoRecordsThePinnedBytesWithThePortsOpen) {
    REQUIRE_JACKD();
    TempDir dir;
    JackServer server(dir.path() + "/jackd.log");
    ASSERT_TRUE(server.error().empty()) << server.error();
    JackReader reader(server.name(), "reader", {"midi-out", "link-1", "link-2"});
    ASSERT_TRUE(reader.error().empty()) << reader.error();
    const SimRun run = SimRun::script(dir, fileBytes(kSource + "/sim/demo.script"),
                                      "--workdir " + demoWorkdir(dir) + " --jack " + server.name() + " " +
                                          connectArgs("reader"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const char* name : {"link", "midi-out"})
        EXPECT_EQ(fileBytes(run.recordDir + "/" + name + ".bin"),
                  fileBytes(kSource + "/sim/tests/expected/demo-" + name + ".bin"))
            << name;
    const std::vector<std::vector<Bytes>> halves = portMessages(fileBytes(run.recordDir + "/link.bin"));
    EXPECT_EQ(firstDifference(bytesOf(reader.events(1)), halves[0]), "");
    EXPECT_EQ(firstDifference(bytesOf(reader.events(2)), halves[1]), "");
}

TEST(JackStart, WithoutAServerTheStartEndsWithStatus2AndOneLine) {
    TempDir dir;
    const std::string name = "tirnel-test-nobody-" + std::to_string(getpid());
    SimProcess run(dir, "wait 100\n", withArguments({"--jack", name}));
    EXPECT_EQ(run.wait(std::chrono::seconds(60)), 2) << run.err();
    EXPECT_EQ(lines(run.err()),
              std::vector<std::string>{"tirnel-sim: --jack: no JACK server \"" + name +
                                       "\" is running (start one first, e.g. jackd -d dummy; README: \"Live MIDI\")"})
        << run.err();
    // Nothing of the run was started: no root, no recordings.
    EXPECT_EQ(run.out(), "");
    EXPECT_FALSE(std::filesystem::exists(run.recordDir() + "/link.bin"));
}

TEST(JackStart, WithoutAServerNamedTheDefaultOneIsTried) {
    TempDir dir;
    SimProcess::Options options = withArguments({"--jack"});
    options.setEnvironment = {{"JACK_DEFAULT_SERVER", "tirnel-test-default-" + std::to_string(getpid())}};
    SimProcess run(dir, "wait 100\n", options);
    EXPECT_EQ(run.wait(std::chrono::seconds(60)), 2) << run.err();
    EXPECT_NE(run.err().find("no JACK server \"tirnel-test-default-" + std::to_string(getpid()) + "\" is running"),
              std::string::npos)
        << run.err();
}

TEST(JackStart, AConnectionToAPortThatIsNotThereEndsTheStartNamingTheInputs) {
    REQUIRE_JACKD();
    TempDir dir;
    JackServer server(dir.path() + "/jackd.log");
    ASSERT_TRUE(server.error().empty()) << server.error();
    JackReader reader(server.name(), "reader", {"in"});
    ASSERT_TRUE(reader.error().empty()) << reader.error();
    SimProcess run(dir, "wait 100\n", withArguments({"--jack", server.name(), "--jack-connect", "synth:midi"}));
    EXPECT_EQ(run.wait(std::chrono::seconds(60)), 2) << run.err();
    EXPECT_EQ(lines(run.err()), std::vector<std::string>{"tirnel-sim: --jack-connect synth:midi: the JACK server \"" +
                                                         server.name() +
                                                         "\" has no port synth:midi (its MIDI inputs: reader:in)"})
        << run.err();
    // Nor may it connect to what is no MIDI input.
    SimProcess out(dir, "wait 100\n",
                   withArguments({"--jack", server.name(), "--jack-connect", "link-1=system:playback_1"}));
    EXPECT_EQ(out.wait(std::chrono::seconds(60)), 2) << out.err();
    EXPECT_NE(out.err().find("system:playback_1 is not a MIDI input"), std::string::npos) << out.err();
}

TEST(JackStart, JackOptionsItCannotUseEndWithStatus2) {
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--jack-connect", "reader:in"}, {"--jack", "--jack-connect", "link-3=reader:in"},
          {"--jack", "--jack-connect", "link-1="}}) {
        SimProcess run(dir, "wait 100\n", withArguments(args));
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 2) << args.back();
        EXPECT_EQ(run.err().rfind("tirnel-sim: --jack-connect ", 0), 0u) << run.err();
    }
}

// The server stopped in the middle of a run: one line, the run goes on to
// its end, and the recordings hold what was played after.
TEST(JackServerGone, TheRunGoesOnAndKeepsRecording) {
    REQUIRE_JACKD();
    TempDir dir;
    JackServer server(dir.path() + "/jackd.log");
    ASSERT_TRUE(server.error().empty()) << server.error();
    auto reader = std::make_unique<JackReader>(server.name(), "reader", std::vector<std::string>{"midi-out"});
    ASSERT_TRUE(reader->error().empty()) << reader->error();
    const std::string script =
        "fret 4 24\nsync\nfret 4 0\nsync\n"  // scene 4: midiout
        "touch 0 675 536\nwait 100\nlift 0\nsync\n"
        "wait 3000\n"  // the server is stopped here
        "touch 0 675 440\nwait 100\nlift 0\nsync\n";
    SimProcess run(dir, script,
                   withArguments({"--workdir", demoWorkdir(dir), "--jack", server.name(), "--jack-connect", "reader:midi-out"}));
    const auto noteOnReceived = [&] {
        for (const auto& e : reader->events(0))
            if ((e.bytes[0] & 0xF0) == 0x90) return true;
        return false;
    };
    ASSERT_TRUE(run.waitFor(noteOnReceived, std::chrono::seconds(60))) << run.err();
    const std::vector<Bytes> live = bytesOf(reader->events(0));
    server.stop();
    ASSERT_EQ(run.wait(std::chrono::seconds(60)), 0) << run.err();
    EXPECT_EQ(linesWith(run.err(), "JACK").size(), 1u) << run.err();
    EXPECT_EQ(linesWith(run.err(), "sim: the JACK server \"" + server.name() + "\" went away").size(), 1u) << run.err();
    EXPECT_NE(run.err().find("sim: script done"), std::string::npos) << run.err();
    // What the port carried is where the recording begins; the recording
    // goes on past it to the second string.
    const std::vector<Bytes> recorded = portMessages(fileBytes(run.recordDir() + "/midi-out.bin"))[0];
    ASSERT_GT(recorded.size(), live.size());
    EXPECT_EQ(firstDifference(live, std::vector<Bytes>(recorded.begin(), recorded.begin() + live.size())), "");
    std::size_t noteOns = 0;
    for (const Bytes& m : recorded) noteOns += (m[0] & 0xF0) == 0x90 && m[2] > 0;
    EXPECT_GE(noteOns, 2u);
    const Smf smf = readSmf(run.recordDir() + "/midi-out.mid");
    EXPECT_TRUE(smf.error.empty() && smf.endsWell) << smf.error;
    ASSERT_EQ(smf.tracks.size(), 1u);
    EXPECT_EQ(smf.tracks[0].size(), recorded.size()) << [&] {
        std::string d = run.err() + "\nrecorded:";
        for (const Bytes& m : recorded) d += " [" + hex(m) + "]";
        d += "\nin the file:";
        for (const SmfEvent& e : smf.tracks[0]) d += " " + std::to_string(e.tick) + ":[" + hex(e.bytes) + "]";
        return d + "\n" + fileBytes(run.recordDir() + "/console.log");
    }();
    EXPECT_GT(wavFramesIfHonest(run.recordDir() + "/audio.wav"), 3 * 44100);
}

// A server that asks for no period while the program goes on writing: what
// the queue holds reaches the port whole and in order once it asks again,
// what did not fit is counted, and said at the end.
TEST(JackBehind, MessagesThatDidNotFitAreCountedAndNoneArrivesCutShort) {
    REQUIRE_JACKD();
    TempDir dir;
    JackServer server(dir.path() + "/jackd.log");
    ASSERT_TRUE(server.error().empty()) << server.error();
    JackReader reader(server.name(), "reader", {"in"});
    ASSERT_TRUE(reader.error().empty()) << reader.error();
    JackMidi jack(server.name(), {{"midi-out", "reader:in"}}, {});
    ASSERT_EQ(jack.error(), "");
    server.pause();
    // 100,000 messages of three bytes, and system-exclusive messages of 40
    // among them: more than the queue holds.
    constexpr int kMessages = 100000;
    std::vector<Bytes> sent;
    std::string stream;
    for (int i = 0; i < kMessages; ++i) {
        Bytes m = i % 50 == 49 ? Bytes(40, static_cast<std::uint8_t>(i % 128))
                               : Bytes{static_cast<std::uint8_t>(0x90 | (i % 16)), static_cast<std::uint8_t>(i % 128),
                                       static_cast<std::uint8_t>((i / 128) % 128)};
        if (m.size() == 40) {
            m.front() = 0xF0;
            m.back() = 0xF7;
        }
        sent.push_back(m);
        stream.append(m.begin(), m.end());
    }
    for (std::size_t at = 0; at < stream.size(); at += 3000)
        jack.fromMidiOut(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, std::min<std::size_t>(3000, stream.size() - at));
    server.resume();
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    std::size_t last = 0;
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::size_t now = reader.count(0);
        if (now == last && now > 0) break;
        last = now;
    }
    const std::vector<Bytes> got = bytesOf(reader.events(0));
    ASSERT_GT(got.size(), 10000u);
    ASSERT_LT(got.size(), sent.size());
    // The first ones, whole and in order: the queue refused the rest.
    EXPECT_EQ(firstDifference(got, std::vector<Bytes>(sent.begin(), sent.begin() + got.size())), "");
    EXPECT_EQ(jack.dropped(), sent.size() - got.size());
    EXPECT_EQ(jack.close(), "JACK: " + std::to_string(sent.size() - got.size()) +
                                " messages did not fit in the ports' buffers and were left out (the server fell behind "
                                "the program)");
    EXPECT_EQ(jack.close(), "") << "said once";
}

// From the program's write on its port to the event in the JACK period: one
// period, and the little it takes the port's reader to see the bytes. The
// measurement writes as the program does (a write() of each message on the
// port's pseudo-terminal) through the simulator's own port end and JACK
// client. TIRNEL_JACK_PERIOD (frames at 48 kHz; 256 unless set) and
// TIRNEL_JACK_MESSAGES (300) change it, for bench/README.md's table
// (sim/bench-jack.sh).
TEST(JackLatency, AMessageReachesItsPeriodWithinOnePeriodAndAMillisecond) {
    REQUIRE_JACKD();
    const char* periodText = std::getenv("TIRNEL_JACK_PERIOD");
    const char* messagesText = std::getenv("TIRNEL_JACK_MESSAGES");
    const unsigned period = periodText != nullptr ? static_cast<unsigned>(std::atoi(periodText)) : 256;
    const int messages = messagesText != nullptr ? std::atoi(messagesText) : 300;
    TempDir dir;
    JackServer server(dir.path() + "/jackd.log", 48000, period);
    ASSERT_TRUE(server.error().empty()) << server.error();
    JackReader reader(server.name(), "reader", {"in"});
    ASSERT_TRUE(reader.error().empty()) << reader.error();
    JackMidi jack(server.name(), {{"midi-out", "reader:in"}}, {});
    ASSERT_EQ(jack.error(), "");
    // When the port's reader got each message (the messages are of three
    // bytes), to tell the port's part of the delay from JACK's.
    std::mutex readMutex;
    std::vector<std::int64_t> read;
    std::size_t bytesRead = 0;
    SerialPortEnd port(dir.path() + "/ttyS2", "", [&](const std::uint8_t* d, std::size_t n, SerialPortEnd::Clock::time_point when) {
        jack.fromMidiOut(d, n);
        std::lock_guard<std::mutex> lock(readMutex);
        const std::size_t whole = bytesRead / 3;
        bytesRead += n;
        for (std::size_t k = whole; k < bytesRead / 3; ++k)
            read.push_back(std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count());
    });
    ASSERT_EQ(port.error(), "");
    const int fd = open((dir.path() + "/ttyS2").c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // JACK's clock against this one (both CLOCK_MONOTONIC in jackd2; the
    // offset is measured rather than assumed).
    std::int64_t offset = INT64_MAX;
    for (int i = 0; i < 20; ++i) {
        const auto before = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
        const auto jackNow = static_cast<std::int64_t>(jack_get_time());
        offset = std::min<std::int64_t>(offset, jackNow - before);
    }
    std::vector<std::int64_t> written;
    std::srand(41);
    for (int i = 0; i < messages; ++i) {
        const std::uint8_t m[3] = {static_cast<std::uint8_t>(i % 2 == 0 ? 0x90 : 0x80), static_cast<std::uint8_t>(40 + i % 40),
                                   100};
        written.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
        ASSERT_EQ(write(fd, m, 3), 3);
        // Anywhere in the period: 1 to 9 ms apart.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + std::rand() % 8000));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    close(fd);
    const std::vector<JackReader::Event> events = reader.events(0);
    // A period the reader missed loses its messages to the reader (a busy
    // machine, not the simulator): the latency is not measured then.
    if (reader.missedPeriods() != 0)
        GTEST_SKIP() << "the test's reader missed " << reader.missedPeriods() << " periods (" << events.size() << " of "
                     << written.size() << " messages): latency not measured";
    ASSERT_EQ(events.size(), written.size());
    std::vector<double> latency, portPart, jackPart;
    {
        std::lock_guard<std::mutex> lock(readMutex);
        ASSERT_EQ(read.size(), written.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            latency.push_back(static_cast<double>(static_cast<std::int64_t>(events[i].usecs) - offset - written[i]) / 1000.0);
            portPart.push_back(static_cast<double>(read[i] - written[i]) / 1000.0);
            jackPart.push_back(static_cast<double>(static_cast<std::int64_t>(events[i].usecs) - offset - read[i]) / 1000.0);
        }
    }
    std::sort(latency.begin(), latency.end());
    std::sort(portPart.begin(), portPart.end());
    std::sort(jackPart.begin(), jackPart.end());
    const double periodMs = 1000.0 * period / 48000;
    const double goal = periodMs + 1.0;
    const auto within = static_cast<std::size_t>(std::upper_bound(latency.begin(), latency.end(), goal) - latency.begin());
    const auto at = [](const std::vector<double>& v, std::size_t permille) { return v[v.size() * permille / 1000]; };
    std::printf("JACK latency, period %u frames at 48 kHz (%.2f ms), %zu messages: median %.2f ms, 90th percentile "
                "%.2f ms, 99th %.2f ms, most %.2f ms; %.1f %% within one period + 1 ms; %u xruns. The port (write to "
                "read): median %.2f ms, 99th percentile %.2f ms, most %.2f ms. JACK (read to event): median %.2f ms, "
                "99th percentile %.2f ms, most %.2f ms\n",
                period, periodMs, latency.size(), at(latency, 500), at(latency, 900), at(latency, 990), latency.back(),
                100.0 * within / latency.size(), reader.xruns(), at(portPart, 500), at(portPart, 990), portPart.back(),
                at(jackPart, 500), at(jackPart, 990), jackPart.back());
    // The whole latency is printed, not judged: its port part is the host
    // waking the pseudo-terminal's reader, which on a busy machine (the
    // sanitizers' builds, tests in parallel) is late for whole stretches
    // (seen: a median of 7.7 ms against 6.3 with three builds beside it).
    // sim/bench-jack.sh measures it on a quiet machine. JACK's part, from
    // the read to the event, is the simulator's doing: it must be the period.
    EXPECT_LE(at(jackPart, 500), goal);
    EXPECT_GE(at(jackPart, 500), periodMs - 0.5);
    EXPECT_EQ(jack.close(), "");
}

}  // namespace
