#pragma once
// An ordered set of touch slots (0..4) in fixed storage: which touches hold
// the pad, the ball or a string band, oldest first. The update cycle adds
// and removes slots many times a second, so nothing here allocates.

#include <algorithm>
#include <cstddef>

class TouchSlots {
public:
    static constexpr std::size_t kCapacity = 5;  // the panel reports five touches

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    unsigned front() const { return slots_[0]; }
    unsigned back() const { return slots_[count_ - 1]; }
    const unsigned* begin() const { return slots_; }
    const unsigned* end() const { return slots_ + count_; }
    bool contains(unsigned slot) const { return std::find(begin(), end(), slot) != end(); }

    // Appends a slot; a slot already held, or one beyond the five, is ignored.
    void push_back(unsigned slot) {
        if (count_ < kCapacity && !contains(slot)) slots_[count_++] = slot;
    }
    // Removes a slot, keeping the order of the others.
    void remove(unsigned slot) {
        unsigned* e = std::remove(slots_, slots_ + count_, slot);
        count_ = static_cast<std::size_t>(e - slots_);
    }
    void clear() { count_ = 0; }

private:
    unsigned slots_[kCapacity] = {};
    std::size_t count_ = 0;
};
