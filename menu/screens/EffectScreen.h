#pragma once
// The effect screens' common behaviour, written once: the common row, the
// parameter controls (faders, or small value selectors) on the screen or on
// a slide paged by the side zones, the set-control menu from a control's
// label preset with its assignments, every change sent at once with the
// selected effect block, the update from an info record with assignment
// marks and drag centres, and the title. Each screen is a table of its
// controls plus its few own buttons (hooks).

#include <cstddef>
#include <span>

#include "gui/WM.h"
#include "menu/framework/CommComponent.h"
#include "menu/framework/SlidePaging.h"
#include "menu/framework/VeskWidget.h"
#include "sound/SynthSetting.h"

struct EffectScreen;

// What a control of a screen's table is besides a plain assignable fader.
enum EffectRowFlags : unsigned {
    ROW_NOT_ASSIGNABLE = 1,  // greyed: no set-control menu, no mark, no drag centre
    ROW_INVERTED = 2,        // the engine stores (and is sent) 127 - the position
    ROW_SMALL_SELECTOR = 4,  // a small value selector instead of a fader
    ROW_NOTIFY_ON_UPDATE = 8,  // an update sets it with notification (and so sends again)
};

// One control of an effect screen, as its table row reads. A row names
// what differs from a plain assignable fader showing its number.
struct EffectRow {
    int id = 0;
    const char* line1 = nullptr;  // label
    const char* line2 = nullptr;  // the label's second line, or null
    int x = 0, y = 0;             // on the screen, or on the slide
    // The facade's function that sends a change; null: the parameter row
    // that names this control sends it (SynthSetParameter).
    void (*send)(int block, int value) = nullptr;
    std::size_t field = 0;              // offset of the control's byte in the screen's info record
    VeskValueText text = nullptr;       // the control's value text, or null for the number
    VeskValueText menuText = nullptr;   // the set-control menu's range lines, or null for numbers
    unsigned flags = 0;
    int (*sentValue)(int position) = nullptr;  // what is sent for a position; null: min(position, 127)
};

// What one screen of the family is.
struct EffectScreenDef {
    const char* title = nullptr;
    unsigned long refreshBit = 0;
    unsigned long commFlags = 0;  // which common-row controls exist (COMM_*)
    bool blocks = false;          // false: every value, assignment and mark is of block 0
    void (*onOff)(int block, int on) = nullptr;  // null without an on/off box
    // The slide host (indicator) and the slide's width; slideWidth 0: the
    // controls stand on the screen.
    int slideX = 0, slideY = 0, slideHeight = 0, slideWidth = 0;
    std::span<const EffectRow> rows;
    int labelFont = 2;  // 1 small, 2 middle
    // The screen's own parts; any may be null.
    void (*createExtras)(EffectScreen& s) = nullptr;
    // A release of one of the screen's own controls; returns whether it was one.
    bool (*onRelease)(EffectScreen& s, int id) = nullptr;
    void (*paintExtras)(EffectScreen& s) = nullptr;
    // After the common row's release handling (close, FX1, FX2, on/off).
    void (*afterCommon)(EffectScreen& s, int id) = nullptr;
};

constexpr int kMaxEffectRows = 10;

// One screen's state; a screen keeps one in its statics.
struct EffectScreen {
    const EffectScreenDef* def = nullptr;
    WM_HWIN hWin = 0;
    __COMMCOMPONENT comm{};
    WM_HWIN indicator = 0;
    long slide = 0;
    long rows[kMaxEffectRows] = {};
    SidePager pager = EffectScreenPager();
};

// Creates the screen window, hidden, with `proc` (the screen's callback,
// which calls EffectScreen_Proc).
void EffectScreen_Create(EffectScreen& s, const EffectScreenDef& def, WM_CALLBACK* proc);
void EffectScreen_Delete(EffectScreen& s);
// Hides `from`, shows the screen and has its title follow the modified mark.
void EffectScreen_Top(EffectScreen& s, long from);
void EffectScreen_Proc(EffectScreen& s, WM_MESSAGE* msg);

// The selected block: FX2 alone gives 1; FX1 alone 0; both or neither are
// corrected to FX1 and give 0. Screens without blocks: 0.
int EffectScreen_Block(EffectScreen& s);
// Shows `block` on the radios when it differs from the selected one.
void EffectScreen_ShowBlock(EffectScreen& s, int block);
int EffectScreen_On(const EffectScreen& s);
void EffectScreen_SetOn(EffectScreen& s, int on);

// The controls' positions into a record, and a record onto the controls
// (with marks and drag centres). The record is the screen's info record;
// rows name their bytes by offset.
void EffectScreen_ReadRecord(EffectScreen& s, unsigned char* record);
// Fills the record's byte of every row whose control shows a stored value of
// the setting (of effect block `block`), as the engine keeps it: the record a
// refresh shows. A screen fills its other bytes (switches, types, steps).
void EffectScreen_FillRecord(const EffectScreenDef& def, const synth_setting& setting, int block,
                             unsigned char* record);
void EffectScreen_ShowRecord(EffectScreen& s, const unsigned char* record, int block);
// Its two halves: the controls' positions, then the assignment marks and the
// drag centres (the record's values) of the assignable controls.
void EffectScreen_ShowPositions(EffectScreen& s, const unsigned char* record);
void EffectScreen_ShowMarks(EffectScreen& s, const unsigned char* record, int block);

// A row's control, and its position.
long EffectScreen_Control(const EffectScreen& s, int id);
int EffectScreen_Position(const EffectScreen& s, int id);
// Sets a row's control; with notify the change is sent as a touch would.
void EffectScreen_SetPosition(EffectScreen& s, int id, int position, bool notify);
// Sends a row's value for a position with the selected block.
void EffectScreen_Send(EffectScreen& s, int id, int position);
// Repaints a rectangle of the screen.
void EffectScreen_Invalidate(const EffectScreen& s, const GUI_RECT& r);

// Two radios under the title that choose one of two values (0 the left,
// 1 the right): the compression's knee, the delay's mode.
struct EffectChoice {
    long left = 0, right = 0;
};
void EffectChoice_Create(EffectChoice& c, EffectScreen& s, int x, int leftId, const GUI_BITMAP* leftUp,
                         const GUI_BITMAP* leftDown, int rightId, const GUI_BITMAP* rightUp,
                         const GUI_BITMAP* rightDown);
// A release of one of the two: the other is unchecked and the value chosen
// returned; -1 for any other id.
int EffectChoice_Released(EffectChoice& c, int id);
// The value shown (the right radio's state), and a value shown.
int EffectChoice_Get(const EffectChoice& c);
void EffectChoice_Show(EffectChoice& c, int value);

// The type area under the title and a name shown in it (screens with a
// type or preset choice), and the arrows' places beside it.
void EffectScreen_PaintTypeName(const char* name);
void EffectScreen_CreateTypeArrows(EffectScreen& s, int leftId, int rightId);
// The same arrows on any screen window.
void CreateTypeArrows(long parent, int leftId, int rightId);
