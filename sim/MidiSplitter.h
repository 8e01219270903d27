#pragma once
// Cuts a byte stream as a port carries it into whole MIDI messages: running
// status resolved, system-exclusive messages kept whole (F0 ... F7), real-time
// bytes (F8..FF) dropped wherever they fall. The synthesizer link's port
// selection (F5 01, F5 02) is not passed on as a message: it says which of
// the link's two 16-channel halves the messages that follow belong to.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class MidiSplitter {
public:
    // One whole message, status byte first; `port` 0 or 1 (always 0 on a
    // port that never selects one).
    using Message = std::function<void(const std::uint8_t* message, std::size_t length, int port)>;

    explicit MidiSplitter(Message message) : message_(std::move(message)) {}

    void feed(const std::uint8_t* data, std::size_t length);

private:
    void byte(std::uint8_t b);
    // Data bytes a channel message of status `s` takes.
    static int dataBytes(std::uint8_t s);

    Message message_;
    std::vector<std::uint8_t> pending_;  // the message being gathered
    std::uint8_t running_ = 0;           // channel status for running status
    int needed_ = 0;                     // data bytes still wanted
    bool inSysex_ = false;
    bool portSelect_ = false;  // F5 seen: the next byte names the port
    int port_ = 0;
};
