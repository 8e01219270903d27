// The window kit's window manager: paint order and clipping read back from
// the panel, invalidation, memory devices, touch routing with capture, modal
// and disabled windows, user data, deletion, activation and dialogue boxes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "gui/BUTTON.h"
#include "gui/FRAMEWIN.h"
#include "gui/WM.h"

namespace {

// Windows that fill themselves with a colour of this table, and count their
// paints.
std::map<WM_HWIN, GUI_COLOR> fills;
// Reading an absent key inserts 0, so a test may ask for the count of a window that has never
// painted and get 0.
std::map<WM_HWIN, int> paints;

// Answers WM_PAINT entirely by itself; every other message is recorded and then handed to the
// default procedure. The colour is looked up at each paint, so a test recolours a window by
// changing its entry in fills and invalidating it.
void filledWindow(WM_MESSAGE* msg) {
    if (msg->MsgId == WM_PAINT) {
        ++paints[msg->hWin];
        GUI_SetBkColor(fills[msg->hWin]);
        GUI_Clear();
        return;
    }
    // The pointer state is copied by value, so a record does not depend on the sender's object. A
    // WM_TOUCH whose Data.p is null is kept with hasTouch false and a zeroed state, which is how
    // tests recognise the message that the finger left.
    KitFixture::received.push_back(Received{msg->hWin, msg->MsgId, msg->hWinSrc, 0,
                                            msg->MsgId == WM_TOUCH && msg->Data.p != nullptr,
                                            msg->MsgId == WM_TOUCH && msg->Data.p
                                                ? *static_cast<const GUI_PID_STATE*>(msg->Data.p)
                                                : GUI_PID_STATE{}});
    WM_DefaultProc(msg);
}

// Fixture for the window tests. The two maps live at namespace scope because a callback receives
// nothing but its message, so the constructor empties them: a handle value used by an earlier test
// would otherwise bring its old colour and count along.
class Windows : public KitFixture {
protected:
    Windows() {
        fills.clear();
        paints.clear();
        WM_SetDesktopColor(kDesktop);
    }
    // The handle is the key, so the colour can only be entered once the window exists. A paint
    // during creation would find colour 0; the tests let GUI_Exec do the first paint, after this
    // has returned.
    WM_HWIN filled(int x, int y, int w, int h, GUI_COLOR c, WM_HWIN parent = 0, unsigned flags = WM_CF_SHOW) {
        const WM_HWIN win = WM_CreateWindowAsChild(x, y, w, h, parent, flags, filledWindow, 0);
        fills[win] = c;
        return win;
    }
    // Returns copies in order of arrival, including touches without data, so the result stays
    // valid when received is cleared or grows.
    std::vector<Received> touchesOf(WM_HWIN w) const {
        std::vector<Received> out;
        for (const Received& r : received)
            if (r.window == w && r.msgId == WM_TOUCH) out.push_back(r);
        return out;
    }
    static constexpr GUI_COLOR kDesktop = 0x404040;
};

// On the panel a covers 10..109 both ways. b starts at 10 + 50 = 60 and would reach 159, but its
// parent cuts it off at 109. c covers x 80..139 and y 20..49. The probes sit on both sides of
// these edges.
TEST_F(Windows, PaintOrderAndClippingOfATree) {
    const WM_HWIN a = filled(10, 10, 100, 100, GUI_RED);
    const WM_HWIN b = filled(50, 50, 100, 100, GUI_GREEN, a);  // reaches past its parent
    const WM_HWIN c = filled(80, 20, 60, 30, GUI_BLUE);        // above a, covers part of it
    GUI_Exec();
    struct Probe {
        int x, y;
        GUI_COLOR expected;
        const char* what;
    } probes[] = {
        {5, 5, kDesktop, "desktop"},          {10, 10, GUI_RED, "a's corner"},
        {60, 60, GUI_GREEN, "b"},           {59, 59, GUI_RED, "a left of b"},             {109, 109, GUI_GREEN, "b at a's corner"},
        {110, 110, kDesktop, "b outside a"},  {150, 60, kDesktop, "b outside a, right"},
        {85, 25, GUI_BLUE, "c over a"},       {139, 49, GUI_BLUE, "c beyond a"},
        {60, 40, GUI_RED, "a beside c"},      {100, 65, GUI_GREEN, "b below c"},
    };
    for (const Probe& p : probes) EXPECT_EQ(panel(p.x, p.y), word(p.expected)) << p.what;
    savePicture("kit-tree");

    // Repainting a draws none of the pixels its child or c cover.
    fills[a] = GUI_YELLOW;
    WM_InvalidateWindow(a);
    // Taken after the invalidation but before GUI_Exec, so a needless repaint of b or c would
    // raise the counts compared below.
    const int paintsOfB = paints[b], paintsOfC = paints[c];
    GUI_Exec();
    EXPECT_EQ(panel(10, 10), word(GUI_YELLOW));
    EXPECT_EQ(panel(65, 65), word(GUI_GREEN));
    EXPECT_EQ(panel(85, 25), word(GUI_BLUE));
    EXPECT_EQ(paints[b], paintsOfB);
    EXPECT_EQ(paints[c], paintsOfC);
}

TEST_F(Windows, AnInvalidRectangleRepaintsOnlyIt) {
    const WM_HWIN w = filled(100, 100, 200, 100, GUI_RED);
    GUI_Exec();
    fills[w] = GUI_GREEN;
    // Both corners belong to the rectangle: with the window at (100, 100) it covers panel x
    // 110..129 and y 120..139. The callback clears its whole window, so only the clipping can keep
    // the pixels just outside red.
    const GUI_RECT r{10, 20, 29, 39};  // window coordinates
    WM_InvalidateRect(w, &r);
    // The result tells whether there was work: 1 for this repaint, 0 for the idle call at the end
    // of the test.
    EXPECT_EQ(GUI_Exec(), 1);
    EXPECT_EQ(panel(110, 120), word(GUI_GREEN));
    EXPECT_EQ(panel(129, 139), word(GUI_GREEN));
    EXPECT_EQ(panel(130, 139), word(GUI_RED));
    EXPECT_EQ(panel(109, 120), word(GUI_RED));
    EXPECT_EQ(panel(110, 140), word(GUI_RED));
    EXPECT_EQ(GUI_Exec(), 0);  // nothing left to do
}

// While a window paints, the panel shows either the old picture (memory
// device) or the picture so far (direct drawing).
std::uint32_t seenMidPaint;
// Not owned; it points at the fixture's display and is set at the start of the one test that uses
// twoStepPaint, whose callback has no other way to reach the panel.
board::SimulatedDisplay* panelOfTest;
// Paints green, samples the panel, then paints a blue square over 0..9. The sample at (5, 5) lies
// inside that square, so its colour tells which of the two steps had reached the panel by then.
void twoStepPaint(WM_MESSAGE* msg) {
    if (msg->MsgId != WM_PAINT) return WM_DefaultProc(msg);
    GUI_SetBkColor(GUI_GREEN);
    GUI_Clear();
    seenMidPaint = panelOfTest->panelPixel(WM_GetWindowOrgX(msg->hWin) + 5, WM_GetWindowOrgY(msg->hWin) + 5);
    GUI_SetColor(GUI_BLUE);
    GUI_FillRect(0, 0, 9, 9);
}

TEST_F(Windows, AMemoryDeviceWindowNeverShowsHalfDrawn) {
    panelOfTest = display.get();
    // The braces give both elements the type unsigned, which the list needs to deduce a single
    // element type.
    for (unsigned flags : {unsigned{WM_CF_SHOW | WM_CF_MEMDEV}, unsigned{WM_CF_SHOW}}) {
        const WM_HWIN w = WM_CreateWindow(300, 300, 50, 50, flags, twoStepPaint, 0);
        GUI_Exec();
        EXPECT_EQ(panel(305, 305), word(GUI_BLUE));
        // The first paint only puts the finished picture on the panel. Resetting the sample makes
        // sure the value checked comes from the second paint, where the old picture is blue at
        // this point and the half-drawn one green.
        seenMidPaint = 0;
        WM_InvalidateWindow(w);
        GUI_Exec();
        const bool memdev = (flags & WM_CF_MEMDEV) != 0;
        EXPECT_EQ(seenMidPaint, word(memdev ? GUI_BLUE : GUI_GREEN)) << (memdev ? "memory device" : "direct");
        EXPECT_EQ(panel(305, 305), word(GUI_BLUE));
        EXPECT_EQ(panel(340, 340), word(GUI_GREEN));
        // Deleting the window and running GUI_Exec lets the next round start without the previous
        // window in the same place.
        WM_DeleteWindow(w);
        GUI_Exec();
    }
}

TEST_F(Windows, AMemoryDeviceWindowIsClippedLikeAnyOther) {
    const WM_HWIN back = filled(0, 0, 200, 200, GUI_RED, 0, WM_CF_SHOW | WM_CF_MEMDEV);
    filled(50, 50, 20, 20, GUI_BLUE);
    GUI_Exec();
    // Only the back window is invalidated, so its finished picture is put on the panel again while
    // the blue window lies over it. Copying the device without clipping would wipe out the blue at
    // (55, 55).
    WM_InvalidateWindow(back);
    GUI_Exec();
    EXPECT_EQ(panel(55, 55), word(GUI_BLUE));
    EXPECT_EQ(panel(45, 55), word(GUI_RED));
}

TEST_F(Windows, TouchesGoToTheWindowUnderThePointRelativeToIt) {
    const WM_HWIN a = recorder(100, 100, 100, 100);
    // b's corner is at (120, 130) on the panel, so the touch at (130, 140) arrives as (10, 10).
    const WM_HWIN b = recorder(20, 30, 40, 40, a);
    touch(130, 140, true);  // inside b
    touch(110, 110, true);  // slid onto a: b hears that the finger left
    touch(110, 110, false);
    ASSERT_EQ(touchesOf(b).size(), 2u);
    EXPECT_TRUE(touchesOf(b)[0].hasTouch);
    EXPECT_EQ(touchesOf(b)[0].touch.x, 10);
    EXPECT_EQ(touchesOf(b)[0].touch.y, 10);
    EXPECT_FALSE(touchesOf(b)[1].hasTouch);
    ASSERT_EQ(touchesOf(a).size(), 2u);
    EXPECT_EQ(touchesOf(a)[0].touch.x, 10);
    EXPECT_EQ(touchesOf(a)[0].touch.Pressed, 1);
    EXPECT_EQ(touchesOf(a)[1].touch.Pressed, 0);
    // The same state again is not news, nor is a released pointer that
    // moved: nothing is released twice.
    touch(110, 110, false);
    // This point lies over b, yet b hears nothing, since the pointer is already up.
    touch(130, 140, false);
    EXPECT_EQ(touchesOf(a).size(), 2u);
    EXPECT_EQ(touchesOf(b).size(), 2u);
}

// A window that takes the capture on its first touch.
bool autoRelease;
// Takes the capture only on a touch that carries data and only while it does not hold it, so
// further touches of the same press leave the capture as it is. autoRelease is read at that moment
// and must be set before the touch.
void capturing(WM_MESSAGE* msg) {
    KitFixture::received.push_back(Received{msg->hWin, msg->MsgId, 0, 0, msg->Data.p != nullptr,
                                            msg->MsgId == WM_TOUCH && msg->Data.p
                                                ? *static_cast<const GUI_PID_STATE*>(msg->Data.p)
                                                : GUI_PID_STATE{}});
    if (msg->MsgId == WM_TOUCH && msg->Data.p && !WM_HasCaptured(msg->hWin))
        WM_SetCapture(msg->hWin, autoRelease ? 1 : 0);
    WM_DefaultProc(msg);
}

TEST_F(Windows, CaptureWithAndWithoutAutomaticRelease) {
    const WM_HWIN other = recorder(400, 0, 100, 100);
    for (bool automatic : {true, false}) {
        autoRelease = automatic;
        received.clear();
        const WM_HWIN w = WM_CreateWindow(0, 0, 100, 100, WM_CF_SHOW, capturing, 0);
        touch(10, 10, true);
        // The point lies inside the other window, which must stay silent. The capturing window
        // sits at (0, 0), so it sees x = 450, beyond its own width of 100.
        touch(450, 50, true);  // outside: still the capturing window's
        touch(450, 50, false);
        auto t = touchesOf(w);
        ASSERT_EQ(t.size(), 3u) << automatic;
        EXPECT_EQ(t[1].touch.x, 450);
        EXPECT_EQ(t[2].touch.Pressed, 0);
        EXPECT_TRUE(touchesOf(other).empty());
        int released = 0;
        for (const Received& r : received) released += r.window == w && r.msgId == WM_CAPTURE_RELEASED;
        EXPECT_EQ(released, automatic ? 1 : 0);
        // With automatic release the lift ends the capture and sends one WM_CAPTURE_RELEASED.
        // Without it the capture outlives the lift until WM_ReleaseCapture, which sends the
        // message then.
        EXPECT_EQ(WM_HasCaptured(w), automatic ? 0 : 1);
        if (!automatic) {
            WM_ReleaseCapture();
            EXPECT_FALSE(WM_HasCaptured(w));
            released = 0;
            for (const Received& r : received) released += r.window == w && r.msgId == WM_CAPTURE_RELEASED;
            EXPECT_EQ(released, 1);
            touch(450, 40, true);
            EXPECT_EQ(touchesOf(other).size(), 1u);
            touch(450, 40, false);
        }
        WM_DeleteWindow(w);
    }
}

TEST_F(Windows, ModalWindowsTakeEveryTouchAndDisabledOnesNone) {
    const WM_HWIN screen = recorder(0, 0, 800, 600);
    const WM_HWIN disabled = recorder(10, 10, 50, 50, screen);
    WM_DisableWindow(disabled);
    // The disabled window lies under this point, but the press and the lift both go to its parent.
    touch(20, 20, true);
    touch(20, 20, false);
    EXPECT_TRUE(touchesOf(disabled).empty());
    EXPECT_EQ(touchesOf(screen).size(), 2u);
    EXPECT_FALSE(WM__IsEnabled(disabled));

    const WM_HWIN box = recorder(200, 200, 300, 200);
    const WM_HWIN inside = recorder(10, 10, 50, 50, box);
    WM_MakeModal(box);
    received.clear();
    touch(20, 20, true);  // outside the box
    touch(20, 20, false);
    touch(215, 215, true);  // on the box's child
    EXPECT_TRUE(touchesOf(screen).empty());
    ASSERT_EQ(touchesOf(box).size(), 2u);
    // A touch outside the modal box is still given relative to the box, so coordinates can be
    // negative: here -180.
    EXPECT_EQ(touchesOf(box)[0].touch.x, 20 - 200);
    // Modality does not take touches from the box's own children: the press at (215, 215) reaches
    // the child, and the box's count stays at two.
    EXPECT_EQ(touchesOf(inside).size(), 1u);
    touch(215, 215, false);
    WM_DeleteWindow(box);  // the modal state goes with it
    received.clear();
    touch(20, 20, true);
    EXPECT_EQ(touchesOf(screen).size(), 1u);
}

TEST_F(Windows, UserDataIsCopiedInAndOut) {
    struct Record {
        int id;
        float f;
        char text[8];
    };
    const WM_HWIN w = WM_CreateWindow(0, 0, 10, 10, 0, nullptr, sizeof(Record));
    Record in{42, 1.5f, "fader"};
    EXPECT_EQ(WM_SetUserData(w, &in, sizeof in), static_cast<int>(sizeof in));
    in.id = 7;  // the window keeps its own copy
    Record out{};
    EXPECT_EQ(WM_GetUserData(w, &out, sizeof out), static_cast<int>(sizeof out));
    EXPECT_EQ(out.id, 42);
    EXPECT_EQ(out.f, 1.5f);
    EXPECT_STREQ(out.text, "fader");
    // Never more than the window's extra bytes.
    const WM_HWIN small = WM_CreateWindow(0, 0, 10, 10, 0, nullptr, 2);
    // The count returned is what was copied, here the window's 2 extra bytes and not the size
    // asked for.
    EXPECT_EQ(WM_SetUserData(small, &in, sizeof in), 2);
    EXPECT_EQ(WM_GetUserData(0, &out, sizeof out), 0);
}

TEST_F(Windows, DeletingAParentDeletesItsChildrenAndUncoversTheDesktop) {
    const WM_HWIN parent = filled(100, 100, 100, 100, GUI_RED);
    const WM_HWIN child = recorder(10, 10, 20, 20, parent);
    const WM_HWIN grandchild = recorder(1, 1, 5, 5, child);
    // Capture without automatic release and focus are placed on descendants, so the checks below
    // show that deleting the parent clears both.
    WM_SetCapture(grandchild, 0);
    WM_SetFocus(child);
    GUI_Exec();
    received.clear();
    WM_DeleteWindow(parent);
    EXPECT_FALSE(WM_IsWindow(parent));
    EXPECT_FALSE(WM_IsWindow(child));
    EXPECT_FALSE(WM_IsWindow(grandchild));
    std::vector<WM_HWIN> deleted;
    for (const Received& r : received)
        if (r.msgId == WM_DELETE) deleted.push_back(r.window);
    // Each window hears of its end while its children still exist.
    EXPECT_EQ(deleted, (std::vector<WM_HWIN>{parent, child, grandchild}));
    EXPECT_EQ(WM_GetFocussedWindow(), 0);
    EXPECT_FALSE(WM_HasCaptured(grandchild));
    GUI_Exec();
    EXPECT_EQ(panel(150, 150), word(kDesktop));
    // Stale handles do nothing.
    WM_ShowWindow(parent);
    WM_MoveWindow(child, 5, 5);
    EXPECT_EQ(WM_GetWindowSizeX(parent), 0);
}

TEST_F(Windows, HiddenMovedAndDeactivated) {
    const WM_HWIN w = filled(0, 0, 50, 50, GUI_RED, 0, WM_CF_HIDE);
    // The child has its own show flag, so showing the parent alone is enough to bring both onto
    // the panel.
    const WM_HWIN child = filled(10, 10, 10, 10, GUI_GREEN, w);
    GUI_Exec();
    EXPECT_EQ(panel(5, 5), word(kDesktop));
    EXPECT_EQ(paints[w], 0);
    WM_ShowWindow(w);
    GUI_Exec();
    EXPECT_EQ(panel(5, 5), word(GUI_RED));
    EXPECT_EQ(panel(15, 15), word(GUI_GREEN));

    WM_MoveWindow(w, 100, 0);  // children go with it; the old place is uncovered
    GUI_Exec();
    EXPECT_EQ(WM_GetWindowOrgX(child), 110);
    EXPECT_EQ(panel(15, 15), word(kDesktop));
    EXPECT_EQ(panel(115, 15), word(GUI_GREEN));

    WM_Deactivate();
    WM_HideWindow(w);
    GUI_Exec();
    EXPECT_EQ(panel(105, 5), word(GUI_RED));  // nothing drawn while deactivated
    GUI_SetBkColor(GUI_BLUE);
    GUI_Clear();  // somebody else draws meanwhile
    WM_Activate();
    GUI_Exec();
    EXPECT_EQ(panel(105, 5), word(kDesktop));
    // This point was never under the window, so it shows that activation repaints more than the
    // place the window was hidden from.
    EXPECT_EQ(panel(700, 500), word(kDesktop));
}

TEST_F(Windows, AWindowFarTallerThanSixteenBitsKeepsItsChildrenInPlace) {
    // A slide of thousands of list rows: 300,000 pixels tall, composed
    // off-screen, with children far down it.
    const WM_HWIN tall = filled(100, 0, 200, 300000, GUI_BLUE, 0, WM_CF_SHOW | WM_CF_MEMDEV);
    const WM_HWIN far = filled(10, 250000, 50, 50, GUI_GREEN, tall);
    // After the move by -249900 its corner is at (120, 200), so the touch at (125, 210) arrives as
    // (5, 10).
    const WM_HWIN touched = recorder(20, 250100, 40, 40, tall);
    EXPECT_EQ(WM_GetWindowSizeY(tall), 300000);
    EXPECT_EQ(WM_GetWindowOrgY(far), 250000);
    GUI_Exec();
    EXPECT_EQ(panel(150, 500), word(GUI_BLUE));
    EXPECT_EQ(paints[far], 0);

    WM_MoveWindow(tall, 0, -249900);  // `far` comes to y = 100
    GUI_Exec();
    EXPECT_EQ(WM_GetWindowOrgY(far), 100);
    EXPECT_EQ(panel(115, 105), word(GUI_GREEN));
    EXPECT_EQ(panel(115, 95), word(GUI_BLUE));
    touch(125, 210, true);
    touch(125, 210, false);
    ASSERT_EQ(touchesOf(touched).size(), 2u);
    EXPECT_EQ(touchesOf(touched)[0].touch.x, 5);
    EXPECT_EQ(touchesOf(touched)[0].touch.y, 10);

    // The C interface's 16-bit rectangles hold the nearest values they can.
    GUI_RECT r;
    WM_GetWindowRectEx(tall, &r);
    // The true edges are -249900 and -249900 + 299999 = 50099; both lie outside the 16-bit range
    // and are held at its ends. The child's y of 100 fits and comes back exactly.
    EXPECT_EQ(r.y0, -32768);
    EXPECT_EQ(r.y1, 32767);
    WM_GetWindowRectEx(far, &r);
    EXPECT_EQ(r.y0, 100);
}

// A dialogue box from a table: a frame and two buttons that end it.
void dialogCallback(WM_MESSAGE* msg) {
    // Data.v is recorded only for WM_NOTIFY_PARENT; other messages get 0 there.
    KitFixture::received.push_back(Received{msg->hWin, msg->MsgId, msg->hWinSrc,
                                            msg->MsgId == WM_NOTIFY_PARENT ? msg->Data.v : 0, false, {}});
    if (msg->MsgId == WM_INIT_DIALOG) FRAMEWIN_SetClientColor(msg->hWin, GUI_BLACK);
    if (msg->MsgId == WM_NOTIFY_PARENT && msg->Data.v == WM_NOTIFICATION_RELEASED)
        GUI_EndDialog(msg->hWin, WM_GetId(msg->hWinSrc));
    WM_DefaultProc(msg);
}

// The table's position is added to the offset passed in. Border and title are switched off so that
// they take no room from the client area.
WM_HWIN frameOfTable(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x, int y, WM_CALLBACK* cb) {
    const WM_HWIN h = FRAMEWIN_CreateEx(x + info->x0, y + info->y0, info->xSize, info->ySize, parent, 0, info->Flags,
                                        info->Id, info->pName, cb);
    FRAMEWIN_SetBorderSize(h, 0);
    FRAMEWIN_SetTitleVis(h, 0);
    return h;
}

// The callback parameter goes unused: a button reports to its parent, where dialogCallback turns
// the release into the end of the dialogue, with the button's id as its value.
WM_HWIN buttonOfTable(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x, int y, WM_CALLBACK*) {
    const WM_HWIN h =
        BUTTON_CreateEx(x + info->x0, y + info->y0, info->xSize, info->ySize, parent, 6, info->Flags, info->Id);
    BUTTON_SetText(h, info->pName);
    return h;
}

TEST_F(Windows, ADialogueEndsWithTheValueOfItsButton) {
    static const GUI_WIDGET_CREATE_INFO table[] = {
        {frameOfTable, "Question", 0, 0, 420, 800, 180, 0, 0},
        {buttonOfTable, "OK", 1, 2, 81, 396, 96, 0, 0},
        {buttonOfTable, "CANCEL", 2, 402, 80, 396, 99, 0, 0},
    };
    for (int answer : {1, 2}) {
        received.clear();
        const WM_HWIN box = GUI_CreateDialogBox(table, 3, dialogCallback, 0, 0, 0);
        ASSERT_NE(box, 0);
        // The start value -1 is neither button's id, so a matching ReturnValue must have been
        // written when the dialogue ended. The structure must outlive the dialogue that holds its
        // address.
        WM_DIALOG_STATUS status{0, -1};
        GUI_SetDialogStatusPtr(box, &status);
        int inits = 0;
        for (const Received& r : received) inits += r.msgId == WM_INIT_DIALOG;
        EXPECT_EQ(inits, 1);
        GUI_Exec();
        EXPECT_EQ(panel(400, 430), word(GUI_BLACK));  // client colour, set in WM_INIT_DIALOG
        if (answer == 1) savePicture("kit-dialog");
        // The frame starts at y = 420, so OK covers x 2..397 and y 501..596, and CANCEL x 402..797
        // and y 500..598. The points (100, 550) and (600, 550) hit one each. Pressing alone must
        // not end the dialogue; the lift does.
        const int x = answer == 1 ? 100 : 600;
        touch(x, 550, true);
        EXPECT_EQ(status.Done, 0);
        touch(x, 550, false);
        EXPECT_EQ(status.Done, 1);
        EXPECT_EQ(status.ReturnValue, answer);
        EXPECT_FALSE(WM_IsWindow(box));
        GUI_Exec();
        EXPECT_EQ(panel(400, 430), word(kDesktop));
    }
}

}  // namespace
