/*
 * Runs a private jackd as a child process and records the MIDI that reaches a client on it. The
 * server's constructor forks, then probes until a client can open; pid_ stays -1 while there is no
 * child to signal. The reader's process callback runs on JACK's thread and appends to stores
 * allocated beforehand, one per port, which test threads read up to the published count. Both
 * constructors report failure through error_, so callers check it before going on.
 */
#include "JackServer.h"

#include <dirent.h>
#include <fcntl.h>
#include <jack/midiport.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void quiet(const char*) {}

// True also means the child has been reaped and its pid may be reused, so a caller must then
// forget it. A child still running and a failed waitpid both give false.
bool exited(int pid, int* status = nullptr) {
    int s = 0;
    const bool done = waitpid(pid, &s, WNOHANG) == pid;
    if (done && status != nullptr) *status = s;
    return done;
}

}  // namespace

bool jackdInstalled() { return std::system("command -v jackd >/dev/null 2>&1") == 0; }

JackServer::JackServer(const std::string& logPath, unsigned rate, unsigned period) : rate_(rate), period_(period) {
    static std::atomic<int> serial{0};
    // The pid separates test processes and the serial separates servers within one: process 4711
    // makes tirnel-test-4711-0, then tirnel-test-4711-1.
    name_ = "tirnel-test-" + std::to_string(getpid()) + "-" + std::to_string(serial.fetch_add(1));
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    const std::string rateText = std::to_string(rate), periodText = std::to_string(period);
    std::vector<std::string> args = {"jackd", "--no-realtime", "--sync", "-t", "2000", "-n", name_, "-d", "dummy", "-r", rateText, "-p", periodText};
    std::vector<char*> argv;
    // These pointers go into the strings of args, which must stay unchanged until the exec.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a child of a threaded process. The server ends
    // with the test process, however that ends (a sanitizer's halt, a
    // crash), and holds none of its output streams.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent pid shows that.
        if (getppid() != parent) _exit(127);
        // The copies dup2 makes lack close-on-exec, so they outlive the exec while the originals
        // close.
        dup2(null, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execvp("jackd", argv.data());
        _exit(127);
    }
    if (log >= 0) close(log);
    if (null >= 0) close(null);
    if (pid < 0) {
        error_ = std::string("cannot start jackd: ") + std::strerror(errno);
        return;
    }
    pid_ = pid;
    // Ready when a client can open on it.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        int status = 0;
        // Looked at before each probe, so a jackd that cannot start is reported at once and not
        // after 20 s.
        if (exited(pid_, &status)) {
            pid_ = -1;
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            error_ = code == 127 ? "cannot start jackd (install jackd2: .ci/deps.sh)"
                                 : "jackd ended at once (status " + std::to_string(code) + "); its output is in " + logPath;
            return;
        }
        jack_status_t s{};
        jack_client_t* probe = jack_client_open("tirnel-test-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                                &s, name_.c_str());
        if (probe != nullptr) {
            jack_client_close(probe);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // pid_ stays set here, so stop() still ends the unresponsive server.
    error_ = "jackd did not take clients within 20 s; its output is in " + logPath;
}

JackServer::~JackServer() { stop(); }

void JackServer::stop() {
    if (pid_ < 0) return;
    // A server stopped by pause() would not act on SIGTERM until continued.
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!exited(pid_)) {
        if (Clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    // The semaphores of clients that were still there when the server went
    // (jack_sem.UID_NAME_CLIENT) stay behind in /dev/shm: this server's go.
    if (DIR* shm = opendir("/dev/shm")) {
        // The closing underscore keeps server 1 from matching the semaphores of server 10.
        const std::string mark = "_" + name_ + "_";
        while (const dirent* e = readdir(shm)) {
            const std::string entry = e->d_name;
            if (entry.rfind("jack_sem.", 0) == 0 && entry.find(mark) != std::string::npos)
                unlinkat(dirfd(shm), entry.c_str(), 0);
        }
        closedir(shm);
    }
}

void JackServer::pause() {
    // The check matters: kill with pid -1 would signal every process the user may signal.
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void JackServer::resume() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

JackReader::JackReader(const std::string& server, const std::string& clientName, const std::vector<std::string>& portNames) {
    jack_status_t status{};
    // With the exact name required, a name already taken is an error and not a silent renaming.
    client_ = jack_client_open(clientName.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackServerName | JackUseExactName),
                               &status, server.c_str());
    if (client_ == nullptr) {
        error_ = "the test's JACK client cannot open on " + server;
        return;
    }
    for (const std::string& name : portNames) {
        jack_port_t* port = jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (port == nullptr) {
            error_ = "the test's JACK client cannot register " + name;
            return;
        }
        // ports_ and stores_ share one index, and both are complete before activation because the
        // callback walks them without a lock.
        ports_.push_back(port);
        stores_.push_back(std::make_unique<Store>());
    }
    jack_set_process_callback(client_, &JackReader::process, this);
    jack_on_info_shutdown(client_, &JackReader::shutdown, this);
    jack_set_xrun_callback(client_, &JackReader::xrun, this);
    if (jack_activate(client_) != 0) error_ = "the test's JACK client cannot start";
}

JackReader::~JackReader() {
    if (client_ == nullptr) return;
    // Once the server is gone there is nothing to deactivate, but the client must still be closed
    // to free it.
    if (!gone_.load()) jack_deactivate(client_);
    jack_client_close(client_);
}

int JackReader::process(jack_nframes_t frames, void* self) {
    auto* me = static_cast<JackReader*>(self);
    const jack_nframes_t start = jack_last_frame_time(me->client_);
    // With 256 frames, a period expected at 1024 but starting at 1536 counts (1536 - 1024) / 256 =
    // 2 missed; a gap shorter than a period counts as 1.
    if (me->started_ && start != me->nextStart_ && frames != 0) {
        const jack_nframes_t skipped = (start - me->nextStart_) / frames;
        me->missed_.fetch_add(skipped > 0 ? static_cast<std::uint32_t>(skipped) : 1u);
    }
    me->started_ = true;
    me->nextStart_ = start + frames;
    for (std::size_t p = 0; p < me->ports_.size(); ++p) {
        void* buffer = jack_port_get_buffer(me->ports_[p], frames);
        Store& s = *me->stores_[p];
        // Relaxed is enough, as this thread alone writes the count.
        std::size_t n = s.count.load(std::memory_order_relaxed);
        const std::uint32_t events = jack_midi_get_event_count(buffer);
        for (std::uint32_t i = 0; i < events; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, buffer, i) != 0) continue;
            // An event that does not fit is counted and dropped whole; a shorter one after it may
            // still fit in the bytes left.
            if (n + 1 >= Store::kEvents || s.at[n] + e.size > Store::kBytes) {
                me->overflow_.fetch_add(1);
                continue;
            }
            s.frame[n] = start + e.time;
            s.usecs[n] = jack_frames_to_time(me->client_, start + e.time);
            std::memcpy(&s.bytes[s.at[n]], e.buffer, e.size);
            // Each end is the next start: 3 bytes and then 2 give offsets 0, 3, 5.
            s.at[n + 1] = s.at[n] + static_cast<std::uint32_t>(e.size);
            ++n;
        }
        // Pairs with the acquire loads in count() and events(); a period's events become visible
        // together.
        s.count.store(n, std::memory_order_release);
    }
    return 0;
}

int JackReader::xrun(void* self) {
    static_cast<JackReader*>(self)->xruns_.fetch_add(1);
    return 0;
}

void JackReader::shutdown(jack_status_t, const char*, void* self) { static_cast<JackReader*>(self)->gone_ = true; }

// The index is not checked: it must be below the number of ports registered.
std::size_t JackReader::count(std::size_t index) const { return stores_[index]->count.load(std::memory_order_acquire); }

// Copies without stopping the callback: records below the loaded count are never rewritten and the
// vectors never grow. Later events are left for the next call.
std::vector<JackReader::Event> JackReader::events(std::size_t index) const {
    const Store& s = *stores_[index];
    const std::size_t n = s.count.load(std::memory_order_acquire);
    std::vector<Event> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i].bytes.assign(s.bytes.begin() + s.at[i], s.bytes.begin() + s.at[i + 1]);
        out[i].frame = s.frame[i];
        out[i].usecs = s.usecs[i];
    }
    return out;
}
