#include "sim/LoopPacer.h"

#include <algorithm>
#include <thread>

namespace {

// A loop that fell this far behind (a busy machine, a debugger) starts its
// schedule afresh instead of racing to catch up.
constexpr auto kMostBehind = std::chrono::milliseconds(20);

}  // namespace

LoopPacer::LoopPacer(unsigned cyclesPerSecond)
    : rate_(std::clamp(cyclesPerSecond, kMinRate, kMaxRate)),
      burst_(std::max(1u, rate_ / 500)),
      burstTime_(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(
          static_cast<long long>(burst_) * 1000000000LL / static_cast<long long>(rate_)))) {}

void LoopPacer::cycle() {
    if (!started_) {
        started_ = true;
        due_ = Clock::now();
    }
    if (++inBurst_ < burst_) return;
    inBurst_ = 0;
    due_ += burstTime_;
    const Clock::time_point now = Clock::now();
    if (now - due_ > kMostBehind) {
        due_ = now;
        return;
    }
    if (due_ > now) std::this_thread::sleep_until(due_);
}
