#pragma once
// Reader of the five-point touch panel over the 800 x 600 screen.
//
// The panel's driver offers an event device that signals a new report and a
// report device from which the positions of all five touch slots are read as
// one 22-byte block. A background thread (touchscreen_thread) queues every
// report as it arrives; the main thread decodes one report per call into
// screen coordinates (getTouchState in play mode, getConfigMenuTouchState in
// the menu loops).
//
// Threads: the reader thread only appends to eventQueue, the main thread
// only takes from it; queueMutex is held while one element moves and never
// across I/O. Coordinates and counts belong to the main thread.

#include <atomic>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <deque>

#include "input/StopSignal.h"

// One snapshot of the five touch slots in screen pixels; a slot at (0, 0) is
// free.
struct touchstate {
    std::uint32_t x[5];
    std::uint32_t y[5];
    unsigned char numTouches;
    unsigned char oldNumTouches;  // numTouches before the last decoded report
};

// One raw report as read from the panel. Little-endian: bytes 0..1 unused,
// then for slot k an X at byte 2 + 4k and a Y at byte 4 + 4k; X = 0xFFFF
// marks an empty slot.
struct touchpanel_event {
    unsigned char report[22];
    // Whoever decodes an event points this at the report of the copy it
    // holds; a queued copy's pointer means nothing.
    unsigned char* data;
};

class Touchpanel {
public:
    static constexpr unsigned kSlots = 5;
    static constexpr std::uint32_t kWidth = 800;
    static constexpr std::uint32_t kHeight = 600;
    static constexpr std::size_t kReportSize = sizeof(touchpanel_event::report);

    // Opens "/dev/event2" and "/dev/nastech_ts" and starts the reader.
    Touchpanel();
    // Stops and joins the reader, then closes both devices.
    ~Touchpanel();
    Touchpanel(const Touchpanel&) = delete;
    Touchpanel& operator=(const Touchpanel&) = delete;

    // Decode at most one queued report, then copy the current state to
    // `out`. The first removes the report before decoding it, the second
    // after; the results are the same.
    void getTouchState(touchstate* out);
    void getConfigMenuTouchState(touchstate* out);

    // Store a raw panel value as a screen coordinate: the panel's axes run
    // opposite to the screen's, so the value is mirrored; 0 stays 0 (free)
    // and values beyond the screen are held at its edge. Slots above 4 are
    // ignored.
    void setX(unsigned slot, std::uint32_t raw);
    void setY(unsigned slot, std::uint32_t raw);
    // 0 for a slot that does not exist.
    std::uint32_t getX(unsigned slot) const;
    std::uint32_t getY(unsigned slot) const;
    unsigned char getNumTouches() const { return numTouches; }
    unsigned char getOldNumTouches() const { return oldNumTouches; }
    void setNumTouches(unsigned char n) { numTouches = n; }
    void setOldNumTouches(unsigned char n) { oldNumTouches = n; }

    void addToEventQueue(touchpanel_event event);

    // The raw report that decodes to these screen positions (free slots are
    // (0, 0)): what stand-ins for the panel, the simulator and the tests,
    // feed the reader.
    static touchpanel_event encode(const touchstate& screen);
    // Reports waiting for the main thread.
    std::size_t queueLength();
    // Reports this reader has finished with since it started: taken from
    // the queue by the main thread, or dropped by the reader because they
    // could not be read whole. Only ever grows; any thread may read it, so
    // that whoever writes the device can tell when the program has seen
    // everything it was sent.
    std::uint64_t reportsHandled() const { return handled_.load(); }

    // The reader loop; its argument is the Touchpanel. Returns only when the
    // Touchpanel is being destroyed.
    static void* touchscreen_thread(void* arg);

    std::uint32_t x[kSlots];
    std::uint32_t y[kSlots];
    unsigned char numTouches = 0;
    unsigned char oldNumTouches = 0;
    std::deque<touchpanel_event> eventQueue;
    // How many elements eventQueue holds: changed under queueMutex with it,
    // read without it, so that the main thread finds an empty queue
    // without taking the lock.
    std::atomic<std::size_t> queued_{0};
    pthread_mutex_t queueMutex;
    int eventFd = -1;
    int panelFd = -1;

    // Whether the reader thread has printed its start-up line (so that a
    // caller watching standard output knows no more of it is coming).
    bool hasAnnounced() const { return announced_.load(); }

private:
    void decode(touchpanel_event& event);
    void copyOut(touchstate* out) const;
    void readLoop();

    StopSignal stop_;
    pthread_t thread_{};
    bool threadStarted_ = false;
    std::atomic<bool> announced_{false};
    std::atomic<std::uint64_t> handled_{0};
};
