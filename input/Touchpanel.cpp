/*
 * Queues raw touch reports on a reader thread and decodes them on the main thread, at most one per
 * state request. The reader copies each whole report into the queue; a request takes the oldest,
 * decodes it into the coordinate arrays and copies those out. When nothing is queued, the caller
 * gets the last decoded state again. The handled count is raised from both threads, after a decode
 * or on a dropped report.
 */
#include "input/Touchpanel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "board/Board.h"
#include "board/Mutex.h"
#include "input/ReportReader.h"

namespace {

constexpr unsigned kEmptySlot = 0xFFFF;

// A failed open yields a negative descriptor and the reader still starts; without an event device
// it just sleeps until stopped.
int openDevice(const char* device) {
    const int fd = open(board::path(device).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::fputs("Touch panel could not be opened.\n", stderr);
    return fd;
}

// Low byte first: bytes 0x20 0x03 give 0x0320, which is 800.
unsigned half(const unsigned char* b) { return static_cast<unsigned>(b[0] | (b[1] << 8)); }

// With extent 800, raw 1 gives 799 and raw 700 gives 100. Raw 0 passes through because it marks a
// free slot, which would otherwise land on the far edge.
std::uint32_t mirror(std::uint32_t raw, std::uint32_t extent) {
    if (raw == 0) return 0;
    if (raw > extent) return extent;
    return extent - raw;
}

}  // namespace

Touchpanel::Touchpanel() {
    eventFd = openDevice("/dev/event2");
    panelFd = openDevice("/dev/nastech_ts");
    for (unsigned k = 0; k < kSlots; ++k) x[k] = y[k] = 0;
    numTouches = 0;
    oldNumTouches = 0;
    board::initialiseMutex(queueMutex, stderr, "Unable to initialise touch panel mutex.");
    // Started last, since the new thread may use the descriptors and the mutex at once.
    if (pthread_create(&thread_, nullptr, &Touchpanel::touchscreen_thread, this) == 0)
        threadStarted_ = true;
    else
        std::fputs("Touch panel reader could not be started.\n", stderr);
}

Touchpanel::~Touchpanel() {
    stop_.raise();
    // The join must precede the closes, as the reader may still be using both descriptors and the
    // mutex.
    if (threadStarted_) pthread_join(thread_, nullptr);
    if (eventFd >= 0) close(eventFd);
    if (panelFd >= 0) close(panelFd);
    pthread_mutex_destroy(&queueMutex);
}

void Touchpanel::getTouchState(touchstate* out) {
    bool taken = false;
    touchpanel_event event{};
    // Most cycles find nothing queued, and see so without the lock.
    if (queued_.load(std::memory_order_acquire) != 0) {
        pthread_mutex_lock(&queueMutex);
        if (!eventQueue.empty()) {
            event = eventQueue.front();
            eventQueue.pop_front();
            queued_.fetch_sub(1, std::memory_order_release);
            taken = true;
        }
        pthread_mutex_unlock(&queueMutex);
    }
    if (taken) {
        decode(event);
        // Counted after decoding, so whoever sees the count rise knows the coordinates already
        // hold this report.
        ++handled_;
    }
    copyOut(out);
}

void Touchpanel::getConfigMenuTouchState(touchstate* out) {
    bool taken = false;
    touchpanel_event event{};
    if (queued_.load(std::memory_order_acquire) != 0) {
        pthread_mutex_lock(&queueMutex);
        if (!eventQueue.empty()) {
            event = eventQueue.front();
            taken = true;
        }
        pthread_mutex_unlock(&queueMutex);
    }
    if (taken) {
        // Decoded from the local copy with the lock released, so the reader can keep appending
        // meanwhile.
        decode(event);
        // Only this thread removes elements, so the front is still the one
        // copied above.
        pthread_mutex_lock(&queueMutex);
        eventQueue.pop_front();
        queued_.fetch_sub(1, std::memory_order_release);
        pthread_mutex_unlock(&queueMutex);
        ++handled_;
    }
    copyOut(out);
}

// Slot 1, for example, sits in bytes 6 to 9: a raw X of 699 becomes 700 and is stored as 100.
void Touchpanel::decode(touchpanel_event& event) {
    event.data = event.report;
    for (unsigned k = 0; k < kSlots; ++k) {
        const unsigned rawX = half(event.data + 2 + 4 * k);
        const unsigned rawY = half(event.data + 4 + 4 * k);
        // X alone decides whether the slot is empty; its Y is then ignored.
        if (rawX == kEmptySlot) {
            setX(k, 0);
            setY(k, 0);
        } else {
            // The added 1 keeps a touch at the panel's raw 0 apart from a
            // free slot.
            setX(k, rawX + 1);
            setY(k, rawY + 1);
        }
    }
    // Saved before the recount overwrites it. Both counts change only here and in their setters,
    // so calls that find an empty queue repeat the same pair.
    oldNumTouches = numTouches;
    unsigned char n = 0;
    for (unsigned k = 0; k < kSlots; ++k)
        if (x[k] != 0 || y[k] != 0) ++n;
    numTouches = n;
}

void Touchpanel::copyOut(touchstate* out) const {
    for (unsigned k = 0; k < kSlots; ++k) {
        out->x[k] = x[k];
        out->y[k] = y[k];
    }
    out->numTouches = numTouches;
    out->oldNumTouches = oldNumTouches;
}

void Touchpanel::setX(unsigned slot, std::uint32_t raw) {
    if (slot < kSlots) x[slot] = mirror(raw, kWidth);
}

void Touchpanel::setY(unsigned slot, std::uint32_t raw) {
    if (slot < kSlots) y[slot] = mirror(raw, kHeight);
}

std::uint32_t Touchpanel::getX(unsigned slot) const { return slot < kSlots ? x[slot] : 0; }

std::uint32_t Touchpanel::getY(unsigned slot) const { return slot < kSlots ? y[slot] : 0; }

void Touchpanel::addToEventQueue(touchpanel_event event) {
    pthread_mutex_lock(&queueMutex);
    eventQueue.push_back(event);
    queued_.fetch_add(1, std::memory_order_release);
    pthread_mutex_unlock(&queueMutex);
}

std::size_t Touchpanel::queueLength() {
    pthread_mutex_lock(&queueMutex);
    const std::size_t n = eventQueue.size();
    pthread_mutex_unlock(&queueMutex);
    return n;
}

void* Touchpanel::touchscreen_thread(void* arg) {
    static_cast<Touchpanel*>(arg)->readLoop();
    return nullptr;
}

void Touchpanel::readLoop() {
    std::fputs("Touch panel started.\n", stdout);
    // Flushed before the flag is set, so the line is already out when hasAnnounced() turns true.
    std::fflush(stdout);
    announced_.store(true);
    // Only the arrival of an event matters, not its contents.
    ReportReader::run(
        stop_, eventFd, panelFd, sizeof touchpanel_event::report,
        {"Touch panel error.\n", "Touch panel read error.\n", "Touch panel report could not be read.\n"},
        [](const unsigned char*, std::size_t) { return true; },
        [this](const unsigned char* report) {
            // The loop reuses its buffer for the next report, so the bytes are copied into an
            // event of their own.
            touchpanel_event event{};
            std::memcpy(event.report, report, sizeof event.report);
            addToEventQueue(event);
        },
        [this] { ++handled_; });
}

// Inverse of decode: x = 100 is written as 699 (bytes 0xBB 0x02) and comes back as 100. A position
// at or past the far edge is written as raw 0 and comes back one pixel inside, 800 as 799.
touchpanel_event Touchpanel::encode(const touchstate& screen) {
    touchpanel_event e{};
    for (unsigned k = 0; k < kSlots; ++k) {
        std::uint32_t rawX = 0xFFFF, rawY = 0xFFFF;
        // One nonzero coordinate makes a touch: x = 0 with y = 50 is written as raw X 799, which
        // decodes to 0 again.
        if (screen.x[k] != 0 || screen.y[k] != 0) {
            // Decoding adds 1 and mirrors: x = 800 - (X + 1).
            rawX = screen.x[k] >= kWidth ? 0 : kWidth - 1 - screen.x[k];
            rawY = screen.y[k] >= kHeight ? 0 : kHeight - 1 - screen.y[k];
        }
        unsigned char* slot = e.report + 2 + 4 * k;
        slot[0] = static_cast<unsigned char>(rawX & 0xFF);
        slot[1] = static_cast<unsigned char>(rawX >> 8);
        slot[2] = static_cast<unsigned char>(rawY & 0xFF);
        slot[3] = static_cast<unsigned char>(rawY >> 8);
    }
    return e;
}
