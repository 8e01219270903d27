#pragma once
// Where the menus' widgets put things inside their bitmaps, and where the
// bitmaps are drawn around them. The widgets and the bitmap generator
// (gui/tools/BitmapGenerator.cpp, a program of the build machine) both read
// these numbers, so that a bitmap and the widget drawing over it cannot drift
// apart; hence plain constants and nothing to include.
//
// Where a bitmap's drawing does not sit exactly on the widget's number, the
// difference is written out here by name rather than hidden in a copied
// number.

// ---- Vertical fader (VeskProgressbar) ------------------------------------

// One look of the fader: the normal one (bmSLIDER) or the taller volume look
// of the quick-set screen (bmQS_VOLUME_BKG).
struct FaderLook {
    int touchLimit;  // a finger at or below this y is on the label area
    int fillBottom;  // y of the lowest fill step
    int fullSteps;   // fill steps at the top value, the only one with the cap
};
constexpr FaderLook kFaderNormal{315, 312, 150};
constexpr FaderLook kFaderVolume{503, 503, 246};

// The fill steps (bmSLIDERCENT, bmQS_VOLUME_FILL) are this high, stacked
// upwards from the look's fillBottom at x = kFaderFillX; the cap
// (bmSLIDERTOP, bmQS_VOLUME_TOP) stands at (kFaderFillX, kFaderCapY).
constexpr int kFaderFillStepHeight = 2;
constexpr int kFaderFillX = 10;
constexpr int kFaderCapY = 10;

// The groove in the fader's bitmap: its frame runs kFaderGrooveInset pixels
// inside the bitmap's left, top and right edges, so the fill and the cap
// stand kFaderFillInset pixels inside the frame.
constexpr int kFaderGrooveInset = 8;
constexpr int kFaderFillInset = kFaderFillX - kFaderGrooveInset;
static_assert(kFaderCapY - kFaderGrooveInset == kFaderFillInset, "the cap sits as far inside the groove as the fill");

// The groove's lower edge: the same inset below the lowest fill step in the
// normal look; in the volume look one pixel less (its lowest step reaches the
// frame's inner edge).
constexpr int kFaderVolumeGrooveShortfall = 1;
constexpr int kFaderNormalGrooveBottom =
    kFaderNormal.fillBottom + kFaderFillStepHeight + kFaderFillInset;
constexpr int kFaderVolumeGrooveBottom =
    kFaderVolume.fillBottom + kFaderFillStepHeight + kFaderFillInset - kFaderVolumeGrooveShortfall;

// The value's line: just inside the groove's top edge.
constexpr int kFaderValueY = kFaderGrooveInset + 3;

// ---- List rows (VeskItem) and the column header above them --------------

// A row of columns ("\tA\tB\tC\tD") draws its parts left-aligned from these
// x positions.
constexpr int kListColumns[] = {45, 328, 490, 675};
constexpr int kListColumnCount = sizeof kListColumns / sizeof kListColumns[0];
// The header's names are centred in boxes that begin this far left of their
// column and end this far left of the next one (the last at the header's
// right edge less the same).
constexpr int kListHeaderLead = 10;

// ---- On-screen keyboard (Keyboard) ---------------------------------------

// Four rows of ten keys from kKeyboardFirstRowY; the OK key takes two places
// from column kKeyboardOkColumn of the last row.
constexpr int kKeyboardRows = 4;
constexpr int kKeyboardColumns = 10;
constexpr int kKeyboardFirstRowY = 98;
constexpr int kKeyboardKeyWidth = 80;
constexpr int kKeyboardKeyHeight = 81;
constexpr int kKeyboardOkColumn = 7;
constexpr int kKeyboardOkKeys = 2;
constexpr int kKeyboardOkX = kKeyboardOkColumn * kKeyboardKeyWidth;
constexpr int kKeyboardWidestKey = kKeyboardOkKeys * kKeyboardKeyWidth;

// The typed text's line (a TEXT widget over the keyboard) and the framed
// field drawn around it in the keyboard's bitmap: 10 pixels wider on the
// left and 9 on the right, 7 higher above and 8 below.
constexpr int kKeyboardTextX = 246, kKeyboardTextY = 27, kKeyboardTextWidth = 309, kKeyboardTextHeight = 43;
constexpr int kKeyboardFieldLeft = 10, kKeyboardFieldRight = 9, kKeyboardFieldTop = 7, kKeyboardFieldBottom = 8;
constexpr int kKeyboardFieldX = kKeyboardTextX - kKeyboardFieldLeft;
constexpr int kKeyboardFieldY = kKeyboardTextY - kKeyboardFieldTop;
constexpr int kKeyboardFieldWidth = kKeyboardFieldLeft + kKeyboardTextWidth + kKeyboardFieldRight;
constexpr int kKeyboardFieldHeight = kKeyboardFieldTop + kKeyboardTextHeight + kKeyboardFieldBottom;
