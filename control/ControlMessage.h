#pragma once
// The events of the performance controller: one record per change that an
// update cycle found, handled in creation order within the same cycle.

#include <cstdint>

struct coord {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

enum control_message_kind : int {
    BUTTON_PRESSED = 0,
    BUTTON_RELEASED = 1,
    BALL_PRESSED = 2,
    BALL_DRAGGED = 3,
    BALL_RELEASED = 4,
    BALL_PUSHED = 5,
    BALL_MOVED = 6,
    TOUCH_PRESSED = 7,
    TOUCH_DRAGGED = 8,
    TOUCH_RELEASED = 9,
    STRING_PRESSED = 10,
    STRING_DRAGGED = 11,
    STRING_RELEASED = 12,
};

struct control_message_t {
    int type = 0;
    coord position;
    int string = 0;
    int fret = 0;
    int touch = 0;
};
