// The kit's frame window and its client area.

#include <algorithm>
#include <memory>
#include <string>

#include "gui/DrawContext.h"
#include "gui/FRAMEWIN.h"
#include "gui/WindowManager.h"

namespace {

constexpr int kDefaultBorder = 3;

// Adds to the public fields the title's storage, which pTitle points into, the caller's own
// callback for the client area, and the state of a drag.
struct FrameRecord : FRAMEWIN_Obj {
    std::string title;
    WM_CALLBACK* clientCallback = nullptr;
    bool dragging = false;
    int dragX = 0, dragY = 0;  // screen position of the last drag step
};

FrameRecord* frameOf(gui::Window* w) {
    if (w == nullptr || w->kind != gui::WindowKind::FrameWindow) return nullptr;
    // The void pointer was stored as a FRAMEWIN_Obj pointer, so it must be cast back to that type
    // first and only then down to the full record.
    return static_cast<FrameRecord*>(static_cast<FRAMEWIN_Obj*>(w->object.get()));
}

// The frame a handle stands for: the frame itself or its client window.
WM_HWIN frameHandle(WM_HWIN h) {
    gui::WindowManager& wm = gui::windowManager();
    gui::Window* w = wm.find(h);
    if (w == nullptr) return 0;
    if (frameOf(w) != nullptr) return h;
    gui::Window* p = wm.find(w->parent);
    FrameRecord* f = frameOf(p);
    // Comparing with hClient keeps other children of the frame from being taken for its client
    // area; they yield 0.
    return f != nullptr && f->hClient == h ? p->handle : 0;
}

FrameRecord* record(WM_HWIN h) { return frameOf(gui::windowManager().find(frameHandle(h))); }

// Four pixels are added to the font height, so a font 16 high gives a title of 20. A hidden title
// takes no room.
int titleHeight(const FrameRecord& f) { return f.TitleVisible ? f.pFont->YSize + 4 : 0; }

// Puts the client window inside the border and below the title.
void layout(WM_HWIN frame, FrameRecord& f) {
    const int inset = f.BorderSize;
    // A frame at (100, 50), 200 by 120, with border 3 and title height 20 puts its client at (103,
    // 73) with 194 by 94 pixels. A frame too small for its border and title gets a client size of
    // 0 rather than a negative one.
    const int x = WM_GetWindowOrgX(frame) + inset, y = WM_GetWindowOrgY(frame) + inset + titleHeight(f);
    const int w = std::max(0, WM_GetWindowSizeX(frame) - 2 * inset);
    const int h = std::max(0, WM_GetWindowSizeY(frame) - 2 * inset - titleHeight(f));
    WM_SetWindowPos(f.hClient, x, y, w, h);
    WM_InvalidateWindow(frame);
}

void clientCallback(WM_MESSAGE* msg) {
    // Until FRAMEWIN_CreateEx has stored hClient, no record is found here. Messages that arrive
    // while the client window is being created therefore get the default handling and do not reach
    // the caller's callback.
    FrameRecord* f = record(msg->hWin);
    if (f == nullptr) {
        WM_DefaultProc(msg);
        return;
    }
    if (msg->MsgId == WM_PAINT) {
        gui::DrawContext& dc = gui::context();
        const GUI_COLOR bk = dc.bkColor();
        // The area is filled before the caller's callback runs, so the callback draws on top and
        // need not clear. The previous background colour is back in place by then.
        dc.setBkColor(f->ClientColor);
        dc.clear();
        dc.setBkColor(bk);
    }
    if (f->clientCallback != nullptr) {
        f->clientCallback(msg);
    } else {
        // Without a callback from the caller, the client acts as a plain coloured area.
        WM_DefaultProc(msg);
    }
}

void frameCallback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    FrameRecord* f = record(h);
    if (f == nullptr) {
        WM_DefaultProc(msg);
        return;
    }
    switch (msg->MsgId) {
        case WM_PAINT: {
            gui::DrawContext& dc = gui::context();
            const GUI_COLOR colour = dc.color();
            const GUI_FONT* font = dc.font();
            const int mode = dc.textMode();
            GUI_RECT r;
            dc.clientRect(&r);
            dc.setColor(f->FrameColor);
            dc.setPenSize(1);
            // Draws the border as nested frames one pixel wide, each a pixel further in; a border
            // of 0 draws none.
            for (int i = 0; i < f->BorderSize; ++i) dc.drawFrame(r.x0 + i, r.y0 + i, r.x1 - i, r.y1 - i);
            if (f->TitleVisible) {
                const int b = f->BorderSize, t = titleHeight(*f);
                dc.setColor(f->TitleColor);
                // The bar ends on row b + t - 1, directly above the first client row that layout
                // computes from the same title height.
                dc.fillRect(b, b, r.x1 - b, b + t - 1);
                dc.setColor(f->TitleTextColor);
                dc.setFont(f->pFont);
                dc.setTextMode(GUI_TEXTMODE_TRANS);
                const GUI_RECT title{static_cast<short>(b + 4), static_cast<short>(b), static_cast<short>(r.x1 - b),
                                     static_cast<short>(b + t - 1)};
                dc.drawStringInRect(f->pTitle, title, GUI_TA_LEFT | GUI_TA_VCENTER);
            }
            dc.setColor(colour);
            dc.setFont(font);
            dc.setTextMode(mode);
            break;
        }
        case WM_TOUCH: {
            // A movable frame follows a finger that holds its title or border.
            const auto* state = static_cast<const GUI_PID_STATE*>(msg->Data.p);
            if (!f->Moveable || state == nullptr) break;
            // The touch position is relative to the frame, which itself moves during the drag.
            // Adding the origin gives a position that changes only with the finger.
            const int sx = state->x + WM_GetWindowOrgX(h), sy = state->y + WM_GetWindowOrgY(h);
            if (!state->Pressed) {
                f->dragging = false;
            } else if (!f->dragging) {
                // The first touch only starts the drag: there is no earlier position to measure
                // from yet, and the two lines after the branches record it.
                f->dragging = true;
                WM_SetCapture(h, 1);
            } else {
                // Moves by the difference since the last step: a finger going from (120, 60) to
                // (125, 58) shifts the frame by 5 and -2.
                WM_MoveWindow(h, sx - f->dragX, sy - f->dragY);
            }
            f->dragX = sx;
            f->dragY = sy;
            break;
        }
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

// A handle that is not a frame comes back unchanged, so callers can use the result for any kind of
// window.
WM_HWIN WM_GetClientWindow(WM_HWIN window) {
    FrameRecord* f = frameOf(gui::windowManager().find(window));
    return f != nullptr ? f->hClient : window;
}

WM_HWIN FRAMEWIN_CreateEx(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int winFlags, int exFlags, int id,
                          const char* title, WM_CALLBACK* clientCallbackOfCaller) {
    auto r = std::make_shared<FrameRecord>();
    r->Widget = WIDGET{id, 0};
    r->hClient = 0;
    r->ClientColor = 0x404040;
    r->FrameColor = GUI_GRAY;
    r->TitleColor = GUI_LIGHTBLUE;
    r->TitleTextColor = GUI_WHITE;
    r->BorderSize = kDefaultBorder;
    r->TitleVisible = 1;
    r->Moveable = (exFlags & FRAMEWIN_CF_MOVEABLE) != 0;
    r->pFont = FRAMEWIN_GetDefaultFont();
    r->title = title ? title : "";
    r->pTitle = r->title.data();
    r->clientCallback = clientCallbackOfCaller;
    // r holds the record until the function returns, so f stays valid after object has been handed
    // over.
    FrameRecord* f = r.get();
    std::shared_ptr<void> object(r, static_cast<FRAMEWIN_Obj*>(r.get()));
    gui::WindowManager& wm = gui::windowManager();
    // The client is made before the frame is shown, so that both appear
    // together.
    const unsigned flags = static_cast<unsigned>(winFlags);
    const WM_HWIN frame = wm.createWidget(x0, y0, xSize, ySize, parent, flags & ~static_cast<unsigned>(WM_CF_SHOW),
                                          frameCallback, gui::WindowKind::FrameWindow, id, std::move(object));
    if (frame == 0) return 0;
    // Created with no size, as layout places it next. Of the caller's flags only WM_CF_MEMDEV is
    // passed on. The client always carries the show flag, so showing the frame is the one
    // remaining step.
    f->hClient = WM_CreateWindowAsChild(0, 0, 0, 0, frame, WM_CF_SHOW | (flags & WM_CF_MEMDEV), clientCallback, 0);
    // Must follow the assignment of hClient, the window it positions.
    layout(frame, *f);
    if (flags & WM_CF_SHOW) WM_ShowWindow(frame);
    return frame;
}

void FRAMEWIN_SetTitleVis(WM_HWIN h, int visible) {
    if (FrameRecord* f = record(h)) {
        f->TitleVisible = visible != 0;
        // h may be the client's handle, while layout has to measure the frame. The client grows or
        // shrinks by the title height.
        layout(frameHandle(h), *f);
    }
}

void FRAMEWIN_SetClientColor(WM_HWIN h, GUI_COLOR colour) {
    if (FrameRecord* f = record(h)) {
        f->ClientColor = colour;
        // The colour is used only when the client area is painted, so the frame itself needs no
        // repaint.
        WM_InvalidateWindow(f->hClient);
    }
}

void FRAMEWIN_SetBorderSize(WM_HWIN h, int size) {
    if (FrameRecord* f = record(h)) {
        // A negative size would place the client outside the frame.
        f->BorderSize = std::max(0, size);
        layout(frameHandle(h), *f);
    }
}

int FRAMEWIN_GetDefaultBorderSize(void) { return kDefaultBorder; }
const GUI_FONT* FRAMEWIN_GetDefaultFont(void) { return &GUI_Font16B_ASCII; }
