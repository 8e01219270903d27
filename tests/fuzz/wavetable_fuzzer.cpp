// libFuzzer target: any bytes as the wave catalogue (wavetable.txt) must be
// read without a crash, a leak or undefined behaviour, and every name read
// must be found again at its own index or an earlier equal one.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzRoot.h"
#include "sound/Synth.h"

namespace {

std::unique_ptr<Synth> engine;
std::string file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file = makeFuzzRoot() + "/wavetable.txt";
    engine = std::make_unique<Synth>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFuzzFile(file, data, size);
    engine->readWavetable();
    const std::vector<std::string>& names = engine->waveNames;
    // Looked up as a preset's wave names are; bounded so that a file of
    // many short lines stays quick.
    const std::size_t checked = std::min<std::size_t>(names.size(), 64);
    for (std::size_t i = 0; i < checked; ++i) {
        const int index = engine->getWavetableIndex(names[i]);
        if (index < 0 || static_cast<std::size_t>(index) > i || names[static_cast<std::size_t>(index)] != names[i])
            abort();
    }
    engine->getWavetableIndex(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 32)));
    return 0;
}
