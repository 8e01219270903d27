// The whole start-up, as the instrument's entry point runs it, on the sample
// working directory behind a root that has stand-ins for the instrument's
// programs and devices.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BoardFixture.h"
#include "FifoDevice.h"
#include "board/Board.h"
#include "board/Display.h"
#include "control/ControlScreen.h"
#include "input/InputEvent.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "main/Globals.h"
#include "main/Startup.h"

namespace {

Bytes inputEvent() {
    InputEvent e;
    e.type = InputEvent::kKeyType;
    Bytes b(InputEvent::kSize);
    e.toBytes(b.data());
    return b;
}

// The raw panel report of one touch at screen (x, y).
Bytes touchReport(unsigned x, unsigned y) {
    touchstate screen{};
    screen.x[0] = x;
    screen.y[0] = y;
    const touchpanel_event e = Touchpanel::encode(screen);
    return Bytes(e.report, e.report + sizeof e.report);
}

class Startup : public BoardFixture {
protected:
    Startup()
        : neckEvents(root.path() + "/dev/event3"),
          neckMatrix(root.path() + "/dev/keyboard144"),
          touchEvents(root.path() + "/dev/event2"),
          touchReports(root.path() + "/dev/nastech_ts") {
        standSerialPorts();
        for (const char* p : {"usr/bin/modinfo", "usr/bin/samprom", "usr/bin/power_key", "usr/bin/otgd",
                              "usr/bin/read_mac_sn"})
            root.writeFile(p, "#!/bin/sh\n");
        root.makeDirs("tmp");
        // The process listing shows the power-key service.
        board::setShell([this](const std::string& c) {
            commands.push_back(c);
            if (c.rfind("(ps ", 0) == 0) std::ofstream(c.substr(c.rfind("> ") + 2)) << "  99 root  /usr/bin/power_key\n";
            return 0;
        });
        // A copy of the sample working directory: start-up writes its
        // configuration file there.
        work = root.path() + "/work";
        std::filesystem::copy(std::string(TIRNEL_SOURCE_DIR) + "/sample", work,
                              std::filesystem::copy_options::recursive);
        display = board::useSimulatedDisplay();
    }
    ~Startup() override { board::useBoardDisplay(); }

    FifoDevice neckEvents, neckMatrix, touchEvents, touchReports;
    std::string work;
    std::shared_ptr<board::SimulatedDisplay> display;
};

TEST_F(Startup, ATouchOnThePadSoundsTheFrettedString) {
    // [default] gives each string one voice, allocated in string order, so
    // string 2 plays on channel 2; tuned to 43, fret 5 is note 48.
    const Bytes noteOn = {0x92, 48, 127};
    int phase = 0;
    int cycles = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto keepRunning = [&] {
        ++cycles;
        if (std::chrono::steady_clock::now() > deadline) return false;
        switch (phase) {
            case 0:  // hold fret 5 on string 2: bit 4 of the string's first byte
            {
                Bytes matrix(Neck::kReportSize, 0);
                matrix[2] = 0x10;
                neckMatrix.write(matrix);
                neckEvents.write(inputEvent());
                phase = 1;
                return true;
            }
            case 1:  // once the loop has the fret, touch the pad
                if (neckMatrix.pending() == 0 && pnk != nullptr && pnk->queueLength() == 0 &&
                    pnk->getStringButton(2) == 5) {
                    touchReports.write(touchReport(300, 300));
                    touchEvents.write(inputEvent());
                    phase = 2;
                }
                return true;
            default:
                return !link->received(noteOn);
        }
    };
    std::string arg0 = "tirnel";
    std::vector<char*> argv = {arg0.data(), work.data(), nullptr};
    testing::internal::CaptureStdout();
    const int status = tirnelMain(2, argv.data(), keepRunning);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(link->received(noteOn)) << "phase " << phase << " after " << cycles << " cycles";
    EXPECT_NE(out.find("Working directory: " + work + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Preset file " + work + "/presets/[default].mz loaded.\n"), std::string::npos) << out;
    EXPECT_EQ(working_directory, work);
    EXPECT_TRUE(std::filesystem::exists(work + "/config.xml"));  // written fresh at the first start
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + work + "/config.xml'").c_str()), 0);
    }
    EXPECT_TRUE(display->scaled());  // play mode shows the enlarged glow field
    // Taken down again: nothing points at the objects any more.
    EXPECT_EQ(pcs, nullptr);
    EXPECT_EQ(pSynth, nullptr);
}

TEST_F(Startup, TheCornerGestureOpensTheMenusOnTheStartUpPath) {
    // Panel positions of kit points while the display is turned for a
    // right-handed player.
    auto kitPoint = [&](int x, int y) { return touchReport(static_cast<unsigned>(800 - x), static_cast<unsigned>(600 - y)); };
    auto send = [&](const Bytes& report) {
        touchReports.write(report);
        touchEvents.write(inputEvent());
    };
    touchstate corners{};
    corners.x[0] = 40, corners.y[0] = 40, corners.x[1] = 40, corners.y[1] = 560;
    const touchpanel_event cornersEvent = Touchpanel::encode(corners);
    const Bytes none = [] {
        const touchpanel_event e = Touchpanel::encode(touchstate{});
        return Bytes(e.report, e.report + sizeof e.report);
    }();
    int phase = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto keepRunning = [&] {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (phase == 0) {
            // Both left corners, lifted: the menus open on the quick-set
            // screen; TAP (523 + 138, 55) and then CLOSE (650, 530).
            send(Bytes(cornersEvent.report, cornersEvent.report + sizeof cornersEvent.report));
            send(none);
            send(kitPoint(661, 55));
            send(none);
            send(kitPoint(650, 530));
            send(none);
            phase = 1;
            return true;
        }
        // The menu loop runs inside one update cycle; once it has returned,
        // TAP has switched tap mode on.
        return !(pcs != nullptr && pcs->GetTapmode());
    };
    std::string arg0 = "tirnel";
    std::vector<char*> argv = {arg0.data(), work.data(), nullptr};
    testing::internal::CaptureStdout();
    const int status = tirnelMain(2, argv.data(), keepRunning);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_LT(std::chrono::steady_clock::now(), deadline) << "the menus did not open and close";
    EXPECT_FALSE(display->rotated());  // play mode runs unturned
    EXPECT_TRUE(display->scaled());
}

}  // namespace
