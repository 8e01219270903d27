#include "display/Graphics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "board/Display.h"
#include "board/Mutex.h"
#include "board/ProgramEnd.h"

using board::DisplayRegion;
using board::LcdFrame;

namespace {

constexpr int kColumns = 100;  // glow field: one cell per 8 x 8 panel pixels
constexpr int kRows = 75;
constexpr int kStringColumn = 96;  // every string glows from here towards the left

// Squared distances of far-away sources (coordinates far off the screen)
// stop here, so that sums of two of them plus one still fit in 32 bits; the
// quotients they give are 0 either way.
constexpr std::uint32_t kFar = 0x3FFFFFFFu;

std::uint32_t square(std::int64_t d) {
    const std::uint64_t s = static_cast<std::uint64_t>(d * d);
    return s > kFar ? kFar : static_cast<std::uint32_t>(s);
}

// Division by a table of reciprocals: a picture needs up to 90000 quotients,
// and 32-bit ARM cores without a divide instruction do each in software. m[d] = ceil(2^31 / d);
// for n < 2^17 and 0 < d < 2^14, (n * m[d]) >> 31 is exactly n / d, because
// the rounding error m[d] * d - 2^31 is below d < 2^14 and n times it stays
// below 2^31, too little to lift the quotient past its floor.
constexpr std::uint32_t kReciprocalCount = 1u << 14;
constexpr std::uint32_t kNumeratorLimit = 1u << 17;

const std::uint32_t* reciprocals() {
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> t(kReciprocalCount, 0u);
        for (std::uint32_t d = 1; d < kReciprocalCount; ++d)
            t[d] = static_cast<std::uint32_t>(((std::uint64_t{1} << 31) + d - 1) / d);
        return t;
    }();
    return table.data();
}

// Adds n / (xs[i] + y + 1) to acc[i] for every column. Where the denominator
// exceeds n the quotient is 0, so such columns cost one comparison; most of a
// thin string's rows and the far side of a touch end here.
template <bool ByTable>
void addGlow(std::uint32_t* acc, const std::uint32_t* xs, std::uint32_t y, std::uint32_t n,
             const std::uint32_t* recip) {
    if (y >= n) return;
    const std::uint32_t reach = n - y - 1;
    const std::uint32_t y1 = y + 1;
    for (int i = 0; i < kColumns; ++i) {
        const std::uint32_t x = xs[i];
        if (x <= reach) {
            const std::uint32_t d = x + y1;
            if constexpr (ByTable)
                acc[i] += static_cast<std::uint32_t>((std::uint64_t{n} * recip[d]) >> 31);
            else
                acc[i] += n / d;
        }
    }
}

// A source may use the table when its numerator is small enough and every
// denominator it divides by (never above n, nor above the largest sum of its
// tables) is inside the table.
bool tableFits(std::uint32_t n, std::uint64_t largestDenominator) {
    return n < kNumeratorLimit && std::min<std::uint64_t>(n, largestDenominator) < kReciprocalCount;
}

void addGlowRow(std::uint32_t* acc, const std::uint32_t* xs, std::uint32_t y, std::uint32_t n, bool byTable,
                const std::uint32_t* recip) {
    if (byTable)
        addGlow<true>(acc, xs, y, n, recip);
    else
        addGlow<false>(acc, xs, y, n, recip);
}

// Glows whose numerator never changes, tabled once: a touch indicator
// (always 10000 while shown) and a string (10000, from column 96, weighted 5
// when pressed and 100 when not). A cell then costs one load and one add
// per source instead of a division, and the compiler adds whole rows at once.
constexpr std::uint32_t kFixedGlow = 10000;

struct FixedGlowTables {
    // touch[dy][99 + dx]: 10000 / (dx^2 + dy^2 + 1) for dx -99..99, dy 0..74,
    // so that a row of the field reads one contiguous run of it.
    std::uint16_t touch[kRows][2 * kColumns - 1];
    // string[pressed ? 0 : 1][d][i]: 10000 / ((96 - i)^2 + w * d^2 + 1), d the
    // rows between the cell and the string.
    std::uint16_t string[2][kRows][kColumns];
    bool stringRowLit[2][kRows];  // any of its quotients is not 0
};

const FixedGlowTables& fixedGlows() {
    static const std::unique_ptr<FixedGlowTables> tables = [] {
        auto t = std::make_unique<FixedGlowTables>();
        for (int dy = 0; dy < kRows; ++dy)
            for (int dx = -(kColumns - 1); dx < kColumns; ++dx)
                t->touch[dy][dx + kColumns - 1] =
                    static_cast<std::uint16_t>(kFixedGlow / (square(dx) + square(dy) + 1));
        const std::uint32_t weights[2] = {5, 100};
        for (int w = 0; w < 2; ++w) {
            for (int d = 0; d < kRows; ++d) {
                bool lit = false;
                for (int i = 0; i < kColumns; ++i) {
                    const std::uint32_t q = kFixedGlow / (square(kStringColumn - i) + weights[w] * square(d) + 1);
                    t->string[w][d][i] = static_cast<std::uint16_t>(q);
                    lit = lit || q != 0;
                }
                t->stringRowLit[w][d] = lit;
            }
        }
        return t;
    }();
    return *tables;
}

void addRow(std::uint32_t* __restrict acc, const std::uint16_t* __restrict row) {
    for (int i = 0; i < kColumns; ++i) acc[i] += row[i];
}

struct AxisTable {
    std::uint32_t x[kColumns];
    std::uint32_t y[kRows];
    std::uint32_t xMax = 0;
    std::uint32_t yMax = 0;

    void build(int cx, int cy) {
        for (int i = 0; i < kColumns; ++i) xMax = std::max(xMax, x[i] = square(std::int64_t{cx} - i));
        for (int j = 0; j < kRows; ++j) yMax = std::max(yMax, y[j] = square(std::int64_t{cy} - j));
    }
};

}  // namespace

namespace {

// The set the renderer takes: the one not being filled (set 0 when the
// filling index is out of range).
unsigned char closedSet(unsigned char filling) { return filling > 1 ? 0 : static_cast<unsigned char>(1 - filling); }

}  // namespace

Graphics::Graphics(int argc, char** argv) : hardware_(board::makeDisplayHardware()) {
    (void)argc;
    (void)argv;
    // Before the first picture below, which takes it.
    board::initialiseMutex(opMutex, stdout, "Unable to initialise graphics mutex.");
    for (auto& set : opSets) set.reserve(kOperationsPerSet);
    renderSet_.reserve(kOperationsPerSet);

    bool ok = hardware_->open2dEngine();
    if (ok) hardware_->draw2dWaitIdle();
    if (ok) {
        std::uint32_t** maps[] = {&frameAMap, &frameBMap, &offScreenMap};
        const DisplayRegion regions[] = {DisplayRegion::FrameA, DisplayRegion::FrameB, DisplayRegion::OffScreen};
        for (int r = 0; r < 3 && ok; ++r) {
            *maps[r] = hardware_->mapRegion(regions[r]);
            ok = *maps[r] != nullptr;
            if (ok) std::fprintf(stderr, "Mapped memory: 0x%08x\n", static_cast<unsigned>(board::physicalAddress(regions[r])));
        }
    }
    if (ok) std::memset(offScreenMap, 0, board::kOffScreenLength);
    ok = ok && hardware_->openLcd();
    ready_ = ok;
    if (ready_) {
        hideFloatingWindows();
        setLCDScaled();
        clearScreen(0);
        flip();
    }

    if (ready_) {
        thread_ = std::thread(&Graphics::rendererLoop, this);
        running_ = true;
    } else {
        // Without the registers and frames nothing can be shown; queued
        // pictures are still dropped as new ones close, so nothing piles up.
        std::fputs("Graphics not started: display hardware unavailable.\n", stderr);
    }
}

Graphics::~Graphics() {
    pthread_mutex_lock(&opMutex);
    stopping_.store(true);
    pthread_cond_signal(&opClosed);
    pthread_mutex_unlock(&opMutex);
    if (thread_.joinable()) thread_.join();
    pthread_cond_destroy(&opClosed);
    pthread_mutex_destroy(&opMutex);
}

// ---------------------------------------------------------------------------
// Drawing state

void Graphics::draw() {
    // The play loop asks for a picture every cycle, thousands of times for
    // each one the renderer can show. While a picture still waits untaken, a
    // new one would only take its place with the same two operations (a
    // picture is computed from the state when it is drawn, not when it is
    // queued), so the loop goes on without taking the lock.
    if (pictureWaiting_.load(std::memory_order_acquire)) return;
    possiblyDrawAlgorithm();
    possiblyFlip();
}

void Graphics::setXYControlPosition(unsigned x, unsigned y) {
    ballX.store(static_cast<int>(x));
    ballY.store(static_cast<int>(y));
}

void Graphics::showBall(bool shown) { ballShown.store(shown); }

void Graphics::showStrings(bool shown) { stringsShown.store(shown); }

int Graphics::setStringSpacing(int spacing) {
    spacing = std::clamp(spacing, 6, 12);
    stringSpacing.store(spacing);
    stringOffset.store((kRows - 5 * spacing) / 2);
    return spacing;
}

void Graphics::setStringPressed(unsigned char string, bool pressed) {
    if (string < stringPressed.size()) stringPressed[string].store(pressed);
}

void Graphics::setSustainIndicator(unsigned char string, bool shown) {
    if (string < sustainShown.size()) sustainShown[string].store(shown);
}

void Graphics::setTouchIndicator(unsigned index, unsigned x, unsigned y) {
    if (index >= touchVisible.size()) return;
    touchPos[index].y.store(static_cast<int>(y));
    touchPos[index].x.store(static_cast<int>(x));
    if (!touchVisible[index].load()) {
        touchStrength[index].store(10000);
        touchVisible[index].store(true);
        flashLevel.store(100);
    }
}

void Graphics::hideTouchIndicator(unsigned index) {
    if (index >= touchVisible.size()) return;
    touchVisible[index].store(false);
    touchStrength[index].store(0);
}

void Graphics::flashScreen() {
    for (unsigned n = 0; n < touchVisible.size(); ++n) hideTouchIndicator(n);
    for (auto& p : stringPressed) p.store(false);
    flashLevel.store(200);
}

void Graphics::setGraphicsModeNormal(bool tapMode) { redPalette.store(tapMode); }

void Graphics::setPaused(bool p) { paused.store(p); }

bool Graphics::isPaused() const { return paused.load(); }

void Graphics::setDragOriginIndicator(unsigned, unsigned) {}

// ---------------------------------------------------------------------------
// Display modes

void Graphics::setLCDScaled() {
    if (ready_) hardware_->lcdSetScaling(true);
}

void Graphics::setLCDUnScaled() {
    if (ready_) hardware_->lcdSetScaling(false);
}

void Graphics::clearMainWindow() {
    hardware_->draw2dFill(0, 0, 0, 799, 599, board::kFrameA, board::kFrameStride);
}

void Graphics::hideFloatingWindows() {
    if (!ready_) return;
    clearMainWindow();
    hardware_->lcdSelectFrame(LcdFrame::A);
}

void Graphics::clearScreen(unsigned colour) {
    if (!ready_) return;
    hardware_->draw2dFill(colour, 0, 0, 799, 599, board::kOffScreen, board::kFrameStride);
}

// ---------------------------------------------------------------------------
// Operation sets

void Graphics::addToOpSet(char type, animation_t* animation, unsigned colour) {
    pthread_mutex_lock(&opMutex);
    const unsigned char other = closedSet(fillingSet);
    opSets[fillingSet > 1 ? 0 : fillingSet].push_back(graphics_operation{type, animation, colour});
    if (type == GOP_FLIP) {
        // The renderer has not taken the previous picture yet: it is stale
        // now, so it goes, and this one takes its place. Clearing keeps the
        // set's storage for the next picture.
        opSets[other].clear();
        fillingSet = other;
        pictureWaiting_.store(true, std::memory_order_release);
        pthread_cond_signal(&opClosed);
    }
    pthread_mutex_unlock(&opMutex);
}

void Graphics::possiblyDrawAlgorithm() { addToOpSet(GOP_DRAW_ALGORITHM, nullptr, 0); }

void Graphics::possiblyFlip() { addToOpSet(GOP_FLIP, nullptr, 0); }

void Graphics::possiblyClearScreen(unsigned colour) { addToOpSet(GOP_CLEAR_SCREEN, nullptr, colour); }

void Graphics::possiblyDrawAnimation(animation_t* animation) {
    if (animation != nullptr && animation->active.load()) addToOpSet(GOP_DRAW_ANIMATION, animation, 0);
}

std::size_t Graphics::pendingOperations() {
    pthread_mutex_lock(&opMutex);
    const std::size_t n = opSets[0].size() + opSets[1].size();
    pthread_mutex_unlock(&opMutex);
    return n;
}

void Graphics::rendererLoop() {
    std::puts("Graphics started.");
    std::fflush(stdout);
    announced_.store(true);
    // The three sets trade their storage by swapping, so after start-up no
    // picture allocates.
    std::vector<graphics_operation>& work = renderSet_;
    for (;;) {
        pthread_mutex_lock(&opMutex);
        // Nothing closed yet: sleep until a flip closes a set or the stop
        // comes (both signal under this mutex, so neither is missed).
        for (;;) {
            looks_.fetch_add(1, std::memory_order_relaxed);
            if (stopping_.load() || !opSets[closedSet(fillingSet)].empty()) break;
            pthread_cond_wait(&opClosed, &opMutex);
        }
        if (stopping_.load()) {
            pthread_mutex_unlock(&opMutex);
            break;
        }
        work.swap(opSets[closedSet(fillingSet)]);
        pictureWaiting_.store(false, std::memory_order_release);
        pthread_mutex_unlock(&opMutex);
        // A taken set is executed whole or not at all, so a picture drawn is
        // always followed by its flip.
        const bool execute = !paused.load();
        for (const graphics_operation& op : work) {
            if (!execute) break;
            switch (op.type) {
                case GOP_CLEAR_SCREEN: clearScreen(op.colour); break;
                case GOP_DRAW_ANIMATION: drawAnimation(op.animation); break;
                case GOP_FLIP: flip(); break;
                case GOP_DRAW_ALGORITHM: drawAlgorithm(); break;
                default: break;
            }
        }
        work.clear();
    }
}

// ---------------------------------------------------------------------------
// Pictures

void Graphics::flip() {
    if (!ready_) return;
    if (drawTarget.load() == board::kFrameA) {
        drawTarget.store(board::kFrameB);
        hardware_->lcdSelectFrame(LcdFrame::A);
    } else {
        drawTarget.store(board::kFrameA);
        hardware_->lcdSelectFrame(LcdFrame::B);
    }
    // Paces the renderer: one picture per 20 ms at most.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// What one picture shows: the shared state read once (the main thread goes
// on changing it while the picture is drawn), with the tables its sources
// need.
struct Graphics::GlowPicture {
    std::uint32_t intensity = 0;  // the ball's breathing strength
    int flash = 0;                // the flash level as read
    std::uint32_t flashAdd = 0;   // what the flash adds to every channel
    bool red = false;
    // The ball: its distances, or a constant term for every cell when hidden.
    AxisTable ball;
    bool ballFollows = false;
    std::uint32_t ballConstant = 1;
    bool ballByTable = false;
    // Strings: position s shows string 5 - s on row stringRow[s].
    bool strings = false;
    int stringRow[6] = {};
    int stringWeight[6] = {};  // 0: pressed (weight 5), 1: not (weight 100)
    // Touches with a glow of their own strength ...
    AxisTable touch[5];
    std::uint32_t touchN[5] = {};
    bool touchByTable[5] = {};
    int touches = 0;
    // ... and indicators at full strength inside the field, from the fixed table.
    int fixedX[5] = {};
    int fixedY[5] = {};
    int fixedTouches = 0;
    // Sustain bands, per row.
    std::uint32_t band[kRows] = {};
};

namespace {

// Step 2: the glow of every source on row j of the field, summed per column.
void accumulateRow(const Graphics::GlowPicture& p, const FixedGlowTables& fixed, const std::uint32_t* recip, int j,
                   std::uint32_t* acc) {
    const std::uint32_t base = p.ballConstant + p.band[j];
    for (int i = 0; i < kColumns; ++i) acc[i] = base;
    if (p.ballFollows) addGlowRow(acc, p.ball.x, p.ball.y[j], p.intensity, p.ballByTable, recip);
    for (int t = 0; t < p.touches; ++t)
        addGlowRow(acc, p.touch[t].x, p.touch[t].y[j], p.touchN[t], p.touchByTable[t], recip);
    for (int t = 0; t < p.fixedTouches; ++t)
        addRow(acc, fixed.touch[std::abs(p.fixedY[t] - j)] + (kColumns - 1 - p.fixedX[t]));
    if (p.strings) {
        for (int s = 0; s < 6; ++s) {
            const int d = std::abs(p.stringRow[s] - j);
            if (fixed.stringRowLit[p.stringWeight[s]][d]) addRow(acc, fixed.string[p.stringWeight[s]][d]);
        }
    }
}

// Step 3: a row's sums as pixels, in the red or the blue palette, lifted by
// the flash.
void colourRow(const std::uint32_t* acc, std::uint32_t f, bool red, std::uint32_t* out) {
    if (red) {
        for (int i = 0; i < kColumns; ++i) {
            const std::uint32_t g = acc[i];
            const std::uint32_t r = std::min<std::uint32_t>(f + g, 255);
            const std::uint32_t gb = std::min<std::uint32_t>(f + g / 4, 255);
            out[i] = r << 16 | gb << 8 | gb;
        }
    } else {
        for (int i = 0; i < kColumns; ++i) {
            const std::uint32_t g = acc[i];
            const std::uint32_t r = std::min<std::uint32_t>(f + g / 2, 255);
            const std::uint32_t gr = std::min<std::uint32_t>(f + g, 255);
            const std::uint32_t b = std::min<std::uint32_t>(f + 2 * g, 255);
            out[i] = r << 16 | gr << 8 | b;
        }
    }
}

}  // namespace

// Step 1: the snapshot.
void Graphics::snapshotGlow(GlowPicture& p) const {
    p.intensity = static_cast<std::uint32_t>(std::max(ballIntensity.load(), 0));
    p.flash = flashLevel.load();
    p.flashAdd = static_cast<std::uint32_t>(std::max(p.flash, 0));
    p.red = redPalette.load();
    p.strings = stringsShown.load();

    p.ball.build(ballX.load() / 8, ballY.load() / 8);
    p.ballFollows = ballShown.load();
    if (!p.ballFollows) {
        // Hidden: every cell gets the term the ball gives cell (0, 0), so the
        // field is even and still breathes.
        const std::uint32_t d = p.ball.x[0] + p.ball.y[0] + 1;
        p.ballConstant = p.intensity / d + 1;
    }
    p.ballByTable = tableFits(p.intensity, std::uint64_t{p.ball.xMax} + p.ball.yMax + 1);

    // The spacing limits keep every string on a row of the field.
    if (p.strings) {
        const int offset = stringOffset.load();
        const int spacing = stringSpacing.load();
        for (int s = 0; s < 6; ++s) {
            p.stringWeight[s] = stringPressed[5 - s].load() ? 0 : 1;
            p.stringRow[s] = std::clamp(offset + s * spacing, 0, kRows - 1);
        }
    }

    for (int n = 0; n < 5; ++n) {
        const int strength = touchStrength[n].load();
        if (strength <= 0) continue;
        const int cx = touchPos[n].x.load() / 8;
        const int cy = touchPos[n].y.load() / 8;
        if (static_cast<std::uint32_t>(strength) == kFixedGlow && cx >= 0 && cx < kColumns && cy >= 0 && cy < kRows) {
            p.fixedX[p.fixedTouches] = cx;
            p.fixedY[p.fixedTouches] = cy;
            ++p.fixedTouches;
            continue;
        }
        const int t = p.touches++;
        p.touch[t].build(cx, cy);
        p.touchN[t] = static_cast<std::uint32_t>(strength);
        p.touchByTable[t] = tableFits(p.touchN[t], std::uint64_t{p.touch[t].xMax} + p.touch[t].yMax + 1);
    }

    // String k's sustain band is rows 65 - 13k to 77 - 13k.
    for (int k = 0; k < 6; ++k) {
        if (!sustainShown[k].load()) continue;
        for (int j = std::max(65 - 13 * k, 0); j < std::min(78 - 13 * k, kRows); ++j) p.band[j] += 50;
    }
}

// Step 4: the ball breathes; only this thread writes the intensity and its
// step.
void Graphics::breathe() {
    const int next = ballIntensity.load() + ballIntensityStep.load();
    ballIntensity.store(next);
    if (next < 25000 || next > 120000) ballIntensityStep.store(-ballIntensityStep.load());
}

// Step 5: the flash fades. A flash the main thread started during this
// picture has not been shown yet, so it is left whole.
void Graphics::fadeFlash(int shown) {
    if (shown > 0) flashLevel.compare_exchange_strong(shown, shown - 20);
}

void Graphics::drawAlgorithm() {
    if (!ready_) return;
    std::uint32_t* const frame = drawTarget.load() == board::kFrameA ? frameAMap : frameBMap;
    GlowPicture picture;
    snapshotGlow(picture);
    const FixedGlowTables& fixed = fixedGlows();
    const std::uint32_t* const recip = reciprocals();
    std::uint32_t acc[kColumns];
    for (int j = 0; j < kRows; ++j) {
        accumulateRow(picture, fixed, recip, j, acc);
        colourRow(acc, picture.flashAdd, picture.red, frame + static_cast<std::size_t>(j) * board::kFrameWidth);
    }
    breathe();
    fadeFlash(picture.flash);
}

// ---------------------------------------------------------------------------
// Animations

int Graphics::createAnimation(animation_t* animation, int frameDelay, int align, bool active, bool pingPong,
                              bool loop) {
    animation->frameDelay = frameDelay;
    animation->align = align;
    animation->active.store(active);
    animation->pingPong = pingPong;
    animation->loop = loop;
    animation->current = 0;
    animation->forward = true;
    animation->x = 0;
    animation->y = 0;
    return 0;
}

void Graphics::addImageToAnimation(animation_t* animation, std::string file, int x, int y, int width, int height,
                                   int bpp) {
    if (loadBMP(file, offScreenMap, x, y, width, height, bpp) == -1) {
        std::cerr << "Could not open file " << file << "." << std::endl;
        board::endProgram(1);
    }
    animation->frames.push_back(image_dma_frame{x, y, width, height, bpp});
    animation->active.store(true);
}

void Graphics::drawAnimation(animation_t* animation) {
    if (animation == nullptr) return;
    const int count = static_cast<int>(animation->frames.size());
    if (animation->current < 0 || animation->current >= count) return;

    image_dma_frame* frame = &animation->frames[static_cast<std::size_t>(animation->current)];
    if (animation->align == 1)
        drawDMAImage(animation->x, animation->y - frame->height / 2, frame);
    else if (animation->align == 2)
        drawDMAImage(animation->x - frame->width / 2, animation->y - frame->height / 2, frame);

    if (animation->pingPong) {
        if (animation->forward) {
            if (animation->current + 1 >= count)
                animation->forward = false;
            else
                ++animation->current;
        } else {
            if (animation->current - 1 < 0) {
                animation->forward = true;
                animation->current = 0;
            } else {
                --animation->current;
            }
        }
    } else if (animation->current + 1 < count) {
        ++animation->current;
    } else {
        animation->current = 0;
        if (!animation->loop) animation->active.store(false);
    }
}

void Graphics::drawDMAImage(int x, int y, image_dma_frame* frame) {
    if (!ready_ || frame == nullptr) return;
    std::int64_t px = x, py = y;
    std::int64_t sx = frame->x, sy = frame->y;
    std::int64_t w = frame->width, h = frame->height;
    // Clip against the screen on both sides: an image that reaches past the
    // left and the right edge at once must not run on into the next lines.
    if (px < 0) {
        sx -= px;
        w += px;
        px = 0;
    }
    if (px + w >= board::kFrameWidth) w = board::kFrameWidth - px;
    if (py < 0) {
        sy -= py;
        h += py;
        py = 0;
    }
    if (py + h >= board::kFrameHeight) h = board::kFrameHeight - py;
    // Wholly off the screen: a zero or negative size would make the engine
    // copy a huge block.
    if (w <= 0 || h <= 0) return;

    const auto src = static_cast<std::uint32_t>(board::kOffScreen + sy * board::kOffScreenStride + sx * 4);
    const auto dest = static_cast<std::uint32_t>(board::kFrameB + py * board::kFrameStride + px * 4);
    hardware_->draw2dBlit(src, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), dest);
}

int Graphics::loadBMP(const std::string& path, std::uint32_t* dest, int x, int y, int width, int height, int bpp) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::printf("can not open %s \n", path.c_str());
        std::fflush(stdout);
        return -1;
    }
    std::size_t chunk = 0;
    std::size_t bytesPerPixel = 0;
    if (bpp == 24) {
        chunk = 32700;  // whole pixels only
        bytesPerPixel = 3;
    } else if (bpp == 32) {
        chunk = 32768;
        bytesPerPixel = 4;
    } else {
        std::puts("only 24 and 32 bpp supported! ");
        std::fflush(stdout);
        close(fd);
        return -1;
    }

    lseek(fd, 54, SEEK_SET);
    std::uint64_t remaining = width > 0 && height > 0
                                  ? static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * bytesPerPixel
                                  : 0;
    std::vector<unsigned char> buffer(chunk);
    // Pixels that would land outside the surface are dropped, never written
    // into the memory around it.
    constexpr std::int64_t kSurfaceWords = std::int64_t{board::kOffScreenWidth} * board::kOffScreenHeight;
    std::int64_t column = 0;
    std::int64_t line = y;
    while (remaining > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, chunk));
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = read(fd, buffer.data() + got, want - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // A file shorter than its pixels ends the image where the file ends.
        const std::size_t pixels = got / bytesPerPixel;
        const unsigned char* b = buffer.data();
        for (std::size_t p = 0; p < pixels; ++p, b += bytesPerPixel) {
            const std::uint32_t word =
                bytesPerPixel == 3 ? static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[1]) << 8 | b[0]
                                   : static_cast<std::uint32_t>(b[3]) << 24 | static_cast<std::uint32_t>(b[2]) << 16 |
                                         static_cast<std::uint32_t>(b[1]) << 8 | b[0];
            const std::int64_t index = line * board::kOffScreenWidth + x + column;
            if (dest != nullptr && index >= 0 && index < kSurfaceWords) dest[index] = word;
            if (++column == width) {
                column = 0;
                ++line;
            }
        }
        remaining -= want;
        if (got < want) break;
    }
    close(fd);
    return 1;
}
