/*
 * Runs the window kit on a simulated display and collects what its windows receive. Windows made
 * by recorder() share one callback, which appends to the received list, and notifications()
 * filters that list by parent. The list is static, so the constructor empties it to keep out
 * messages from an earlier test.
 */
#include "KitFixture.h"

#include <sys/stat.h>

#include "board/Board.h"
#include "board/Display.h"
#include "board/FrameBuffer.h"
#include "display/LCDDriver.h"

std::vector<Received> KitFixture::received;

namespace {

void recordingCallback(WM_MESSAGE* msg) {
    Received r{msg->hWin, msg->MsgId, msg->hWinSrc, 0, false, {}};
    if (msg->MsgId == WM_NOTIFY_PARENT) r.code = msg->Data.v;
    if (msg->MsgId == WM_TOUCH && msg->Data.p != nullptr) {
        r.hasTouch = true;
        // The state is copied, so the record does not depend on the sender's storage after the
        // callback.
        r.touch = *static_cast<const GUI_PID_STATE*>(msg->Data.p);
    }
    KitFixture::received.push_back(r);
    WM_DefaultProc(msg);
}

}  // namespace

KitFixture::KitFixture() {
    received.clear();
    board::clearSimulatedFrameBufferFailures();
    // The display has to be in place before GUI_Init sets the kit up on it.
    display = board::useSimulatedDisplay();
    board::setShortSleeper([this](unsigned us) { pauses.push_back(us); });
    GUI_Init();
}

KitFixture::~KitFixture() {
    LCD_L0_Exit();
    board::setShortSleeper({});
    board::clearSimulatedFrameBufferFailures();
    board::useBoardDisplay();
}

// The colour goes through the kit's index and back, so the word has the precision of the index,
// not of the given colour.
std::uint32_t KitFixture::word(GUI_COLOR colour) { return LCD_IndexToPixel(GUI_Color2Index(colour)); }

void KitFixture::touch(int x, int y, bool pressed) {
    GUI_PID_STATE s{x, y, static_cast<unsigned char>(pressed ? 1 : 0)};
    GUI_TOUCH_StoreStateEx(&s);
    GUI_Exec();
}

std::string KitFixture::savePicture(const std::string& name) const {
    const std::string dir = std::string(TIRNEL_BINARY_DIR) + "/pictures";
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + name + ".png";
    EXPECT_TRUE(display->writePng(path));
    return path;
}

WM_HWIN KitFixture::recorder(int x0, int y0, int xSize, int ySize, WM_HWIN parent) {
    return WM_CreateWindowAsChild(x0, y0, xSize, ySize, parent, WM_CF_SHOW, recordingCallback, 0);
}

std::vector<Received> KitFixture::notifications(WM_HWIN parent) const {
    std::vector<Received> out;
    for (const Received& r : received)
        if (r.window == parent && r.msgId == WM_NOTIFY_PARENT) out.push_back(r);
    return out;
}

TestBitmap::TestBitmap(int w, int h, GUI_COLOR fill, GUI_COLOR frame) {
    data.resize(static_cast<std::size_t>(w) * h * 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            const unsigned index = GUI_Color2Index(edge ? frame : fill);
            // Low byte first: at width 10, pixel (3, 2) is item 23 and fills bytes 46 and 47.
            data[(y * w + x) * 2] = static_cast<unsigned char>(index);
            data[(y * w + x) * 2 + 1] = static_cast<unsigned char>(index >> 8);
        }
    }
    // The bitmap points into data, so data must keep its storage while the bitmap is in use.
    bitmap = GUI_BITMAP{static_cast<unsigned short>(w), static_cast<unsigned short>(h),
                        static_cast<unsigned short>(w * 2), 16, data.data(), nullptr, nullptr};
}
