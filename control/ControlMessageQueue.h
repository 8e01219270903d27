#pragma once
// The control messages of one update cycle, in creation order, in fixed
// storage: the cycle runs many thousand times a second and must not
// allocate.

#include <cstddef>

#include "control/ControlMessage.h"

class ControlMessageQueue {
public:
    // The most one cycle can find: a change on each of the six strings of
    // the neck; per touch slot on the pad a release of the touch and of the
    // ball, or a press, and a drag; one ball step or drag; and per slot and
    // string band a press, drag or release.
    static constexpr std::size_t kStrings = 6;
    static constexpr std::size_t kSlots = 5;
    static constexpr std::size_t kCapacity = kStrings + 2 * kSlots + kSlots + 1 + kStrings * kSlots;

    void push(const control_message_t& m) {
        if (count_ < kCapacity) messages_[count_++] = m;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    control_message_t* begin() { return messages_; }
    control_message_t* end() { return messages_ + count_; }
    void clear() { count_ = 0; }

private:
    control_message_t messages_[kCapacity];
    std::size_t count_ = 0;
};
