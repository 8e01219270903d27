/*
 * Drives the frame-buffer device through one descriptor and a kept copy of the variable screen
 * information. open comes first: while the descriptor is -1, the reads, writeRotate and map fail
 * without a system call. readVariableInfo must come before writeRotate, which sends the kept copy
 * back.
 */
#include "board/LinuxFrameBuffer.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "board/Board.h"

namespace board {

LinuxFrameBuffer::~LinuxFrameBuffer() { close(); }

bool LinuxFrameBuffer::open() {
    // Closes a descriptor left from an earlier open, which would otherwise leak.
    close();
    fd_ = ::open(path("/dev/fb0").c_str(), O_RDWR | O_CLOEXEC);
    return fd_ >= 0;
}

bool LinuxFrameBuffer::readFixedInfo() {
    fb_fix_screeninfo fixed{};
    return fd_ >= 0 && ::ioctl(fd_, FBIOGET_FSCREENINFO, &fixed) == 0;
}

bool LinuxFrameBuffer::readVariableInfo(FrameBufferGeometry& geometry) {
    if (fd_ < 0 || ::ioctl(fd_, FBIOGET_VSCREENINFO, &variable_) != 0) return false;
    geometry.xres = static_cast<int>(variable_.xres);
    geometry.yres = static_cast<int>(variable_.yres);
    geometry.bitsPerPixel = static_cast<int>(variable_.bits_per_pixel);
    geometry.rotate = variable_.rotate;
    return true;
}

bool LinuxFrameBuffer::writeRotate(std::uint32_t rotate) {
    if (fd_ < 0) return false;
    // Only rotate changes in the kept copy; without an earlier read the other fields would go out
    // as zeros.
    variable_.rotate = rotate;
    return ::ioctl(fd_, FBIOPUT_VSCREENINFO, &variable_) == 0;
}

void* LinuxFrameBuffer::map(std::size_t length) {
    if (fd_ < 0) return nullptr;
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void LinuxFrameBuffer::unmap(void* mapping, std::size_t length) {
    if (mapping != nullptr) ::munmap(mapping, length);
}

void LinuxFrameBuffer::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace board
