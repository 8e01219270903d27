#pragma once
// The window kit's display driver: draws into the frame-buffer device in the
// kit's 565 colour indices (red in bits 0-4, green 5-10, blue 11-15), stored
// as pixel words 0x00RRGGBB, and turns the whole picture for the other hand.
//
// The device comes from the board seam (board/FrameBuffer.h): "/dev/fb0" on
// the instrument, the simulated panel elsewhere.

#include <cstdint>

// A 565 colour index as a pixel word, and back.
constexpr std::uint32_t LCD_IndexToPixel(unsigned index) {
    return ((index & 0x1Fu) << 19) | (((index >> 5) & 0x3Fu) << 10) | (((index >> 11) & 0x1Fu) << 3);
}
constexpr unsigned LCD_PixelToIndex(std::uint32_t pixel) {
    return ((pixel >> 19) & 0x1Fu) | (((pixel >> 10) & 0x3Fu) << 5) | (((pixel >> 3) & 0x1Fu) << 11);
}

int LCD_L0_Init(void);
void LCD_L0_Exit(void);
void LCD_L0_SetPixelIndex(int x, int y, int index);
unsigned LCD_L0_GetPixelIndex(int x, int y);
void LCD_L0_XorPixel(int x, int y);
void LCD_L0_DrawHLine(int x0, int y, int x1);
void LCD_L0_DrawVLine(int x, int y0, int y1);
void LCD_L0_FillRect(int x0, int y0, int x1, int y1);
void LCD_L0_DrawBitmap(int x0, int y0, int xsize, int ysize, int bitsPerPixel, int bytesPerLine,
                       const unsigned char* data, int diff, const unsigned short* trans);
void LCD_L0_SetOrg(int x, int y);
void LCD_L0_On(void);
void LCD_L0_Off(void);
void LCD_L0_SetLUTEntry(unsigned char pos, std::uint32_t colour);
void* LCD_L0_GetDevFunc(int index);

// Whole runs of pixel words, for the kit's off-screen compositions: n words
// of row y from x on, read or written as they are. Pixels outside the panel
// are skipped (read as 0).
void LCD_L0_ReadPixelWords(int x, int y, int n, std::uint32_t* out);
void LCD_L0_WritePixelWords(int x, int y, int n, const std::uint32_t* words);

// For a while, draw into an off-screen block of pixel words that stands for
// the panel rectangle (x0, y0)-(x1, y1), one line after another, instead of
// the frame buffer; every call above then works on that block (the kit
// composes a window there and copies it to the panel in one go).
void LCD_L0_BeginOffScreen(std::uint32_t* words, int x0, int y0, int x1, int y1);
void LCD_L0_EndOffScreen(void);

// The display turned by 180 degrees (non-zero) or not; returns 0.
int SetLcdFlip(unsigned char flip);
unsigned char GetLcdFlip(void);
