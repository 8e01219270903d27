#pragma once
// Paces the program's play loop at a stated number of cycles a second.
//
// The instrument runs that loop unpaced, many thousand cycles a second, and
// the loop counts its cycles for the ball: a throw is a lift within 1,500
// cycles of the last drag, and a travelling ball takes a step every 500 or
// so. Run at a board-like rate the ball feels as on the instrument; run
// unpaced on a PC it would spin a core for nothing. So the cycles run in
// bursts of two milliseconds' worth, each followed by a sleep until the
// schedule is due again: 500 sleeps a second, half as many as the simulator
// once spent on a loop a thousand times slower, so that the board's pace
// costs no more than that did.

#include <chrono>

class LoopPacer {
public:
    using Clock = std::chrono::steady_clock;

    // About the board's pace: a throw registers between two panel reports
    // and a travelling ball steps every 10 ms.
    static constexpr unsigned kDefaultRate = 50000;
    static constexpr unsigned kMinRate = 100;
    static constexpr unsigned kMaxRate = 1000000;

    explicit LoopPacer(unsigned cyclesPerSecond);

    // Called once per loop cycle; at the end of a burst sleeps until the
    // next burst is due.
    void cycle();

    unsigned rate() const { return rate_; }
    unsigned burst() const { return burst_; }

private:
    unsigned rate_;
    unsigned burst_;  // cycles between two sleeps
    unsigned inBurst_ = 0;
    Clock::duration burstTime_;
    Clock::time_point due_{};
    bool started_ = false;
};
