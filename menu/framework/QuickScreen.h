#pragma once
// The quick-set screen, the first of menu mode: the master-volume fader, the
// preset list with LOAD, the TAP, BALL and STRING switches of play mode,
// ADVANCED (the main menu) and CLOSE (back to play mode).

#include "gui/WM.h"
#include "menu/framework/PresetSlideList.h"

class QuickScreen {
public:
    QuickScreen();
    ~QuickScreen();
    QuickScreen(const QuickScreen&) = delete;
    QuickScreen& operator=(const QuickScreen&) = delete;

    void CreateItems();
    void DeleteItems();
    void Show();
    void Hide();
    int LoadPreset();

    long hWin = 0;
    long hClose = 0;     // 2048
    long hTap = 0;       // 2898
    long hString = 0;    // 2900
    long hBall = 0;      // 2903
    long hAdvanced = 0;  // 2901
    long hVolume = 0;    // 2902
    int listCreated = 0;
    long hLoad = 0;      // 2899
    PresetSlideList list;
};

extern QuickScreen* pQuickScreen;

void CreateVeskquicksetScreen(void*);
void DeleteVeskquicksetScreen();
void BeginVeskquicksetScreen();
void EndVeskquicksetScreen();
