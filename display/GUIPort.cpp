/*
 * Connects the window kit's hooks to the monotonic clock, the board's sleep and its idle routine;
 * the remaining hooks do nothing.
 */
#include "display/GUIPort.h"

#include <cstdint>
#include <ctime>

#include "board/Board.h"
#include "board/MenuIdle.h"

int GUI_X_GetTime(void) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ms = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return static_cast<int>(ms);
}

void GUI_X_Delay(int units) {
    // Ten units sleep 5000 microseconds. Zero or less returns at once, since a negative count
    // would turn into a huge unsigned one.
    if (units > 0) board::sleepMicroseconds(static_cast<unsigned>(units) * 500u);
}

void GUI_X_Init(void) {}
void GUI_X_Exit(void) {}
void GUI_X_InitOS(void) {}
void GUI_X_ExecIdle(void) { board::menuIdle(); }
void GUI_X_Lock(void) {}
void GUI_X_Unlock(void) {}
unsigned GUI_X_GetTaskId(void) { return 0; }
void GUI_X_Log(const char*) {}
void GUI_X_Warn(const char*) {}
void GUI_X_ErrorOut(const char*) {}
