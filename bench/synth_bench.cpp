// The sound engine's play path, with both ports writing into FIFOs that a
// thread keeps drained, as a fast serial port would.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <thread>

#include "board/Board.h"
#include "main/Globals.h"
#include "sound/Synth.h"

namespace {

class DrainedPorts {
public:
    DrainedPorts() {
        char tmpl[] = "/tmp/tirnel-bench-XXXXXX";
        root_ = mkdtemp(tmpl);
        std::filesystem::create_directories(root_ + "/dev");
        for (const char* port : {"/dev/ttyS1", "/dev/ttyS2"}) {
            const std::string p = root_ + port;
            mkfifo(p.c_str(), 0600);
            readers_.push_back(open(p.c_str(), O_RDONLY | O_NONBLOCK));
        }
        board::setRoot(root_);
        working_directory = root_;
        drain_ = std::thread([this] {
            char buf[65536];
            while (!stop_) {
                pollfd p[2] = {{readers_[0], POLLIN, 0}, {readers_[1], POLLIN, 0}};
                if (poll(p, 2, 50) <= 0) continue;
                for (auto& one : p)
                    if (one.revents & POLLIN) (void)!read(one.fd, buf, sizeof buf);
            }
        });
    }
    ~DrainedPorts() {
        stop_ = true;
        drain_.join();
        for (int fd : readers_) close(fd);
        std::filesystem::remove_all(root_);
        board::setRoot("/");
    }

private:
    std::string root_;
    std::vector<int> readers_;
    std::atomic<bool> stop_{false};
    std::thread drain_;
};

struct Engine {
    DrainedPorts ports;
    std::unique_ptr<Synth> synth;
    Engine() {
        // Keep the port start-up line out of the benchmark's table.
        std::fflush(stdout);
        const int saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        synth = std::make_unique<Synth>();
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
        close(null);
        for (int i = 0; i < 3; ++i) synth->insertNewVoice(2, 0);
        synth->assignCC(touch_x, 1, 0, 74, false, 0, 127);
        synth->assignSynthEffect(touch_x, 3, 0, false, 0, 127);
        synth->assignSynthVoiceParam(touch_x, 72, 2, 1, true, 0, 127);
        synth->assignMidiPitch(touch_x, 2, false, 0, 127);
    }
};

void BM_StrikeThreeVoices(benchmark::State& state) {
    Engine e;
    for (auto _ : state) e.synth->sendNoteOn(2, 3, true, true, false);
}
BENCHMARK(BM_StrikeThreeVoices);

void BM_HammerOnThreeVoices(benchmark::State& state) {
    Engine e;
    int fret = 5;
    for (auto _ : state) {
        e.synth->sendNoteOn(2, fret, false, true, false);
        fret = fret == 5 ? 7 : 5;
    }
}
BENCHMARK(BM_HammerOnThreeVoices);

void BM_SendControlFourAssignments(benchmark::State& state) {
    Engine e;
    int value = 0;
    for (auto _ : state) {
        e.synth->sendControl(touch_x, value, 550);
        value = (value + 37) % 551;
    }
}
BENCHMARK(BM_SendControlFourAssignments);

}  // namespace
