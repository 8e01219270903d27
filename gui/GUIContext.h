#pragma once
// The kit's current drawing state as the display driver reads it: the
// foreground and background colour indices and the draw mode (bit 0 XOR,
// bit 1 transparent).

struct GUI_CONTEXT {
    unsigned ColorIndex;
    unsigned BkColorIndex;
    int DrawMode;
};

extern GUI_CONTEXT GUI_Context;
