// libFuzzer target: any text as a row of the control assignments screen
// must be parsed without a crash or undefined behaviour, into a record whose
// fields stay in their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "menu/screens/ControlAssignmentsScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the bytes and their end: a read past the text is a finding.
    const std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    __MIDICTRL_INFO info{};
    ControlAssignmentParse(text.get(), &info);
    if (info.kind > 3) abort();
    // A source is one of the screen's source identifiers, which start at 2649
    // (touch_x); the stop-sound source ends the eight pad gestures.
    if (info.source != 0 && (info.source < 2649 || info.source > 2649 + 64)) abort();
    if (info.kind == 3 && info.source != 2656) abort();
    if (info.invert > 1) abort();
    return 0;
}
