#pragma once
// Cuts a byte stream as a port carries it into whole MIDI messages: running
// status resolved (every message carries its status byte), system-exclusive
// messages kept whole (F0 ... F7). The synthesizer link's port selection
// (F5 01, F5 02) is not passed on as a message: it says which of the link's
// two 16-channel halves the messages that follow belong to.
//
// Two ways to treat the system messages that are no channel message and no
// system exclusive, as a port may carry them:
//   - ForFiles (a Standard MIDI File has no room for them): real-time bytes
//     (F8..FF) are dropped wherever they fall, other system-common messages
//     too.
//   - AsSent (a live MIDI port): a real-time byte is a message of its own,
//     passed on where it falls (before the message it interrupts, which
//     stays whole); the system-common messages F1, F2, F3 and F6 are passed
//     on whole.
// Neither port of the instrument sends any of those; the program's bytes are
// channel messages, system exclusive and the link's port selection.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class MidiSplitter {
public:
    // One whole message, status byte first; `port` 0 or 1 (always 0 on a
    // port that never selects one).
    using Message = std::function<void(const std::uint8_t* message, std::size_t length, int port)>;
    enum class SystemMessages { ForFiles, AsSent };

    explicit MidiSplitter(Message message, SystemMessages system = SystemMessages::ForFiles)
        : message_(std::move(message)), system_(system) {}

    void feed(const std::uint8_t* data, std::size_t length);

private:
    void byte(std::uint8_t b);
    // Data bytes a channel message of status `s` takes.
    static int dataBytes(std::uint8_t s);

    Message message_;
    SystemMessages system_;
    std::vector<std::uint8_t> pending_;  // the message being gathered
    std::uint8_t running_ = 0;           // channel status for running status
    int needed_ = 0;                     // data bytes still wanted
    bool inSysex_ = false;
    bool portSelect_ = false;  // F5 seen: the next byte names the port
    int port_ = 0;
};
