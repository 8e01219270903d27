// libFuzzer target: any bytes as a preset file must load (or be refused)
// without a crash, a leak or undefined behaviour.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "board/Board.h"
#include "main/Globals.h"
#include "sound/Synth.h"

namespace {

std::unique_ptr<Synth> engine;
std::string presetFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/tirnel-fuzz-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    std::filesystem::create_directories(root + "/dev");
    std::filesystem::create_directories(root + "/presets");
    std::filesystem::create_symlink("/dev/null", root + "/dev/ttyS1");
    std::filesystem::create_symlink("/dev/null", root + "/dev/ttyS2");
    std::filesystem::copy_file(TIRNEL_SOURCE_DIR "/sample/wavetable.txt", root + "/wavetable.txt");
    board::setRoot(root);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(board::root(), ec);
    });
    board::setShell([](const std::string&) { return 0; });
    board::setSleeper([](unsigned) {});
    working_directory = root;
    presetFile = root + "/presets/fuzz.mz";
    // The loader reports every file on standard output; keep the fuzzer's
    // own report readable.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
    engine = std::make_unique<Synth>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(presetFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine->loadPresetFromFile("fuzz");
    // Exercise what a loaded setting is used for on the play path.
    engine->sendNoteOn(0, 5, true, true, false);
    engine->sendControl(touch_x, 100, 550);
    engine->sendControl(drag_y, 100, 600);
    return 0;
}
