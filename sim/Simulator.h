#pragma once
// The whole program on a PC: the instrument's own start-up and play loop,
// unchanged, run on a thread of its own behind the board seam, with the
// simulator standing at every device: FIFOs at the neck's and the panel's
// devices, pseudo-terminals at the two serial ports (the chip's stand-in and
// a second synthesizer listen there), the simulated display, and a shell
// stand-in.
//
// A script or the window drives it through the operations below.
//
// However the run ends (the script's end, the window closed, SIGINT,
// SIGTERM or SIGHUP, the program ending itself, a record file that cannot
// be written), the simulator writes what it recorded, removes what it made
// and says why it stopped; the exit status says it too (the program's own
// status, 128 + the signal's number, 1 for a failed record file or a script
// that could not go on, 2 for options it could not use).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/SimulatedDisplay.h"
#include "input/StopSignal.h"
#include "sim/LoopPacer.h"
#include "sim/SimOptions.h"

class ConsoleTee;
class InputDevices;
class JackMidi;
class MIDI;
class MidiFileWriter;
class Neck;
class RunRoot;
class Script;
class SerialPortEnd;
class SoundStage;
class Touchpanel;

class Simulator {
public:
    using Clock = std::chrono::steady_clock;

    explicit Simulator(SimOptions options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Runs the whole session; returns the process's exit status.
    int run();
    // True when the program ended itself: one of its threads waits for
    // ever in its ending (board::endProgram), so the process must end without the usual clean-up of
    // its globals (std::_Exit), once the simulator is destroyed.
    bool programParked() const { return parked_.load(); }

    // --- For the script and the window, once the program has started ---
    InputDevices& inputs() { return *inputs_; }
    const board::SimulatedDisplay& display() const { return *display_; }
    SoundStage& sound() { return *sound_; }
    // Waits until every report sent to the neck and the panel has been taken
    // by the program's loop (or dropped by its reader), the cycle that took
    // it has ended, and every byte the program has written to its ports so
    // far has been read at their ends and handed on; false when that did
    // not happen within `deadline` or the program stopped.
    bool sync(std::chrono::milliseconds deadline);
    // Waits until the renderer has shown two new pictures (a short wait when
    // it is paused), so that a picture taken next shows what was sent.
    void waitForFreshPicture();
    // The two-corner gesture that opens the menus, as raw panel reports.
    void menuGesture();
    // With the window open, writes what it shows (panel and neck) as a PNG
    // at `path`; does nothing without a window. False when it could not.
    bool windowSnapshot(const std::string& path);
    // Whether the program's loop still runs.
    bool programRunning() const { return running_.load(); }
    // A line of the simulator's own on the console: progress on standard
    // output, how the run ended on standard error.
    enum class Stream { Output, Error };
    void say(const std::string& line, Stream stream = Stream::Output);
    // Lets `duration` pass unless the run is ending first (the same answer
    // as the stop signal's pause: Elapsed, or Stopped when the run ends).
    StopSignal::Pause pause(std::chrono::milliseconds duration) const;
    // Whether the run is ending (see above).
    bool ending() const { return ending_.raised(); }
    // Whether the player holds the instrument left-handed, as the program
    // last said (on its own thread, once per loop cycle).
    bool leftHanded() const { return leftHanded_.load(); }


private:
    enum class End { None, ProgramExit, Signal, RecordFailed, WindowClosed };

    // Everything that can be checked before anything is made: false with
    // `error` set and `status` the exit status.
    bool checkInputs(std::optional<Script>& script, std::string& error, int& status);
    bool setUp(std::string& error);
    // Live MIDI (--jack): the JACK client and its ports, made first.
    bool openJack(std::string& error);
    // Closes them, saying how many messages found no room, if any did.
    void closeJack();
    std::string workdirToUse(std::string& error) const;
    bool startProgram(std::string& error);
    void stopProgram();
    bool keepRunning();
    // The menu loop's idle step: the same pace, and the end of menu mode
    // when the run stops.
    void menuIdle();
    int runScript(const Script& script);
    // The window; with a script, the script plays while it shows.
    int runWindow(const Script* script);
    // Polls `condition` until it holds (true), or until `deadline`, the
    // program's end or the run's (false).
    bool waitUntil(const std::function<bool()>& condition, Clock::time_point deadline);
    // Whether the readers have handled `neck` and `panel` reports.
    bool reportsHandled(std::uint64_t neck, std::uint64_t panel);
    // Waits until every report sent so far has been taken and the cycle
    // that took it has ended; false when not by `deadline`.
    bool inputsTaken(Clock::time_point deadline);
    // The bytes the program has written to the link and the MIDI output so
    // far; false once the program's loop has ended.
    bool portsWritten(std::uint64_t& link, std::uint64_t& midiOut);
    // Ends the run for `why` (the first reason given wins).
    void endRun(End why, int status, const std::string& message);
    // The exit status and the closing message of a run whose script or
    // window ended with `status`.
    int conclude(int status);
    // "after S s (the run R s); CPU time ...; peak memory ...": the part of
    // the run from `start` to `end`, and the whole process.
    std::string summary(Clock::time_point start, Clock::time_point end) const;
    // A message of the simulator's own on standard error.
    void complain(const std::string& message);
    void watchSignals();
    static void programExited(int status, void* self);

    SimOptions options_;
    Clock::time_point runStart_;
    std::unique_ptr<ConsoleTee> console_;
    std::unique_ptr<RunRoot> root_;
    std::shared_ptr<board::SimulatedDisplay> display_;
    std::unique_ptr<SoundStage> sound_;
    // Declared before the ports, whose readers feed them: destroyed after.
    std::unique_ptr<JackMidi> jack_;
    std::unique_ptr<MidiFileWriter> linkMid_;
    std::unique_ptr<MidiFileWriter> midiOutMid_;
    std::unique_ptr<SerialPortEnd> link_;
    std::unique_ptr<SerialPortEnd> midiOut_;
    std::unique_ptr<InputDevices> inputs_;

    // The window's picture of the panel (see windowPicture()).
    bool windowPicture(std::vector<std::uint32_t>& out);
    // Passes of the menu loop in which the kit worked (the program's thread
    // counts them; the window reads the count), and whether the last pass
    // rested (the program's thread alone).
    std::atomic<std::uint64_t> menuChanges_{0};
    bool menuRested_ = true;
    std::mutex handOverMutex_;
    std::condition_variable handedOver_;
    std::atomic<bool> pictureWanted_{false};  // changed under handOverMutex_
    std::vector<std::uint32_t> handOver_;     // the menus' picture, filled by the program's thread

    std::mutex sayMutex_;
    // A window snapshot asked for by the script's thread, taken by the
    // window's own thread (the only one that may draw it).
    std::mutex shotMutex_;
    std::condition_variable shotTaken_;
    bool windowOpen_ = false;
    std::string shotPath_;
    bool shotOk_ = false;
    std::thread program_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> ended_{false};
    std::atomic<int> status_{0};
    std::atomic<unsigned long long> cycles_{0};
    LoopPacer pacer_;  // the play loop's pace (program's thread only)
    // The program's readers, taken from the globals on the program's own
    // thread at its first loop cycle (their queues are locked inside).
    // Cleared when the loop ends, before they are destroyed; all three under
    // readersMutex_, held while they are used. The MIDI layer's counts say
    // what the program has written to its ports.
    std::mutex readersMutex_;
    Neck* neck_ = nullptr;
    Touchpanel* panel_ = nullptr;
    MIDI* midi_ = nullptr;
    std::atomic<bool> leftHanded_{false};

    // How the run ends.
    StopSignal ending_;
    std::mutex endMutex_;
    End end_ = End::None;
    int endStatus_ = 0;
    std::string endMessage_;
    std::atomic<bool> parked_{false};
    // SIGINT, SIGTERM and SIGHUP, blocked in every thread and read here.
    int signals_ = -1;
    StopSignal signalWatchEnd_;
    std::thread signalWatcher_;
};
