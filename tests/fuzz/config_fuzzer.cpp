// libFuzzer target: any bytes as the configuration file must be taken (or
// refused) without a crash, a leak or undefined behaviour, and every scene
// read from it must be recallable and savable again.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "FuzzRoot.h"
#include "control/ControlScreen.h"
#include "display/Graphics.h"

namespace {

std::unique_ptr<Graphics> graphics;
std::unique_ptr<ControlScreen> controller;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string work = makeFuzzRoot();
    std::filesystem::copy_file(TIRNEL_SOURCE_DIR "/sample/wavetable.txt", work + "/wavetable.txt");
    std::filesystem::copy_file(TIRNEL_SOURCE_DIR "/sample/presets/[default].mz", work + "/presets/[default].mz");
    // No display under the root: the renderer keeps its state without a
    // thread, which is all the controller needs here.
    graphics = std::make_unique<Graphics>(0, nullptr);
    controller = std::make_unique<ControlScreen>(graphics.get());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Parsed from the bytes as the file's reader parses them; the reader's
    // own part (opening, keeping an unreadable file, rewriting) writes to
    // the flash and is covered by the unit tests.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr) return 0;
    ControlScreen& cs = *controller;
    for (int i = 0; i < 6; ++i) cs.initScene(i, false);
    cs.readConfig(root);
    // What the values read are used for: the scenes are recalled (a named
    // preset that is not there is refused by the loader) and written back.
    for (int i = 0; i < 6; ++i) cs.SwitchToScene(i);
    tinyxml2::XMLDocument out;
    tinyxml2::XMLElement* config = out.NewElement("config");
    out.InsertEndChild(config);
    for (int i = 0; i < 6; ++i) cs.saveSceneInConfig(config, i);
    tinyxml2::XMLPrinter printer;
    out.Print(&printer);
    return 0;
}
