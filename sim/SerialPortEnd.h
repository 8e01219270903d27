#pragma once
// The far end of one of the instrument's serial ports: a pseudo-terminal
// whose slave stands where the program opens the port, and a thread that
// reads everything the program writes, records it to a file and hands it on
// with the time it arrived.
//
// The simulator keeps a slave descriptor open itself, so that the master
// never sees a hang-up while the program has the port closed (before it
// opens it, or around a soundbank update).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "input/StopSignal.h"

class SerialPortEnd {
public:
    using Clock = std::chrono::steady_clock;
    // Called on the reader thread for every piece read.
    using Receiver = std::function<void(const std::uint8_t* data, std::size_t length, Clock::time_point when)>;
    // Called once, on the reader thread, when the record file cannot be
    // written; recording stops there.
    using Failure = std::function<void(const std::string& message)>;

    // Stands the slave at `devicePath` (a symbolic link), appends every byte
    // to `recordPath` when it is not empty, and starts reading.
    SerialPortEnd(const std::string& devicePath, const std::string& recordPath, Receiver receiver,
                  Failure failed = {});
    ~SerialPortEnd();
    SerialPortEnd(const SerialPortEnd&) = delete;
    SerialPortEnd& operator=(const SerialPortEnd&) = delete;

    // Empty when the port stands; otherwise what went wrong.
    const std::string& error() const { return error_; }

    // Bytes read and handed on (the receiver has returned) so far.
    std::uint64_t bytesReceived() const { return bytes_.load(); }

private:
    void run();

    std::string link_;
    Receiver receiver_;
    Failure failed_;
    std::string recordPath_;
    std::string error_;
    int master_ = -1;
    int slave_ = -1;
    bool linked_ = false;  // the link at the device path is ours to remove
    std::FILE* record_ = nullptr;
    std::atomic<std::uint64_t> bytes_{0};
    StopSignal stop_;
    std::thread reader_;
};
