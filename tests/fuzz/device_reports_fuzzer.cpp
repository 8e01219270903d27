// libFuzzer target: any bytes as what the neck and the touch panel report,
// through the readers' decoding and the controller's update cycles, on the
// sample presets and scenes. The input is a mode byte, a preset byte, then
// records, each a tag byte and what it needs:
//   tag % 4 == 0: an 18-byte neck matrix report (Neck::decodeReport)
//   tag % 4 == 1: a 22-byte touch-panel report (queued, decoded by the panel)
//   tag % 4 == 2: update cycles: 1 + tag / 4, or 501 / 1501 (a ball's travel
//                 step, its throw window) for the two largest tags
//   tag % 4 == 3: one update cycle
// A report whose tag has its top bit set runs one cycle at once; the others
// pile up in the readers' queues, taken one a cycle. Missing bytes of a last
// report read as 0. At the end every finger lifts and every fret lets go;
// then the receivers decoded from the two wires must hear nothing (a string
// latched by the sustain gesture may ring until the gesture made with no fret
// held ends the latch, and must be silent then). Nothing may crash or hang.
//
// The two wires are held in memory: the controllers' ports are descriptors
// of their own, and every write() to one of them is taken here (this
// program's write() stands in for the C library's) and kept for the
// receivers, taking all and at once, as a port with room does. A pipe cost a
// system call for every message, which was most of each run: a preset loaded
// by a scene is thousands of messages. Writes to any other descriptor go to
// the kernel as before.
//
// The controllers live across inputs (building one is some 6,000 messages);
// every input starts its own from the same state: its preset loaded again
// when a scene loaded another, every string stopped, the latches and the ball at rest,
// and the receivers' model starts from silence.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SampleScenes.h"
#include "FuzzRoot.h"
#include "Receivers.h"
#include "board/Display.h"
#include "control/ControlScreen.h"
#include "display/Graphics.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"

namespace {

void check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "device_reports_fuzzer: %s\n", what.c_str());
    std::abort();
}

// The ports' descriptors (-1 until made) and what was written to each since
// it was last read.
constexpr int kPorts = 10;
std::atomic<int> portFds[kPorts] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
std::vector<unsigned char> portBytes[kPorts];

int portOf(int fd) {
    if (fd < 0) return -1;
    for (int i = 0; i < kPorts; ++i)
        if (portFds[i].load(std::memory_order_relaxed) == fd) return i;
    return -1;
}

std::unique_ptr<Graphics> graphics;
std::unique_ptr<Neck> neck;
std::unique_ptr<Touchpanel> panel;
// One controller for each sample preset, its ports held here; an input
// plays on the one its preset byte names.
std::unique_ptr<ControlScreen> controllers[5];
int linkEnds[5], outEnds[5];  // their ports' numbers here
ControlScreen* cs = nullptr;
int linkEnd = -1, outEnd = -1;
std::unique_ptr<Receivers> rx;
std::set<int> stops;  // the presets' stop-sound controllers

// Each buffer keeps its room from one read to the next.
void listen() {
    rx->feedLink(portBytes[linkEnd]);
    rx->feedOut(portBytes[outEnd]);
    portBytes[linkEnd].clear();
    portBytes[outEnd].clear();
}

// What a cycle sends is read after each record: reading after each of a
// record's 1,501 cycles took most of the time.
void cycle() { cs->update(neck.get(), panel.get()); }

void cycles(int n) {
    for (int i = 0; i < n; ++i) cycle();
}

void queuePanel(std::initializer_list<std::pair<unsigned, unsigned>> points) {
    touchstate s{};
    unsigned k = 0;
    for (const auto& [x, y] : points) {
        s.x[k] = x;
        s.y[k] = y;
        ++k;
    }
    panel->addToEventQueue(Touchpanel::encode(s));
}


void startInput(std::uint8_t modes, int preset) {
    cs = controllers[preset].get();
    linkEnd = linkEnds[preset];
    outEnd = outEnds[preset];
    Synth& synth = *cs->GetSynth();
    if (synth.presetName != kPresets[preset]) synth.loadPresetFromFile(kPresets[preset]);
    synth.sendCurrentSynthNotesOff();
    for (int s = 0; s < 6; ++s) {
        cs->stringFret[s] = cs->soundingFret[s] = -1;
        cs->sustained[s] = false;
    }
    cs->firstPress = true;
    cs->menuPending = false;
    for (bool& c : cs->cornerTouched) c = false;
    cs->showStrings(modes & 1);
    cs->showBall(modes & 2);
    cs->setBallTravelOn(modes & 4);
    cs->setSustainEnabled(modes & 8);
    cs->setRingingNotes(modes & 16);
    cs->SetTapmode(modes & 32);
    cs->setScenesEnabled(modes & 64);
    cs->setLeftHandMode(modes & 128);
    cs->ballX = (modes & 1) ? 275 : 400;  // the middle of the pad
    cs->ballY = 300;
    cs->ballVelocityX = cs->ballVelocityY = cs->ballHistoryIndex = cs->travelCounter = 0;
    for (auto& h : cs->ballHistory) h[0] = h[1] = 0;
    // Every string of the preset has just been stopped, and a preset loaded
    // anew stops every channel: the receivers start from silence, hearing
    // only what this input makes.
    portBytes[linkEnd].clear();
    portBytes[outEnd].clear();
    *rx = Receivers(stops);
    rx->startLinkOnPort(synth.midi.activePort);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t length) {
    const int port = portOf(fd);
    if (port < 0) return syscall(SYS_write, fd, data, length);
    const auto* bytes = static_cast<const unsigned char*>(data);
    portBytes[port].insert(portBytes[port].end(), bytes, bytes + length);
    return static_cast<ssize_t>(length);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    const std::string work = makeFuzzRoot();
    const fs::path sample = fs::path(TIRNEL_SOURCE_DIR) / "sample";
    for (const auto& e : fs::directory_iterator(sample / "presets"))
        fs::copy_file(e.path(), fs::path(work) / "presets" / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::copy_file(sample / "wavetable.txt", fs::path(work) / "wavetable.txt", fs::copy_options::overwrite_existing);
    {
        FILE* f = std::fopen((work + "/config.xml").c_str(), "w");
        check(f != nullptr, "no config file");
        std::fputs(kConfig, f);
        std::fclose(f);
    }
    // The readers find no devices: they only decode what is queued here.
    const int err = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    board::useSimulatedDisplay();
    graphics = std::make_unique<Graphics>(0, nullptr);
    neck = std::make_unique<Neck>();
    panel = std::make_unique<Touchpanel>();
    for (auto& c : controllers) c = std::make_unique<ControlScreen>(graphics.get());
    dup2(err, 2);
    close(err);
    close(null);

    for (int i = 0; i < 5; ++i) {
        Synth& synth = *controllers[i]->GetSynth();
        synth.loadPresetFromFile(kPresets[i]);
        for (const auto& list : synth.setting.stop_sound)
            for (const cc& c : list) stops.insert(c.cc);
        int* ports[2] = {&synth.midi.synthFd, &synth.midi.midiOutFd};
        int* ends[2] = {&linkEnds[i], &outEnds[i]};
        for (int k = 0; k < 2; ++k) {
            // A descriptor that takes nothing: a write that were not taken
            // here would fail, and the controller would count it dropped.
            const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            check(fd >= 0, "no descriptor for a port");
            if (*ports[k] >= 0) close(*ports[k]);
            *ports[k] = fd;
            *ends[k] = 2 * i + k;
            portFds[2 * i + k].store(fd);
        }
        // Loading the preset again sends its settings: they must arrive here,
        // or the receivers would hear nothing whatever was played.
        synth.loadPresetFromFile(kPresets[i]);
        check(!portBytes[linkEnds[i]].empty(), "the link's bytes do not reach the receivers");
    }
    rx = std::make_unique<Receivers>(stops);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    startInput(data[0], data[1] % 5);
    std::size_t at = 2;
    auto take = [&](unsigned char* out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out[i] = at < size ? data[at++] : 0;
    };
    while (at < size) {
        const std::uint8_t tag = data[at++];
        switch (tag % 4) {
            case 0: {
                unsigned char report[Neck::kReportSize];
                take(report, sizeof report);
                const neckstate n = Neck::decodeReport(report);
                // That chord, held when the menus open, hands the instrument
                // to the factory test program: the process ends.
                if (ControlScreen::isFactoryTestCombination(n)) break;
                neck->addToEventQueue(n);
                if (tag & 0x80) cycle();
                break;
            }
            case 1: {
                touchpanel_event e{};
                take(e.report, sizeof e.report);
                panel->addToEventQueue(e);
                if (tag & 0x80) cycle();
                break;
            }
            case 2: {
                const int n = tag / 4;
                cycles(n == 63 ? 1501 : n == 62 ? 501 : 1 + n);
                break;
            }
            default: cycle(); break;
        }
        listen();
    }
    // What is still queued is taken, one a cycle, then every finger lifts
    // and every fret lets go.
    while (neck->queueLength() > 0 || panel->queueLength() > 0) cycle();
    queuePanel({});
    cycle();
    neck->addToEventQueue(neckstate{});
    cycles(3);
    listen();

    bool latched = false;
    for (const auto& n : rx->audible()) {
        if (heldBySustain(n, *cs)) {
            latched = true;
            continue;
        }
        check(false, "still heard after every finger and fret let go: " + Receivers::describe(rx->audible()));
    }
    if (latched) {
        // The gesture that ends the latch: a drag of 250 pixels upwards with
        // no fret held, away from the ball.
        const unsigned x = cs->ballX > 300 ? 150 : 450;
        const unsigned y0 = cs->getLeftHandMode() ? 50 : 550, y1 = 300;
        check(cs->isSustainEnabled(), "a string latched with the sustain gesture off");
        queuePanel({{x, y0}});
        cycle();
        queuePanel({{x, y1}});
        cycle();
        queuePanel({});
        cycles(3);
        listen();
        check(rx->audible().empty(),
              "still ringing after the sustain latch was ended: " + Receivers::describe(rx->audible()));
    }
    return 0;
}
