#pragma once
// The input-event record of the board's event devices.
//
// The board is a 32-bit system, so its kernel hands out 16-byte records:
// seconds and microseconds as 32-bit words, then type, code and value. The
// C library's own input_event follows the word size of the machine that
// builds the program (24 bytes on a 64-bit PC), so the simulator and the
// tests would read a different layout than the board's; this record keeps
// the board's layout everywhere. Records are little-endian on the wire and
// are converted byte by byte, so the host's byte order does not matter.

#include <cstddef>
#include <cstdint>

struct InputEvent {
    static constexpr std::size_t kSize = 16;
    // Type of a key event; any change of the neck's button matrix sends one.
    static constexpr std::uint16_t kKeyType = 1;

    std::uint32_t seconds = 0;
    std::uint32_t microseconds = 0;
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;

    static InputEvent fromBytes(const unsigned char* b) {
        InputEvent e;
        e.seconds = word(b);
        e.microseconds = word(b + 4);
        e.type = static_cast<std::uint16_t>(b[8] | (b[9] << 8));
        e.code = static_cast<std::uint16_t>(b[10] | (b[11] << 8));
        e.value = static_cast<std::int32_t>(word(b + 12));
        return e;
    }

    void toBytes(unsigned char* b) const {
        putWord(b, seconds);
        putWord(b + 4, microseconds);
        b[8] = static_cast<unsigned char>(type);
        b[9] = static_cast<unsigned char>(type >> 8);
        b[10] = static_cast<unsigned char>(code);
        b[11] = static_cast<unsigned char>(code >> 8);
        putWord(b + 12, static_cast<std::uint32_t>(value));
    }

private:
    static std::uint32_t word(const unsigned char* b) {
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    static void putWord(unsigned char* b, std::uint32_t w) {
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(w >> (8 * i));
    }
};
