// libFuzzer target: any text as a simulator script must be parsed, or
// refused with a message naming the line, without a crash or undefined
// behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptError error;
    const std::optional<Script> script = Script::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!script) {
        if (error.line < 1 || error.message.empty()) abort();
        return 0;
    }
    if (error.line != 0 || !error.message.empty()) abort();
    (void)script->waitedMs();
    return 0;
}
