#include "MenuFixture.h"

#include <sys/stat.h>

#include "board/Display.h"
#include "display/LCDDriver.h"
#include "main/Globals.h"
#include "main/Tirnel.h"

bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

void MenuFixture::SetUp() {
    ControllerFixture::SetUp();
    root.writeFile("usr/ap/presets/chorus.mz", kDefaultPreset);
    root.writeFile("usr/ap/presets/lead.mz", kDefaultPreset);
    start();
    pSynth = cs->GetSynth();
    pcs = cs.get();
    pts = panel.get();
    pnk = neckReader.get();
    pGraph = graphics.get();
    display = board::simulatedDisplay();
    TirnelInit();
    drain();
}

void MenuFixture::TearDown() {
    TirnelExit();
    pSynth = nullptr;
    pcs = nullptr;
    pts = nullptr;
    pnk = nullptr;
    pGraph = nullptr;
    ControllerFixture::TearDown();
}

void MenuFixture::press(int x, int y) {
    panel->addToEventQueue(touchReport({{unsigned(800 - x), unsigned(600 - y)}}));
}

void MenuFixture::lift() { panel->addToEventQueue(touchReport({})); }

void MenuFixture::tap(int x, int y) {
    press(x, y);
    lift();
}

void MenuFixture::enter() {
    graphics->setPaused(true);
    graphics->setLCDUnScaled();
    TirnelMenuBegin();
}

void MenuFixture::passes() {
    while (panel->queueLength() > 0) TirnelMenuPass();
    TirnelMenuPass();
}

std::uint32_t MenuFixture::kit(int x, int y) const { return display->pixel(board::DisplayRegion::FrameA, x, y); }

std::uint32_t MenuFixture::bitmapPixel(const GUI_BITMAP& b, int x, int y) {
    const unsigned char* p = b.pData + y * b.BytesPerLine + 2 * x;
    return LCD_IndexToPixel(p[0] | (p[1] << 8));
}

void MenuFixture::picture(const std::string& name) {
    const bool turned = display->rotated();
    display->setRotated(false);
    ::mkdir((std::string(TIRNEL_BINARY_DIR) + "/pictures").c_str(), 0755);
    EXPECT_TRUE(display->writePng(std::string(TIRNEL_BINARY_DIR) + "/pictures/" + name + ".png"));
    display->setRotated(turned);
}
