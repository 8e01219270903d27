// libFuzzer target: any bytes as the voice editor's list of wave names
// (wavetable.txt) must be read without a crash, a leak or undefined
// behaviour, and the names it gives must be drawable as the editor draws
// the shown wave's name.
#include <cstddef>
#include <cstdint>

#include "FuzzRoot.h"
#include "board/Display.h"
#include "gui/GUI.h"
#include "menu/screens/EffectScreen.h"
#include "menu/screens/VoiceScreen.h"

namespace {

std::string file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file = makeFuzzRoot() + "/wavetable.txt";
    board::useSimulatedDisplay();
    GUI_Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFuzzFile(file, data, size);
    ReadVoiceTypesFromFile();
    if (strVoicetype.empty()) abort();  // the editor always shows an entry
    // The first name is shown when the editor opens, the last after a left
    // arrow from there.
    EffectScreen_PaintTypeName(strVoicetype.front().c_str());
    EffectScreen_PaintTypeName(strVoicetype.back().c_str());
    return 0;
}
