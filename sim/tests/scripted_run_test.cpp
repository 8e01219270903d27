// Scripted runs of the whole simulator: what the program wrote to the link,
// what the chip's stand-in played, what the panel showed, and how a bad
// script ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "Pitch.h"
#include "sim/PngFile.h"
#include "SimRun.h"
#include "FluidPlayer.h"
#include "SmfReader.h"
#include "SynthStreams.h"
#include "TempDir.h"
#include "Wire.h"
#include "sim/FluidSynthesizer.h"
#include "sim/LinkDecoder.h"
#include "sim/WavFile.h"

namespace {

// What the link carries from the engine's construction up to its last
// all-notes-off, before the configuration and the [default] preset.
Bytes constructionStream() {
    Wire w;
    expectedResetStream(w, 0);
    w.nrpn(0, 0x37, 0x5E, 64).nrpn(0, 0x37, 0x07, 100);
    for (int ch = 0; ch < 32; ++ch)
        for (int note = 0; note < 128; ++note) w.noteOff(ch, note, 0);
    return w.bytes;
}

// The mono mix of a recording, and the pitch a quarter of a second after its
// first sound.
struct Heard {
    double pitch = 0;
    std::size_t onset = 0;  // frames of silence before it
    bool silent = true;
};

Heard listen(const std::string& path) {
    Heard h;
    WavFile wav;
    std::string error;
    EXPECT_TRUE(wav.read(path, error)) << error;
    std::vector<float> mono(wav.frames());
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = wav.samples[2 * i] + wav.samples[2 * i + 1];
    const auto onset = std::find_if(mono.begin(), mono.end(), [](float s) { return std::fabs(s) > 0.01f; });
    if (onset == mono.end()) return h;
    h.silent = false;
    h.onset = static_cast<std::size_t>(onset - mono.begin());
    // Past the attack, up to 16384 frames of the ringing note.
    const std::size_t from = std::min(h.onset + 2205, mono.size());
    const std::size_t to = std::min(from + 16384, mono.size());
    const std::vector<float> ring(mono.begin() + static_cast<long>(from), mono.begin() + static_cast<long>(to));
    h.pitch = dominantPitch(ring, wav.sampleRate, 60, 1000);
    return h;
}

class ScriptedRun : public ::testing::Test {
protected:
    // Fret 5 of string 2 held, then the pad touched: [default] plays string 2
    // on channel 2, tuned to 43, so the note is 48.
    static void SetUpTestSuite() {
        dir = new TempDir;
        run = new SimRun(SimRun::script(*dir,
                                        "# a fret held and the pad touched\n"
                                        "fret 2 5\n"
                                        "sync\n"
                                        "touch 0 300 300\n"
                                        "sync\n"
                                        "wait 700   # let it ring\n"
                                        "snapshot glow\n"
                                        "lift 0\n"
                                        "wait 100\n"));
    }
    static void TearDownTestSuite() {
        delete run;
        delete dir;
    }
    static TempDir* dir;
    static SimRun* run;
};

TempDir* ScriptedRun::dir = nullptr;
SimRun* ScriptedRun::run = nullptr;

TEST_F(ScriptedRun, LinkBeginsWithTheConstructionStreamThenHoldsTheStringsNoteOn) {
    ASSERT_EQ(run->status, 0) << run->output;
    const std::string link = fileBytes(run->recordDir + "/link.bin");
    const Bytes start = constructionStream();
    ASSERT_GE(link.size(), start.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), reinterpret_cast<const unsigned char*>(link.data())))
        << "first bytes: " << hex(Bytes(link.begin(), link.begin() + 32));
    const std::string rest = link.substr(start.size());
    EXPECT_NE(rest.find(std::string("\x92\x30\x7F", 3)), std::string::npos) << "no note-on 48 on channel 2";
    // Nothing is routed to the MIDI output in [default].
    EXPECT_EQ(fileBytes(run->recordDir + "/midi-out.bin"), "");
}

TEST_F(ScriptedRun, AudioHasTheStruckNotesPitchAndTheScriptsLength) {
    ASSERT_EQ(run->status, 0) << run->output;
    WavFile wav;
    std::string error;
    ASSERT_TRUE(wav.read(run->recordDir + "/audio.wav", error)) << error;
    EXPECT_EQ(wav.sampleRate, 44100);
    // At least the waits; the syncs and the snapshot add a little.
    const double seconds = static_cast<double>(wav.frames()) / wav.sampleRate;
    EXPECT_GE(seconds, 0.8);
    EXPECT_LT(seconds, 6.0);
    const Heard heard = listen(run->recordDir + "/audio.wav");
    ASSERT_FALSE(heard.silent);
    EXPECT_LT(std::fabs(semitonesBetween(heard.pitch, noteFrequency(48))), 1.0) << heard.pitch << " Hz";
    // Before the touch there is nothing to hear.
    EXPECT_GT(heard.onset, 100u);
    // The MIDI output's synthesizer got nothing to play.
    EXPECT_TRUE(listen(run->recordDir + "/midi-out.wav").silent);
}

TEST_F(ScriptedRun, SnapshotShowsTheGlowUnderTheFinger) {
    ASSERT_EQ(run->status, 0) << run->output;
    PngFile png;
    ASSERT_TRUE(png.read(run->recordDir + "/glow.png"));
    ASSERT_EQ(png.width, 800);
    ASSERT_EQ(png.height, 600);
    const int under = brightness(png.at(300, 300));
    for (auto [x, y] : {std::pair{700, 100}, {700, 500}, {50, 50}, {450, 550}})
        EXPECT_GT(under, brightness(png.at(x, y)) + 200) << "at " << x << "," << y;
}

TEST_F(ScriptedRun, ConsoleLogHasTheProductsLinesAndTheShellStandIn) {
    ASSERT_EQ(run->status, 0) << run->output;
    const std::string log = fileBytes(run->recordDir + "/console.log");
    // The renderer's thread may print its line between "Initialising MIDI... "
    // and the "success." that ends it.
    for (const char* line : {"Initialising MIDI... ", "success.\n", "Graphics started.\n", "Neck started.\n",
                             "Touch panel started.\n", "sim: shell stand-in (not run): mount -o remount,rw /usr\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find("[default].mz loaded.\n"), std::string::npos) << log;
    // What the chip's stand-in does not render is said once, not a line per
    // parameter the preset sets.
    const std::string named = "sim: the chip's stand-in does not render the equaliser";
    ASSERT_NE(log.find(named), std::string::npos) << log;
    EXPECT_EQ(log.find(named, log.find(named) + 1), std::string::npos);
    EXPECT_EQ(log.find("has no FluidSynth equivalent"), std::string::npos) << log;
}

// The MIDI files hold every message the ports carried, in order, each link
// half in its own track, at times inside the run.
TEST_F(ScriptedRun, MidiFilesHoldWhatThePortsCarried) {
    ASSERT_EQ(run->status, 0) << run->output;
    for (const char* name : {"link", "midi-out"}) {
        SCOPED_TRACE(name);
        const Smf smf = readSmf(run->recordDir + "/" + name + ".mid");
        ASSERT_EQ(smf.error, "");
        EXPECT_TRUE(smf.endsWell);
        EXPECT_EQ(smf.division, 500);
        const auto halves = portMessages(fileBytes(run->recordDir + "/" + name + ".bin"));
        ASSERT_EQ(smf.tracks.size(), std::string(name) == "link" ? 2u : 1u);
        for (std::size_t t = 0; t < smf.tracks.size(); ++t) {
            std::vector<std::vector<std::uint8_t>> messages;
            std::uint32_t last = 0;
            for (const SmfEvent& e : smf.tracks[t]) {
                messages.push_back(e.bytes);
                EXPECT_GE(e.tick, last);
                last = e.tick;
            }
            EXPECT_EQ(messages, halves[t]) << "track " << t;
            EXPECT_LE(last, 1500u) << "later than the script's end";
        }
        // Every track ends where the run ends, as the audio does: a
        // sequencer shows the whole run.
        const long frames = wavFramesIfHonest(run->recordDir + "/audio.wav");
        ASSERT_GT(frames, 0);
        const long audioMs = frames * 1000 / 44100;
        ASSERT_EQ(smf.endTicks.size(), smf.tracks.size());
        for (const std::uint32_t end : smf.endTicks) EXPECT_NEAR(static_cast<long>(end), audioMs, 20) << "end of track";
    }
    // The struck note on the link's first half, after the set-up at tick 0.
    const Smf link = readSmf(run->recordDir + "/link.mid");
    ASSERT_FALSE(link.tracks.empty());
    bool struck = false;
    for (const SmfEvent& e : link.tracks[0])
        struck = struck || (e.tick > 0 && e.bytes.size() == 3 && e.bytes[0] == 0x92 && e.bytes[1] == 48 && e.bytes[2] > 0);
    EXPECT_TRUE(struck);
}

// With the midiout preset as [default], string 0 plays on channel 0 of the
// MIDI output (with a stop-sound controller), which the second synthesizer
// makes heard; the chip's stand-in stays silent for it.
TEST(MidiOutputRun, StringRoutedToTheOutputIsHeardThroughTheSecondSynthesizer) {
    TempDir dir;
    const std::string work = dir.path() + "/work";
    std::filesystem::copy(std::string(TIRNEL_SOURCE_DIR) + "/sample", work, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(work + "/presets/midiout.mz", work + "/presets/[default].mz",
                               std::filesystem::copy_options::overwrite_existing);
    const SimRun run = SimRun::script(dir,
                                      "fret 0 7\n"
                                      "sync\n"
                                      "touch 0 300 300\n"
                                      "sync\n"
                                      "wait 700\n"
                                      "lift 0\n",
                                      "--workdir " + work);
    ASSERT_EQ(run.status, 0) << run.output;
    // Tuned to 52, fret 7 is note 59.
    const std::string out = fileBytes(run.recordDir + "/midi-out.bin");
    EXPECT_NE(out.find(std::string("\x90\x3B", 2)), std::string::npos) << hex(Bytes(out.begin(), out.end()));
    const Heard heard = listen(run.recordDir + "/midi-out.wav");
    ASSERT_FALSE(heard.silent);
    EXPECT_LT(std::fabs(semitonesBetween(heard.pitch, noteFrequency(59))), 1.0) << heard.pitch << " Hz";
    EXPECT_TRUE(listen(run.recordDir + "/audio.wav").silent);
    // A reader that is not ours: FluidSynth's MIDI file player plays the
    // note from midi-out.mid.
    const Smf smf = readSmf(run.recordDir + "/midi-out.mid");
    ASSERT_EQ(smf.error, "");
    ASSERT_EQ(smf.tracks.size(), 1u);
    bool noteOn = false;
    for (const SmfEvent& e : smf.tracks[0]) noteOn = noteOn || (e.bytes.size() == 3 && e.bytes[0] == 0x90 && e.bytes[1] == 0x3B);
    EXPECT_TRUE(noteOn);
    const Played played = playWithFluidSynth(run.recordDir + "/midi-out.mid", 5);
    ASSERT_TRUE(played.loaded);
    bool played59 = false;
    for (const auto& e : played.events) played59 = played59 || (e[0] == 0x90 && e[1] == 0x3B && e[2] > 0);
    EXPECT_TRUE(played59);
}

// The sample preset midiout on a General MIDI receiver: each string struck
// and let go leaves nothing sounding there, and a sustained program (an
// organ) played from what the port sent falls silent once the strings stop.
TEST(MidiOutputRun, EveryStringOfTheMidiOutSampleStopsOnAGeneralMidiReceiver) {
    TempDir dir;
    const std::string work = dir.path() + "/work";
    std::filesystem::copy(std::string(TIRNEL_SOURCE_DIR) + "/sample", work, std::filesystem::copy_options::recursive);
    // The demo's configuration: fret 24 of string 4 recalls scene 4, the
    // midiout preset with the strings shown.
    std::filesystem::copy_file(std::string(TIRNEL_SOURCE_DIR) + "/sim/demo-config.xml", work + "/config.xml",
                               std::filesystem::copy_options::overwrite_existing);
    // Strings 0 to 2 are routed to the output; each struck at fret 5, held,
    // and let go before the next.
    std::string script = "fret 4 24\nsync\nfret 4 0\nsync\nwait 300\nfret 0 5\nfret 1 5\nfret 2 5\nsync\n";
    for (int s = 0; s < 3; ++s)
        script += "touch 0 675 " + std::to_string(536 - 96 * s) + "\nsync\nwait 300\nlift 0\nsync\nwait 500\n";
    const SimRun run = SimRun::script(dir, script, "--workdir " + work);
    ASSERT_EQ(run.status, 0) << run.output;

    // A General MIDI receiver's state, from the port's messages in order: a
    // channel sounds while it holds a note (played, or let go while the
    // sustain pedal is down) and neither its volume nor its expression is
    // at 0.
    struct Channel {
        std::set<int> notes, held;
        int volume = 100, expression = 127;
        bool pedal = false;
        bool sounding() const { return (!notes.empty() || !held.empty()) && volume > 0 && expression > 0; }
    };
    std::array<Channel, 16> channels;
    auto soundingChannels = [&] {
        std::string which;
        for (int c = 0; c < 16; ++c)
            if (channels[c].sounding()) which += " " + std::to_string(c);
        return which;
    };
    const auto messages = portMessages(fileBytes(run.recordDir + "/midi-out.bin"));
    ASSERT_FALSE(messages.empty());
    for (std::size_t half = 1; half < messages.size(); ++half) EXPECT_TRUE(messages[half].empty());
    int strikes = 0;
    for (const auto& m : messages[0]) {
        const int kind = m[0] & 0xF0, c = m[0] & 0x0F;
        Channel& ch = channels[c];
        if (kind == 0x90 && m[2] > 0) {
            // The strings are struck one after another: when one is struck,
            // the one before has stopped.
            if (ch.expression > 0 && ch.volume > 0) {
                EXPECT_EQ(soundingChannels(), "") << "still sounding when string " << c << " is struck";
                ++strikes;
            }
            ch.notes.insert(m[1]);
        } else if (kind == 0x80 || kind == 0x90) {
            if (ch.notes.erase(m[1]) != 0 && ch.pedal) ch.held.insert(m[1]);
        } else if (kind == 0xB0) {
            if (m[1] == 7) ch.volume = m[2];
            if (m[1] == 11) ch.expression = m[2];
            if (m[1] == 64) {
                ch.pedal = m[2] >= 64;
                if (!ch.pedal) ch.held.clear();
            }
            if (m[1] == 120 || m[1] == 123) ch.notes.clear(), ch.held.clear();
        }
    }
    EXPECT_EQ(strikes, 3);
    EXPECT_EQ(soundingChannels(), "") << "sounding after the last string stopped";

    // An organ on the three channels, played from midi-out.mid at its times:
    // loud while a string is held, silent a second after the last stops.
    FluidSynthesizer organ(FluidSynthesizer::defaultSoundfont(), "organ", [](const std::string&) {});
    ASSERT_TRUE(organ.ready()) << organ.loadError();
    for (int c = 0; c < 3; ++c) organ.programChange(c, 0, 19);
    LinkDecoder decoder(organ);
    const Smf smf = readSmf(run.recordDir + "/midi-out.mid");
    ASSERT_EQ(smf.error, "");
    ASSERT_EQ(smf.tracks.size(), 1u);
    std::vector<float> sound;
    auto renderUntil = [&](std::uint32_t ms) {
        const std::size_t frames = static_cast<std::size_t>(ms) * FluidSynthesizer::kSampleRate / 1000;
        if (frames * 2 <= sound.size()) return;
        const std::size_t from = sound.size();
        sound.resize(frames * 2);
        organ.render(sound.data() + from, static_cast<int>(frames - from / 2));
    };
    std::uint32_t last = 0;
    for (const SmfEvent& e : smf.tracks[0]) {
        renderUntil(e.tick);
        decoder.feed(e.bytes.data(), e.bytes.size());
        last = e.tick;
    }
    renderUntil(last + 2500);
    auto peak = [&](std::uint32_t fromMs, std::uint32_t toMs) {
        float p = 0;
        for (std::size_t i = fromMs * FluidSynthesizer::kSampleRate / 1000 * 2;
             i < std::min(sound.size(), static_cast<std::size_t>(toMs) * FluidSynthesizer::kSampleRate / 1000 * 2); ++i)
            p = std::max(p, std::fabs(sound[i]));
        return p;
    };
    EXPECT_GT(peak(0, last), 0.01f) << "the organ was never heard";
    EXPECT_LT(peak(last + 1500, last + 2500), 0.001f) << "the organ still sounds after every string stopped";
}

// The menu gesture opens the menus, whose picture the snapshot shows; the
// run ends although the script leaves them open.
TEST(MenuRun, GestureOpensTheMenusAndTheRunEndsWithThemOpen) {
    TempDir dir;
    const SimRun run = SimRun::script(dir,
                                      "wait 200\n"
                                      "snapshot play\n"
                                      "menu\n"
                                      "wait 600\n"
                                      "sync\n"
                                      "snapshot menus\n");
    ASSERT_EQ(run.status, 0) << run.output;
    auto blackShare = [](const PngFile& png) {
        std::size_t black = 0;
        for (std::uint32_t p : png.pixels) black += p == 0;
        return static_cast<double>(black) / static_cast<double>(png.pixels.size());
    };
    PngFile play, menus;
    ASSERT_TRUE(play.read(run.recordDir + "/play.png"));
    ASSERT_TRUE(menus.read(run.recordDir + "/menus.png"));
    // The glow is never black; the menus' panels and list are.
    EXPECT_LT(blackShare(play), 0.01);
    EXPECT_GT(blackShare(menus), 0.10);
}

// The script ends while a question waits for its answer (SAVE over the
// current preset, reached by touches on the turned panel): the run still ends.
TEST(MenuRun, TheRunEndsWhileABoxWaitsForItsAnswer) {
    TempDir dir;
    const SimRun run = SimRun::script(dir,
                                      "wait 200\n"
                                      "menu\n"
                                      "wait 400\n"
                                      "touch 0 177 230\n"  // ADVANCED
                                      "wait 100\n"
                                      "lift 0\n"
                                      "wait 300\n"
                                      "touch 0 672 350\n"  // PRESETS
                                      "wait 100\n"
                                      "lift 0\n"
                                      "wait 300\n"
                                      "touch 0 439 60\n"  // SAVE: "Are you sure? You will OVERWRITE [default] !"
                                      "wait 100\n"
                                      "lift 0\n"
                                      "wait 300\n"
                                      "sync\n"
                                      "snapshot box\n");
    EXPECT_EQ(run.status, 0) << run.output;
    PngFile box;
    EXPECT_TRUE(box.read(run.recordDir + "/box.png")) << run.output;
}

struct BadLine {
    const char* script;
    const char* message;  // after "run.script:"
};

TEST(BadScript, StopsTheRunWithTheLineNumberAndWhatIsWrong) {
    const BadLine cases[] = {
        {"wait 10\n# fine so far\n\nfret 7 3\nwait 10\n", "4: fret: string must be a whole number from 0 to 5, got \"7\""},
        {"sync\nwiggle 3\n", "2: unknown command \"wiggle\""},
        {"touch 0 100\n", "1: expected \"touch ID X Y\", got 2 arguments"},
        {"wait 5\nsnapshot ../escape\n", "2: snapshot name \"../escape\" must be letters, digits, '-', '_' or '.' (not first)"},
    };
    for (const BadLine& c : cases) {
        TempDir dir;
        const SimRun run = SimRun::script(dir, c.script);
        EXPECT_EQ(run.status, 1) << c.script;
        EXPECT_NE(run.output.find(dir.path() + "/run.script:" + c.message + "\n"), std::string::npos)
            << c.script << "\n" << run.output;
        // Stopped before the program started.
        EXPECT_EQ(run.output.find("Initialising MIDI"), std::string::npos) << run.output;
    }
}

// A command that cannot be carried out stops the run the same way, naming
// its own line.
TEST(BadScript, ACommandThatFailsNamesItsLine) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/record/blocked.png");
    const SimRun run = SimRun::script(dir, "wait 5\n# a picture where a directory stands\nsnapshot blocked\nwait 5\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(dir.path() + "/run.script:3: snapshot: cannot write " + run.recordDir + "/blocked.png\n"),
              std::string::npos)
        << run.output;
}

}  // namespace
