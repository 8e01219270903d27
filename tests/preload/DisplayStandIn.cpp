// Stand-ins for the board's display hardware, preloaded into the installed
// program when the package check starts it under qemu-arm
// (.ci/check-package.sh). The program itself is not changed in any way.
//
// There the program's "/dev/fb0" is a plain file the size of one 800 x 600
// picture of 32-bit pixels: it maps as the device does, but a file answers
// none of the device's ioctls, and the window kit's driver would end the
// program at the first. The ioctl below answers the screen-information
// requests for a plain file as the board's driver does (800 x 600, 32 bits,
// turned as last written); every other request goes to the kernel unchanged.
//
// "/dev/mem" is a sparse plain file as large as the board's physical address
// space that the program uses: registers and display memory map from it and
// keep what is written. Only the 2-D engine would never finish a fill or a
// copy, so a thread of this library stands in for it: whatever the renderer
// starts counts as done at once (nothing is drawn by it).
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr unsigned kWidth = 800;
constexpr unsigned kHeight = 600;
constexpr unsigned kBitsPerPixel = 32;

// The 2-D engine's register page and the registers its waits read.
constexpr off_t kEnginePage = 0x08003000;
constexpr std::size_t kControl = 0x08 / 4;  // bit 1: busy
constexpr std::size_t kStatus = 0x84 / 4;   // bit 0: done

bool isPlainFile(int fd) {
    struct stat st{};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void runEngine() {
    const int fd = open("/dev/mem", O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    if (!isPlainFile(fd)) {  // a real device: leave it alone
        close(fd);
        return;
    }
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, kEnginePage);
    close(fd);
    if (page == MAP_FAILED) return;
    auto* regs = static_cast<volatile std::uint32_t*>(page);
    for (;;) {
        regs[kStatus] = regs[kStatus] | 1u;
        if ((regs[kControl] & 2u) != 0) regs[kControl] = regs[kControl] & ~2u;
        usleep(500);
    }
}

[[gnu::constructor]] void start() {
    // The programs the instrument's program starts through the shell are the
    // host's own: they must not be handed this library too.
    unsetenv("LD_PRELOAD");
    std::thread(runEngine).detach();
}

std::mutex& lock() {
    static std::mutex m;
    return m;
}

fb_var_screeninfo& variable() {
    static fb_var_screeninfo v = [] {
        fb_var_screeninfo s{};
        s.xres = s.xres_virtual = kWidth;
        s.yres = s.yres_virtual = kHeight;
        s.bits_per_pixel = kBitsPerPixel;
        s.red = {16, 8, 0};
        s.green = {8, 8, 0};
        s.blue = {0, 8, 0};
        return s;
    }();
    return v;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);

    const bool screenInformation =
        request == FBIOGET_FSCREENINFO || request == FBIOGET_VSCREENINFO || request == FBIOPUT_VSCREENINFO;
    if (!screenInformation || arg == nullptr || !isPlainFile(fd))
        return static_cast<int>(syscall(SYS_ioctl, fd, request, arg));

    const std::lock_guard<std::mutex> guard(lock());
    if (request == FBIOGET_FSCREENINFO) {
        fb_fix_screeninfo fixed{};
        std::strncpy(fixed.id, "stand-in", sizeof fixed.id - 1);
        fixed.smem_len = kWidth * kHeight * kBitsPerPixel / 8;
        fixed.type = FB_TYPE_PACKED_PIXELS;
        fixed.visual = FB_VISUAL_TRUECOLOR;
        fixed.line_length = kWidth * kBitsPerPixel / 8;
        std::memcpy(arg, &fixed, sizeof fixed);
    } else if (request == FBIOGET_VSCREENINFO) {
        std::memcpy(arg, &variable(), sizeof(fb_var_screeninfo));
    } else {
        // Only the rotation can change; the geometry is the panel's.
        variable().rotate = static_cast<const fb_var_screeninfo*>(arg)->rotate;
    }
    return 0;
}
