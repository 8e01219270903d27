/*
 * Runs the simulator on a script, either to its end through a shell (SimRun::script) or as a
 * forked child that a test can watch and signal (SimProcess). Both put the script and the record
 * directory inside the caller's TempDir under fixed names, so two runs in one directory share
 * them. SimProcess sends the child's output to files, which out, err and root read afresh on each
 * call. wait reaps the child and stores its status; the destructor kills one not yet reaped.
 */
#include "SimRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "board/Board.h"

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

SimRun SimRun::script(const TempDir& dir, const std::string& script, const std::string& extra) {
    SimRun run;
    dir.writeFile("run.script", script);
    run.recordDir = dir.path() + "/record";
    // A run that never ends fails its test with what it printed instead of
    // holding the whole suite until CTest's limit.
    // The simulator's temporary root goes inside the test's directory, so
    // that a run that cannot remove it leaves nothing behind the test.
    dir.makeDirs("tmp");
    // The paths are quoted for the shell but extra is not, so the shell splits it into words.
    // After 120 seconds timeout sends SIGTERM, and 5 seconds later SIGKILL if the run is still
    // there.
    const std::string command = "TMPDIR=" + board::shellQuote(dir.path() + "/tmp") +
                                " timeout --kill-after=5 120 " + std::string(TIRNEL_SIM_BINARY) + " --no-window --script " +
                                board::shellQuote(dir.path() + "/run.script") + " --record " +
                                board::shellQuote(run.recordDir) + " " + extra + " 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return run;
    char buf[4096];
    // Reads to the end of the pipe before pclose, so that the run cannot block on a full pipe
    // while it is waited for.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.output.append(buf, n);
    const int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

SimProcess::SimProcess(const TempDir& dir, const std::string& script, const Options& options)
    : dir_(dir.path()), recordDir_(dir.path() + "/record") {
    dir.writeFile("run.script", script);
    std::vector<std::string> args = {TIRNEL_SIM_BINARY};
    if (!options.withoutScript) args.insert(args.end(), {"--script", dir_ + "/run.script", "--record", recordDir_});
    bool window = false;
    for (const std::string& a : options.arguments) window = window || a == "--window";
    if (!window) args.push_back("--no-window");
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until execve; envp
    // depends on environment in the same way.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir_ + "/stdout", err = dir_ + "/stderr";
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a child of a threaded process.
    // The child's environment: this one without the names to unset or to
    // set, then those set.
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool dropped = false;
        for (const std::string& u : options.unsetEnvironment) dropped = dropped || u == name;
        for (const auto& set : options.setEnvironment) dropped = dropped || set.first == name;
        if (!dropped) environment.push_back(entry);
    }
    for (const auto& [name, value] : options.setEnvironment) environment.push_back(name + "=" + value);
    // The simulator's temporary root goes inside the test's directory: a run
    // ended by a signal's default action cannot remove it itself.
    bool tmpdirSet = false;
    for (const auto& set : options.setEnvironment) tmpdirSet = tmpdirSet || set.first == "TMPDIR";
    if (!tmpdirSet) {
        dir.makeDirs("tmp");
        environment.erase(std::remove_if(environment.begin(), environment.end(),
                                         [](const std::string& e) { return e.rfind("TMPDIR=", 0) == 0; }),
                          environment.end());
        environment.push_back("TMPDIR=" + dir_ + "/tmp");
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ != 0) return;
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, STDOUT_FILENO);
    dup2(e, STDERR_FILENO);
    // The limit and the ignored signal both last through execve. The limit also covers the stdout
    // and stderr files.
    if (options.fileSizeLimit > 0) {
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending the process
    }
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, so their text is not written twice.
    _exit(127);
}

SimProcess::~SimProcess() {
    // Once reaped, the process number may belong to another process, so an ended run is not
    // signalled.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool SimProcess::waitFor(const std::function<bool()>& condition, std::chrono::seconds deadline) const {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        // WNOWAIT leaves the ended child for wait to reap, which needs its status. The condition
        // is asked once more because the run may have met it between the check above and its end.
        if (waitpid(pid_, nullptr, WNOHANG | WNOWAIT) == pid_) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void SimProcess::signal(int number) const { kill(pid_, number); }

int SimProcess::wait(std::chrono::seconds deadline) {
    if (ended_) return status_;
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        // Checked after waitpid, so that a run that has already ended keeps its own status even
        // when the deadline is past.
        if (std::chrono::steady_clock::now() >= end) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            ended_ = true;
            return status_ = -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ended_ = true;
    return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SimProcess::out() const { return fileBytes(dir_ + "/stdout"); }
std::string SimProcess::err() const { return fileBytes(dir_ + "/stderr"); }

std::string SimProcess::root() const {
    const std::string text = out();
    const std::size_t at = text.find("sim: root ");
    if (at == std::string::npos) return {};
    // 10 is the length of the text searched for. The directory runs to the next space, or to the
    // end of the output if none follows.
    const std::size_t from = at + 10;
    return text.substr(from, text.find(' ', from) - from);
}

// Expects the data chunk at byte 36 and 4 bytes to a frame. With 400 data bytes the RIFF size must
// be 436 and the file at least 444 bytes long; the result is then 100.
long wavFramesIfHonest(const std::string& path) {
    const std::string bytes = fileBytes(path);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return -1;
    auto le32 = [&](std::size_t at) {
        return static_cast<unsigned long>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned long>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<unsigned long>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<unsigned long>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    const unsigned long data = le32(40);
    if (le32(4) != 36 + data || data % 4 != 0 || bytes.size() - 44 < data) return -1;
    return static_cast<long>(data / 4);
}
