#pragma once
// Byte transport to the synthesizer chip and to the MIDI output port.
//
// The synthesizer link carries 32 channels as two ports of 16 on one wire;
// callers address it with channels 0..31 and this class sends the port-select
// message (F5 01 / F5 02) whenever the port changes. The MIDI output port is
// plain 16-channel MIDI and never sees a port select.
//
// Used from the main thread only: the port state is unguarded (the byte
// counts alone may be read from any thread).

#include <atomic>
#include <cstdint>

class MIDI {
public:
    MIDI();
    ~MIDI();
    MIDI(const MIDI&) = delete;
    MIDI& operator=(const MIDI&) = delete;

    // Opens and configures both ports, printing the "Initialising MIDI..."
    // line. Also used to reopen them after closePorts().
    void openPorts();
    void closePorts();
    // Opens "/dev/ttyS1" and "/dev/ttyS2", sets them raw at 115200 baud and
    // sets the board's serial register. Returns 0 on success, 1 on failure.
    int initialise(int* synthPort, int* midiOutPort);

    void sendNoteOn(unsigned char toMidiOut, unsigned char channel, unsigned char note, unsigned char velocity);
    void sendNoteOff(unsigned char toMidiOut, unsigned char channel, unsigned char note, unsigned char velocity);
    void sendPitch(unsigned char toMidiOut, unsigned char channel, std::uint32_t value);
    void sendCC(unsigned char toMidiOut, unsigned char channel, unsigned char controller, unsigned char value);
    void sendNRPN(unsigned char toMidiOut, unsigned char channel, unsigned char msb, unsigned char lsb,
                  unsigned char value);
    void sendRPN(unsigned char toMidiOut, unsigned char channel, unsigned char msb, unsigned char lsb,
                 unsigned char value);
    // Goes to the MIDI output only when toMidiOut is exactly 1.
    void sendSoundOff(unsigned char toMidiOut, unsigned char channel);
    // Bank select and program change, always to the synthesizer link.
    void sendProgramChange(unsigned char channel, unsigned char bank, unsigned char program);
    // The caller's bytes unchanged (F0 ... F7); no port selection.
    void sendSysex(unsigned char toMidiOut, const unsigned char* data, std::uint32_t length);
    // As sendSysex, but on the synthesizer link the port of `channel` is
    // selected first.
    void sendSysexToChannel(unsigned char toMidiOut, const unsigned char* data, std::uint32_t length,
                            unsigned char channel);
    void sendGSReset();
    // Note off for every note of every channel 0..31 on the synthesizer link.
    void sendAllNotesOff();

    // Selects the link port that holds `channel` and returns the channel on
    // the wire (0..15).
    unsigned char setMidiPort(unsigned char channel);

    // Writes all `length` bytes, continuing partial writes and waiting while a
    // non-blocking port's queue is full. A descriptor that can never be
    // written (not open, closed, hung up) drops the message. A port that
    // takes nothing for much longer than the message's time on the wire is
    // stalled: the message is dropped, so are the following ones until the
    // port drains again, and standard error says so once per stall.
    void safeWrite(int fd, const void* data, unsigned int length);

    // Diagnostic: 10,000 note-ons to the link as fast as it takes them.
    void uartSpeedTest();

    // Bytes the link's and the MIDI output's ports have taken since this
    // object was made. Only ever grow; any thread may read them, so that
    // whoever reads the far end of a port can tell when it has everything
    // written so far.
    std::uint64_t linkBytesWritten() const { return linkBytes.load(); }
    std::uint64_t midiOutBytesWritten() const { return midiOutBytes.load(); }

    int synthFd = -1;
    int midiOutFd = -1;
    std::uint8_t activePort = 1;

private:
    struct PortState {
        bool stalled = false;
        bool reported = false;
    };
    PortState* stateOf(int fd);
    void messageDropped(int fd);

    PortState synthState;
    PortState midiOutState;
    std::atomic<std::uint64_t> linkBytes{0};
    std::atomic<std::uint64_t> midiOutBytes{0};
    // Adds `count` bytes taken by the port at `fd` to its count.
    void countWritten(int fd, std::uint64_t count);
    // False after a message to the link was dropped: the chip may have missed
    // a port select, so the next link message selects its port again.
    bool linkPortKnown = true;

    // The channel message on the port chosen by toMidiOut.
    void sendChannelMessage(unsigned char toMidiOut, unsigned char status, unsigned char channel,
                            const unsigned char* data, unsigned int length);
    // A system-exclusive message with every byte between F0 and F7 made a
    // data byte.
    void writeSysex(int fd, const unsigned char* data, std::uint32_t length);

public:
    // Every data byte leaves through here: a value above 127 (a preset
    // edited by hand, a setting out of range) is limited to 127, since a
    // byte of 128 or more would be read as the start of a new message and
    // every message after it misread.
    static unsigned char dataByte(unsigned value);
};
