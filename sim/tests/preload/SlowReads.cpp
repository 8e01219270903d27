// Preloaded into the simulator by a test: with SLOW_READS=panel a read of
// the touch panel's reports, with SLOW_READS=ports a read from a
// pseudo-terminal's master (the ports' ends), returns only SLOW_READS_MS
// milliseconds after it took its bytes. The bytes have then left the device,
// but the panel's reader has not queued its report yet, or the port's end
// has not handed on what it read: the moments in which a wait for the
// program to settle must not take it for settled.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Read = ssize_t (*)(int, void*, size_t);

bool slowDevice(int fd, const char* which) {
    const char* wanted = std::strcmp(which, "panel") == 0 ? "/nastech_ts" : std::strcmp(which, "ports") == 0 ? "/ptmx" : nullptr;
    if (wanted == nullptr) return false;
    char proc[64], target[256];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(proc, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const char* name = std::strrchr(target, '/');
    return name != nullptr && std::strcmp(name, wanted) == 0;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t length) {
    static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    const ssize_t n = real(fd, buffer, length);
    const char* which = std::getenv("SLOW_READS");
    const char* ms = std::getenv("SLOW_READS_MS");
    if (n > 0 && which != nullptr && ms != nullptr && slowDevice(fd, which)) {
        const long delay = std::atol(ms);
        timespec t{delay / 1000, (delay % 1000) * 1000000};
        while (nanosleep(&t, &t) != 0) {
        }
    }
    return n;
}
