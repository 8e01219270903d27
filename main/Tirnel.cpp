#include "main/Tirnel.h"

#include "display/GUIPort.h"
#include "gui/GUI.h"

void RunFramework() {
    GUI_Exec();
    GUI_X_ExecIdle();
}

void Vesk_Delay(int ms) { GUI_Delay(ms); }
