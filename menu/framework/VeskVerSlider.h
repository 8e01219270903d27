#pragma once
// The thin vertical slider: a cube on a line, value 0..127, with the value
// in a tip box below.

#include "menu/framework/VeskWidget.h"

struct VESKVERSLIDER {
    int id;
    int value;
    VeskValueText valueText;
};

long VeskVerSlider_CreateEx(int x, int y, int w, int h, long parent, int id, VeskValueText valueText);
long VeskVerSlider_Create(int x, int y, int w, int h, long parent, int id);
int VeskVerSlider_GetPercent(long h);
void VeskVerSlider_SetPercent(long h, int value);
void VeskVerSlider_SetPercentEx(long h, int value, unsigned char notify);
void VeskVerSlider_Delete(long h);
