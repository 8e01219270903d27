#pragma once
// The compression screen: hard or soft knee, and attack, release, boost,
// threshold and ratio faders on a slide, for the effect block chosen by FX1
// and FX2.

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

int CreateCompressionScreen(void*);
void DeleteCompressionScreen();
int TopCompressionScreen(long from);
int CompressionGetFX();
void GetCompressionInfo(__COMPRESSION_INFO* info);
void UpdateCompressionInfo(__COMPRESSION_INFO* info);
// The record a refresh shows, from the setting (the block is the record's own).
void FillCompressionInfo(const synth_setting& s, __COMPRESSION_INFO& out);
void CompressionProc(WM_MESSAGE* msg);
long CompressionScreenWindow();
