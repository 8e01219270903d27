#pragma once
// Mapping of physical memory (board registers and display memory) through
// "/dev/mem". Physical addresses need not be page aligned: the mapping starts
// at the page that holds the address and the returned pointer points at the
// address itself.

#include <cstddef>
#include <cstdint>

// Maps `length` bytes at physical address `physical` from the open descriptor
// `fd`, shared, readable and writable. Returns the pointer to `physical`
// inside the mapping, or MAP_FAILED unchanged when mmap fails.
void* fmapm(int fd, std::uint64_t physical, std::size_t length);

// Why mapm gave no mapping.
enum class MapFailure {
    none,
    cannotOpenDevice,  // "/dev/mem" could not be opened
    cannotMap,         // mmap refused the range
};

// Opens "/dev/mem" (through the board seam) read-write with synchronous
// writes, maps the range and closes the descriptor again; the mapping stays
// valid. Returns nullptr when the device cannot be opened or mapped: the
// caller then skips its register access. When `failure` is given it says
// which of the two happened (callers that report the failure need to know).
void* mapm(std::uint64_t physical, std::size_t length, MapFailure* failure = nullptr);

// Releases a mapping made by fmapm or mapm.
void unmapm(void* pointer, std::size_t length);
