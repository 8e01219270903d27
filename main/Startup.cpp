#include "main/Startup.h"

#include <iostream>

#include "main/Globals.h"
#include "main/SystemCheck.h"

int tirnelMain(int argc, char* argv[]) {
    if (!systemCheckPassed()) return 1;

    working_directory = (argc == 2) ? argv[1] : "/usr/ap";
    std::cout << "Working directory: " << working_directory << std::endl;

    // The renderer, the performance controller and the input readers join
    // here as they are built; until then start-up ends with the working
    // directory settled.
    return 0;
}
