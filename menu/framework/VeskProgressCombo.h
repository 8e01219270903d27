#pragma once
// The horizontal value selectors: a knob on a track between two arrow
// buttons, a value 0..maxValue, a label with the value (or a value text).
// VeskProgressCombo is the large one (500 x 102), VeskSmallProgressCombo the
// small one (328 x 66); they differ in size, bitmaps, where the label goes
// and how they take the capture.

#include <cstdint>

#include "menu/framework/VeskWidget.h"

struct VESKRECT16 {
    std::int16_t x0, y0, x1, y1;
};

// The record kept in the window's extra bytes.
struct VESKPROGRESSCOMBO {
    int id;
    int value;
    int sliderPos;  // pixels along the track
    int maxValue;
    float pixelsPerUnit;
    int checked;
    int displayOffset;  // added to the value in the default label
    VeskValueText valueText;
    long leftButton, rightButton;  // ids 0xF001 and 0xF002
    VESKRECT16 rectWhole, rectLeft, rectRight, rectTrack;
    char label[32];
};

enum { VESK_COMBO_LEFT_ID = 0xF001, VESK_COMBO_RIGHT_ID = 0xF002 };

long VeskProgressCombo_CreateEx(int x, int y, int w, int h, long parent, int flags, int id, const char* label,
                                VeskValueText valueText);
long VeskProgressCombo_Create(int x, int y, int w, int h, long parent, int flags, int id, const char* label);
void VeskProgressCombo_SetRange(long h, int max, int offset);
int VeskProgressCombo_GetPercent(long h);
void VeskProgressCombo_SetPercent(long h, int value);
void VeskProgressCombo_SetPercentEx(long h, int value, unsigned char notify);
void VeskProgressCombo_Increase(long h);
void VeskProgressCombo_Decrease(long h);
void VeskProgressCombo_SetText(long h, char* label);
void VeskProgressCombo_SetCheck(long h, int checked);
void VeskProgressCombo_Delete(long h);

long VeskSmallProgressCombo_CreateEx(int x, int y, int w, int h, long parent, int flags, int id, const char* label,
                                     VeskValueText valueText);
long VeskSmallProgressCombo_Create(int x, int y, int w, int h, long parent, int flags, int id, const char* label);
void VeskSmallProgressCombo_SetRange(long h, int max, int offset);
int VeskSmallProgressCombo_GetPercent(long h);
void VeskSmallProgressCombo_SetPercent(long h, int value);
void VeskSmallProgressCombo_SetPercentEx(long h, int value, unsigned char notify);
void VeskSmallProgressCombo_Increase(long h);
void VeskSmallProgressCombo_Decrease(long h);
void VeskSmallProgressCombo_SetCheck(long h, int checked);
void VeskSmallProgressCombo_Delete(long h);
