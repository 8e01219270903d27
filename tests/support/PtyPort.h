#pragma once
// A pseudo-terminal standing in for a serial device: the slave side is
// linked at a path where the program expects the device, and a background
// thread collects every byte the program writes to it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<unsigned char>;

class PtyPort {
public:
    // Creates the pty and a symbolic link to its slave at `linkPath`.
    explicit PtyPort(const std::string& linkPath);
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // Waits (up to a deadline) until at least `count` bytes have arrived and
    // returns exactly the first `count` bytes collected, removing them.
    Bytes take(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // Whether `pattern` has arrived (nothing is removed).
    bool received(const Bytes& pattern);
    // Everything collected so far, removed.
    Bytes takeAll();
    // Waits until `marker` arrives and returns everything before it (the
    // marker itself is removed too). Used to show that nothing else was
    // written: write a known message after the one under test.
    Bytes takeUntil(const Bytes& marker, std::chrono::milliseconds deadline = std::chrono::seconds(10));

private:
    void run();

    int master_ = -1;
    int wake_[2] = {-1, -1};
    std::string link_;
    std::mutex mutex_;
    std::condition_variable cv_;
    Bytes received_;
    bool stop_ = false;
    std::thread reader_;
};

std::string hex(const Bytes& b);
Bytes operator+(Bytes a, const Bytes& b);
