#pragma once
// The scrolling list of presets: one column on the quick-set screen, a grid
// of three on the presets screen. Its rows are list items named after the
// files of the presets directory; the focused row is the selected preset.

#include <string>
#include <vector>

#include "gui/WM.h"

// Names of the list being shown, sorted; one list is filled at a time.
extern std::vector<std::string> preset_filenames;
// The list's rows: row i shows preset_filenames[i] and has id 2152 + i.
extern std::vector<long> pPresetsItems;

enum { PRESET_ITEM_FIRST_ID = 2152 };

class PresetSlideList {
public:
    // Bit 16 of flags asks for one column; the rest are creation flags.
    int CreateWidget(int x, int y, int w, int h, long parent, unsigned long flags);
    int DeleteWidget();
    void DeleteSlideWin();
    int CreateSlideItem();
    bool IsPresetItem(long h) const;

    long hPanel = 0;
    long hSlide = 0;
    bool singleColumn = false;
};

// Names of the presets directory ("<name>.mz"), sorted by byte value.
int ReadPresetsDir(std::vector<std::string>& names);
int DoesPresetExists(std::string name);
// Loads the preset of the focused row of `list` after turning all notes off;
// 1 when a preset was loaded, 0 when the focused window is not a row of that
// list or the preset could not be loaded (a warning box says so).
int LoadEffect(PresetSlideList& list);
void PresetSlideCreateItems(long slide, bool singleColumn);
void PresetSlideDeleteItems();
void DeletePresetSlidePanel(long panel);
