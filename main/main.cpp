// The instrument's entry point: the real root and the system shell.
#include "main/Startup.h"

int main(int argc, char* argv[]) { return tirnelMain(argc, argv); }
