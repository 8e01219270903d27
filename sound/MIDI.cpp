#include "sound/MIDI.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "board/Board.h"
#include "board/PhysicalMemory.h"

namespace {

// Serial pad configuration register of the board; the link only runs at full
// speed with it set.
constexpr std::uint64_t kUartConfigAddress = 0x48002000;
constexpr unsigned kUartConfigWord0 = 0x30;
constexpr unsigned kUartConfigWord1 = 0x34;

int openPort(const char* device) {
    return open(board::path(device).c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void configurePort(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return;
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    cfmakeraw(&tio);
    // Raw mode leaves hardware flow control as it was; a chip that never
    // raises its line must not be able to stop the link that way.
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    tcsetattr(fd, TCSANOW, &tio);
}

void writeBoardUartRegisters() {
    void* regs = mapm(kUartConfigAddress, 4096);
    if (regs == nullptr) return;
    auto* base = static_cast<volatile unsigned char*>(regs);
    *reinterpret_cast<volatile std::uint32_t*>(base + kUartConfigWord0) = 0x78;
    *reinterpret_cast<volatile std::uint32_t*>(base + kUartConfigWord1) = 0;
    unmapm(regs, 4096);
}

// A byte on the wire at 115200 baud: start bit, eight data bits, stop bit.
constexpr std::int64_t kByteWireMicroseconds = 10 * 1000000 / 115200 + 1;
// However short a message, a port is given this long to take it: a working
// port with a full queue makes room within a few byte times.
constexpr std::int64_t kStallFloorMicroseconds = 40000;
// Longest single wait between two write attempts; a tty reports room only
// once its queue has drained well below full, so the writer also retries on
// its own.
constexpr int kRetrySliceMs = 2;

std::int64_t nowMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// How long a port may take no bytes at all before it counts as stalled.
std::int64_t stallLimitMicroseconds(unsigned int length) {
    return kStallFloorMicroseconds + 2 * kByteWireMicroseconds * static_cast<std::int64_t>(length);
}

enum class Room { Some, None, Gone };

// Waits at most `timeoutMs` for room on fd.
Room waitForRoom(int fd, int timeoutMs) {
    pollfd p{fd, POLLOUT, 0};
    const int r = poll(&p, 1, timeoutMs);
    if (r < 0) return errno == EINTR ? Room::None : Room::Gone;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return Room::Gone;
    return (p.revents & POLLOUT) ? Room::Some : Room::None;
}

}  // namespace

MIDI::MIDI() {
    openPorts();
    activePort = 1;
}

MIDI::~MIDI() { closePorts(); }

void MIDI::openPorts() {
    std::fputs("Initialising MIDI... ", stdout);
    if (initialise(&synthFd, &midiOutFd) != 0) {
        std::fputs("FAILED.\n", stdout);
        std::fflush(stdout);
    } else {
        std::fputs("success.\n", stdout);
    }
}

void MIDI::closePorts() {
    // Forget the descriptors: a number that the system hands out again must
    // never receive MIDI bytes meant for a port that is closed.
    if (synthFd >= 0) close(synthFd);
    if (midiOutFd >= 0) close(midiOutFd);
    synthFd = -1;
    midiOutFd = -1;
    synthState = midiOutState = PortState{};
}

int MIDI::initialise(int* synthPort, int* midiOutPort) {
    *synthPort = openPort("/dev/ttyS1");
    if (*synthPort == -1) {
        *midiOutPort = -1;
        return 1;
    }
    *midiOutPort = openPort("/dev/ttyS2");
    if (*midiOutPort == -1) return 1;
    configurePort(*synthPort);
    configurePort(*midiOutPort);
    writeBoardUartRegisters();
    return 0;
}

unsigned char MIDI::setMidiPort(unsigned char channel) {
    static const unsigned char selectPort1[2] = {0xF5, 0x01};
    static const unsigned char selectPort2[2] = {0xF5, 0x02};
    if (!linkPortKnown) {
        linkPortKnown = true;
        activePort = channel <= 15 ? 1 : 2;
        safeWrite(synthFd, activePort == 1 ? selectPort1 : selectPort2, 2);
        return static_cast<unsigned char>(channel <= 15 ? channel : channel - 16);
    }
    if (activePort == 1) {
        if (channel <= 15) return channel;
        activePort = 2;
        safeWrite(synthFd, selectPort2, 2);
        return static_cast<unsigned char>(channel - 16);
    }
    if (channel <= 15) {
        activePort = 1;
        safeWrite(synthFd, selectPort1, 2);
        return channel;
    }
    return static_cast<unsigned char>(channel - 16);
}

unsigned char MIDI::dataByte(unsigned value) { return value > 0x7F ? 0x7F : static_cast<unsigned char>(value); }

void MIDI::sendChannelMessage(unsigned char toMidiOut, unsigned char status, unsigned char channel,
                              const unsigned char* data, unsigned int length) {
    unsigned char msg[8];
    const unsigned char ch = toMidiOut ? channel : setMidiPort(channel);
    msg[0] = static_cast<unsigned char>(status + (ch & 0x0F));
    for (unsigned int i = 0; i < length; ++i) msg[1 + i] = dataByte(data[i]);
    safeWrite(toMidiOut ? midiOutFd : synthFd, msg, length + 1);
}

void MIDI::sendNoteOn(unsigned char toMidiOut, unsigned char channel, unsigned char note, unsigned char velocity) {
    const unsigned char d[2] = {note, velocity};
    sendChannelMessage(toMidiOut, 0x90, channel, d, 2);
}

void MIDI::sendNoteOff(unsigned char toMidiOut, unsigned char channel, unsigned char note, unsigned char velocity) {
    const unsigned char d[2] = {note, velocity};
    sendChannelMessage(toMidiOut, 0x80, channel, d, 2);
}

void MIDI::sendPitch(unsigned char toMidiOut, unsigned char channel, std::uint32_t value) {
    if (value > 0x3FFF) value = 0x3FFF;
    const unsigned char d[2] = {static_cast<unsigned char>(value & 0x7F), static_cast<unsigned char>(value >> 7)};
    sendChannelMessage(toMidiOut, 0xE0, channel, d, 2);
}

void MIDI::sendCC(unsigned char toMidiOut, unsigned char channel, unsigned char controller, unsigned char value) {
    const unsigned char d[2] = {controller, value};
    sendChannelMessage(toMidiOut, 0xB0, channel, d, 2);
}

void MIDI::sendNRPN(unsigned char toMidiOut, unsigned char channel, unsigned char msb, unsigned char lsb,
                    unsigned char value) {
    const unsigned char d[6] = {0x63, msb, 0x62, lsb, 0x06, value};
    sendChannelMessage(toMidiOut, 0xB0, channel, d, 6);
}

void MIDI::sendRPN(unsigned char toMidiOut, unsigned char channel, unsigned char msb, unsigned char lsb,
                   unsigned char value) {
    const unsigned char d[6] = {0x65, msb, 0x64, lsb, 0x06, value};
    sendChannelMessage(toMidiOut, 0xB0, channel, d, 6);
}

void MIDI::sendSoundOff(unsigned char toMidiOut, unsigned char channel) {
    const unsigned char d[2] = {0x78, 0x00};
    sendChannelMessage(toMidiOut == 1 ? 1 : 0, 0xB0, channel, d, 2);
}

void MIDI::sendProgramChange(unsigned char channel, unsigned char bank, unsigned char program) {
    const unsigned char ch = setMidiPort(channel);
    const unsigned char bankSelect[3] = {static_cast<unsigned char>(0xB0 + ch), 0x00, dataByte(bank)};
    safeWrite(synthFd, bankSelect, 3);
    const unsigned char change[2] = {static_cast<unsigned char>(0xC0 + ch), dataByte(program)};
    safeWrite(synthFd, change, 2);
}

void MIDI::sendSysex(unsigned char toMidiOut, const unsigned char* data, std::uint32_t length) {
    writeSysex(toMidiOut ? midiOutFd : synthFd, data, length);
}

void MIDI::writeSysex(int fd, const unsigned char* data, std::uint32_t length) {
    // Between F0 and F7 every byte is data.
    unsigned char msg[32];
    if (length > sizeof msg || length < 2) {
        safeWrite(fd, data, length);
        return;
    }
    msg[0] = data[0];
    for (std::uint32_t i = 1; i + 1 < length; ++i) msg[i] = dataByte(data[i]);
    msg[length - 1] = data[length - 1];
    safeWrite(fd, msg, length);
}

void MIDI::sendSysexToChannel(unsigned char toMidiOut, const unsigned char* data, std::uint32_t length,
                              unsigned char channel) {
    if (toMidiOut) {
        writeSysex(midiOutFd, data, length);
        return;
    }
    setMidiPort(channel);
    writeSysex(synthFd, data, length);
}

void MIDI::sendGSReset() {
    // The chip expects device id 0x00 and a zero checksum byte.
    static const unsigned char reset[11] = {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x00, 0xF7};
    safeWrite(synthFd, reset, sizeof reset);
}

void MIDI::sendAllNotesOff() {
    for (unsigned channel = 0; channel < 32; ++channel) {
        const unsigned char ch = setMidiPort(static_cast<unsigned char>(channel));
        for (unsigned note = 0; note < 128; ++note) {
            const unsigned char msg[3] = {static_cast<unsigned char>(0x80 + ch), static_cast<unsigned char>(note), 0};
            safeWrite(synthFd, msg, 3);
        }
    }
}

MIDI::PortState* MIDI::stateOf(int fd) {
    if (fd < 0) return nullptr;
    if (fd == synthFd) return &synthState;
    if (fd == midiOutFd) return &midiOutState;
    return nullptr;
}

void MIDI::safeWrite(int fd, const void* data, unsigned int length) {
    PortState* state = stateOf(fd);
    // A stalled port takes nothing until it has drained again; until then
    // messages are dropped whole and at once, so the play loop keeps its pace.
    if (state != nullptr && state->stalled) {
        if (waitForRoom(fd, 0) != Room::Some) {
            messageDropped(fd);
            return;
        }
        state->stalled = false;
        state->reported = false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned int written = 0;
    std::int64_t deadline = nowMicroseconds() + stallLimitMicroseconds(length);
    while (written < length) {
        const ssize_t r = write(fd, bytes + written, length - written);
        if (r > 0) {
            countWritten(fd, static_cast<std::uint64_t>(r));
            written += static_cast<unsigned int>(r);
            deadline = nowMicroseconds() + stallLimitMicroseconds(length - written);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            messageDropped(fd);  // bad descriptor or I/O error: the port is gone
            return;
        }
        const std::int64_t left = deadline - nowMicroseconds();
        if (left <= 0) {
            // Nothing taken for far longer than the bytes need on the wire.
            // Every message starts with its status byte, so a receiver that
            // got part of this one resynchronises on the next.
            if (state != nullptr) state->stalled = true;
            messageDropped(fd);
            return;
        }
        const int slice = static_cast<int>(std::min<std::int64_t>(kRetrySliceMs, left / 1000 + 1));
        if (waitForRoom(fd, slice) == Room::Gone) {
            messageDropped(fd);
            return;
        }
    }
}

void MIDI::countWritten(int fd, std::uint64_t count) {
    if (fd < 0) return;
    if (fd == synthFd)
        linkBytes += count;
    else if (fd == midiOutFd)
        midiOutBytes += count;
}

void MIDI::messageDropped(int fd) {
    if (fd < 0) return;  // a port that is not open; nothing was lost on a wire
    // The chip may have missed a port-select message: select again before
    // the next message to the link.
    if (fd == synthFd) linkPortKnown = false;
    PortState* state = stateOf(fd);
    if (state == nullptr || !state->stalled || state->reported) return;
    state->reported = true;
    std::fputs(fd == synthFd ? "Synthesizer link not accepting data: messages dropped.\n"
                             : "MIDI output not accepting data: messages dropped.\n",
               stderr);
}

void MIDI::uartSpeedTest() {
    std::fputs("Starting UART speed test... ", stdout);
    std::fflush(stdout);
    static const unsigned char msg[3] = {0x90, 0x3C, 0x7F};
    for (int i = 0; i < 10000; ++i) {
        unsigned int written = 0;
        while (written < 3) {
            const ssize_t r = write(synthFd, msg + written, 3 - written);
            if (r <= 0) {
                std::printf("UART: %s\n", std::strerror(errno));
                std::fflush(stdout);
                std::printf("Failed on message %d. Wrote %d bytes.\n", i, static_cast<int>(r));
                std::fflush(stdout);
                return;
            }
            countWritten(synthFd, static_cast<std::uint64_t>(r));
            written += static_cast<unsigned int>(r);
        }
    }
    std::fputs("done.\n", stdout);
}
