#pragma once
// The neck's and the touch panel's devices as the simulator feeds them:
// FIFOs standing at the devices' paths, written in the drivers' own formats
// (an input event, then the 18-byte matrix report or the 22-byte panel
// report). The simulator keeps each FIFO open for reading and writing
// itself, so the readers never see end-of-file.
//
// Thread-safe: the window, the keyboard and a script may all press buttons.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "input/Touchpanel.h"

class InputDevices {
public:
    static constexpr int kStrings = 6;
    static constexpr int kFrets = 24;
    static constexpr int kFingers = 5;

    // `root` is the directory that stands for "/".
    explicit InputDevices(const std::string& root);
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Empty when every device stands; otherwise what went wrong.
    const std::string& error() const { return error_; }

    // Holds (or lets go of) one button of the neck; several buttons of a
    // string may be held, the highest sounds.
    void setButton(int string, int fret, bool held);
    // Holds exactly fret `fret` on the string, 0 lets the string go.
    void holdOnly(int string, int fret);
    bool isHeld(int string, int fret) const;

    // Finger `id` down at, or moved to, panel pixel (x, y).
    void touch(int id, int x, int y);
    void lift(int id);
    // Every finger up, in one report.
    void liftAll();
    bool isTouching(int id) const;
    // Where finger `id` touches the panel ((0, 0) when it does not).
    std::pair<int, int> touchOf(int id) const;

    // Bytes written to the devices and not yet read by the readers.
    int pendingBytes() const;
    // Reports written whole (with their events) to the neck's and to the
    // panel's devices since they were made; only ever grow.
    std::uint64_t neckReportsSent() const { return neckSent_.load(); }
    std::uint64_t panelReportsSent() const { return panelSent_.load(); }

    // The matrix report of the buttons held: byte s has frets 1..8 of string
    // s, byte 6 + s frets 9..16, byte 12 + s frets 17..24, lowest fret in
    // bit 0.
    static void encodeNeck(const std::uint32_t held[kStrings], unsigned char report[18]);

private:
    void sendNeck();   // with mutex_ held
    void sendPanel();  // with mutex_ held
    // False when not every byte could be written.
    bool write(int fd, const unsigned char* data, std::size_t length);
    bool writeEvent(int fd);

    std::string error_;
    int neckEvents_ = -1, neckMatrix_ = -1, panelEvents_ = -1, panelReports_ = -1;
    mutable std::mutex mutex_;
    std::uint32_t held_[kStrings] = {};  // bit f - 1 = fret f
    touchstate fingers_{};
    std::atomic<std::uint64_t> neckSent_{0};
    std::atomic<std::uint64_t> panelSent_{0};
};
