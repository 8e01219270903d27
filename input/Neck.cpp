/*
 * Turns raw reports of the neck's button matrix into one fret number per string and hands them
 * from a reader thread to the caller. The thread waits for key events, decodes each report it is
 * given and appends the result to a mutex-guarded queue. getNeckState takes at most one entry per
 * call, so quick changes reach the caller one after another instead of being merged. The reader
 * thread touches only the queue, not the current frets in stringButton.
 */
#include "input/Neck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "board/Board.h"
#include "board/Mutex.h"
#include "input/InputEvent.h"
#include "input/ReportReader.h"

namespace {

int openDevice(const char* device) {
    const int fd = open(board::path(device).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::fputs("Neck could not be opened.\n", stderr);
    return fd;
}

}  // namespace

// The thread starts last because it uses both descriptors and the mutex at once.
Neck::Neck() {
    eventFd = openDevice("/dev/event3");
    matrixFd = openDevice("/dev/keyboard144");
    for (unsigned char& f : stringButton) f = 0;
    board::initialiseMutex(queueMutex, stderr, "Unable to initialise neck mutex.");
    if (pthread_create(&thread_, nullptr, &Neck::keyboard_thread, this) == 0)
        threadStarted_ = true;
    else
        std::fputs("Neck reader could not be started.\n", stderr);
}

// The join must come before the closes and the mutex's destruction, as the reader may use them
// until it returns.
Neck::~Neck() {
    stop_.raise();
    if (threadStarted_) pthread_join(thread_, nullptr);
    if (eventFd >= 0) close(eventFd);
    if (matrixFd >= 0) close(matrixFd);
    pthread_mutex_destroy(&queueMutex);
}

// With nothing queued, the frets of the last applied report are returned again.
void Neck::getNeckState(neckstate* out, bool leftHanded) {
    bool taken = false;
    neckstate front{};
    // Most cycles find nothing queued, and see so without the lock.
    if (queued_.load(std::memory_order_acquire) != 0) {
        pthread_mutex_lock(&queueMutex);
        if (!eventQueue.empty()) {
            front = eventQueue.front();
            taken = true;
        }
        pthread_mutex_unlock(&queueMutex);
    }

    if (taken) {
        for (unsigned s = 0; s < kStrings; ++s) setStringButton(s, front.fret[s]);
        // Only this thread removes elements, so the front is still the one
        // copied above.
        pthread_mutex_lock(&queueMutex);
        eventQueue.pop_front();
        queued_.fetch_sub(1, std::memory_order_release);
        pthread_mutex_unlock(&queueMutex);
        ++handled_;
    }

    for (unsigned s = 0; s < kStrings; ++s) {
        // Left-handed mode mirrors only the output: with six strings, string 0 lands in slot 5,
        // while stringButton keeps the matrix order.
        if (leftHanded)
            out->fret[kStrings - 1 - s] = stringButton[s];
        else
            out->fret[s] = stringButton[s];
    }
}

// Out-of-range values are dropped and the string keeps its previous fret; 0 means no fret pressed.
void Neck::setStringButton(unsigned string, unsigned fret) {
    if (string < kStrings && fret <= kFrets) stringButton[string] = static_cast<unsigned char>(fret);
}

unsigned char Neck::getStringButton(unsigned string) const {
    return string < kStrings ? stringButton[string] : 0;
}

void Neck::addToEventQueue(neckstate state) {
    pthread_mutex_lock(&queueMutex);
    eventQueue.push_back(state);
    // Counted under the lock, so queued_ matches the queue's size whenever the mutex is free.
    queued_.fetch_add(1, std::memory_order_release);
    pthread_mutex_unlock(&queueMutex);
}

std::size_t Neck::queueLength() {
    pthread_mutex_lock(&queueMutex);
    const std::size_t n = eventQueue.size();
    pthread_mutex_unlock(&queueMutex);
    return n;
}

neckstate Neck::decodeReport(const unsigned char* report) {
    neckstate state{};
    for (unsigned s = 0; s < kStrings; ++s) {
        // Byte s holds frets 1..8 of string s, byte 6 + s frets 9..16 and
        // byte 12 + s frets 17..24; bit 0 is the lowest fret of each group.
        for (unsigned group = 0; group < 3; ++group) {
            const unsigned char bits = report[group * kStrings + s];
            // Later bits overwrite earlier ones, so the highest pressed fret wins: 0x05 in byte 7
            // sets string 1 to fret 9, then 11.
            for (unsigned j = 0; j < 8; ++j)
                if (bits & (1u << j)) state.fret[s] = static_cast<unsigned char>(group * 8 + j + 1);
        }
    }
    return state;
}

void* Neck::keyboard_thread(void* arg) {
    static_cast<Neck*>(arg)->readLoop();
    return nullptr;
}

void Neck::readLoop() {
    std::fputs("Neck started.\n", stdout);
    std::fflush(stdout);
    announced_.store(true);
    // Any change of the matrix sends a key event; the driver hands out whole
    // records, and anything shorter carries no type.
    ReportReader::run(
        stop_, eventFd, matrixFd, kReportSize,
        {"Neck error.\n", "Neck read error.\n", "Neck matrix could not be read.\n"},
        [](const unsigned char* event, std::size_t length) {
            // The length is tested first, so fromBytes never decodes a partial record.
            return length == InputEvent::kSize && InputEvent::fromBytes(event).type == InputEvent::kKeyType;
        },
        [this](const unsigned char* report) { addToEventQueue(decodeReport(report)); }, [this] { ++handled_; });
}
