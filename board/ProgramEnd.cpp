#include "board/ProgramEnd.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<board::ProgramEnder> ender{nullptr};
std::atomic<void*> enderContext{nullptr};

}  // namespace

void board::setProgramEnder(ProgramEnder e, void* context) {
    // The context first: a thread that sees the new ender sees its context.
    enderContext = context;
    ender = e;
}

void board::endProgram(int status) {
    if (const ProgramEnder e = ender.load()) e(status, enderContext.load());
    std::exit(status);
}
