/*
 * Turns calls that describe string and pad actions into the bytes each port should receive, and
 * runs a real controller against them on temporary files and pseudo-terminals. SetUp prepares the
 * working directory, the renderer and both readers; start then builds the controller and empties
 * both ports. A test takes an Expected, chains its calls in playing order, runs cycles and hands
 * it to expect, which reads both ports up to a marker and compares. Reading consumes the bytes, so
 * each comparison covers just what was sent since the previous read.
 */
#include "ControllerFixture.h"

#include <filesystem>

#include "FifoDevice.h"
#include "SampleScenes.h"

#include "board/Display.h"
#include "main/Globals.h"

namespace {

const Bytes kMarker = {0xF0, 0x7D, 0xF7};  // a sysex never selects a port

int channelOf(int s) { return s; }  // the fixture preset's voice of string s

}  // namespace

// Volume 100, portamento 20 and output channel 15 are repeated in the expected streams or their
// constants, and the wave names in the catalogue SetUp writes, so change them together.
const char* const kDefaultPreset = R"(<?xml version="1.0"?>
<preset>
    <master volume="100"/>
    <midi_out_channel string="5" value="15"/>
    <voice string="0" wave_id="wave0" portamento_time="20"/>
    <voice string="1" wave_id="wave0" portamento_time="20"/>
    <voice string="2" wave_id="wave1" portamento_time="20"/>
    <voice string="3" wave_id="wave1" portamento_time="20"/>
    <voice string="4" wave_id="wave0" portamento_time="20"/>
    <control type="0" name="82" output="1" channel="0"/>
    <control type="1" name="82" output="1" channel="1"/>
    <control type="2" name="82" output="1" channel="2"/>
    <control type="3" name="82" output="1" channel="3"/>
    <control type="4" name="82" output="1" channel="4"/>
    <control type="5" name="82" output="1" channel="5"/>
    <control type="6" name="82" output="1" channel="6"/>
    <control type="7" name="82" output="1" channel="7"/>
    <control type="8" name="82" output="1" channel="8"/>
    <control type="9" name="82" output="1" channel="9"/>
    <control type="10" name="82" output="1" channel="10"/>
    <control type="11" name="82" output="1" channel="11"/>
    <control type="12" name="83" output="1" channel="12" cc="12"/>
    <control type="13" name="83" output="1" channel="12" cc="13"/>
    <control type="14" name="83" output="1" channel="12" cc="14"/>
    <control type="15" name="83" output="1" channel="12" cc="15"/>
    <control type="16" name="83" output="1" channel="12" cc="16"/>
    <control type="17" name="83" output="1" channel="12" cc="17"/>
</preset>
)";

// An empty list encodes the all-zero state, which is a lift. The break comes after the last slot
// is filled, so further points are dropped.
touchpanel_event touchReport(std::initializer_list<Point> slots) {
    touchstate screen{};
    unsigned k = 0;
    for (const Point& p : slots) {
        screen.x[k] = p.x;
        screen.y[k] = p.y;
        if (++k == Touchpanel::kSlots) break;
    }
    return Touchpanel::encode(screen);
}

// ---- expected streams

Expected& Expected::strike(int s, int f, int last) {
    // The old note ends before the new one starts; -1 means there is none. strike(2, 5, 43)
    // expects note-off 43, volume 100, then note-on 43 + 5 = 48, all on channel 2.
    if (s == 5) {
        if (last != -1) out.noteOff(kOutChannel, last);
        out.noteOn(kOutChannel, note(s, f), 127);
        return *this;
    }
    const int ch = channelOf(s);
    if (last != -1) link.noteOff(ch, last);
    link.cc(ch, 7, 100).noteOn(ch, note(s, f), 127);
    return *this;
}

// Unlike strike, the new note starts before the old one is released. Repeating the same note gives
// only the volume message on the link, but another note-on for string 5.
Expected& Expected::glide(int s, int f, int last, bool fresh) {
    const int n = note(s, f);
    if (s == 5) {
        out.noteOn(kOutChannel, n, 127);
        if (last != -1 && last != n) out.noteOff(kOutChannel, last);
        return *this;
    }
    const int ch = channelOf(s);
    link.cc(ch, 7, 100);
    if (last == n) return *this;
    link.cc(ch, 5, kPortamento);
    // Follows the portamento time just sent, so the note-on below starts with time 0.
    if (fresh) link.cc(ch, 5, 0);
    link.noteOn(ch, n, 127);
    if (last != -1) link.noteOff(ch, last);
    return *this;
}

Expected& Expected::silentOpen(int s, int last) {
    if (s == 5) return *this;  // an output string without stop controllers
    const int ch = channelOf(s);
    if (last != -1) link.noteOff(ch, last);
    link.cc(ch, 7, 0).noteOn(ch, note(s, 0), 127).cc(ch, 7, 0);
    return *this;
}

// On the link only the volume drops and the note stays on, so f matters for string 5 alone; strike
// and glide bring the volume back to 100.
Expected& Expected::mute(int s, int f) {
    if (s == 5)
        out.noteOff(kOutChannel, note(s, f));
    else
        link.cc(channelOf(s), 7, 0);
    return *this;
}

Expected& Expected::ringOff(int s, int f) {
    if (s == 5)
        out.noteOff(kOutChannel, note(s, f));
    else
        link.noteOff(channelOf(s), note(s, f));
    return *this;
}

Expected& Expected::stopSound(int s, int last) {
    if (s == 5) return *this;
    if (last != -1) link.noteOff(channelOf(s), last);
    link.cc(channelOf(s), 120, 0);
    return *this;
}

// The list is indexed without a length check, so it must hold six entries, in string order.
Expected& Expected::allNotesOff(std::initializer_list<int> lasts) {
    for (int s = 0; s < 6; ++s) {
        const int last = lasts.begin()[s];
        if (s == 5) {
            if (last != -1) out.noteOff(kOutChannel, last);
            out.cc(kOutChannel, 120, 0);
        } else {
            if (last != -1) link.noteOff(channelOf(s), last);
            link.cc(channelOf(s), 120, 0).cc(channelOf(s), 7, 100);
        }
    }
    return *this;
}

Expected& Expected::control(int kind, int value, int range) {
    if (kind < 12) {
        // Widened before multiplying to avoid int overflow. 400 of 800 gives 8192; a value equal
        // to the range gives 16384, which the clamp lowers to 16383.
        long long bend = range > 0 ? static_cast<long long>(value) * 16384 / range : 0;
        if (bend > 16383) bend = 16383;
        if (bend < 0) bend = 0;
        out.pitch(kind, static_cast<int>(bend));
    } else {
        // Masked rather than clamped: 50 of 200 gives 31, while 300 of 100 gives 381 and wraps to
        // 125. The range must not be zero here.
        out.cc(kDragControlChannel, kind, static_cast<int>((127LL * value / range) & 0xFF));
    }
    return *this;
}

// ---- the fixture

void ControllerFixture::SetUp() {
    standSerialPorts();
    workDir = root.path() + "/usr/ap";
    working_directory = workDir;
    root.writeFile("usr/ap/wavetable.txt", "wave0\nwave1\n");
    root.writeFile("usr/ap/presets/[default].mz", kDefaultPreset);
    board::useSimulatedDisplay();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    graphics = std::make_unique<Graphics>(0, nullptr);
    neckReader = std::make_unique<Neck>();
    panel = std::make_unique<Touchpanel>();
    // The threads print their start-up lines at any moment: wait for them
    // here, so that no later capture sees them.
    waitUntil([&] { return graphics->hasAnnounced() && neckReader->hasAnnounced() && panel->hasAnnounced(); });
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
}

void ControllerFixture::TearDown() {
    // The globals are cleared before the objects they point to are destroyed, and the controller
    // goes before the renderer it was built with.
    pSynth = nullptr;
    pcs = nullptr;
    pts = nullptr;
    pnk = nullptr;
    pGraph = nullptr;
    cs.reset();
    panel.reset();
    neckReader.reset();
    graphics.reset();
    board::useBoardDisplay();
}

void ControllerFixture::construct() { cs = std::make_unique<ControlScreen>(graphics.get()); }

// Call it after SetUp, whose preset folder it fills and whose default files it may overwrite.
void ControllerFixture::useSampleWorkDir() {
    namespace fs = std::filesystem;
    const fs::path sample = fs::path(TIRNEL_SOURCE_DIR) / "sample";
    for (const auto& e : fs::directory_iterator(sample / "presets"))
        fs::copy_file(e.path(), fs::path(workDir) / "presets" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    fs::copy_file(sample / "wavetable.txt", fs::path(workDir) / "wavetable.txt", fs::copy_options::overwrite_existing);
    root.writeFile("usr/ap/config.xml", kConfig);
}

void ControllerFixture::startPublished() {
    start();
    pSynth = cs->GetSynth();
    pcs = cs.get();
    pts = panel.get();
    pnk = neckReader.get();
    pGraph = graphics.get();
}

void ControllerFixture::start() {
    testing::internal::CaptureStdout();
    construct();
    startOutput = testing::internal::GetCapturedStdout();
    // Needs the controller in place; the bytes this produces are drained and earlier shell
    // commands forgotten, so a test sees only its own.
    synth().sendCurrentSynthNotesOff();
    drain();
    commands.clear();
}

void ControllerFixture::cycle() { cs->update(neckReader.get(), panel.get()); }

void ControllerFixture::cycle(const neckstate& n) {
    neckReader->addToEventQueue(n);
    cycle();
}

void ControllerFixture::cycle(std::initializer_list<Point> touches) {
    panel->addToEventQueue(touchReport(touches));
    cycle();
}

void ControllerFixture::cycle(const neckstate& n, std::initializer_list<Point> touches) {
    neckReader->addToEventQueue(n);
    panel->addToEventQueue(touchReport(touches));
    cycle();
}

void ControllerFixture::cycles(int count) {
    for (int i = 0; i < count; ++i) cycle();
}

// The marker travels behind everything already sent on this port, so reaching it shows that all
// earlier bytes have arrived.
Bytes ControllerFixture::linkBytes() {
    synth().midi.sendSysex(0, kMarker.data(), 3);
    return link->takeUntil(kMarker);
}

Bytes ControllerFixture::outBytes() {
    synth().midi.sendSysex(1, kMarker.data(), 3);
    return midiOut->takeUntil(kMarker);
}

void ControllerFixture::drain() {
    linkBytes();
    outBytes();
}

// Captures the active port at the moment of the call, so take it before the cycle it describes,
// which may change that port.
Expected ControllerFixture::expected() const { return Expected(cs->GetSynth()->midi.activePort); }

// An untouched Expected checks for silence. A mismatch on the link does not stop the output port
// from being read and compared.
void ControllerFixture::expect(const Expected& e, const std::string& what) {
    EXPECT_EQ(streamDifference(linkBytes(), e.link.bytes), "") << "link " << what;
    EXPECT_EQ(streamDifference(outBytes(), e.out.bytes), "") << "MIDI output " << what;
}
