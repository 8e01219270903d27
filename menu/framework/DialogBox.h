#pragma once
// The modal boxes of the menus: a confirmation box (OK, CANCEL) and a
// warning box (OK), built from dialogue tables and run step by step through
// the menu loop so that the instrument keeps playing meanwhile; and the
// "Updating..." window shown while the synthesizer's memory is rewritten.

#include <initializer_list>

#include "gui/GUI.h"
#include "gui/WM.h"

// Flags of both boxes: bit 0 movable frame, bit 1 modal.
enum { VESK_BOX_MOVABLE = 1, VESK_BOX_MODAL = 2 };

// 1 for OK, 2 for CANCEL.
int Vesk_ConfirmBox(const char* question, const char* title, int flags);
// 1 (OK).
int Vesk_WarningBox(const char* line1, const char* line2, int flags);
// Runs the menu loop until the box ends; returns the box's result.
int Vesk_ExecCreatedDialog(long dialog);
long ConfirmBox_Create(const char* question, const char* title, int flags);
long WarningBox_Create(const char* line1, const char* line2, int flags);
void ConfirmBox_Callback(WM_MESSAGE* msg);
void WarningBox_Callback(WM_MESSAGE* msg);

// Creation functions of the dialogue tables.
WM_HWIN DLWIN_CreateIndirect(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x, int y, WM_CALLBACK* cb);
WM_HWIN DLBUTTON_CreateIndirect(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x, int y, WM_CALLBACK* cb);
WM_HWIN DLTEXT_CreateIndirect(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x, int y, WM_CALLBACK* cb);

extern long hwarningMessage;
void Vesk_WarningMessageBegin();
void Vesk_WarningMessageEnd();

// The largest of the bold fonts from `largest` down (32, 24, 16 pixels) in
// which every text is at most `room` wide once `margin` is added (the
// smallest if none fits); w is the widest text's width and h the font's
// height in it.
const GUI_FONT* Vesk_FittingFont(const GUI_FONT* largest, std::initializer_list<const char*> texts, int room,
                                 int margin, int& w, int& h);

// The text and an end of line on standard output.
void Debug_stdout(const char* text);
