#pragma once
// The window kit's link to the operating system: time, delays and the lock
// (which does nothing: the kit runs on the main thread only).

int GUI_X_GetTime(void);  // milliseconds of the monotonic clock
void GUI_X_Delay(int units);  // half a millisecond per unit
void GUI_X_Init(void);
void GUI_X_Exit(void);
void GUI_X_InitOS(void);
void GUI_X_ExecIdle(void);
void GUI_X_Lock(void);
void GUI_X_Unlock(void);
unsigned GUI_X_GetTaskId(void);
void GUI_X_Log(const char* text);
void GUI_X_Warn(const char* text);
void GUI_X_ErrorOut(const char* text);
