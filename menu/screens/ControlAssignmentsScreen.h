#pragma once
// The control assignments screen: every assignment of a gesture to the MIDI
// output (the pitch of a channel, the velocity of a string, a controller of
// a channel, a stop-sound controller of a string) as one row of a scrolling
// list, with NEW (the MIDI control screen), LEARN, DELETE, DELETE ALL and
// BACK. A row's text is the assignment: four tab-separated columns.

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

enum {
    CONTROL_NEW = 2698,
    CONTROL_LEARN = 2700,
    CONTROL_DELETE = 2701,
    CONTROL_DELETE_ALL = 2702,
    CONTROL_BACK = 2703,
    CONTROL_FIRST_ROW = 2704,
    CONTROL_MAX_ROWS = 128,
};

struct __CONTROLASSIGNMENTS_INFO;

// What the MIDI control screen's OK commits to (ControlAssignmentsAddItem
// after NEW); returns 0 done, 1 list full, 2 the same assignment exists.
typedef int (*ControlCommit)(int kind, int ccNumber, int channel, int source, int invert, unsigned min,
                             unsigned max);
extern ControlCommit CommitCallback;

void CreateControlAssignmentsScreen(void*);
void DeleteControlAssignmentsScreen();
void TopControlAssignmentsScreen(long from);
// Rebuilds the list from the engine's assignments (the argument is unused).
void UpdateControlAssignmentsInfo(__CONTROLASSIGNMENTS_INFO*);
// Reads a row's text; texts not of the row form leave `info` zero.
void ControlAssignmentParse(const char* text, __MIDICTRL_INFO* info);
// Calls CommitCallback; 3 when there is none.
int CommitInfomation(int kind, int ccNumber, int channel, int source, int invert, unsigned min, unsigned max);
int ControlAssignmentsAddItem(int kind, int ccNumber, int channel, int source, int invert, unsigned min,
                              unsigned max);
// A row only (the rebuild's): source codes 1..7 the pad's gestures (touch x,
// touch y, drag x, drag y, ball x, ball y, variation), 8 stop sound, 9..14 a
// touch on string 1..6, 15..20 a drag along string 1..6; any other code is
// stop sound. A source identifier is 2648 + its code.
int ControlAddItem(int kind, int ccNumber, int channel, int sourceCode, int invert);
// 1 when a row other than `except` holds the same assignment (the text up to
// its last tab), 0 when none does, -1 for a text without a tab.
int IsControlExist(long except, const char* text);
// The focused row's actions: 0 done, 3 no row of the list focused, 1 a row
// beyond the list.
int ControlAssignmentsSendLearn(long panel);
int ControlAssignmentsDelItem(long panel);
void ControlAssignmentsDelAllItem();

long ControlAssignmentsScreenWindow();
long ControlAssignmentsPanel();
// The rows' windows, in list order, and the text of one.
int ControlAssignmentsRowCount();
long ControlAssignmentsRow(int index);
void ControlAssignmentsRowText(int index, char* text, int size);
