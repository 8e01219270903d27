#include "main/Startup.h"

#include <iostream>

#include "control/ControlScreen.h"
#include "display/Graphics.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"
#include "main/Globals.h"
#include "main/SystemCheck.h"
#include "main/Tirnel.h"

std::string workingDirectoryFromArguments(int argc, char* argv[]) { return argc == 2 ? argv[1] : "/usr/ap"; }

int tirnelMain(int argc, char* argv[], const std::function<bool()>& keepRunning) {
    if (!systemCheckPassed()) return 1;

    working_directory = workingDirectoryFromArguments(argc, argv);
    std::cout << "Working directory: " << working_directory << std::endl;

    // Created in this order; nothing created here may rely on the globals,
    // which are published only afterwards.
    auto* graphics = new Graphics(argc, argv);
    auto* controller = new ControlScreen(graphics);
    Touchpanel touchpanel;
    Neck neck;
    pts = &touchpanel;
    pnk = &neck;
    pcs = controller;
    pSynth = controller->GetSynth();
    pGraph = graphics;

    // The menu screens are built once, hidden; the corner gesture runs them.
    TirnelInit();
    SetMenuRunner(TirnelMenu);
    graphics->hideFloatingWindows();
    graphics->setLCDScaled();  // play-mode scaling after the menus' set-up

    while (!keepRunning || keepRunning()) {
        controller->update(&neck, &touchpanel);
        controller->draw(&neck, &touchpanel);
    }

    // Only a bounded run (simulator, tests) gets here.
    SetMenuRunner(nullptr);
    TirnelExit();
    pts = nullptr;
    pnk = nullptr;
    pcs = nullptr;
    pSynth = nullptr;
    pGraph = nullptr;
    delete controller;
    delete graphics;
    return 0;
}
