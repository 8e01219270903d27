#pragma once
// The program's own exits, caught.
//
// The instrument's program ends itself with exit() in a few places (no
// presets, the factory test's reboot, a failed start). On the instrument
// that ends the process; in the simulator the process must live on long
// enough to write what it recorded, remove the root it made and say why the
// run stopped. The simulator is therefore linked with `--wrap=exit`: every
// call to exit() from the program's code comes to the handler set here,
// which never returns (the calling thread waits there while the simulator
// ends the run). With no handler set, exit() is the C library's.

namespace programexit {

using Handler = void (*)(int status, void* context);

// Sets the handler (nullptr: none). The handler must not return.
void setHandler(Handler handler, void* context);

}  // namespace programexit
