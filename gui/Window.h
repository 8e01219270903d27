#pragma once
// One window of the kit's window manager.

#include <memory>
#include <vector>

#include "gui/Region.h"
#include "gui/WM.h"

namespace gui {

enum class WindowKind { Plain, Button, Text, FrameWindow };

struct Window {
    WM_HWIN handle = 0;
    WM_HWIN parent = 0;
    std::vector<WM_HWIN> children;  // bottom to top
    Rect rect{};                    // screen coordinates, inclusive
    WM_CALLBACK* callback = nullptr;
    bool visible = false;
    bool enabled = true;
    bool memoryDevice = false;  // composed off-screen, copied to the panel in one go
    bool transparent = false;   // windows beneath are painted under it
    // Whether the window's next paint sets every one of its pixels (a
    // button covered by an opaque bitmap): its off-screen composition then
    // need not start from what the panel shows. Null: not known.
    bool (*paintsEveryPixel)(WM_HWIN) = nullptr;
    bool deleting = false;
    int id = 0;
    std::vector<unsigned char> userData;
    Rect invalid{0, 0, -1, -1};  // screen coordinates; empty when valid
    WindowKind kind = WindowKind::Plain;
    // The widget record of a kit widget (see GUI_ALLOC_h2p), owned here.
    std::shared_ptr<void> object;
    // Dialogue boxes: the box's own window carries the status record.
    bool dialog = false;
    WM_DIALOG_STATUS* dialogStatus = nullptr;
};

}  // namespace gui
