// The menus' bitmaps: every name the screens use resolves in the library the
// table gives, each bitmap's data matches its size, the sizes the layouts
// rely on hold, and a bitmap drawn through the kit lands on the panel
// exactly as the generator drew it.

#include <dlfcn.h>
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "resources/MenuBitmaps.h"

namespace {

// The names the screens draw (the keyboard's keys, the scene squares and
// every screen's buttons), written out here rather than read from the table.
const char* const kNamesInUse[] = {
    "bmBITCRUSHER_NORMAL", "bmBITCRUSHER_PRESSED", "bmCHECKON_NORMAL", "bmCHECKON_PRESSED", "bmCLOSE_NORMAL",
    "bmCLOSE_PRESSED", "bmCM_CANCEL_SE", "bmCM_CANCEL_UN", "bmCOMHARD_SE", "bmCOMHARD_UN", "bmCOMPRESSION_NORMAL",
    "bmCOMPRESSION_PRESSED", "bmCOMSOFT_SE", "bmCOMSOFT_UN", "bmCONTROL_BACK_SE", "bmCONTROL_BACK_UN", "bmCP_CENTRE",
    "bmCP_LEFTARROW_SE", "bmCP_LEFTARROW_UN", "bmCP_RIGHTARROW_SE", "bmCP_RIGHTARROW_UN", "bmCP_SMALLSLIDER",
    "bmDELAYMONO_SE", "bmDELAYMONO_UN", "bmDELAYSTEREO_SE", "bmDELAYSTEREO_UN", "bmDELAY_NORMAL", "bmDELAY_PRESSED",
    "bmDISTORTION_NORMAL", "bmDISTORTION_PRESSED", "bmDISTYPEAREA", "bmEMPTYTITLEBAR", "bmEQ_NORMAL", "bmEQ_PRESSED",
    "bmFX1_NORMAL", "bmFX1_PRESSED", "bmFX2_NORMAL", "bmFX2_PRESSED", "bmLARROW", "bmLEFTARROW_SE", "bmLEFTARROW_UN",
    "bmMC_CC_SE", "bmMC_CC_UN", "bmMC_CHANNEL_CENTRE", "bmMC_CHANNEL_SLIDER", "bmMC_CHLA_SE", "bmMC_CHLA_UN",
    "bmMC_CHRA_SE", "bmMC_CHRA_UN", "bmMC_CTLA_SE", "bmMC_CTLA_UN", "bmMC_CTRA_SE", "bmMC_CTRA_UN",
    "bmMC_CTRL_CENTRE", "bmMC_INVERT_SE", "bmMC_INVERT_UN", "bmMC_OK_SE", "bmMC_OK_UN", "bmMC_PITCH_SE",
    "bmMC_PITCH_UN", "bmMC_VELOCITY_SE", "bmMC_VELOCITY_UN", "bmMENU_CUBE", "bmMENU_LD", "bmMENU_SE", "bmMENU_TL",
    "bmMENU_VLINE", "bmMMSYSTEM_NORMAL", "bmMMSYSTEM_PRESSED", "bmMODULATION_NORMAL", "bmMODULATION_PRESSED",
    "bmPRESETS_NORMAL", "bmPRESETS_PRESSED", "bmPRESET_BACK_SE", "bmPRESET_BACK_UN", "bmPRESET_LOAD_SE",
    "bmPRESET_LOAD_UN", "bmPRESET_SAVEAS_SE", "bmPRESET_SAVEAS_UN", "bmPRESET_SAVE_SE", "bmPRESET_SAVE_UN",
    "bmQS_ADVANCED_SE", "bmQS_ADVANCED_UN", "bmQS_BALL_SE", "bmQS_BALL_UN", "bmQS_CLOSE_SE", "bmQS_CLOSE_UN",
    "bmQS_LOAD_SE", "bmQS_LOAD_UN", "bmQS_PRESET_BKG", "bmQS_STRING_SE", "bmQS_STRING_UN", "bmQS_TAP_SE",
    "bmQS_TAP_UN", "bmQS_VOLUME_BKG", "bmQS_VOLUME_FILL", "bmQS_VOLUME_TOP", "bmRARROW", "bmREVERB_NORMAL",
    "bmREVERB_PRESSED", "bmRIGHTARROW_SE", "bmRIGHTARROW_UN", "bmSCENEDELETE_SE", "bmSCENEDELETE_UN",
    "bmSCENEINFO", "bmSCENENAME", "bmSCENESAVE_SE", "bmSCENESAVE_UN", "bmSCENESQUARE", "bmSCENES_NORMAL",
    "bmSCENES_PRESSED", "bmSELECT", "bmSLIDER", "bmSLIDERCENT", "bmSLIDERTOP", "bmSM_DRAG", "bmSM_MCENTRE",
    "bmSM_MIDICTL_SE", "bmSM_MIDICTL_UN", "bmSM_MIDI_SE", "bmSM_MIDI_UN", "bmSM_MLA_SE", "bmSM_MLA_UN",
    "bmSM_MRA_SE", "bmSM_MRA_UN", "bmSM_SCENTRE", "bmSM_SLA_SE", "bmSM_SLA_UN", "bmSM_SRA_SE", "bmSM_SRA_UN",
    "bmSM_SYNTH_SE", "bmSM_SYNTH_UN", "bmSM_WF_OP", "bmSM_WF_SE", "bmSM_WF_UN", "bmSYNTHMIDI_NORMAL",
    "bmSYNTHMIDI_PRESSED", "bmTOEQ_NORMAL", "bmTOEQ_PRESSED", "bmTOMIXER_NORMAL", "bmTOMIXER_PRESSED",
    "bmVC_DEL_SE", "bmVC_DEL_UN", "bmVC_MINUS_SE", "bmVC_MINUS_UN", "bmVC_MUTE_SE", "bmVC_MUTE_UN",
    "bmVC_PLUS_SE", "bmVC_PLUS_UN", "bmVC_SOLO_SE", "bmVC_SOLO_UN", "bmVOICE_DELALL_SE", "bmVOICE_DELALL_UN",
    "bmVOICE_DEL_SE", "bmVOICE_DEL_UN", "bmVOICE_EDIT_UN", "bmVOICE_LEARN_SE", "bmVOICE_LEARN_UN", "bmVOICE_LIST",
    "bmVOICE_NEW_SE", "bmVOICE_NEW_UN", "bmVOICE_SELECTED", "bm_CHAR_0", "bm_CHAR_1", "bm_CHAR_2", "bm_CHAR_3",
    "bm_CHAR_4", "bm_CHAR_5", "bm_CHAR_6", "bm_CHAR_7", "bm_CHAR_8", "bm_CHAR_9", "bm_CHAR_A", "bm_CHAR_B",
    "bm_CHAR_C", "bm_CHAR_D", "bm_CHAR_E", "bm_CHAR_F", "bm_CHAR_G", "bm_CHAR_H", "bm_CHAR_I", "bm_CHAR_J",
    "bm_CHAR_K", "bm_CHAR_L", "bm_CHAR_M", "bm_CHAR_N", "bm_CHAR_O", "bm_CHAR_P", "bm_CHAR_Q", "bm_CHAR_R",
    "bm_CHAR_S", "bm_CHAR_T", "bm_CHAR_U", "bm_CHAR_V", "bm_CHAR_W", "bm_CHAR_X", "bm_CHAR_Y", "bm_CHAR_Z",
    "bm_CHAR_b", "bm_CHAR_c", "bm_CHAR_o", "bm_KEYBOARD",
};

struct TableRow {
    std::string library;
    int w, h;
};

// Name (array elements as "bmX[k]") -> library and size, from the table.
std::map<std::string, TableRow> readTable() {
    std::map<std::string, TableRow> rows;
    std::ifstream in(std::string(TIRNEL_SOURCE_DIR) + "/menu/resources/Bitmaps.table");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string name;
        TableRow r;
        f >> name >> r.library >> r.w >> r.h;
        rows[name] = r;
    }
    return rows;
}

const GUI_BITMAP* find(void* library, const std::string& name) {
    return static_cast<const GUI_BITMAP*>(dlsym(library, name.c_str()));
}

void* open(const std::string& library) {
    const std::string path = std::string(TIRNEL_BINARY_DIR) + "/lib/" + library + ".so";
    return dlopen(path.c_str(), RTLD_NOW);
}

TEST(Bitmaps, EveryNameResolvesInItsLibraryWithDataOfItsSize) {
    const auto table = readTable();
    std::map<std::string, void*> libraries;
    for (const char* l : {"Resource", "SpecialResource", "Mainmenu", "Quickset"}) {
        libraries[l] = open(l);
        ASSERT_NE(libraries[l], nullptr) << l << ": " << dlerror();
    }
    EXPECT_EQ(std::size(kNamesInUse), 202u);
    for (const std::string name : kNamesInUse) {
        const bool array = name == "bmSCENESQUARE";
        const auto row = table.find(array ? name + "[0]" : name);
        ASSERT_NE(row, table.end()) << name << " is not in the table";
        for (const auto& [library, handle] : libraries) {
            const GUI_BITMAP* b = find(handle, name);
            if (library != row->second.library) {
                EXPECT_EQ(b, nullptr) << name << " also in " << library;
                continue;
            }
            ASSERT_NE(b, nullptr) << name << " not in " << library;
            for (int k = 0; k < (array ? 6 : 1); ++k) {
                const TableRow& r = array ? table.at(name + "[" + std::to_string(k) + "]") : row->second;
                EXPECT_EQ(b[k].XSize, r.w) << name;
                EXPECT_EQ(b[k].YSize, r.h) << name;
                EXPECT_EQ(b[k].BitsPerPixel, 16) << name;
                EXPECT_EQ(b[k].BytesPerLine, 2 * r.w) << name;
                ASSERT_NE(b[k].pData, nullptr) << name;
                // The last byte of the data is readable (AddressSanitizer
                // would see a short array).
                volatile unsigned char last = b[k].pData[b[k].BytesPerLine * b[k].YSize - 1];
                (void)last;
            }
        }
    }
}

TEST(Bitmaps, SizesTheLayoutsRelyOn) {
    EXPECT_EQ(bm_KEYBOARD.XSize, 800);
    EXPECT_GE(bm_KEYBOARD.YSize, 422);  // four rows of keys from y = 98
    for (const GUI_BITMAP* key : {&bm_CHAR_0, &bm_CHAR_9, &bm_CHAR_Q, &bm_CHAR_b, &bm_CHAR_c}) {
        EXPECT_EQ(key->XSize, 80);
        EXPECT_EQ(key->YSize, 81);
    }
    EXPECT_EQ(bm_CHAR_o.XSize, 160);  // the OK key spans two keys
    EXPECT_EQ(bmEMPTYTITLEBAR.XSize, 800);
    EXPECT_EQ(bmEMPTYTITLEBAR.YSize, 62);
    // Ten equal main-menu buttons, paged 4 x 175 at a time behind 704 pixels.
    for (const GUI_BITMAP* b : {&bmPRESETS_NORMAL, &bmSCENES_NORMAL, &bmSYNTHMIDI_NORMAL, &bmBITCRUSHER_NORMAL,
                                &bmCOMPRESSION_NORMAL, &bmDISTORTION_NORMAL, &bmMODULATION_NORMAL, &bmDELAY_NORMAL,
                                &bmREVERB_NORMAL, &bmEQ_NORMAL}) {
        EXPECT_EQ(b->XSize, 175);
        EXPECT_EQ(b->YSize, bmPRESETS_NORMAL.YSize);
    }
    EXPECT_EQ(bmSYNTHMIDI_NORMAL.YSize + 8, 500);  // SYSTEM and CLOSE on the bottom row
    EXPECT_LE(bmMMSYSTEM_NORMAL.XSize + 5 + bmCLOSE_NORMAL.XSize, 800);
    // The common row fits the panel.
    EXPECT_LE(bmFX1_NORMAL.XSize + bmFX2_NORMAL.XSize + bmCHECKON_NORMAL.XSize + 7 + bmCLOSE_NORMAL.XSize, 800);
    EXPECT_LE(502 + bmCLOSE_NORMAL.YSize, 600);
    // Three columns of list rows: x = 50 + (w + 80) k.
    EXPECT_LE(50 + 2 * (bmSELECT.XSize + 80) + bmSELECT.XSize, 800);
    // Faders: labels down to y = 366 (normal) and 565 (volume).
    EXPECT_GE(bmSLIDER.YSize, 366);
    EXPECT_GE(bmQS_VOLUME_BKG.YSize, 565);
    EXPECT_LE(2 + bmQS_VOLUME_BKG.XSize, 250);  // left of the preset frame
    // The system screen's third switch label at 3w + 424, 160 wide.
    EXPECT_LE(3 * bmSM_WF_UN.XSize + 424 + 160, 800);
}

// The panel picture of a bitmap as the generator wrote it.
std::vector<std::uint32_t> generatorPicture(const std::string& name, int& w, int& h) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const std::string path = std::string(TIRNEL_BINARY_DIR) + "/generated/resources/png/" + name + ".png";
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(image.width * image.height);
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    for (auto& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

// The height of a switch's or button's label as drawn: the rows holding
// its light ink, right of a switch's mark (every label here is in capitals).
int labelHeight(const std::string& name) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> p = generatorPicture(name, w, h);
    int top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = w / 3; x < w; ++x) {
            const std::uint32_t c = p[static_cast<std::size_t>(y * w + x)];
            if ((c & 0xFF) >= 0xC0 && ((c >> 8) & 0xFF) >= 0xC0 && ((c >> 16) & 0xFF) >= 0xC0)
                top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return bottom - top + 1;
}

// Switches and buttons of one size show their labels in one size, SYNTH
// as large as MIDI beside it, DELETE as large as SAVE.
TEST(Bitmaps, SwitchesOfOneSizeHaveLabelsOfOneSize) {
    const std::vector<std::vector<std::string>> groups = {
        {"bmSM_SYNTH_UN", "bmSM_MIDI_UN"},
        {"bmSCENESAVE_UN", "bmSCENEDELETE_UN"},
        {"bmMC_PITCH_UN", "bmMC_VELOCITY_UN", "bmMC_CC_UN"},
        {"bmCOMHARD_UN", "bmCOMSOFT_UN", "bmDELAYMONO_UN", "bmDELAYSTEREO_UN"}};
    for (const auto& g : groups) {
        const int first = labelHeight(g[0]);
        EXPECT_GE(first, 12) << g[0];
        for (const std::string& name : g) EXPECT_EQ(labelHeight(name), first) << name << " beside " << g[0];
    }
}

using DrawnBitmaps = KitFixture;

TEST_F(DrawnBitmaps, LandPixelExactOnThePanel) {
    struct Case {
        const char* name;
        const GUI_BITMAP* bitmap;
        int x, y;
    } cases[] = {{"bmQS_TAP_UN", &bmQS_TAP_UN, 10, 20}, {"bmQS_TAP_SE", &bmQS_TAP_SE, 400, 300}};
    for (const Case& c : cases) GUI_DrawBitmap(c.bitmap, c.x, c.y);
    savePicture("bitmaps-tap");
    for (const Case& c : cases) {
        int w = 0, h = 0;
        const auto expected = generatorPicture(c.name, w, h);
        ASSERT_EQ(w, c.bitmap->XSize) << c.name;
        ASSERT_EQ(h, c.bitmap->YSize) << c.name;
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) differing += panel(c.x + x, c.y + y) != expected[y * w + x];
        EXPECT_EQ(differing, 0) << c.name;
    }
    // The two looks differ.
    EXPECT_NE(panel(10 + 138, 20 + 55), panel(400 + 138, 300 + 55));
}

}  // namespace
