#pragma once
// The kit's current drawing state as the display driver reads it: the
// foreground and background colour indices and the draw mode (bit 0 XOR,
// bit 1 transparent).

enum {
    GUI_DRAWMODE_XOR_BIT = 1,
    GUI_DRAWMODE_TRANS_BIT = 2,
};

struct GUI_CONTEXT {
    unsigned ColorIndex;
    unsigned BkColorIndex;
    int DrawMode;
};

extern GUI_CONTEXT GUI_Context;
