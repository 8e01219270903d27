// Preloaded into the simulator by a test: signalfd() is refused, as on a
// system without it or out of descriptors, so that the test sees what the
// simulator does when it cannot watch for the stop signals.
#include <sys/signalfd.h>

#include <cerrno>

extern "C" int signalfd(int, const sigset_t*, int) {
    errno = ENOSYS;
    return -1;
}
