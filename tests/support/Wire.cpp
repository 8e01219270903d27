/*
 * Compares two byte streams and, where they part, renders hex windows around the first mismatch
 * for a test's failure message.
 */
#include "Wire.h"

#include <algorithm>

std::string streamDifference(const Bytes& got, const Bytes& expected) {
    if (got == expected) return "";
    std::size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
    // A mismatch at byte 20 shows bytes 12 to 35; a shorter stream is cut at its end.
    const std::size_t from = i > 8 ? i - 8 : 0;
    auto window = [&](const Bytes& b) {
        const std::size_t to = std::min(b.size(), i + 16);
        return from < to ? hex(Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to))) : "";
    };
    return "streams differ at byte " + std::to_string(i) + " of " + std::to_string(got.size()) + " (expected " +
           std::to_string(expected.size()) + ")\n  got:      " + window(got) + "\n  expected: " + window(expected);
}
