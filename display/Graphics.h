#pragma once
// The play-surface renderer: a glowing, breathing colour field of 100 x 75
// cells that follows the ball, the touches and the strings, which the LCD
// controller enlarges eight times to the 800 x 600 panel. A thread of its own
// executes the drawing operations that the main thread queues.
//
// Threads: the main thread sets the drawing state and queues operations; the
// renderer thread reads the state once per picture. Every such value is an
// atomic, so the main thread never waits for a picture; only the two
// operation sets are guarded by `opMutex`. While no set is closed the
// renderer sleeps on `opClosed`, woken by the flip that closes one or by the
// stop, so an idle renderer (menus open, nothing played) costs nothing.

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/DisplayHardware.h"

// One image in the off-screen surface.
struct image_dma_frame {
    int x = 0;  // top-left pixel in the surface
    int y = 0;
    int width = 0;
    int height = 0;
    int bpp = 0;  // of the source file, 24 or 32
};

// A sequence of images in the off-screen surface, owned by its caller. While
// one of its drawing operations is queued, the renderer thread steps
// `current`, `forward` and `active`; the caller only reads `active` then.
struct animation_t {
    int x = 0;  // anchor on the screen
    int y = 0;
    std::atomic<bool> active{false};  // only active animations are queued
    std::vector<image_dma_frame> frames;
    int frameDelay = 0;               // kept for the caller
    int current = 0;                  // frame drawn next
    int align = 0;                    // 1: x left, y centre; 2: centred; else not drawn
    bool pingPong = false;
    bool forward = true;              // direction of a ping-pong animation
    bool loop = false;
};

struct colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Pixel word 0x00RRGGBB.
inline unsigned convertRGB(const colour& c) {
    return static_cast<unsigned>(c.red) * 65536u + static_cast<unsigned>(c.green) * 256u +
           static_cast<unsigned>(c.blue);
}

enum : char {
    GOP_CLEAR_SCREEN = 0,
    GOP_DRAW_ANIMATION = 1,
    GOP_FLIP = 2,
    GOP_DRAW_ALGORITHM = 3,
};

struct graphics_operation {
    char type = 0;
    animation_t* animation = nullptr;
    unsigned colour = 0;
};

class Graphics {
public:
    Graphics(int argc, char** argv);
    // The instrument keeps its renderer for the whole run; tests and the
    // simulator end one by stopping and joining its thread.
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // --- Main thread: drawing state (stored only) ---
    void draw();
    void setXYControlPosition(unsigned x, unsigned y);
    void showBall(bool shown);
    void showStrings(bool shown);
    int setStringSpacing(int spacing);
    void setStringPressed(unsigned char string, bool pressed);
    void setSustainIndicator(unsigned char string, bool shown);
    void setTouchIndicator(unsigned index, unsigned x, unsigned y);
    void hideTouchIndicator(unsigned index);
    void flashScreen();
    void setGraphicsModeNormal(bool tapMode);
    void setPaused(bool paused);
    bool isPaused() const;
    void setDragOriginIndicator(unsigned x, unsigned y);

    // --- Main thread: display modes (drive the hardware directly) ---
    void setLCDScaled();
    void setLCDUnScaled();
    void hideFloatingWindows();
    void clearScreen(unsigned colour);

    int getScreenWidth() const { return 800; }
    int getScreenHeight() const { return 600; }
    int getScreenBpp() const { return 32; }
    int getScreenStride() const { return 3200; }
    int getWindow1Width() const { return window1Width; }
    int getWindow2Width() const { return window2Width; }
    void setWindow1Width(int width) { window1Width = width; }
    void setWindow2Width(int width) { window2Width = width; }

    // --- Queueing ---
    void addToOpSet(char type, animation_t* animation, unsigned colour);
    void possiblyDrawAlgorithm();
    void possiblyFlip();
    void possiblyClearScreen(unsigned colour);
    void possiblyDrawAnimation(animation_t* animation);

    // --- Animations ---
    int createAnimation(animation_t* animation, int frameDelay, int align, bool active, bool pingPong, bool loop);
    void addImageToAnimation(animation_t* animation, std::string file, int x, int y, int width, int height, int bpp);
    // Reads an uncompressed BMP into a 32-bit surface of 1280 x 1920 pixels.
    // Returns 1, or -1 when the file cannot be opened or has another depth.
    int loadBMP(const std::string& path, std::uint32_t* dest, int x, int y, int width, int height, int bpp);

    // --- Renderer thread (public so that a caller without a running renderer
    // thread, such as a test or a benchmark, can produce a picture itself) ---
    void drawAlgorithm();
    void flip();
    void drawAnimation(animation_t* animation);
    void drawDMAImage(int x, int y, image_dma_frame* frame);

    // --- Observation ---
    // False when the display hardware could not be reached; nothing is drawn.
    bool isRunning() const { return running_; }
    // Whether the renderer thread has printed its start-up line.
    bool hasAnnounced() const { return announced_.load(); }
    // How many times the renderer thread has looked for work: it looks once
    // per closed set (and after a stray wake-up), never while idle.
    std::uint64_t rendererLooks() const { return looks_.load(); }
    std::uint32_t getDrawTarget() const { return drawTarget.load(); }
    int getFlashLevel() const { return flashLevel.load(); }
    int getBallIntensity() const { return ballIntensity.load(); }
    int getStringSpacing() const { return stringSpacing.load(); }
    int getStringOffset() const { return stringOffset.load(); }
    bool isStringPressed(unsigned string) const { return string < stringPressed.size() && stringPressed[string].load(); }
    bool isSustainShown(unsigned string) const { return string < sustainShown.size() && sustainShown[string].load(); }
    bool isTouchShown(unsigned index) const { return index < touchVisible.size() && touchVisible[index].load(); }
    bool isBallShown() const { return ballShown.load(); }
    bool areStringsShown() const { return stringsShown.load(); }
    bool isRedPalette() const { return redPalette.load(); }
    int getBallX() const { return ballX.load(); }
    int getBallY() const { return ballY.load(); }
    // Operations queued and not yet taken by the renderer thread.
    std::size_t pendingOperations();

private:
    struct TouchPosition {
        std::atomic<int> x{0};
        std::atomic<int> y{0};
    };

    void clearMainWindow();
    void rendererLoop();

public:
    // One picture of the glow field, in named steps (see drawAlgorithm).
    struct GlowPicture;

private:
    void snapshotGlow(GlowPicture& picture) const;
    void breathe();
    void fadeFlash(int shown);

    int window1Width = 550;
    int window2Width = 250;
    std::atomic<std::uint32_t> drawTarget{board::kFrameA};
    std::shared_ptr<board::DisplayHardware> hardware_;
    pthread_mutex_t opMutex;  // set up first thing in the constructor (board/Mutex.h)
    pthread_cond_t opClosed = PTHREAD_COND_INITIALIZER;  // a set closed, or stopping (under opMutex)
    std::array<std::atomic<bool>, 6> stringPressed{};
    std::atomic<int> ballIntensity{60000};
    std::atomic<int> ballIntensityStep{3000};
    std::atomic<int> ballX{400};
    std::atomic<int> ballY{300};
    std::array<TouchPosition, 5> touchPos{};
    std::array<std::atomic<int>, 5> touchStrength{};
    std::array<std::atomic<bool>, 5> touchVisible{};
    std::array<std::atomic<bool>, 6> sustainShown{};
    std::atomic<int> flashLevel{0};
    std::uint32_t* frameAMap = nullptr;
    std::uint32_t* frameBMap = nullptr;
    std::uint32_t* offScreenMap = nullptr;
    std::atomic<bool> redPalette{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> ballShown{false};
    std::atomic<bool> stringsShown{false};
    std::atomic<int> stringSpacing{12};
    std::atomic<int> stringOffset{7};
    // Room for the operations of several pictures per set: a set holds one
    // picture and its flip, so storage reserved at start-up is never outgrown
    // in play.
    static constexpr std::size_t kOperationsPerSet = 16;
    std::array<std::vector<graphics_operation>, 2> opSets;
    unsigned char fillingSet = 0;
    std::vector<graphics_operation> renderSet_;  // the set being executed (renderer thread)

    bool ready_ = false;  // display hardware reached; fixed after construction
    bool running_ = false;
    std::atomic<bool> stopping_{false};  // raised under opMutex, so the wait cannot miss it
    std::atomic<bool> announced_{false};
    std::atomic<std::uint64_t> looks_{0};
    // A closed set waits for the renderer (written under opMutex, read by
    // draw() without it).
    std::atomic<bool> pictureWaiting_{false};
    std::thread thread_;
};
