#pragma once
// A FIFO standing at the path of a character device, so that a test can
// feed a reader the bytes its driver would hand out.
//
// The test keeps the FIFO open for reading and writing itself: the reader's
// read-only open then returns at once instead of waiting for a writer, and
// the reader never sees end-of-file while the test lives.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class FifoDevice {
public:
    explicit FifoDevice(const std::string& path);
    ~FifoDevice();
    FifoDevice(const FifoDevice&) = delete;
    FifoDevice& operator=(const FifoDevice&) = delete;

    void write(const std::vector<unsigned char>& bytes);
    // Bytes written and not yet read by anyone.
    int pending() const;
    // Waits until the reader has taken every byte written so far.
    bool waitDrained(std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

private:
    int fd_ = -1;
};

// Polls `condition` until it holds or the deadline passes; returns whether it
// held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));
