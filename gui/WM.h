#pragma once
// The window kit's window manager: a tree of windows under the desktop, each
// with a callback that receives messages. Handles are integers, 0 = none; a
// call with a handle that is 0 or no longer a window does nothing.

#include "gui/GUI.h"

// Message numbers.
enum {
    WM_CREATE = 1,
    WM_MOVE = 3,
    WM_SIZE = 6,
    WM_DELETE = 11,
    WM_TOUCH = 12,
    WM_KEY = 14,
    WM_PAINT = 15,
    WM_GET_ID = 21,
    WM_CAPTURE_RELEASED = 24,
    WM_INIT_DIALOG = 29,
    WM_NOTIFY_PARENT = 38,
    WM_USER = 0x400,
};

// Notification codes sent with WM_NOTIFY_PARENT.
enum {
    WM_NOTIFICATION_CLICKED = 1,
    WM_NOTIFICATION_RELEASED = 2,
    WM_NOTIFICATION_VALUE_CHANGED = 5,
};

// Creation flags.
enum {
    WM_CF_HIDE = 0,
    WM_CF_HASTRANS = 1,  // draws only part of its area: what lies beneath shows through
    WM_CF_SHOW = 2,
    WM_CF_MEMDEV = 4,
};

struct WM_KEY_INFO {
    int Key;
    int PressedCnt;
};

struct WM_MESSAGE {
    int MsgId;
    WM_HWIN hWin;
    WM_HWIN hWinSrc;
    union {
        const void* p;
        int v;
    } Data;
};

// Windows.
WM_HWIN WM_CreateWindow(int x0, int y0, int xSize, int ySize, unsigned flags, WM_CALLBACK* callback,
                        int extraBytes);
WM_HWIN WM_CreateWindowAsChild(int x0, int y0, int xSize, int ySize, WM_HWIN parent, unsigned flags,
                               WM_CALLBACK* callback, int extraBytes);
void WM_DeleteWindow(WM_HWIN window);
WM_CALLBACK* WM_SetCallback(WM_HWIN window, WM_CALLBACK* callback);  // returns the previous one
WM_CALLBACK* WM_GetCallback(WM_HWIN window);
void WM_DefaultProc(WM_MESSAGE* msg);
int WM_IsWindow(WM_HWIN window);
// How many windows exist (the desktop and detached windows included).
int WM_GetNumWindows(void);
WM_HWIN WM_GetDesktopWindow(void);
void WM_SetDesktopColor(GUI_COLOR colour);
WM_HWIN WM_GetParent(WM_HWIN window);
// The window that holds a frame window's client area (the window itself for
// any other window).
WM_HWIN WM_GetClientWindow(WM_HWIN window);
void WM_AttachWindow(WM_HWIN window, WM_HWIN parent);
void WM_DetachWindow(WM_HWIN window);

// Visibility and painting.
void WM_ShowWindow(WM_HWIN window);
void WM_HideWindow(WM_HWIN window);
int WM_IsVisible(WM_HWIN window);
void WM_InvalidateWindow(WM_HWIN window);
void WM_InvalidateRect(WM_HWIN window, const GUI_RECT* rect);  // window coordinates; null = all
// Limits drawing of the window being painted to `rect` (window coordinates);
// null removes the limit. Returns the previous limit or null.
const GUI_RECT* WM_SetUserClipRect(const GUI_RECT* rect);
// Stops (Deactivate) and resumes (Activate) all painting; resuming repaints
// the whole screen, which others may have drawn over meanwhile.
void WM_Activate(void);
void WM_Deactivate(void);

// Position and size (screen coordinates unless stated).
void WM_MoveWindow(WM_HWIN window, int dx, int dy);
void WM_MoveTo(WM_HWIN window, int x, int y);
void WM_SetWindowPos(WM_HWIN window, int x, int y, int xSize, int ySize);
void WM_SetSize(WM_HWIN window, int xSize, int ySize);
int WM_GetWindowOrgX(WM_HWIN window);
int WM_GetWindowOrgY(WM_HWIN window);
int WM_GetWindowSizeX(WM_HWIN window);
int WM_GetWindowSizeY(WM_HWIN window);
void WM_GetWindowRectEx(WM_HWIN window, GUI_RECT* rect);
void WM_GetClientRectEx(WM_HWIN window, GUI_RECT* rect);  // window coordinates

// Input.
void WM_EnableWindow(WM_HWIN window);
void WM_DisableWindow(WM_HWIN window);
int WM__IsEnabled(WM_HWIN window);
// A modal window receives every touch, inside it or not, until it is deleted.
void WM_MakeModal(WM_HWIN window);
WM_HWIN WM_SetFocus(WM_HWIN window);  // returns the window that had the focus
WM_HWIN WM_GetFocussedWindow(void);
void WM_SetCapture(WM_HWIN window, int autoRelease);
void WM_ReleaseCapture(void);
int WM_HasCaptured(WM_HWIN window);

// Ids, data and messages.
int WM_GetId(WM_HWIN window);
// The first descendant of `parent` (depth first, bottom to top) whose id is
// `id`; 0 when there is none.
WM_HWIN WM_GetDialogItem(WM_HWIN parent, int id);
void WM_SetId(WM_HWIN window, int id);
// Copy a record into or out of the window's extra bytes; return the number
// of bytes copied (at most the extra bytes of the window).
int WM_GetUserData(WM_HWIN window, void* dest, int size);
int WM_SetUserData(WM_HWIN window, const void* src, int size);
void WM_SendMessage(WM_HWIN window, WM_MESSAGE* msg);
void WM_SendToParent(WM_HWIN child, WM_MESSAGE* msg);
void WM_NotifyParent(WM_HWIN child, int code);
