#pragma once
// Wakes and ends a reader thread that waits on an input device.
//
// The reader threads block until their device has data, which may never
// happen; a plain flag would not be seen until then. The signal is a pipe
// whose read end sits in the same wait as the device, so raising it ends the
// wait at once. Should the pipe be unavailable, waits fall back to short
// time-outs and look at the flag in between.

#include <atomic>

class StopSignal {
public:
    enum class Wait { Ready, Stopped, Failed };

    // How long a reader waits before it tries a failing or ended device
    // again: slow enough to cost nothing, quick enough for a device that
    // comes back.
    static constexpr int kRetryPauseMs = 250;

    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Asks the waiting thread to end. Safe from any thread.
    void raise();
    bool raised() const { return raised_.load(); }

    // Waits without a time-out until `fd` is readable (Ready) or the signal
    // is raised (Stopped). A negative descriptor is never readable. Failed
    // leaves errno as the wait set it.
    Wait waitReadable(int fd) const;

    // How a pause ended: its time ran out, or the signal was raised first.
    enum class Pause { Elapsed, Stopped };

    // Sleeps for `milliseconds` unless the signal is raised first. Readers
    // pace their retries of a device that keeps failing or has ended with
    // it, instead of spinning.
    Pause pause(int milliseconds) const;

private:
    int pipe_[2] = {-1, -1};
    std::atomic<bool> raised_{false};
};
