#include "sim/SimWindow.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "gui/GUI.h"
#include "sim/InputDevices.h"

namespace {

constexpr SDL_Keycode kBarreKeys[] = {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5,     SDLK_6,
                                      SDLK_7, SDLK_8, SDLK_9, SDLK_0, SDLK_MINUS, SDLK_EQUALS};

// The event type that wakes a waiting window, registered once.
Uint32 wakeEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}
std::atomic<bool> wakePending{false};

// Where the space bar touches: the middle of the pad on the left.
constexpr int kPadX = 275, kPadY = 300;

void fill(SDL_Renderer* r, int x, int y, int w, int h, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    SDL_SetRenderDrawColor(r, red, green, blue, 255);
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(r, &rect);
}

}  // namespace

SimWindow::SimWindow(const board::SimulatedDisplay& display, InputDevices& inputs, std::function<void()> menuGesture,
                     std::function<bool()> turned, Picture picture, Changes changes)
    : display_(display),
      inputs_(inputs),
      menuGesture_(std::move(menuGesture)),
      turnedView_(std::move(turned)),
      picture_(std::move(picture)),
      changes_(std::move(changes)),
      pixels_(static_cast<std::size_t>(kPanelWidth) * kPanelHeight, 0u) {
    // SDL's own drawing into a plain window surface: on a display without a
    // graphics card (Xvfb, remote X) the OpenGL path runs a software
    // rasteriser that costs several times as much. The environment variables
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The simulator reads SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no window: ") + SDL_GetError();
        return;
    }
    // Without a display SDL would fall back to a window nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (asked == nullptr || *asked == '\0') &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error_ = "no window: no display to open it on";
        return;
    }
    window_ = SDL_CreateWindow("Tirnel simulator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    if (window_ != nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr)
        panel_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPanelWidth,
                                   kPanelHeight);
    if (panel_ != nullptr) {
        guide_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kGuideHeight);
        if (guide_ != nullptr) {
            const std::vector<std::uint32_t> picture = guidePicture();
            SDL_UpdateTexture(guide_, nullptr, picture.data(), kWidth * 4);
        }
    }
    if (panel_ == nullptr || guide_ == nullptr) error_ = std::string("no window: ") + SDL_GetError();
}

const char* SimWindow::guide() {
    // Fits the window's width in the kit's 16-pixel font (a test checks).
    return "Mouse: finger  Neck: click or 1..=  Space: pad  M: menus  Show strings: M, STRING, CLOSE  Esc: quit";
}

std::vector<std::uint32_t> SimWindow::guidePicture() {
    constexpr std::uint32_t kBody = 24u << 16 | 20u << 8 | 16u, kInk = 0xD8D0C0u;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kGuideHeight, kBody);
    // The kit's own 16-pixel font, whose glyphs are coverage masks.
    const GUI_FONT& font = GUI_Font16_ASCII;
    const std::string text = guide();
    int width = 0;
    for (unsigned char c : text)
        if (c >= font.firstChar && c <= font.lastChar) width += font.glyphs[c - font.firstChar].advance;
    int penX = std::max(0, (kWidth - width) / 2);
    const int top = (kGuideHeight - font.YSize) / 2;
    auto mix = [](std::uint32_t a, std::uint32_t b, unsigned cover, int shift) {
        const unsigned ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return ((ca * (255 - cover) + cb * cover) / 255) << shift;
    };
    for (unsigned char c : text) {
        if (c < font.firstChar || c > font.lastChar) continue;
        const GUI_FONT_GLYPH& g = font.glyphs[c - font.firstChar];
        for (int j = 0; j < g.h; ++j)
            for (int i = 0; i < g.w; ++i) {
                const int x = penX + g.xOff + i, y = top + g.yOff + j;
                if (x < 0 || x >= kWidth || y < 0 || y >= kGuideHeight) continue;
                const unsigned cover = font.coverage[g.offset + static_cast<unsigned>(j) * g.w + i];
                std::uint32_t& p = out[static_cast<std::size_t>(y) * kWidth + x];
                p = mix(p, kInk, cover, 16) | mix(p, kInk, cover, 8) | mix(p, kInk, cover, 0);
            }
        penX += g.advance;
    }
    return out;
}

SimWindow::~SimWindow() {
    if (guide_ != nullptr) SDL_DestroyTexture(guide_);
    if (panel_ != nullptr) SDL_DestroyTexture(panel_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out shuts SDL down altogether, which also closes its
    // session-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SimWindow::neckButtonAt(int x, int y, bool turned, int& row, int& fret) {
    if (y < kNeckTop || y >= kNeckTop + 6 * kStringHeight) return false;
    const int fromLeft = turned ? x - kLabelWidth : kWidth - kLabelWidth - 1 - x;
    if (fromLeft < 0 || fromLeft >= 24 * kFretWidth) return false;
    const int fromTop = (y - kNeckTop) / kStringHeight;
    row = turned ? fromTop : 5 - fromTop;
    fret = fromLeft / kFretWidth + 1;
    return true;
}

void SimWindow::wake() {
    // One wake waiting in the queue is enough: the window looks at
    // everything when it takes it.
    if (wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = wakeEvent();
    if (e.type == static_cast<Uint32>(-1) || SDL_PushEvent(&e) != 1) wakePending = false;
}

bool SimWindow::frame() {
    using Clock = std::chrono::steady_clock;
    // At most sixty pictures a second, however often the panel changes.
    constexpr auto kPeriod = std::chrono::microseconds(16667);
    // The view the events are taken in: the one the player sees.
    turned_ = turnedView_ ? turnedView_() : false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) return false;
    Clock::time_point now = Clock::now();
    if (now >= nextFrame_ && show()) {
        nextFrame_ = now + kPeriod;
        return true;
    }
    // Nothing new, or a new picture too soon after the last: wait for an
    // event or a wake, or for the moment the next picture may be shown.
    now = Clock::now();
    const auto wait = now < nextFrame_ ? std::chrono::ceil<std::chrono::milliseconds>(nextFrame_ - now) : kIdleWait;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min(wait, kIdleWait).count())) != 0) handle(e);
    return !quit_;
}

std::array<std::uint32_t, 6> SimWindow::neckHeld() const {
    std::array<std::uint32_t, 6> held{};
    for (int s = 0; s < 6; ++s)
        for (int f = 1; f <= 24; ++f)
            if (inputs_.isHeld(s, f)) held[s] |= 1u << (f - 1);
    return held;
}

bool SimWindow::show() {
    const std::uint64_t changes = changes_ ? changes_() : display_.changes();
    const std::array<std::uint32_t, 6> neck = neckHeld();
    const bool panelChanged = !shownAny_ || changes != shownChanges_;
    const bool viewChanged = turned_ != shownTurned_ || neck != shownNeck_;
    if (!panelChanged && !viewChanged && !exposed_) return false;
    bool fresh = !shownAny_ || turned_ != shownTurned_;  // the texture must be written
    if (panelChanged) {
        // The count is read before the picture, so that a change made while
        // it is taken brings another.
        bool got = true;
        ++taken_;
        if (picture_)
            got = picture_(taking_);
        else
            display_.panelPicture(taking_);
        if (got) {
            shownChanges_ = changes;
            // The renderer shows a new frame at its own pace even when
            // nothing in it moved: an equal picture is not uploaded again.
            if (taking_ != pixels_) {
                pixels_.swap(taking_);
                fresh = true;
            }
        }
        if (!fresh && !viewChanged && !exposed_) return false;
    }
    shownAny_ = true;
    shownTurned_ = turned_;
    shownNeck_ = neck;
    exposed_ = false;
    if (fresh) {
        upload();
        ++uploads_;
    }
    draw();
    SDL_RenderPresent(renderer_);
    ++draws_;
    return true;
}

std::vector<std::uint32_t> SimWindow::drawAndRead() {
    turned_ = turnedView_ ? turnedView_() : false;
    if (picture_)
        picture_(pixels_);
    else
        display_.panelPicture(pixels_);
    pixels_.resize(static_cast<std::size_t>(kPanelWidth) * kPanelHeight);
    upload();
    shownAny_ = false;  // the next frame() starts afresh
    draw();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kWidth * 4);
    for (std::uint32_t& p : out) p &= 0x00FFFFFFu;
    SDL_RenderPresent(renderer_);
    return out;
}

void SimWindow::upload() {
    // Written straight into the texture, in one pass: turned by 180
    // degrees, the last pixel first.
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(panel_, nullptr, &locked, &pitch) != 0) return;
    auto* out = static_cast<std::uint8_t*>(locked);
    for (int y = 0; y < kPanelHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * pitch);
        if (turned_) {
            const auto from = pixels_.begin() + static_cast<std::ptrdiff_t>(kPanelHeight - 1 - y) * kPanelWidth;
            std::reverse_copy(from, from + kPanelWidth, row);
        } else {
            const auto from = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kPanelWidth;
            std::copy(from, from + kPanelWidth, row);
        }
    }
    SDL_UnlockTexture(panel_);
}

std::vector<std::uint32_t> SimWindow::shown() {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kWidth * 4);
    for (std::uint32_t& p : out) p &= 0x00FFFFFFu;
    return out;
}

void SimWindow::draw() {
    // The instrument's body round the neck (the panel covers the rest).
    fill(renderer_, 0, kPanelHeight, kWidth, kHeight - kPanelHeight, 24, 20, 16);
    const SDL_Rect panel{0, 0, kPanelWidth, kPanelHeight};
    SDL_RenderCopy(renderer_, panel_, nullptr, &panel);
    const SDL_Rect guide{0, kGuideTop, kWidth, kGuideHeight};
    SDL_RenderCopy(renderer_, guide_, nullptr, &guide);

    // The neck: its top row plays string 0 (the highest), as the panel's top
    // band does; inlays at the usual frets; held buttons lit. On the side of
    // fret 1, each row's string drawn as thick as it is.
    const int labelX = turned_ ? 6 : kWidth - kLabelWidth + 6;
    for (int row = 0; row < 6; ++row) {
        const int y = rowTop(row, turned_);
        const int fromTop = (y - kNeckTop) / kStringHeight;
        fill(renderer_, labelX, y + kStringHeight / 2 - (1 + fromTop) / 2, 20, 1 + fromTop, 200, 200, 200);
        for (int f = 1; f <= 24; ++f) {
            const int x = fretLeft(f, turned_);
            const bool inlay = f == 3 || f == 5 || f == 7 || f == 9 || f == 12 || f == 15 || f == 17 || f == 19 ||
                               f == 21 || f == 24;
            if (inputs_.isHeld(row, f))
                fill(renderer_, x + 2, y + 2, kFretWidth - 4, kStringHeight - 4, 255, 190, 40);
            else if (inlay)
                fill(renderer_, x + 2, y + 2, kFretWidth - 4, kStringHeight - 4, 90, 70, 50);
            else
                fill(renderer_, x + 2, y + 2, kFretWidth - 4, kStringHeight - 4, 60, 45, 32);
        }
    }
}

void SimWindow::pressNeck(int x, int y, bool latch) {
    int s = 0, f = 0;
    if (!neckButtonAt(x, y, turned_, s, f)) return;
    if (latch) {
        latched_[s] ^= 1u << (f - 1);
        inputs_.setButton(s, f, (latched_[s] >> (f - 1)) & 1u);
        return;
    }
    neckString_ = s;
    neckFret_ = f;
    inputs_.setButton(s, f, true);
}

void SimWindow::handle(const SDL_Event& e) {
    if (e.type == wakeEvent()) {
        wakePending = false;
        return;
    }
    switch (e.type) {
        case SDL_QUIT: quit_ = true; return;
        case SDL_WINDOWEVENT:
            // The window system lost what the window showed: drawn again
            // from what it has, without a new picture.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                exposed_ = true;
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key, e.type == SDL_KEYDOWN); return;
        case SDL_MOUSEBUTTONDOWN: {
            const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
            const bool second = e.button.button == SDL_BUTTON_RIGHT || (e.button.button == SDL_BUTTON_LEFT && ctrl);
            const auto [x, y] = panelAt(e.button.x, e.button.y, turned_);
            if (e.button.y >= kPanelHeight) {
                pressNeck(e.button.x, e.button.y, second);
            } else if (second) {
                if (inputs_.isTouching(1))
                    inputs_.lift(1);
                else
                    inputs_.touch(1, x, y);
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                fingerDown_ = true;
                inputs_.touch(0, x, y);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (fingerDown_ && e.motion.y < kPanelHeight && e.motion.x >= 0 && e.motion.x < kPanelWidth &&
                e.motion.y >= 0) {
                const auto [x, y] = panelAt(e.motion.x, e.motion.y, turned_);
                inputs_.touch(0, x, y);
            }
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return;
            if (fingerDown_) {
                fingerDown_ = false;
                inputs_.lift(0);
            }
            if (neckString_ >= 0) {
                if (!((latched_[neckString_] >> (neckFret_ - 1)) & 1u)) inputs_.setButton(neckString_, neckFret_, false);
                neckString_ = -1;
            }
            return;
        default: return;
    }
}

void SimWindow::handleKey(const SDL_KeyboardEvent& key, bool down) {
    if (key.repeat) return;
    const SDL_Keycode k = key.keysym.sym;
    if (down && k == SDLK_ESCAPE) {
        quit_ = true;
        return;
    }
    if (down && k == SDLK_m) {
        menuGesture_();
        return;
    }
    if (k == SDLK_SPACE) {
        if (down)
            inputs_.touch(2, kPadX, kPadY);
        else
            inputs_.lift(2);
        return;
    }
    for (int i = 0; i < 12; ++i) {
        if (k != kBarreKeys[i]) continue;
        const int fret = i + 1;
        if (down) {
            if (barre_ != 0)
                for (int s = 0; s < 6; ++s) inputs_.setButton(s, barre_, (latched_[s] >> (barre_ - 1)) & 1u);
            barre_ = fret;
            for (int s = 0; s < 6; ++s) inputs_.setButton(s, fret, true);
        } else if (barre_ == fret) {
            for (int s = 0; s < 6; ++s) inputs_.setButton(s, fret, (latched_[s] >> (fret - 1)) & 1u);
            barre_ = 0;
        }
        return;
    }
}
