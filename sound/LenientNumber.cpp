/*
 * Gathers the digits' magnitude in 64 bits first, then applies sign and range.
 */
#include "sound/LenientNumber.h"

#include <cstdint>

int lenientInt(const char* text) {
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    std::int64_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        v = v * 10 + (*text - '0');
        // Capped at 2^31, one above the largest int, so "-2147483648" survives negation while a
        // long run of digits cannot overflow v.
        if (v > 2147483648LL) v = 2147483648LL;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<int>(v);
}
