#include "sim/Simulator.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "board/Board.h"
#include "board/Display.h"
#include "board/MenuIdle.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "main/Globals.h"
#include "main/Startup.h"
#include "main/Tirnel.h"
#include "sim/ConsoleTee.h"
#include "sim/FluidSynthesizer.h"
#include "sim/InputDevices.h"
#include "sim/LiveAudio.h"
#include "sim/PngFile.h"
#include "sim/RunRoot.h"
#include "sim/Script.h"
#include "sim/ScriptRunner.h"
#include "sim/SerialPortEnd.h"
#include "sim/SimWindow.h"
#include "sim/SoundStage.h"
#include "sim/StandInShell.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kQuiet{100};
constexpr std::chrono::seconds kStartDeadline{60};

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

Simulator::Simulator(SimOptions options) : options_(std::move(options)) {}

Simulator::~Simulator() {
    stopProgram();
    inputs_.reset();
    midiOut_.reset();
    link_.reset();
    board::useBoardDisplay();
    board::setMenuIdle(nullptr);
    board::setShell(nullptr);
    board::setRoot("/");
}

void Simulator::say(const std::string& line) {
    std::lock_guard<std::mutex> lock(sayMutex_);
    std::fputs(("sim: " + line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

int Simulator::run() {
    std::optional<Script> script;
    if (!options_.script.empty()) {
        std::string text, error;
        if (!readFile(options_.script, text)) {
            std::fprintf(stderr, "tirnel-sim: cannot read the script %s: %s\n", options_.script.c_str(),
                         std::strerror(errno));
            return 2;
        }
        script = Script::parse(text, error);
        if (!script) {
            std::fprintf(stderr, "tirnel-sim: %s:%s\n", options_.script.c_str(), error.substr(5).c_str());
            return 1;
        }
        std::error_code ec;
        std::filesystem::create_directories(options_.record, ec);
        if (!std::filesystem::is_directory(options_.record, ec)) {
            std::fprintf(stderr, "tirnel-sim: cannot make the record directory %s\n", options_.record.c_str());
            return 2;
        }
        console_ = std::make_unique<ConsoleTee>(options_.record + "/console.log");
        if (!console_->error().empty()) std::fprintf(stderr, "tirnel-sim: %s\n", console_->error().c_str());
    }

    std::string error;
    if (!setUp(error) || !startProgram(error)) {
        stopProgram();
        std::fprintf(stderr, "tirnel-sim: %s\n", error.c_str());
        return ended_.load() ? status_.load() : 2;
    }
    const int status = options_.window ? runWindow(script ? &*script : nullptr) : runScript(*script);
    stopProgram();
    return status;
}

bool Simulator::setUp(std::string& error) {
    root_ = std::make_unique<RunRoot>(options_.root, options_.workdir, std::string(TIRNEL_SOURCE_DIR) + "/sample");
    if (!root_->error().empty()) {
        error = root_->error();
        return false;
    }
    const std::string root = root_->path();
    say("root " + root + ", working directory " + root_->workdir());
    board::setRoot(root);
    board::setShell(StandInShell(root, [this](const std::string& l) { say(l); }));
    display_ = board::useSimulatedDisplay();
    board::setMenuIdle([this] { menuIdle(); });

    const std::string soundfont = options_.soundfont.empty() ? FluidSynthesizer::defaultSoundfont() : options_.soundfont;
    sound_ = std::make_unique<SoundStage>(soundfont, [this](const std::string& l) { say(l); });
    const bool recording = !options_.record.empty();
    link_ = std::make_unique<SerialPortEnd>(
        root + "/dev/ttyS1", recording ? options_.record + "/link.bin" : "",
        [this](const std::uint8_t* d, std::size_t n, Clock::time_point t) { sound_->fromLink(d, n, t); });
    midiOut_ = std::make_unique<SerialPortEnd>(
        root + "/dev/ttyS2", recording ? options_.record + "/midi-out.bin" : "",
        [this](const std::uint8_t* d, std::size_t n, Clock::time_point t) { sound_->fromMidiOut(d, n, t); });
    inputs_ = std::make_unique<InputDevices>(root);
    for (const std::string* e : {&link_->error(), &midiOut_->error(), &inputs_->error()}) {
        if (!e->empty()) {
            error = *e;
            return false;
        }
    }
    return true;
}

bool Simulator::startProgram(std::string& error) {
    program_ = std::thread([this] {
        std::string arg0 = "tirnel", workdir = root_->workdir();
        char* argv[] = {arg0.data(), workdir.data(), nullptr};
        status_ = tirnelMain(2, argv, [this] { return keepRunning(); });
        running_ = false;
        ended_ = true;
    });
    const auto deadline = Clock::now() + kStartDeadline;
    while (!running_.load() && !ended_.load() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (running_.load()) return true;
    error = ended_.load() ? "the program stopped at start-up with status " + std::to_string(status_.load())
                          : "the program did not start within " + std::to_string(kStartDeadline.count()) + " s";
    return false;
}

void Simulator::stopProgram() {
    stop_ = true;
    if (program_.joinable()) program_.join();
}

bool Simulator::keepRunning() {
    if (!running_.load()) {
        // The first cycle: start-up is over and the readers are published.
        neck_ = pnk;
        panel_ = pts;
        running_ = true;
    }
    ++cycles_;
    if (stop_.load()) {
        running_ = false;
        return false;
    }
    std::this_thread::sleep_for(kLoopPause);
    return true;
}

void Simulator::menuIdle() {
    ++cycles_;
    // Called on the program's own thread, inside its menu loop.
    if (stop_.load()) TerminateApplication();
    std::this_thread::sleep_for(kLoopPause);
}

bool Simulator::inputsHandled() {
    Neck* neck = neck_.load();
    Touchpanel* panel = panel_.load();
    return inputs_->pendingBytes() == 0 && (neck == nullptr || neck->queueLength() == 0) &&
           (panel == nullptr || panel->queueLength() == 0);
}

bool Simulator::sync(std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    bool settled = false;
    Clock::time_point since;
    unsigned long long cyclesThen = 0;
    for (;;) {
        const auto now = Clock::now();
        const bool quiet = now - link_->lastArrival() >= kQuiet && now - midiOut_->lastArrival() >= kQuiet;
        if (quiet && inputsHandled()) {
            if (!settled) {
                settled = true;
                since = now;
                cyclesThen = cycles_.load();
            } else if (cycles_.load() >= cyclesThen + 2 || now - since >= kQuiet) {
                // Still settled a full loop cycle later: the state that was
                // taken last has been handled too.
                return true;
            }
        } else {
            settled = false;
        }
        if (now >= end || !running_.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Simulator::waitForFreshPicture() {
    const std::uint64_t shown = display_->frameSelections();
    display_->waitForFrameSelections(shown + 2, std::chrono::milliseconds(250));
}

void Simulator::menuGesture() {
    // Both left corners touched at once, then every finger lifted.
    inputs_->touch(0, 20, 20);
    inputs_->touch(1, 20, 579);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!inputsHandled() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const unsigned long long seen = cycles_.load();
    while (cycles_.load() < seen + 2 && running_.load() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    inputs_->liftAll();
}

int Simulator::runScript(const Script& script) {
    ScriptRunner runner(*this, options_.record);
    const auto start = Clock::now();
    sound_->startRecording(start);
    std::string error;
    const bool ok = runner.run(script, error);
    const auto end = Clock::now();
    sound_->finishRecording(end);
    std::string wavError;
    const std::string audio = options_.record + "/audio.wav", midi = options_.record + "/midi-out.wav";
    if (!sound_->chipRecording().write(audio, wavError) || !sound_->midiOutRecording().write(midi, wavError))
        say(wavError);
    const double seconds = std::chrono::duration<double>(end - start).count();
    // The whole process's CPU time so far (start-up included), against the
    // script's length: whether the simulator keeps up with the instrument.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double user = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
    const double system = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    char summary[160];
    std::snprintf(summary, sizeof summary, "after %.2f s; CPU time %.2f s user + %.2f s system (%.1f %% of one core)",
                  seconds, user, system, seconds > 0 ? 100.0 * (user + system) / seconds : 0.0);
    say(std::string("script ") + (ok ? "done " : "stopped ") + summary + "; recorded in " + options_.record +
        " (link.bin, midi-out.bin, audio.wav, midi-out.wav, console.log, snapshots)");
    if (!ok) {
        std::fprintf(stderr, "tirnel-sim: %s:%s\n", options_.script.c_str(), error.substr(5).c_str());
        return 1;
    }
    return 0;
}

bool Simulator::windowSnapshot(const std::string& path) {
    std::unique_lock<std::mutex> lock(shotMutex_);
    if (!windowOpen_) return true;
    shotPath_ = path;
    return shotTaken_.wait_for(lock, std::chrono::seconds(5), [this] { return shotPath_.empty(); }) && shotOk_;
}

int Simulator::runWindow(const Script* script) {
    SimWindow window(*display_, *inputs_, [this] { menuGesture(); });
    if (!window.error().empty()) {
        std::fprintf(stderr, "tirnel-sim: %s\n", window.error().c_str());
        return 2;
    }
    std::unique_ptr<LiveAudio> audio;
    if (!options_.mute && !script) {
        audio = std::make_unique<LiveAudio>(*sound_);
        if (!audio->error().empty()) say(audio->error() + "; playing without sound");
    }
    say("window open: the mouse is a finger (right button: a second finger that stays), the neck below the panel "
        "takes clicks, number keys hold a barre, space strikes the pad, M opens the menus, Esc quits");

    std::atomic<bool> scriptDone{false};
    int status = 0;
    std::thread player;
    if (script) {
        player = std::thread([&] {
            status = runScript(*script);
            scriptDone = true;
        });
    }
    {
        std::lock_guard<std::mutex> lock(shotMutex_);
        windowOpen_ = true;
    }
    while (window.frame() && programRunning() && !scriptDone.load()) {
        std::lock_guard<std::mutex> lock(shotMutex_);
        if (shotPath_.empty()) continue;
        PngFile shot{SimWindow::kWidth, SimWindow::kHeight, window.drawAndRead()};
        shotOk_ = shot.write(shotPath_);
        shotPath_.clear();
        shotTaken_.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(shotMutex_);
        windowOpen_ = false;
        shotPath_.clear();
        shotTaken_.notify_all();
    }
    if (player.joinable()) {
        if (!scriptDone.load()) say("window closed; the script plays on to its end");
        player.join();
    }
    return status;
}
