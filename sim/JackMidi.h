#pragma once
// Live MIDI: the simulated instrument's ports as MIDI output ports of a JACK
// client, so that other programs (a sequencer, a soft synth) hear it while
// it is played.
//
// The client `tirnel` has three ports:
//   midi-out  the instrument's MIDI output, every message as the port sent
//             it (running status resolved: each event carries its status);
//   link-1    the synthesizer link's channels 1-16,
//   link-2    its channels 17-32 (each on channels 1-16 of its port, as in
//             link.mid), the link's port selection (F5 01 / F5 02) taken off.
// Each JACK event is one whole message (a system exclusive too), in the
// order sent, never split or merged.
//
// Timing: a port's reader hands its bytes over as they arrive; each message
// is stamped with JACK's frame time of that moment (the moment the MIDI
// files record too), and the process callback places it one period later at
// the same offset in the period (sim/MidiEventQueue.h): the delay is one
// period, the same for every message, and messages keep their spacing.
// Nothing in the process callback waits or allocates. At the end, what has
// arrived is still sent before the client closes.
//
// When the server goes away during the run, one line says so and the ports
// take nothing more; the simulator goes on. Messages that found no room (a
// queue full because the server stopped asking for periods, or a message no
// period's buffer can hold) are counted, and said once at the end.
//
// Thread-safe: the link's reader calls fromLink(), the MIDI output's reader
// fromMidiOut(), JACK's threads call the process and shutdown callbacks,
// and the run's thread closes it.

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/MidiEventQueue.h"
#include "sim/MidiSplitter.h"

class JackMidi {
public:
    using Line = std::function<void(const std::string& line)>;
    // One connection made at the start: one of our ports to another client's.
    struct Connection {
        std::string ours;    // "midi-out", "link-1" or "link-2"
        std::string theirs;  // a MIDI input, "client:port"
    };
    static constexpr const char* kClientName = "tirnel";
    static constexpr const char* kPortNames[3] = {"midi-out", "link-1", "link-2"};

    // Opens the client on `server` (see serverName()), registers the ports,
    // starts it and makes `connections`. `gone` is called once, from a
    // thread of JACK's, when the server goes away.
    JackMidi(const std::string& server, const std::vector<Connection>& connections, Line gone);
    // Closes the client.
    ~JackMidi();
    JackMidi(const JackMidi&) = delete;
    JackMidi& operator=(const JackMidi&) = delete;

    // Empty when the ports stand; otherwise one line saying what went wrong.
    const std::string& error() const { return error_; }
    // The line that says where the ports are: the client's name, the
    // server's rate and period, and the connections made.
    const std::string& description() const { return description_; }

    // Bytes as the link or the MIDI output carried them, just read.
    void fromLink(const std::uint8_t* data, std::size_t length);
    void fromMidiOut(const std::uint8_t* data, std::size_t length);

    // Closes the client (nothing is sent after it); the line about the
    // messages that found no room, empty when every one did (and at a
    // second call).
    std::string close();

    // Messages placed in a period / left out, so far.
    std::uint64_t delivered() const { return delivered_.load(); }
    std::uint64_t dropped() const { return dropped_.load(); }
    // Whether the server went away.
    bool gone() const { return gone_.load(); }

    // The server a name given to --jack means: the name, or without one
    // what JACK itself takes, $JACK_DEFAULT_SERVER or "default".
    static std::string serverName(const std::string& given);
    // A --jack-connect value: "PORT" (midi-out to PORT) or "OURS=PORT" with
    // OURS one of the ports above. Nothing with `error` set when OURS names
    // none.
    static bool parseConnection(const std::string& value, Connection& out, std::string& error);

private:
    enum Port { MidiOut = 0, Link1 = 1, Link2 = 2 };
    static int process(jack_nframes_t frames, void* self);
    static void shutdown(jack_status_t code, const char* reason, void* self);
    void push(Port port, const std::uint8_t* message, std::size_t length);
    std::uint32_t frameTimeNow() const;  // under mutex_, with the client open
    bool connect(const Connection& c);
    void closeClient();

    std::string server_;
    Line goneLine_;
    std::string error_;
    std::string description_;

    // Guards client_ against close() while a reader stamps and queues.
    std::mutex mutex_;
    jack_client_t* client_ = nullptr;
    // The same client for the process callback, set before it starts and
    // never changed (JACK stops calling it before the client is closed).
    jack_client_t* processClient_ = nullptr;
    std::uint32_t ahead_ = 0;  // frames: a stamp further ahead is no time of arrival
    std::array<jack_port_t*, 3> ports_{};
    std::array<std::unique_ptr<MidiEventQueue>, 3> queues_;
    MidiSplitter linkSplitter_;
    MidiSplitter midiOutSplitter_;
    std::uint32_t stamp_ = 0;  // the frame time of the bytes being split (under mutex_)

    std::atomic<bool> gone_{false};
    std::atomic<std::uint64_t> delivered_{0};
    std::atomic<std::uint64_t> dropped_{0};
};
