/*
 * Maps physical ranges that may start inside a page: fmapm maps from the page's start and moves
 * the result forward by the remainder, mapm adds the opening and closing of the device, and unmapm
 * undoes the shift from the pointer alone.
 */
#include "board/PhysicalMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "board/Board.h"

namespace {

std::uintptr_t pageRemainder(std::uint64_t address) {
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return static_cast<std::uintptr_t>(address % page);
}

}  // namespace

void* fmapm(int fd, std::uint64_t physical, std::size_t length) {
    // With 4096-byte pages, 0x53c56010 leaves 0x10: the mapping starts at 0x53c56000, is 16 bytes
    // longer, and the result points 16 bytes into it.
    const std::uintptr_t rem = pageRemainder(physical);
    void* base = mmap(nullptr, length + rem, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                      static_cast<off_t>(physical - rem));
    if (base == MAP_FAILED) return base;
    return static_cast<unsigned char*>(base) + rem;
}

void* mapm(std::uint64_t physical, std::size_t length, MapFailure* failure) {
    MapFailure ignored;
    MapFailure& why = failure != nullptr ? *failure : ignored;
    why = MapFailure::none;
    const int fd = open(board::path("/dev/mem").c_str(), O_RDWR | O_SYNC | O_CLOEXEC);
    if (fd < 0) {
        why = MapFailure::cannotOpenDevice;
        return nullptr;
    }
    void* p = fmapm(fd, physical, length);
    close(fd);
    if (p != MAP_FAILED) return p;
    why = MapFailure::cannotMap;
    return nullptr;
}

void unmapm(void* pointer, std::size_t length) {
    if (pointer == nullptr || pointer == MAP_FAILED) return;
    const std::uintptr_t addr = reinterpret_cast<std::uintptr_t>(pointer);
    // mmap returns page-aligned addresses, so the pointer's offset in its page is the remainder
    // fmapm added.
    const std::uintptr_t rem = pageRemainder(addr);
    munmap(reinterpret_cast<void*>(addr - rem), length + rem);
}
