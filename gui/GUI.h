#pragma once
// The window kit's C interface: records, drawing, text, fonts, touch input,
// running the kit and dialogue boxes. The window manager is in gui/WM.h, the
// widgets in gui/BUTTON.h, gui/TEXT.h, gui/FRAMEWIN.h and gui/WIDGET.h.
//
// Colours handed to the kit are 0x00BBGGRR (red in the low byte). Drawing
// coordinates are relative to the window being painted (GUI_OrgX, GUI_OrgY
// hold its screen origin while its WM_PAINT runs), and every drawing call is
// clipped to what of that window may be drawn. Outside a paint the origin is
// the screen's and the whole screen may be drawn.
//
// The kit is used from one thread only.

#include <cstdint>

typedef std::uint32_t GUI_COLOR;
typedef int WM_HWIN;
typedef WM_HWIN GUI_HWIN;

struct GUI_RECT {
    short x0, y0, x1, y1;  // inclusive corners
};

struct GUI_PID_STATE {
    int x, y;
    unsigned char Pressed;
};

struct GUI_LOGPALETTE {
    int NumEntries;
    char HasTrans;               // entry 0 is transparent
    const GUI_COLOR* pPalEntries;
};

// A bitmap: 1, 2, 4 or 8 bits per pixel with a palette, or 16 bits per pixel
// holding the kit's 565 colour indices (little-endian words), with or without
// a palette. pMethods is kept for the layout of the record; the data format
// alone decides how a bitmap is drawn.
struct GUI_BITMAP {
    unsigned short XSize;
    unsigned short YSize;
    unsigned short BytesPerLine;
    unsigned short BitsPerPixel;
    const unsigned char* pData;
    const GUI_LOGPALETTE* pPal;
    const void* pMethods;
};

// One character of a font: an 8-bit coverage mask of w x h pixels whose top
// left lies xOff, yOff from the character cell's top left.
struct GUI_FONT_GLYPH {
    unsigned char advance;
    signed char xOff;
    signed char yOff;
    unsigned char w, h;
    unsigned int offset;  // into the font's coverage data
};

struct GUI_FONT {
    const char* name;
    unsigned char YSize;     // height of a line of text
    unsigned char baseline;  // from the top of the cell
    unsigned char firstChar, lastChar;
    const GUI_FONT_GLYPH* glyphs;
    const unsigned char* coverage;
};

extern const GUI_FONT GUI_Font8_ASCII;
extern const GUI_FONT GUI_Font16_ASCII;
extern const GUI_FONT GUI_Font16B_ASCII;
extern const GUI_FONT GUI_Font18B_ASCII;  // the faders' labels
extern const GUI_FONT GUI_Font24_ASCII;
extern const GUI_FONT GUI_Font24B_ASCII;
extern const GUI_FONT GUI_Font32_ASCII;
extern const GUI_FONT GUI_Font32B_ASCII;

// Draw and text modes: bit 0 = XOR, bit 1 = transparent.
enum {
    GUI_DRAWMODE_NORMAL = 0,
    GUI_DRAWMODE_XOR = 1,
    GUI_DRAWMODE_TRANS = 2,
    GUI_TEXTMODE_NORMAL = 0,
    GUI_TEXTMODE_XOR = 1,
    GUI_TEXTMODE_TRANS = 2,
    GUI_TM_NORMAL = 0,
    GUI_TM_XOR = 1,
    GUI_TM_TRANS = 2,
};

// Text alignment: horizontal in bits 0-1, vertical in bits 2-3.
enum {
    GUI_TA_LEFT = 0,
    GUI_TA_RIGHT = 1,
    GUI_TA_HCENTER = 2,
    GUI_TA_CENTER = 2,
    GUI_TA_HORIZONTAL = 3,
    GUI_TA_TOP = 0,
    GUI_TA_BOTTOM = 8,
    GUI_TA_VCENTER = 12,
    GUI_TA_VERTICAL = 12,
};

// Named kit colours (0x00BBGGRR).
enum : GUI_COLOR {
    GUI_BLACK = 0x000000,
    GUI_WHITE = 0xFFFFFF,
    GUI_RED = 0x0000FF,
    GUI_GREEN = 0x00FF00,
    GUI_BLUE = 0xFF0000,
    GUI_YELLOW = 0x00FFFF,
    GUI_GRAY = 0x808080,
    GUI_LIGHTBLUE = 0xFF8080,
    GUI_DARKGRAY = 0x404040,
    GUI_INVALID_COLOR = 0xFFFFFFF,
};

// Screen origin of the window being painted.
extern int GUI_OrgX;
extern int GUI_OrgY;

// Set-up and running.
int GUI_Init(void);
int GUI_Exec(void);
void GUI_Delay(int period);
void GUI_TOUCH_StoreStateEx(const GUI_PID_STATE* state);

// Colours and modes.
void GUI_SetColor(GUI_COLOR colour);
void GUI_SetBkColor(GUI_COLOR colour);
GUI_COLOR GUI_GetColor(void);
GUI_COLOR GUI_GetBkColor(void);
void LCD_SetColor(GUI_COLOR colour);
void LCD_SetBkColor(GUI_COLOR colour);
int GUI_SetTextMode(int mode);  // returns the previous mode
int GUI_GetTextMode(void);
int GUI_SetPenSize(int size);   // returns the previous size
int GUI_GetPenSize(void);
// The 565 colour index of a kit colour.
unsigned GUI_Color2Index(GUI_COLOR colour);
GUI_COLOR GUI_Index2Color(unsigned index);

// Shapes.
void GUI_Clear(void);
void GUI_FillRect(int x0, int y0, int x1, int y1);
void GUI_FillRectEx(const GUI_RECT* rect);
void GUI_DrawRect(int x0, int y0, int x1, int y1);  // a frame as thick as the pen
void GUI_DrawRectEx(const GUI_RECT* rect);
void GUI_DrawHLine(int y, int x0, int x1);
void GUI_DrawVLine(int x, int y0, int y1);
void GUI_DrawPixel(int x, int y);
void GUI_DrawBitmap(const GUI_BITMAP* bitmap, int x, int y);

// Text.
const GUI_FONT* GUI_SetFont(const GUI_FONT* font);  // returns the previous font
const GUI_FONT* GUI_GetFont(void);
void GUI_DispStringAt(const char* text, int x, int y);
void GUI_DispStringHCenterAt(const char* text, int x, int y);
void GUI_DispStringInRect(const char* text, GUI_RECT* rect, int align);
void GUI_DispDecAt(long value, int x, int y, unsigned char digits);
int GUI_GetStringDistX(const char* text);
void GUI_GetTextExtend(GUI_RECT* rect, const char* text, int maxChars);
int GUI_GetYSizeOfFont(const GUI_FONT* font);
int GUI_GetFontDistY(void);

// Rectangles and the screen.
void GUI_GetClientRect(GUI_RECT* rect);
void GUI_MoveRect(GUI_RECT* rect, int dx, int dy);
int GUI_RectsIntersect(const GUI_RECT* a, const GUI_RECT* b);
int GUI_GetScreenSizeX(void);
int GUI_GetScreenSizeY(void);
int LCD_GetXSize(void);
int LCD_GetYSize(void);

// Dialogue boxes. A dialogue table's first record creates the box; the others
// are created inside its client area. The box's callback gets WM_INIT_DIALOG
// once everything exists.
struct WM_MESSAGE;
typedef void WM_CALLBACK(WM_MESSAGE* msg);
struct GUI_WIDGET_CREATE_INFO;
typedef WM_HWIN GUI_WIDGET_CREATE_FUNC(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x0, int y0,
                                       WM_CALLBACK* callback);
struct GUI_WIDGET_CREATE_INFO {
    GUI_WIDGET_CREATE_FUNC* pfCreateIndirect;
    const char* pName;
    std::int16_t Id;
    std::int16_t x0, y0, xSize, ySize;
    std::int16_t Flags;
    std::int32_t Para;
};
struct WM_DIALOG_STATUS {
    int Done;
    int ReturnValue;
};
WM_HWIN GUI_CreateDialogBox(const GUI_WIDGET_CREATE_INFO* table, int count, WM_CALLBACK* callback, WM_HWIN parent,
                            int x0, int y0);
// Ends the dialogue that `window` belongs to: its status record, if any, gets
// Done = 1 and the result, and the box is deleted.
void GUI_EndDialog(WM_HWIN window, int result);
void GUI_SetDialogStatusPtr(WM_HWIN window, WM_DIALOG_STATUS* status);
