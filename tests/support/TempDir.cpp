#include "TempDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <cstdlib>

namespace {

// The directories this process made and has not removed yet, removed when
// it ends through exit() too: a test whose program ends itself (a death
// test's child, re-run from the start) never reaches the destructors. A
// forked child that inherits the list leaves its parent's alone.
struct Live {
    std::mutex mutex;
    std::map<std::string, pid_t> dirs;  // path -> the process that made it

    static Live& get() {
        static Live* live = [] {
            auto* l = new Live;  // never destroyed: the exit handler may run after static destructors
            std::atexit([] { Live::get().removeMine(); });
            return l;
        }();
        return *live;
    }
    void removeMine() {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [path, maker] : dirs) {
            if (maker != getpid()) continue;
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
};

}  // namespace

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tirnel-test-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + tmpl);
    path_ = tmpl;
    Live& live = Live::get();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.dirs[path_] = getpid();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    Live& live = Live::get();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.dirs.erase(path_);
}

void TempDir::makeDirs(const std::string& relative) const {
    std::filesystem::create_directories(path_ + "/" + relative);
}

void TempDir::writeFile(const std::string& relative, const std::string& content) const {
    const std::filesystem::path p = path_ + "/" + relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempDir::readFile(const std::string& relative) const {
    std::ifstream in(path_ + "/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& relative) const {
    return std::filesystem::exists(path_ + "/" + relative);
}
