#pragma once
// The simulator's window: the instrument as the player holding it sees it,
// at the display's refresh pace: the panel, and the neck's 6 x 24 buttons
// drawn below it.
//
// One view for play mode and menus alike. A right-handed player holds the
// instrument turned by 180 degrees against the panel's own picture (the
// program turns the menus for them, so that they read upright), so for them
// the window shows the panel turned, play mode and menus alike, and the
// neck with fret 1 on the left; a left-handed player sees the panel as it
// is, and the neck with fret 1 on the right. Either way the neck's top row
// plays string 0, the highest, as the panel's top band does. The mouse is
// mapped back, so that a click touches the panel where it looks.
//
// The mouse is a finger on the panel (left button: finger 0 while held;
// right button or Ctrl + left: finger 1 put down where clicked and left
// there until clicked again, for the two-corner gestures). On the neck the
// left button holds a button while pressed; the right button (or Ctrl +
// left) latches one so that chords can be built. Keys: 1..9, 0, -, = hold a
// barre at frets 1..12 while pressed; space touches the pad's centre (strikes
// every fretted string); M makes the menu gesture; Esc or closing the window
// quits. A line under the neck says so.

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/SimulatedDisplay.h"

class InputDevices;

class SimWindow {
public:
    static constexpr int kPanelWidth = 800;
    static constexpr int kPanelHeight = 600;
    static constexpr int kLabelWidth = 32;     // string numbers left of the neck
    static constexpr int kFretWidth = 32;      // 32 + 24 x 32 = 800
    static constexpr int kStringHeight = 22;
    static constexpr int kNeckTop = kPanelHeight + 8;
    static constexpr int kWidth = kPanelWidth;
    static constexpr int kGuideTop = kNeckTop + 6 * kStringHeight + 6;  // the guide's line under the neck
    static constexpr int kGuideHeight = 22;
    static constexpr int kHeight = kGuideTop + kGuideHeight;

    // The one-line guide shown under the neck (and said first on the
    // console): the keys, the menu gesture, how to show the strings.
    static const char* guide();
    // The guide drawn as kWidth x kGuideHeight words 0x00RRGGBB on the
    // instrument's body colour.
    static std::vector<std::uint32_t> guidePicture();

    // `turned` says whether the player holds the instrument right-handed
    // (asked once a picture).
    // `picture` gives the panel's picture, or false when it has none to give
    // this time (the last one stays up); empty, the picture is read from
    // `display` (where nothing draws into the shown frame meanwhile).
    // `changes` counts the changes of what the panel shows: the window takes
    // a picture only when it has grown since the last one; empty, the
    // display's own count. Whoever makes a change calls wake(), so that a
    // window waiting for events looks again.
    using Picture = std::function<bool(std::vector<std::uint32_t>& out)>;
    using Changes = std::function<std::uint64_t()>;
    SimWindow(const board::SimulatedDisplay& display, InputDevices& inputs, std::function<void()> menuGesture,
              std::function<bool()> turned, Picture picture = {}, Changes changes = {});
    ~SimWindow();
    SimWindow(const SimWindow&) = delete;
    SimWindow& operator=(const SimWindow&) = delete;

    // Empty when the window is open; otherwise what went wrong.
    const std::string& error() const { return error_; }

    // Handles the pending events and, when the panel, the neck or the view
    // changed since the last picture shown, shows a new one (at most sixty a
    // second); otherwise waits for an event, a wake() or at most
    // kIdleWait. An unchanged window costs no copy and no upload. False once
    // the player quits.
    bool frame();
    // Wakes a window waiting in frame(): something it shows changed. Any
    // thread may call it, any number of times.
    static void wake();
    // The longest frame() waits with nothing to do: how soon it notices what
    // nobody wakes it for (a neck button set by a script, the run's end).
    static constexpr std::chrono::milliseconds kIdleWait{100};
    // What the window shows now, as frame() last drew it, kWidth x kHeight
    // words 0x00RRGGBB (nothing is drawn for it).
    std::vector<std::uint32_t> shown();
    // Pictures taken of the panel, and uploaded to the window, since it
    // opened.
    unsigned long long taken() const { return taken_; }
    unsigned long long uploads() const { return uploads_; }
    // Times the window drew itself (a new picture, a view that changed, or
    // the window system asking for what it lost).
    unsigned long long draws() const { return draws_; }
    // Draws the current picture without handling events and returns what
    // the window shows, kWidth x kHeight words 0x00RRGGBB.
    std::vector<std::uint32_t> drawAndRead();

    // The neck button under a window position in the view (turned or not):
    // true with the neck's own (row, fret), row as the neck reports it.
    static bool neckButtonAt(int x, int y, bool turned, int& row, int& fret);
    // Top of a neck row in the window: row 0 at the top of the turned view,
    // at the bottom of the other.
    static int rowTop(int row, bool turned) { return kNeckTop + (turned ? row : 5 - row) * kStringHeight; }
    // Left edge of a fret's button: fret 1 on the left of the turned view,
    // on the right of the other.
    static int fretLeft(int fret, bool turned) {
        return turned ? kLabelWidth + (fret - 1) * kFretWidth : kWidth - kLabelWidth - fret * kFretWidth;
    }
    // The panel position under a window position in the view.
    static std::pair<int, int> panelAt(int x, int y, bool turned) {
        return turned ? std::pair{kPanelWidth - 1 - x, kPanelHeight - 1 - y} : std::pair{x, y};
    }

private:
    // Takes the panel's picture when it changed and draws the window when
    // anything it shows did; true when it presented a new picture.
    bool show();
    // The held neck buttons, a bit a button.
    std::array<std::uint32_t, 6> neckHeld() const;
    // pixels_ into the panel's texture, turned for the view.
    void upload();
    void draw();
    void handle(const SDL_Event& e);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void pressNeck(int x, int y, bool latch);

    const board::SimulatedDisplay& display_;
    InputDevices& inputs_;
    std::function<void()> menuGesture_;
    std::function<bool()> turnedView_;
    Picture picture_;
    Changes changes_;
    bool turned_ = true;  // this picture's view
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* panel_ = nullptr;
    SDL_Texture* guide_ = nullptr;
    std::vector<std::uint32_t> pixels_;  // the panel as taken, before turning
    std::vector<std::uint32_t> taking_;  // the next picture, until it is known to differ
    bool quit_ = false;
    std::chrono::steady_clock::time_point nextFrame_{};
    // What the window shows: the change count its panel was taken at, its
    // view and the neck drawn; `exposed_` when the window system lost it.
    bool shownAny_ = false;
    std::uint64_t shownChanges_ = 0;
    bool shownTurned_ = false;
    std::array<std::uint32_t, 6> shownNeck_{};
    bool exposed_ = false;
    unsigned long long taken_ = 0;
    unsigned long long uploads_ = 0;
    unsigned long long draws_ = 0;
    bool fingerDown_ = false;    // finger 0 follows the mouse
    int neckString_ = -1, neckFret_ = 0;  // button held by the left mouse button
    std::uint32_t latched_[6] = {};       // buttons latched by right clicks
    int barre_ = 0;                       // fret held by a number key
};
