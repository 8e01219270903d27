/*
 * Draws a screen's title strip and, when asked, marks just that strip for repainting, leaving the
 * rest of the window alone.
 */
#include "menu/framework/ScreenTitle.h"

#include <string>

#include "gui/WM.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

const GUI_RECT kScreenTitleRect{0, 0, 800, 62};

void PaintScreenTitle(const char* title, bool withPreset) {
    GUI_DrawBitmap(&bmEMPTYTITLEBAR, 0, 0);
    GUI_SetFont(&GUI_Font32B_ASCII);
    GUI_SetColor(GUI_WHITE);
    // Transparent mode lets the bitmap show behind the letters; the former mode returns
    // afterwards.
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    std::string text = title;
    if (withPreset) GetTitleWithPreset(text);
    GUI_DispStringHCenterAt(text.c_str(), 800 / 2, 5);
    GUI_SetTextMode(mode);
}

void InvalidateScreenTitle(long win) { WM_InvalidateRect(static_cast<WM_HWIN>(win), &kScreenTitleRect); }
