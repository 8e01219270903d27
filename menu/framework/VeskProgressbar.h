#pragma once
// The vertical fader: a value 0..127 set by a finger on its groove, drawn as
// a stack of fill steps with a cap at the top, its value above and one or two
// label lines below. Two looks: the normal one (bmSLIDER) and the taller
// volume look of the quick-set screen (bmQS_VOLUME_BKG).

#include "menu/framework/VeskWidget.h"

// The record kept in the window's extra bytes.
struct VESKPROGRESSBAR {
    int id;
    int value;
    int labelFont;    // 0 8-pixel, 1 16 bold, 2 24 bold, 3 32 bold
    int labelColour;  // 0 white, 1 red, 2 grey
    VeskValueText valueText;
    char line1[16];
    char line2[16];
    bool volumeLook;
};

long VeskProgressbar_Create(int x, int y, int w, int h, long parent, int id, const char* line1, int labelFont);
long VeskProgressbar_CreateEx(int x, int y, int w, int h, long parent, int id, const char* line1, const char* line2,
                              int labelFont, VeskValueText valueText);
int VeskProgressbar_GetPercent(long h);
void VeskProgressbar_SetPercent(long h, int value);
void VeskProgressbar_SetPercentEx(long h, int value, unsigned char notify);
void VeskProgressbar_SetCheck(long h, int colour);
void VeskProgressbar_Delete(long h);
