#pragma once
// The loop both device readers run on their thread: the neck and the touch
// panel each have an event device that says something changed and a second
// device from which the change is read as one report of a fixed size.
//
// Each pass waits for the event device (or the stop signal), reads one event
// record and, when the event calls for it, waits for and reads the report
// and hands it on. A device that fails, has ended or hangs up stays readable
// for ever: it is retried at a slow pace instead of spinning. A report
// shorter than its size is never handed on (it would place touches or
// buttons nobody pressed); `dropped` is told of it instead.

#include <cstddef>
#include <functional>

#include "input/StopSignal.h"

class ReportReader {
public:
    // The reader's lines for the console (each ends with its newline).
    struct Messages {
        const char* waitFailed;    // the wait on the event device failed
        const char* readFailed;    // reading the event device failed
        const char* reportFailed;  // the report could not be read whole
    };
    // Whether an event record of `length` bytes calls for a report.
    using Wanted = bool (*)(const unsigned char* event, std::size_t length);
    // Takes one whole report.
    using Deliver = std::function<void(const unsigned char* report)>;
    // Told of each report that could not be read whole.
    using Dropped = std::function<void()>;

    static constexpr std::size_t kLargestReport = 64;

    // Runs until `stop` is raised. `reportSize` is at most kLargestReport.
    static void run(const StopSignal& stop, int eventFd, int reportFd, std::size_t reportSize,
                    const Messages& messages, Wanted wanted, const Deliver& deliver, const Dropped& dropped);
};
