#pragma once
// How the program ends itself.
//
// The program stops itself in a few places (no presets, the factory test's
// reboot, a failed start). On the instrument that ends the process. The
// simulator must live on long enough to write what it recorded, remove the
// root it made and say why the run stopped, so it sets an ender of its own:
// the thread that ends the program comes to it and never returns (it waits
// there while the simulator ends the run).

namespace board {

// Must not return.
using ProgramEnder = void (*)(int status, void* context);

// Sets the ender (nullptr: the C library's exit()). Safe from any thread.
void setProgramEnder(ProgramEnder ender, void* context);

// Ends the program with `status` through the current ender.
[[noreturn]] void endProgram(int status);

}  // namespace board
