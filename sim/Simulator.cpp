#include "sim/Simulator.h"

#include <fluidsynth.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/Board.h"
#include "board/Display.h"
#include "board/MenuIdle.h"
#include "control/ControlScreen.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "main/Globals.h"
#include "main/Startup.h"
#include "main/Tirnel.h"
#include "sound/Synth.h"
#include "sim/ConsoleTee.h"
#include "sim/FluidSynthesizer.h"
#include "sim/InputDevices.h"
#include "sim/JackMidi.h"
#include "sim/LiveAudio.h"
#include "sim/MidiFileWriter.h"
#include "sim/PngFile.h"
#include "board/ProgramEnd.h"
#include "sim/RunRoot.h"
#include "sim/Script.h"
#include "sim/ScriptRunner.h"
#include "sim/SerialPortEnd.h"
#include "sim/SimWindow.h"
#include "sim/SoundStage.h"
#include "sim/StandInShell.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kStartDeadline{60};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::string sample() { return std::string(TIRNEL_SOURCE_DIR) + "/sample"; }

bool readFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = "cannot read the script " + path + ": it is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    if (in) s << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    text = s.str();
    return true;
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

Simulator::Simulator(SimOptions options) : options_(std::move(options)), pacer_(options_.loopRate) {}

Simulator::~Simulator() {
    // A program thread ending the program may still be raising the end: nothing
    // is taken down before it is done with the simulator.
    for (int i = 0; parked_.load() && !ended_.load() && i < 1000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stopProgram();
    inputs_.reset();
    midiOut_.reset();
    link_.reset();
    board::setProgramEnder(nullptr, nullptr);
    if (!parked_.load()) {
        // With a thread of the program still in its ending, the program's
        // other threads go on until the process ends: they keep the display
        // and the root they were given, never the host's.
        board::useBoardDisplay();
        board::setMenuIdle(nullptr);
        board::setMenuRest(nullptr);
        board::setShell(nullptr);
        board::setRoot("/");
    }
    signalWatchEnd_.raise();
    if (signalWatcher_.joinable()) signalWatcher_.join();
    if (signals_ >= 0) close(signals_);
}

void Simulator::say(const std::string& line, Stream stream) {
    if (stream == Stream::Error && console_ && console_->error().empty()) {
        console_->errorLine("sim: " + line);
        return;
    }
    std::lock_guard<std::mutex> lock(sayMutex_);
    std::FILE* to = stream == Stream::Error ? stderr : stdout;
    std::fputs(("sim: " + line + "\n").c_str(), to);
    std::fflush(to);
}

void Simulator::complain(const std::string& message) {
    if (console_ && console_->error().empty())
        console_->errorLine("tirnel-sim: " + message);
    else
        std::fprintf(stderr, "tirnel-sim: %s\n", message.c_str());
}

StopSignal::Pause Simulator::pause(std::chrono::milliseconds duration) const {
    return ending_.pause(static_cast<int>(duration.count()));
}

int Simulator::run() {
    runStart_ = Clock::now();
    // Blocked before any thread starts, so that every thread inherits the
    // mask and the signals wait in the descriptor for the watcher.
    sigset_t stopSet;
    sigemptyset(&stopSet);
    for (int s : kStopSignals) sigaddset(&stopSet, s);
    pthread_sigmask(SIG_BLOCK, &stopSet, nullptr);
    signals_ = signalfd(-1, &stopSet, SFD_CLOEXEC);
    if (signals_ < 0) {
        // Nobody would read them: they end the process as usual instead of
        // waiting unseen, and the recordings may be left unfinished.
        pthread_sigmask(SIG_UNBLOCK, &stopSet, nullptr);
        complain(std::string("cannot watch for SIGINT, SIGTERM and SIGHUP (") + std::strerror(errno) +
                 "): a signal ends the run without completing its recordings");
    }

    std::optional<Script> script;
    std::string error;
    int status = 2;
    if (!checkInputs(script, error, status)) {
        complain(error);
        return status;
    }
    if (!options_.record.empty()) {
        std::error_code ec;
        fs::create_directories(options_.record, ec);
        const std::error_code made = ec;
        if (!fs::is_directory(options_.record, ec)) {
            if (fs::exists(fs::symlink_status(options_.record, ec)))
                complain("cannot use the record directory " + options_.record + ": it is a file, not a folder");
            else
                complain("cannot make the record directory " + options_.record +
                         (made ? ": " + made.message() : std::string()));
            return 2;
        }
    }
    console_ = std::make_unique<ConsoleTee>(options_.record.empty() ? "" : options_.record + "/console.log",
                                            [this](const std::string& m) { endRun(End::RecordFailed, 1, m); },
                                            !options_.quiet);
    if (!console_->error().empty()) {
        complain(console_->error());
        return 2;
    }
    if (signals_ >= 0) signalWatcher_ = std::thread(&Simulator::watchSignals, this);
    board::setProgramEnder(&Simulator::programExited, this);

    if (!setUp(error)) {
        complain(error);
        return 2;
    }
    if (!startProgram(error)) {
        if (ended_.load() || ending_.raised()) return conclude(0);
        complain(error);
        return 2;
    }
    const int ran = options_.window ? runWindow(script ? &*script : nullptr) : runScript(*script);
    stopProgram();
    closeJack();
    return conclude(ran);
}

bool Simulator::checkInputs(std::optional<Script>& script, std::string& error, int& status) {
    status = 2;
    if (!options_.script.empty()) {
        std::string text;
        if (!readFile(options_.script, text, error)) return false;
        ScriptError bad;
        script = Script::parse(text, bad);
        if (!script) {
            error = bad.in(options_.script);
            status = 1;
            return false;
        }
    }
    if (!options_.soundfont.empty()) {
        std::error_code ec;
        if (fs::is_directory(options_.soundfont, ec)) {
            error = "--soundfont " + options_.soundfont + ": it is a directory, not a SoundFont (.sf2) file";
            return false;
        }
        if (!fs::is_regular_file(options_.soundfont, ec)) {
            error = "--soundfont " + options_.soundfont + ": no such file";
            return false;
        }
        if (!fluid_is_soundfont(options_.soundfont.c_str())) {
            error = "--soundfont " + options_.soundfont + " is not a SoundFont (.sf2) file";
            return false;
        }
    }
    if (!options_.root.empty()) {
        error = RunRoot::refusal(options_.root);
        if (!error.empty()) return false;
    }
    for (const std::string& value : options_.jackConnect) {
        JackMidi::Connection c;
        if (!JackMidi::parseConnection(value, c, error)) return false;
    }
    return true;
}

std::string Simulator::workdirToUse(std::string& error) const {
    if (!options_.workdir.empty() || !options_.script.empty()) return options_.workdir;
    // Played by hand: the presets and the configuration the player saves
    // are kept for the next run, in the user's data directory.
    std::string dataHome;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg != nullptr && xdg[0] == '/')
        dataHome = xdg;
    else if (home != nullptr && home[0] == '/')
        dataHome = std::string(home) + "/.local/share";
    if (dataHome.empty()) return {};  // nowhere to keep it: a copy in the root
    return RunRoot::keptWorkdir(dataHome, sample(), error);
}

bool Simulator::openJack(std::string& error) {
    std::vector<JackMidi::Connection> connections;
    for (const std::string& value : options_.jackConnect) {
        connections.emplace_back();
        JackMidi::parseConnection(value, connections.back(), error);  // checked before
    }
    jack_ = std::make_unique<JackMidi>(JackMidi::serverName(options_.jackServer), connections,
                                       [this](const std::string& line) { say(line, Stream::Error); });
    if (!jack_->error().empty()) {
        error = jack_->error();
        jack_.reset();
        return false;
    }
    return true;
}

void Simulator::closeJack() {
    if (!jack_) return;
    if (const std::string line = jack_->close(); !line.empty()) say(line, Stream::Error);
}

bool Simulator::setUp(std::string& error) {
    // Live MIDI first: without its server the run does not start, and
    // nothing else need be made.
    if (options_.jack && !openJack(error)) return false;
    if (options_.window) {
        // What a newcomer needs first, before the program's start-up lines.
        say(std::string("how to play: ") + SimWindow::guide());
        say("the strings start hidden: M opens the menus, STRING shows them, CLOSE goes back to play; M stands for "
            "the menu gesture: both corners at the panel's own left edge touched at once and let go (the window's "
            "right corners for a right-handed player, its left ones for a left-handed player; the right button puts "
            "down a second finger that stays)");
    }
    const std::string workdir = workdirToUse(error);
    if (!error.empty()) return false;
    // A script always starts from the sample's presets and settings, so that
    // it plays the same way every time, even in a kept root.
    const bool scripted = !options_.script.empty();
    root_ = std::make_unique<RunRoot>(options_.root, workdir, sample(), scripted);
    if (!root_->error().empty()) {
        error = root_->error();
        return false;
    }
    const std::string root = root_->path();
    say("root " + root + (root_->temporary() ? " (removed at the end)" : " (kept)") + ", working directory " +
        root_->workdir() +
        (workdir.empty() ? (root_->temporary() || scripted ? " (a fresh copy of sample/)" : " (kept with the root)")
                         : options_.workdir.empty() ? " (kept across runs; --workdir chooses another)" : ""));
    if (jack_) say(jack_->description());
    board::setRoot(root);
    board::setShell(StandInShell(root, [this](const std::string& l) { say(l); }));
    display_ = board::useSimulatedDisplay();
    board::setMenuIdle([this] { menuIdle(); });
    board::setMenuRest([this] {
        menuRested_ = true;
        std::this_thread::sleep_for(std::chrono::microseconds(board::kMenuRestMicroseconds));
    });

    const std::string soundfont = options_.soundfont.empty() ? FluidSynthesizer::defaultSoundfont() : options_.soundfont;
    sound_ = std::make_unique<SoundStage>(soundfont, [this](const std::string& l) { say(l); });
    if (const std::string why = sound_->loadError(); !why.empty()) {
        error = (options_.soundfont.empty() ? "soundfont " : "--soundfont ") + soundfont + " cannot be loaded: " + why;
        return false;
    }
    say(std::string("the chip's stand-in does not render ") + FluidSynthesizer::notRendered() +
        " (README: \"The sound\")");
    const bool recording = !options_.record.empty();
    const auto recordFailed = [this](const std::string& m) { endRun(End::RecordFailed, 1, m); };
    if (recording &&
        !sound_->openRecordings(options_.record + "/audio.wav", options_.record + "/midi-out.wav", recordFailed, error))
        return false;
    if (recording) {
        // The same traffic as Standard MIDI Files, for a sequencer.
        linkMid_ = std::make_unique<MidiFileWriter>();
        midiOutMid_ = std::make_unique<MidiFileWriter>();
        if (!linkMid_->open(options_.record + "/link.mid", {"link port 1 (channels 1-16)", "link port 2 (channels 17-32)"},
                            recordFailed, error) ||
            !midiOutMid_->open(options_.record + "/midi-out.mid", {"MIDI output"}, recordFailed, error))
            return false;
    }
    link_ = std::make_unique<SerialPortEnd>(
        root + "/dev/ttyS1", recording ? options_.record + "/link.bin" : "",
        [this](const std::uint8_t* d, std::size_t n, Clock::time_point t) {
            if (jack_) jack_->fromLink(d, n);
            if (linkMid_) linkMid_->feed(d, n, t);
            sound_->fromLink(d, n, t);
        },
        recordFailed);
    midiOut_ = std::make_unique<SerialPortEnd>(
        root + "/dev/ttyS2", recording ? options_.record + "/midi-out.bin" : "",
        [this](const std::uint8_t* d, std::size_t n, Clock::time_point t) {
            if (jack_) jack_->fromMidiOut(d, n);
            if (midiOutMid_) midiOutMid_->feed(d, n, t);
            sound_->fromMidiOut(d, n, t);
        },
        recordFailed);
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
        if (!stop_.load()) endRun(End::ProgramExit, status_.load(), "");  // it stopped by itself
        running_ = false;
        ended_ = true;
    });
    const auto deadline = Clock::now() + kStartDeadline;
    while (!running_.load() && !ended_.load() && Clock::now() < deadline && pause(std::chrono::milliseconds(2)) == StopSignal::Pause::Elapsed) {
    }
    if (running_.load()) return true;
    error = ended_.load() ? "the program stopped at start-up with status " + std::to_string(status_.load())
                          : "the program did not start within " + std::to_string(kStartDeadline.count()) + " s";
    return false;
}

void Simulator::stopProgram() {
    stop_ = true;
    if (!program_.joinable()) return;
    // A thread of the program that ended it never comes back, and the
    // program's own thread may be waiting for it.
    if (parked_.load())
        program_.detach();
    else
        program_.join();
}

bool Simulator::keepRunning() {
    if (!running_.load()) {
        // The first cycle: start-up is over and the readers are published.
        std::lock_guard<std::mutex> lock(readersMutex_);
        neck_ = pnk;
        panel_ = pts;
        midi_ = pSynth != nullptr ? &pSynth->midi : nullptr;
        running_ = true;
    }
    if (pcs != nullptr) leftHanded_ = pcs->getLeftHandMode();
    ++cycles_;
    if (stop_.load()) {
        // The loop ends and its readers with it: nobody may look at them
        // from here on.
        std::lock_guard<std::mutex> lock(readersMutex_);
        neck_ = nullptr;
        panel_ = nullptr;
        midi_ = nullptr;
        running_ = false;
        return false;
    }
    pacer_.cycle();
    return true;
}

bool Simulator::windowPicture(std::vector<std::uint32_t>& out) {
    // Play mode: the renderer never draws into the frame it shows.
    if (display_->panelPictureIfEnlarged(out)) return true;
    // The menus: the window kit draws into the shown frame on the program's
    // thread, which hands a copy over between two passes. A pass that does
    // not come in time (a slide on its way) leaves the last picture up.
    std::unique_lock<std::mutex> lock(handOverMutex_);
    pictureWanted_ = true;
    if (!handedOver_.wait_for(lock, std::chrono::milliseconds(50), [this] { return !pictureWanted_.load(); }))
        return false;
    out.swap(handOver_);
    return true;
}

void Simulator::menuIdle() {
    // A pass that did not rest had the kit paint or dispatch something: the
    // menus' picture may have changed, and a window waiting for it looks.
    if (!menuRested_) {
        ++menuChanges_;
        SimWindow::wake();
    }
    menuRested_ = false;
    if (pictureWanted_.load()) {
        std::lock_guard<std::mutex> lock(handOverMutex_);
        display_->panelPicture(handOver_);
        pictureWanted_ = false;
        handedOver_.notify_all();
    }
    ++cycles_;
    // Called on the program's own thread, inside its menu loop, where a
    // screen may change the hand.
    if (pcs != nullptr) leftHanded_ = pcs->getLeftHandMode();
    // The pause between passes is the menu loop's own rest, as on the board.
    if (stop_.load()) TerminateApplication();
}

void Simulator::programExited(int status, void* self) {
    auto* sim = static_cast<Simulator*>(self);
    // What the program wrote just before it ended is its last line: copied
    // before the run is reported.
    if (sim->console_) sim->console_->drain();
    sim->parked_ = true;
    sim->status_ = status;
    sim->running_ = false;
    sim->endRun(End::ProgramExit, status, "");
    // The last touch of the simulator: the destructor waits for it.
    sim->ended_ = true;
    // This thread is the program's; it stays here until the process ends.
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void Simulator::watchSignals() {
    for (;;) {
        const StopSignal::Wait w = signalWatchEnd_.waitReadable(signals_);
        if (w == StopSignal::Wait::Stopped) return;
        if (w == StopSignal::Wait::Failed) {
            if (signalWatchEnd_.pause(StopSignal::kRetryPauseMs) == StopSignal::Pause::Stopped) return;
            continue;
        }
        signalfd_siginfo info{};
        if (read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
        const int signal = static_cast<int>(info.ssi_signo);
        if (ending_.raised()) {
            // A second one while the run winds down: the player wants out now.
            const std::string line = std::string("tirnel-sim: ") + signalName(signal) + " again; ending at once\n";
            if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
            }
            std::_Exit(128 + signal);
        }
        endRun(End::Signal, 128 + signal, std::string("stopped by ") + signalName(signal));
    }
}

void Simulator::endRun(End why, int status, const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(endMutex_);
        if (end_ != End::None) return;
        end_ = why;
        endStatus_ = status;
        endMessage_ = message;
    }
    ending_.raise();
}

int Simulator::conclude(int status) {
    End why;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(endMutex_);
        why = end_;
        message = endMessage_;
        if (why != End::None && why != End::WindowClosed) status = endStatus_;
    }
    const std::string kept = options_.record.empty() ? "" : "; what was recorded up to then is in " + options_.record;
    switch (why) {
        case End::None: break;
        case End::ProgramExit: {
            const std::string last = console_ ? console_->lastProgramLine() : "";
            complain("the program ended with status " + std::to_string(status) +
                     (last.empty() ? "" : "; its last line: \"" + last + "\"") + kept);
            break;
        }
        case End::Signal: complain(message + kept); break;
        case End::RecordFailed: complain(message + "; the run stopped there"); break;
        case End::WindowClosed: say(message, Stream::Error); break;
    }
    return status;
}

bool Simulator::waitUntil(const std::function<bool()>& condition, Clock::time_point deadline) {
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= deadline || !running_.load() ||
            pause(std::chrono::milliseconds(1)) == StopSignal::Pause::Stopped)
            return false;
    }
}

bool Simulator::reportsHandled(std::uint64_t neck, std::uint64_t panel) {
    std::lock_guard<std::mutex> lock(readersMutex_);
    return neck_ != nullptr && panel_ != nullptr && neck_->reportsHandled() >= neck &&
           panel_->reportsHandled() >= panel;
}

bool Simulator::inputsTaken(Clock::time_point deadline) {
    // Every report sent so far, read and taken by the loop (or dropped by its
    // reader): counts, not a look at the queues, which are both empty while
    // a reader holds a report it has read and not queued yet.
    const std::uint64_t neck = inputs_->neckReportsSent(), panel = inputs_->panelReportsSent();
    if (!waitUntil([&] { return reportsHandled(neck, panel); }, deadline)) return false;
    // The cycle that took the last of them has ended, and with it whatever
    // it wrote. The count goes up at a cycle's start in play and at a pass's
    // rest in the menus: two steps past the one seen hold a whole cycle
    // begun after the taking, wherever the taking fell.
    const unsigned long long seen = cycles_.load();
    return waitUntil([&] { return cycles_.load() >= seen + 2; }, deadline);
}

bool Simulator::portsWritten(std::uint64_t& link, std::uint64_t& midiOut) {
    std::lock_guard<std::mutex> lock(readersMutex_);
    if (midi_ == nullptr) return false;
    link = midi_->linkBytesWritten();
    midiOut = midi_->midiOutBytesWritten();
    return true;
}

bool Simulator::sync(std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    if (!inputsTaken(end)) return false;
    // Everything the program wrote up to now, read at the ports' ends and
    // handed on (recorded, played). Only what was written before this point
    // is waited for: a ball on its way keeps writing, and that is no reason
    // to wait longer.
    std::uint64_t link = 0, midiOut = 0;
    if (!portsWritten(link, midiOut)) return false;
    return waitUntil([&] { return link_->bytesReceived() >= link && midiOut_->bytesReceived() >= midiOut; }, end);
}

void Simulator::waitForFreshPicture() {
    const std::uint64_t shown = display_->frameSelections();
    display_->waitForFrameSelections(shown + 2, std::chrono::milliseconds(250));
}

void Simulator::menuGesture() {
    // Both left corners touched at once, then every finger lifted.
    inputs_->touch(0, 20, 20);
    inputs_->touch(1, 20, 579);
    inputsTaken(Clock::now() + std::chrono::seconds(5));
    inputs_->liftAll();
}

int Simulator::runScript(const Script& script) {
    ScriptRunner runner(*this, options_.record);
    const auto start = Clock::now();
    sound_->startRecording(start);
    for (MidiFileWriter* m : {linkMid_.get(), midiOutMid_.get()})
        if (m != nullptr) m->startAt(start);
    ScriptError error;
    const bool ok = runner.run(script, error);
    const auto end = Clock::now();
    std::string recordError;
    if (!sound_->finishRecording(end, recordError)) endRun(End::RecordFailed, 1, recordError);
    for (MidiFileWriter* m : {linkMid_.get(), midiOutMid_.get()})
        if (m != nullptr && !m->finish(recordError, end)) endRun(End::RecordFailed, 1, recordError);
    say(std::string("script ") + (ok && !ending_.raised() ? "done " : "stopped ") + summary(start, end) +
            "; recorded in " + options_.record +
            " (link.bin, link.mid, midi-out.bin, midi-out.mid, audio.wav, midi-out.wav, console.log, snapshots)",
        Stream::Error);
    if (!ok && !ending_.raised()) {
        complain(error.in(options_.script));
        return 1;
    }
    return 0;
}

std::string Simulator::summary(Clock::time_point start, Clock::time_point end) const {
    // The whole process's CPU time against the whole run's length (start-up
    // included in both): whether the simulator keeps up with the instrument.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double user = seconds(usage.ru_utime), system = seconds(usage.ru_stime);
    const double part = std::chrono::duration<double>(end - start).count();
    const double whole = std::chrono::duration<double>(end - runStart_).count();
    char text[256];
    std::snprintf(text, sizeof text,
                  "after %.2f s (the run %.2f s); CPU time %.2f s user + %.2f s system (%.1f %% of one core over the "
                  "whole run); peak memory %.1f MB",
                  part, whole, user, system, whole > 0 ? 100.0 * (user + system) / whole : 0.0,
                  static_cast<double>(usage.ru_maxrss) / 1024.0);
    return text;
}

bool Simulator::windowSnapshot(const std::string& path) {
    std::unique_lock<std::mutex> lock(shotMutex_);
    if (!windowOpen_) return true;
    shotPath_ = path;
    return shotTaken_.wait_for(lock, std::chrono::seconds(5), [this] { return shotPath_.empty(); }) && shotOk_;
}

int Simulator::runWindow(const Script* script) {
    SimWindow window(
        *display_, *inputs_, [this] { menuGesture(); }, [this] { return !leftHanded(); },
        [this](std::vector<std::uint32_t>& out) { return windowPicture(out); },
        [this] { return display_->changes() + menuChanges_.load(); });
    if (!window.error().empty()) {
        complain(window.error());
        return 2;
    }
    // A new frame shown wakes the window for its picture; the menus wake it
    // from their idle step.
    display_->setChangeListener([] { SimWindow::wake(); });
    struct Unlisten {
        board::SimulatedDisplay& display;
        ~Unlisten() { display.setChangeListener(nullptr); }
    } unlisten{*display_};
    std::unique_ptr<LiveAudio> audio;
    if (!options_.mute && !script) {
        audio = std::make_unique<LiveAudio>(*sound_);
        if (!audio->error().empty())
            say(audio->error() + ": this run is silent" +
                (options_.record.empty() ? "" : "; the recordings in " + options_.record + " are still made"));
    }
    const auto opened = Clock::now();
    const std::uint64_t selectionsAtOpen = display_->frameSelections();
    say("window open");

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
    bool open = true;
    while (!ending_.raised() && programRunning() && !scriptDone.load() && (open = window.frame())) {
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
    if (!open && script && !scriptDone.load()) endRun(End::WindowClosed, 0, "the window was closed before the script's end");
    if (!open && !script) say("window closed " + summary(opened, Clock::now()), Stream::Error);
    // What the window cost: a picture is taken and uploaded only when the
    // panel, the neck or the view changed.
    say("window: " + std::to_string(window.taken()) + " pictures taken, " + std::to_string(window.uploads()) +
            " uploaded in " +
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - opened).count()) +
            " ms; the renderer showed " + std::to_string(display_->frameSelections() - selectionsAtOpen) +
            " frames meanwhile",
        Stream::Error);
    if (player.joinable()) player.join();
    return status;
}
