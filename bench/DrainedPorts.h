#pragma once
// A temporary root whose serial ports are FIFOs that a thread keeps drained,
// as a fast serial port would; the board seam and the working directory
// point at it while the object lives.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class DrainedPorts {
public:
    DrainedPorts();
    ~DrainedPorts();
    DrainedPorts(const DrainedPorts&) = delete;
    DrainedPorts& operator=(const DrainedPorts&) = delete;

    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::vector<int> readers_;
    std::atomic<bool> stop_{false};
    std::thread drain_;
};

// Runs `make` with standard output silenced (start-up lines of the objects
// would otherwise break into the benchmark's table).
template <class Make>
auto quietly(Make make) -> decltype(make());
void silenceStdout(bool on);

template <class Make>
auto quietly(Make make) -> decltype(make()) {
    silenceStdout(true);
    auto result = make();
    silenceStdout(false);
    return result;
}
