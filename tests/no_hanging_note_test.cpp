// No note left hanging: random sequences of what a player does (frets pressed
// and released on any string, up to five fingers touching, dragging and
// lifting anywhere on the panel, strikes, bends, pad touches, the ball
// grabbed and thrown, scene recalls from fret 24, tap mode, the menus opened
// with the corner gesture and closed again, a fret and a finger changing in
// the same cycle) run through the controller and
// the engine on the sample presets. At the end every finger lifts and every
// fret lets go; then the receivers decoded from the link's and the MIDI
// output's bytes must hear nothing. A string latched by the sustain gesture
// may still ring then: the sequence ends the latch (the gesture made with no
// fret held) and the ringing must end with it.
//
// Seeded and repeatable: sequence i is drawn from seed FIRST + i. A failing
// sequence is shortened to the fewest steps that still fail and printed with
// its seed. TIRNEL_NO_HANGING_SEQUENCES sets how many sequences run
// (kDefaultSequences unless set), TIRNEL_NO_HANGING_SEED the first seed (1
// unless set).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SampleScenes.h"
#include "ControllerFixture.h"
#include "Receivers.h"

namespace {

// Every sequence builds its controller anew (some 6,000 messages, most of
// the time a sequence takes): fewer where each costs many times more.
#if defined(TIRNEL_TESTS_UNDER_EMULATOR)
constexpr int kDefaultSequences = 300;
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kDefaultSequences = 500;
#else
constexpr int kDefaultSequences = 2000;
#endif


// A small generator whose draws are the same on every platform.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint32_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t s_;
};

struct Modes {
    int preset = 0;
    bool strings = false, ball = false, travel = false, sustain = false, ringing = false, tap = false, scenes = false;
};

// Together: a fret and a finger in one cycle. Each reader's queue gives the
// cycle one state, so a fret and a finger that change within a cycle (or
// that piled up in the queues while a scene's preset loaded) reach the
// controller together.
enum class Kind { Fret, Touch, Lift, Cycles, Menus, Together };

struct Step {
    Kind kind = Kind::Cycles;
    int a = 0;  // string (Fret, Together), slot (Touch, Lift), count (Cycles)
    int x = 0;  // fret (Fret, Together) or panel x (Touch)
    int y = 0;
    int slot = 0;        // Together: the finger; it lifts when at (0, 0)
    int tx = 0, ty = 0;  // Together: where it goes
    std::vector<neckstate> inMenus;  // neck states played while the menus are open
    bool tapInMenus = false;         // the quick-set screen's TAP pressed
};

std::string describe(const Modes& s) {
    std::ostringstream o;
    o << "preset " << kPresets[s.preset] << "; strings " << (s.strings ? "shown" : "hidden") << ", ball "
      << (s.ball ? "shown" : "hidden") << ", ball travel " << s.travel << ", sustain " << s.sustain
      << ", ringing notes " << s.ringing << ", tap mode " << s.tap << ", scenes " << s.scenes;
    return o.str();
}

std::string frets(const neckstate& n) {
    std::string s;
    for (int i = 0; i < 6; ++i) s += (i ? " " : "") + std::to_string(n.fret[i]);
    return s;
}

std::string describe(const Step& s) {
    std::ostringstream o;
    switch (s.kind) {
        case Kind::Fret: o << "neck string " << s.a << " to fret " << s.x; break;
        case Kind::Touch: o << "finger " << s.a << " at (" << s.x << ", " << s.y << ")"; break;
        case Kind::Lift: o << "finger " << s.a << " lifts"; break;
        case Kind::Cycles: o << s.a << " update cycles"; break;
        case Kind::Together:
            o << "neck string " << s.a << " to fret " << s.x << " as finger " << s.slot;
            if (s.tx == 0 && s.ty == 0)
                o << " lifts";
            else
                o << " goes to (" << s.tx << ", " << s.ty << ")";
            break;
        case Kind::Menus:
            o << "menu gesture (fingers 0 and 1 on the two left corners, every finger lifts)";
            for (const neckstate& n : s.inMenus) o << "; in the menus the neck holds " << frets(n);
            if (s.tapInMenus) o << "; TAP";
            o << "; CLOSE";
            break;
    }
    return o.str();
}

Modes drawModes(Draw& d) {
    Modes s;
    s.preset = d.below(kPresetCount);
    s.strings = d.chance(70);
    s.ball = d.chance(50);
    s.travel = d.chance(50);
    s.sustain = d.chance(50);
    s.ringing = d.chance(30);
    s.tap = d.chance(25);
    s.scenes = d.chance(40);
    return s;
}

// A point the player aims at: a string band (panel x 551..799 when the
// strings are shown), the ball's neighbourhood, or anywhere on the panel.
void aim(Draw& d, const Modes& setup, int& x, int& y) {
    const int k = d.below(10);
    if (k < 4) {
        const int band = d.below(6);
        const int centre = 8 * ((5 - band) * 12 + 7);  // spacing 12
        x = d.range(551, 799);
        y = std::clamp(centre + d.range(-44, 44), 1, 599);
    } else if (k < 6) {
        x = (setup.strings ? 275 : 400) + d.range(-95, 95);
        y = 300 + d.range(-95, 95);
    } else {
        x = d.range(1, 799);
        y = d.range(1, 599);
    }
}

std::vector<Step> drawSteps(Draw& d, const Modes& setup) {
    std::vector<Step> steps;
    const int count = d.range(1, 40);
    // The menus' opening pauses the renderer for 60 ms: one sequence in 40
    // visits them on purpose, so that a run of thousands stays short.
    const bool menus = d.below(40) == 0;
    bool down[5] = {};
    int px[5] = {}, py[5] = {};
    for (int i = 0; i < count; ++i) {
        Step st;
        const int r = d.below(100);
        if (r < 30) {
            st.kind = Kind::Fret;
            st.a = d.below(6);
            st.x = d.chance(35) ? 0 : d.chance(8) ? 24 : d.range(1, 23);
            if (d.chance(20)) {
                st.kind = Kind::Together;
                st.slot = d.below(5);
                if (down[st.slot] && d.chance(50)) {
                    down[st.slot] = false;  // lifts
                } else {
                    aim(d, setup, st.tx, st.ty);
                    down[st.slot] = true;
                    px[st.slot] = st.tx;
                    py[st.slot] = st.ty;
                }
            }
        } else if (r < 62) {
            st.kind = Kind::Touch;
            st.a = d.below(5);
            if (down[st.a] && d.chance(50)) {
                // A drag or a bend: sometimes far enough upwards for the sustain gesture.
                st.x = std::clamp(px[st.a] + d.range(-120, 120), 1, 799);
                st.y = std::clamp(py[st.a] + (d.chance(30) ? -d.range(201, 400) : d.range(-60, 60)), 1, 599);
            } else {
                aim(d, setup, st.x, st.y);
            }
            down[st.a] = true;
            px[st.a] = st.x;
            py[st.a] = st.y;
        } else if (r < 82) {
            st.kind = Kind::Lift;
            st.a = d.below(5);
            down[st.a] = false;
        } else if (r < 92 || !menus) {
            st.kind = Kind::Cycles;
            static const int counts[] = {1, 2, 5, 100, 501, 1501};
            st.a = counts[d.below(6)];
        } else {
            st.kind = Kind::Menus;
            const int played = d.below(4);
            neckstate n{};
            for (int k = 0; k < played; ++k) {
                n.fret[d.below(6)] = static_cast<unsigned char>(d.chance(40) ? 0 : d.range(1, 24));
                st.inMenus.push_back(n);
            }
            st.tapInMenus = d.chance(30);
            for (bool& f : down) f = false;
        }
        steps.push_back(st);
    }
    return steps;
}

class NoHangingNote;
NoHangingNote* current = nullptr;

class NoHangingNote : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        namespace fs = std::filesystem;
        // The engine's ports open nothing that takes time; tapPorts() gives
        // them their pipes once a sequence's controller is built.
        for (const char* port : {"dev/ttyS1", "dev/ttyS2"}) {
            fs::remove(fs::path(root.path()) / port);
            fs::create_symlink("/dev/null", fs::path(root.path()) / port);
        }
        useSampleWorkDir();
        // The stop-sound controllers the presets name: the receivers' model
        // of the MIDI output takes each as one that silences at 0.
        testing::internal::CaptureStdout();
        construct();
        for (const char* p : kPresets) {
            synth().loadPresetFromFile(p);
            for (const auto& list : synth().setting.stop_sound)
                for (const cc& c : list) stopControllers.insert(c.cc);
        }
        cs.reset();
        testing::internal::GetCapturedStdout();
        current = this;
        SetMenuRunner(&NoHangingNote::menus);
    }

    void TearDown() override {
        SetMenuRunner(nullptr);
        current = nullptr;
        ControllerFixture::TearDown();
    }

    // The engine's two ports become pipes read here: the construction's
    // thousands of messages went to nothing (a reset stops every note), and
    // what the sequence sends is read without a terminal in between.
    void tapPorts() {
        int* ports[2] = {&synth().midi.synthFd, &synth().midi.midiOutFd};
        int* ends[2] = {&linkEnd, &outEnd};
        for (int k = 0; k < 2; ++k) {
            int p[2];
            ASSERT_EQ(pipe2(p, O_CLOEXEC | O_NONBLOCK), 0);
            fcntl(p[1], F_SETPIPE_SZ, 1 << 20);
            if (*ports[k] >= 0) close(*ports[k]);
            *ports[k] = p[1];
            *ends[k] = p[0];
        }
    }
    void untapPorts() {
        for (int* end : {&linkEnd, &outEnd}) {
            if (*end >= 0) close(*end);
            *end = -1;
        }
    }
    static Bytes readAll(int fd) {
        Bytes got;
        unsigned char buf[65536];
        for (;;) {
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return got;
            got.insert(got.end(), buf, buf + n);
        }
    }

    // The menus as the menu loop runs them: the neck plays directly, one
    // state a pass; the quick-set screen's TAP switches tap mode; CLOSE.
    static int menus() {
        NoHangingNote& f = *current;
        ++f.menuVisits;
        // The first pass plays what the neck holds as the menus open.
        neckstate held{};
        f.neckReader->getNeckState(&held, f.cs->getLeftHandMode());
        f.cs->playNotes(&held);
        for (const neckstate& n : f.inMenus) {
            f.neckReader->addToEventQueue(n);
            neckstate got{};
            f.neckReader->getNeckState(&got, f.cs->getLeftHandMode());
            f.cs->playNotes(&got);
        }
        if (f.tapInMenus) f.cs->SetTapmode(!f.cs->GetTapmode());
        return 0;
    }

    void play() {
        touchstate screen{};
        for (int k = 0; k < 5; ++k) {
            screen.x[k] = static_cast<unsigned>(touch[k].x);
            screen.y[k] = static_cast<unsigned>(touch[k].y);
        }
        neckReader->addToEventQueue(neck);
        panel->addToEventQueue(Touchpanel::encode(screen));
        cycle();
    }

    void listen(Receivers& rx) {
        rx.feedLink(readAll(linkEnd));
        rx.feedOut(readAll(outEnd));
    }


    void apply(const Step& st) {
        switch (st.kind) {
            case Kind::Fret:
            case Kind::Together: {
                neckstate next = neck;
                next.fret[st.a] = static_cast<unsigned char>(st.x);
                // That chord hands the instrument to the factory test program.
                if (ControlScreen::isFactoryTestCombination(next)) return;
                neck = next;
                if (st.kind == Kind::Together) touch[st.slot] = {st.tx, st.ty};
                play();
                break;
            }
            case Kind::Touch:
                touch[st.a] = {st.x, st.y};
                play();
                break;
            case Kind::Lift:
                touch[st.a] = {};
                play();
                break;
            case Kind::Cycles: cycles(st.a); break;
            case Kind::Menus:
                if (ControlScreen::isFactoryTestCombination(neck)) return;
                touch[0] = {40, 560};
                touch[1] = {40, 40};
                play();
                for (auto& t : touch) t = {};
                inMenus = st.inMenus;
                tapInMenus = st.tapInMenus;
                play();
                inMenus.clear();
                tapInMenus = false;
                // The menus consumed the neck's states; the fingers on it stay.
                if (!st.inMenus.empty()) neck = st.inMenus.back();
                break;
        }
    }

    // Runs one sequence on a fresh controller; empty when nothing hangs,
    // else what was heard.
    std::string run(const Modes& setup, const std::vector<Step>& steps) {
        testing::internal::CaptureStdout();
        construct();
        synth().loadPresetFromFile(kPresets[setup.preset]);
        cs->showStrings(setup.strings);
        cs->showBall(setup.ball);
        cs->setBallTravelOn(setup.travel);
        cs->setSustainEnabled(setup.sustain);
        cs->setRingingNotes(setup.ringing);
        cs->SetTapmode(setup.tap);
        cs->setScenesEnabled(setup.scenes);
        tapPorts();
        Receivers rx(stopControllers);
        rx.startLinkOnPort(synth().midi.activePort);
        neck = {};
        for (auto& t : touch) t = {};
        play();  // whatever the last sequence left in the readers is replaced

        for (const Step& st : steps) {
            apply(st);
            listen(rx);  // a scene's preset alone is some kilobytes
        }

        // Every finger lifts, then every fret lets go, and the cycles after run.
        for (auto& t : touch) t = {};
        play();
        neck = {};
        play();
        cycles(3);
        listen(rx);
        std::string failure;
        std::vector<Receivers::Sounding> hanging;
        bool latched = false;
        for (const auto& n : rx.audible()) {
            if (heldBySustain(n, *cs))
                latched = true;
            else
                hanging.push_back(n);
        }
        if (!hanging.empty()) failure = "still heard after every finger and fret let go: " + Receivers::describe(hanging);

        if (failure.empty() && latched) {
            // The sustain latch lets its strings ring; the gesture made with
            // no fret held ends it, and with it the ringing.
            if (cs->isSustainEnabled()) {
                const int x = cs->ballX > 300 ? 150 : 450;
                touch[0] = {x, 550};
                play();
                touch[0] = {x, 300};
                play();
                touch[0] = {};
                play();
            } else {
                Step gesture;
                gesture.kind = Kind::Menus;
                apply(gesture);
            }
            cycles(3);
            listen(rx);
            const auto left = rx.audible();
            if (!left.empty()) failure = "still ringing after the sustain latch was ended: " + Receivers::describe(left);
        }
        cs.reset();
        untapPorts();
        testing::internal::GetCapturedStdout();
        return failure;
    }

    // The fewest steps (removing runs of steps, then single ones) that still fail.
    std::vector<Step> shrink(const Modes& setup, std::vector<Step> steps) {
        bool progress = true;
        while (progress) {
            progress = false;
            for (std::size_t chunk = std::max<std::size_t>(1, steps.size() / 2);; chunk /= 2) {
                for (std::size_t i = 0; i + chunk <= steps.size();) {
                    std::vector<Step> fewer = steps;
                    fewer.erase(fewer.begin() + static_cast<long>(i), fewer.begin() + static_cast<long>(i + chunk));
                    if (!run(setup, fewer).empty()) {
                        steps = fewer;
                        progress = true;
                    } else {
                        i += chunk;
                    }
                }
                if (chunk <= 1) break;
            }
            for (Step& st : steps) {
                if (st.kind != Kind::Cycles || st.a == 1) continue;
                Step fewer = st;
                std::swap(st, fewer);
                st.a = 1;
                if (run(setup, steps).empty()) std::swap(st, fewer);
            }
        }
        return steps;
    }

    // Runs `count` sequences from `first`; the report of the first failing
    // one, shortened, or empty.
    std::string property(std::uint64_t first, int count) {
        for (int i = 0; i < count; ++i) {
            const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
            Draw d(seed);
            const Modes setup = drawModes(d);
            const std::vector<Step> steps = drawSteps(d, setup);
            if (run(setup, steps).empty()) continue;
            const std::vector<Step> fewest = shrink(setup, steps);
            std::ostringstream o;
            o << "sequence of seed " << seed << " (TIRNEL_NO_HANGING_SEED=" << seed
              << " TIRNEL_NO_HANGING_SEQUENCES=1), shortened from " << steps.size() << " to " << fewest.size()
              << " steps:\n  " << run(setup, fewest) << "\n  setup: " << describe(setup) << "\n";
            for (const Step& st : fewest) o << "  - " << describe(st) << "\n";
            o << "  - every finger lifts; every fret lets go\n";
            return o.str();
        }
        return "";
    }

    struct At {
        int x = 0;
        int y = 0;
    };
    At touch[5];
    neckstate neck{};
    std::vector<neckstate> inMenus;
    bool tapInMenus = false;
    int menuVisits = 0;
    int linkEnd = -1;
    int outEnd = -1;
    std::set<int> stopControllers;
};

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

TEST_F(NoHangingNote, NothingSoundsOnceEveryFingerAndFretLetsGo) {
    const std::uint64_t first = fromEnvironment("TIRNEL_NO_HANGING_SEED", 1);
    const int count = static_cast<int>(fromEnvironment("TIRNEL_NO_HANGING_SEQUENCES", kDefaultSequences));
    EXPECT_EQ(property(first, count), "");
    std::cout << "no hanging note: " << count << " sequences from seed " << first << ", " << menuVisits
              << " visits to the menus\n";
}

}  // namespace
