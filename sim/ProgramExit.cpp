#include "sim/ProgramExit.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<programexit::Handler> handler{nullptr};
std::atomic<void*> context{nullptr};

}  // namespace

void programexit::setHandler(Handler h, void* c) {
    context = c;
    handler = h;
}

extern "C" {

[[noreturn]] void __real_exit(int status);

// The linker sends every call to exit() of the objects linked with
// --wrap=exit here.
[[noreturn]] void __wrap_exit(int status) {
    if (const programexit::Handler h = handler.load()) h(status, context.load());
    __real_exit(status);
}

}
