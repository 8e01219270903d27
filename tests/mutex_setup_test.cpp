// The mutexes that the readers and the renderer share with the main thread
// are set up one way: once each, and when the system refuses, the owner
// says so on its console stream and still works, its queue guarded, the
// states and pictures passing between its threads as before.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ControllerFixture.h"
#include "FifoDevice.h"
#include "board/Display.h"
#include "board/Mutex.h"
#include "display/Graphics.h"
#include "input/Neck.h"
#include "input/Touchpanel.h"

// This test's executable stands in for the C library's pthread_mutex_init:
// it counts the calls and, when armed, refuses the next one as a system out
// of resources would. Nothing else can make it fail on purpose.
namespace {
std::atomic<int> initCalls{0};
std::atomic<bool> refuseNext{false};

using InitFunction = int (*)(pthread_mutex_t*, const pthread_mutexattr_t*);
InitFunction realInit() {
    static const auto real = reinterpret_cast<InitFunction>(dlsym(RTLD_NEXT, "pthread_mutex_init"));
    return real;
}
}  // namespace

extern "C" int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) {
    initCalls.fetch_add(1);
    if (refuseNext.exchange(false)) return EAGAIN;
    return realInit()(mutex, attributes);
}

namespace {

struct Owner {
    const char* name;
    bool onStandardOutput;  // else standard error
    const char* failureLine;
    // Builds the owner and shows that what its mutex guards still passes
    // between its threads.
    std::function<void()> buildAndUse;
};

void useNeck() {
    Neck neck;
    neck.addToEventQueue(neckstate{{0, 3, 0, 0, 0, 24}});
    neckstate out{};
    neck.getNeckState(&out, false);
    EXPECT_EQ(out.fret[1], 3);
    EXPECT_EQ(out.fret[5], 24);
}

void useTouchpanel() {
    Touchpanel panel;
    panel.addToEventQueue(touchReport({{120, 340}}));
    touchstate out{};
    panel.getTouchState(&out);
    EXPECT_EQ(out.numTouches, 1);
    EXPECT_EQ(out.x[0], 120u);
    EXPECT_EQ(out.y[0], 340u);
}

void useGraphics() {
    board::useSimulatedDisplay();
    {
        Graphics graphics(0, nullptr);
        ASSERT_TRUE(graphics.isRunning());
        ASSERT_TRUE(waitUntil([&] { return graphics.hasAnnounced(); }));
        // A picture and its flip queued by this thread and taken by the
        // renderer's.
        graphics.draw();
        EXPECT_TRUE(waitUntil([&] { return graphics.pendingOperations() == 0; })) << "the renderer took nothing";
    }
    board::useBoardDisplay();
}

const Owner owners[] = {
    {"neck reader", false, "Unable to initialise neck mutex.", useNeck},
    {"touch-panel reader", false, "Unable to initialise touch panel mutex.", useTouchpanel},
    {"renderer", true, "Unable to initialise graphics mutex.", useGraphics},
};

class MutexSetup : public BoardFixture {};

TEST_F(MutexSetup, EachOwnerSetsItsMutexUpOnceAndSaysWhenTheSystemRefuses) {
    for (const Owner& o : owners) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string(o.name) + (refused ? ", refused" : ""));
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            initCalls = 0;
            refuseNext = refused;
            o.buildAndUse();
            const int calls = initCalls.exchange(0);
            const std::string out = testing::internal::GetCapturedStdout();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(refuseNext.exchange(false)) << "the owner set up no mutex";
            EXPECT_EQ(calls, 1);
            const std::string line = std::string(o.failureLine) + "\n";
            const std::string& said = o.onStandardOutput ? out : err;
            const std::string& other = o.onStandardOutput ? err : out;
            EXPECT_EQ(said.find(line) != std::string::npos, refused) << said;
            EXPECT_EQ(other.find(line), std::string::npos) << other;
        }
    }
}

// The refusal is on its stream at once, not held in the stream's buffer:
// a console that goes to a file or a pipe is fully buffered, and a program
// that ends abnormally afterwards would never say why.
TEST_F(MutexSetup, TheRefusalIsOnItsStreamAtOnce) {
    std::FILE* console = std::fopen((root.path() + "/console").c_str(), "w");
    ASSERT_NE(console, nullptr);
    pthread_mutex_t mutex;
    refuseNext = true;
    board::initialiseMutex(mutex, console, "Unable to initialise the test's mutex.");
    EXPECT_EQ(root.readFile("console"), "Unable to initialise the test's mutex.\n");
    std::fclose(console);
    pthread_mutex_destroy(&mutex);
}

}  // namespace
