/*
 * Turns change events into whole fixed-size reports, all on the calling thread. Each pass waits
 * for an event, reads its record, lets the caller's filter judge it, then reads the report and
 * either delivers it or signals the loss. Both waits also watch the stop signal, so raising it
 * ends the loop.
 */
#include "input/ReportReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "input/InputEvent.h"

void ReportReader::run(const StopSignal& stop, int eventFd, int reportFd, std::size_t reportSize,
                       const Messages& messages, Wanted wanted, const Deliver& deliver, const Dropped& dropped) {
    // Keeps the read below within its fixed 64-byte buffer.
    if (reportSize > kLargestReport) return;
    for (;;) {
        const StopSignal::Wait w = stop.waitReadable(eventFd);
        if (w == StopSignal::Wait::Stopped) return;
        if (w == StopSignal::Wait::Failed) {
            std::fputs(messages.waitFailed, stderr);
            if (stop.pause(StopSignal::kRetryPauseMs) == StopSignal::Pause::Stopped) return;
            continue;
        }

        unsigned char event[InputEvent::kSize];
        const ssize_t n = read(eventFd, event, sizeof event);
        if (n < 0 && errno == EAGAIN) continue;
        if (n < 0) std::fputs(messages.readFailed, stderr);
        // End of file (0) pauses like an error but prints nothing.
        if (n <= 0) {
            if (stop.pause(StopSignal::kRetryPauseMs) == StopSignal::Pause::Stopped) return;
            continue;
        }
        if (!wanted(event, static_cast<std::size_t>(n))) continue;

        // The report follows the event at once on the board; waiting for it
        // alongside the stop signal keeps the destructor from hanging on a
        // device that never answers.
        if (reportFd >= 0 && stop.waitReadable(reportFd) == StopSignal::Wait::Stopped) return;
        unsigned char report[kLargestReport];
        // With a negative reportFd this fails at once, so the event ends in dropped().
        const ssize_t got = read(reportFd, report, reportSize);
        if (got != static_cast<ssize_t>(reportSize)) {
            std::fputs(messages.reportFailed, stderr);
            dropped();
            continue;
        }
        deliver(report);
    }
}
