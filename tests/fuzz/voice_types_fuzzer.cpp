// libFuzzer target: any bytes as the voice editor's list of wave names
// (wavetable.txt) must be read without a crash, a leak or undefined
// behaviour, and the names it gives must be measurable in the font the
// editor shows them in.
#include <cstddef>
#include <cstdint>

#include "FuzzRoot.h"
#include "board/Display.h"
#include "gui/GUI.h"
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
    // arrow from there. Each is measured in the editor's font, as centring it
    // does: every byte of a name goes through the font's glyph lookup. The
    // glyphs themselves are not drawn: their pixels would take nearly all of
    // each run, and what is drawn does not depend on the file.
    GUI_SetFont(&GUI_Font32B_ASCII);
    for (const std::string* name : {&strVoicetype.front(), &strVoicetype.back()})
        if (GUI_GetStringDistX(name->c_str()) < 0) abort();
    return 0;
}
