#pragma once
// Reader of the neck: 6 strings by 24 frets of push buttons.
//
// The neck's driver offers an event device that signals a change of the
// button matrix and a matrix device from which all 144 buttons are read as
// one 18-byte report. A background thread (keyboard_thread) turns every
// change into a neckstate and queues it; the main thread takes one state per
// call with getNeckState.
//
// Threads: the reader thread only appends to eventQueue, the main thread
// only takes from it; queueMutex is held while one element moves and never
// across I/O. stringButton belongs to the main thread.

#include <atomic>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <deque>

#include "input/StopSignal.h"

// One snapshot of the neck: for each string 0..5 the highest held fret
// (1..24), or 0 when none of its buttons is held.
struct neckstate {
    unsigned char fret[6];
};

class Neck {
public:
    static constexpr unsigned kStrings = 6;
    static constexpr unsigned kFrets = 24;
    static constexpr std::size_t kReportSize = 18;

    // Opens "/dev/event3" and "/dev/keyboard144" and starts the reader.
    Neck();
    // Stops and joins the reader, then closes both devices.
    ~Neck();
    Neck(const Neck&) = delete;
    Neck& operator=(const Neck&) = delete;

    // Takes at most one queued state into stringButton, then copies the
    // current frets to `out`, mirrored string by string when `leftHanded`.
    void getNeckState(neckstate* out, bool leftHanded);
    // Frets above 24 and strings above 5 are ignored.
    void setStringButton(unsigned string, unsigned fret);
    // 0 for a string that does not exist.
    unsigned char getStringButton(unsigned string) const;
    void addToEventQueue(neckstate state);
    // States waiting for the main thread.
    std::size_t queueLength();
    // Reports this reader has finished with since it started: taken from
    // the queue by the main thread, or dropped by the reader because they
    // could not be read whole. Only ever grows; any thread may read it, so
    // that whoever writes the device can tell when the program has seen
    // everything it was sent.
    std::uint64_t reportsHandled() const { return handled_.load(); }

    // Decodes one matrix report; for each string the highest held fret wins,
    // as on a guitar.
    static neckstate decodeReport(const unsigned char* report);

    // The reader loop; its argument is the Neck. Returns only when the Neck
    // is being destroyed.
    static void* keyboard_thread(void* arg);

    unsigned char stringButton[kStrings];
    std::deque<neckstate> eventQueue;
    // How many elements eventQueue holds: changed under queueMutex with it,
    // read without it, so that the main thread finds an empty queue
    // without taking the lock.
    std::atomic<std::size_t> queued_{0};
    pthread_mutex_t queueMutex;
    int eventFd = -1;
    int matrixFd = -1;

    // Whether the reader thread has printed its start-up line (so that a
    // caller watching standard output knows no more of it is coming).
    bool hasAnnounced() const { return announced_.load(); }

private:
    void readLoop();

    StopSignal stop_;
    pthread_t thread_{};
    bool threadStarted_ = false;
    std::atomic<bool> announced_{false};
    std::atomic<std::uint64_t> handled_{0};
};
