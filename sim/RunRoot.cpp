#include "sim/RunRoot.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStandInText =
    "#!/bin/sh\n# Stand-in of the instrument's program; the simulator never runs it.\nexit 0\n";

// The programs the system check looks for, and the factory test; the shell
// stand-in answers for them, so they only have to exist.
constexpr const char* kStandIns[] = {"usr/bin/modinfo",     "usr/bin/samprom",      "usr/bin/power_key",
                                     "usr/bin/otgd",        "usr/bin/read_mac_sn", "usr/test_mode/testmode"};

// Drops the trailing slash too, which lexically_normal() keeps: "/a/../r/" becomes "/r". With the
// slash left on, lstat() would follow a symbolic link and refusal() would not see it. The size
// test keeps "/" itself.
std::string normalised(const std::string& path) {
    std::error_code ec;
    std::string p = fs::absolute(path, ec).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// A directory that cannot be opened counts as not empty, so refusal() turns it down.
bool isEmptyDirectory(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return false;
    bool empty = true;
    while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

// lstat() does not follow links, so a link to a file is no regular file here.
bool isRegularFile(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// O_EXCL makes this fail when anything has the name already, even a dangling link, so nothing is
// ever overwritten. A short write counts as a failure, and the descriptor is closed either way.
bool writeNewFile(const std::string& path, const char* text, mode_t mode) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    const std::size_t length = std::strlen(text);
    const bool ok = write(fd, text, length) == static_cast<ssize_t>(length);
    return close(fd) == 0 && ok;
}

}  // namespace

// An empty answer means the root may be used. A path that does not exist yet passes, as claim()
// creates it afterwards.
std::string RunRoot::refusal(const std::string& root) {
    const std::string p = normalised(root);
    struct stat st{};
    if (lstat(p.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return "--root " + p + ": " + std::strerror(errno);
    }
    if (S_ISLNK(st.st_mode)) return "--root " + p + " is a symbolic link; name the directory itself";
    if (!S_ISDIR(st.st_mode)) return "--root " + p + " is not a directory";
    if (isEmptyDirectory(p) || isRegularFile(p + "/" + kMark)) return {};
    return "--root " + p +
           " is neither empty nor a root the simulator made (it has no " + kMark +
           "); the simulator writes its stand-ins and devices into its root, so it takes only a new or an empty "
           "directory";
}

RunRoot::RunRoot(const std::string& root, const std::string& workdir, const std::string& sample, bool fresh) {
    if (!claim(root)) return;
    // Looked over whole before anything is written into it.
    for (bool write : {false, true}) {
        // With write false these calls only look. A directory at usr/bin/otgd, say, ends the first
        // pass before usr/bin/modinfo is created.
        for (const char* program : kStandIns)
            if (!placeStandIn(program, write)) return;
        for (const char* dir : {"tmp", "dev", "usr/ap"})
            if (!makeDirectory(dir, write)) return;
    }

    // A working directory named by the caller is used as it stands: it must exist, nothing is
    // copied into it, and `fresh` has no effect on it.
    if (!workdir.empty()) {
        workdir_ = normalised(workdir);
        std::error_code ec;
        if (!fs::is_directory(workdir_, ec)) error_ = "working directory " + workdir_ + " does not exist";
        return;
    }
    workdir_ = path_ + "/usr/ap";
    std::error_code ec;
    if (fresh) {
        // What an earlier run left in a kept root goes; the directory is the
        // root's own (made above, never a link), so nothing outside it is
        // touched.
        fs::remove_all(workdir_, ec);
        // remove_all() took the directory itself as well, so it is made again before the copy.
        if (!ec) fs::create_directory(workdir_, ec);
        if (ec) {
            error_ = "cannot empty " + workdir_ + ": " + ec.message();
            return;
        }
    } else if (fs::is_directory(fs::symlink_status(workdir_ + "/presets", ec))) {
        return;  // a kept root from an earlier run
    }
    // Reached with usr/ap just emptied or without a presets directory of its own; in the second
    // case skip_existing keeps the files already there.
    fs::copy(sample, workdir_, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec) error_ = "cannot copy " + sample + " to " + workdir_ + ": " + ec.message();
}

// Only a root made by mkdtemp() goes; one the caller named stays for later runs. The error_code
// form keeps a failed removal from throwing out of the destructor.
RunRoot::~RunRoot() {
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

bool RunRoot::claim(const std::string& root) {
    std::error_code ec;
    if (root.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "tirnel-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error_ = std::string("cannot make a temporary root: ") + std::strerror(errno);
            return false;
        }
        path_ = pattern;
        temporary_ = true;
    } else {
        error_ = refusal(root);
        if (!error_.empty()) return false;
        path_ = normalised(root);
        fs::create_directories(path_, ec);
        if (ec) {
            error_ = "cannot make the root " + path_ + ": " + ec.message();
            return false;
        }
    }
    // The mark lets refusal() accept this directory in the next run, when it is no longer empty.
    const std::string mark = path_ + "/" + kMark;
    if (!isRegularFile(mark) &&
        !writeNewFile(mark, "This directory stands for \"/\" in tirnel-sim runs; the simulator may write here.\n",
                      0644)) {
        error_ = "cannot write " + mark + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Goes down one component at a time, for "usr/ap" first usr and then usr/ap, because a link in the
// middle of the path would otherwise be followed unseen and lead out of the root.
bool RunRoot::makeDirectory(const std::string& relative, bool write) {
    std::string at = path_;
    for (const auto& part : fs::path(relative)) {
        at += "/" + part.string();
        struct stat st{};
        if (lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT && !write) return true;  // nothing below it either
            if (errno == ENOENT && mkdir(at.c_str(), 0755) == 0) continue;
            error_ = "cannot make " + at + ": " + std::strerror(errno);
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            error_ = at + " is a symbolic link the simulator did not make; it does not follow it";
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            error_ = at + " is not a directory";
            return false;
        }
    }
    return true;
}

// The parent directories are checked first, so that the lstat() below passes through no link. In
// the looking pass they may still be missing; that gives ENOENT, which counts as free to create.
bool RunRoot::placeStandIn(const std::string& relative, bool write) {
    if (!makeDirectory(fs::path(relative).parent_path().string(), write)) return false;
    const std::string p = path_ + "/" + relative;
    struct stat st{};
    if (lstat(p.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) return true;  // the stand-in of an earlier run
        error_ = p + " is there already and is not the simulator's stand-in; it leaves it alone";
        return false;
    }
    if (errno != ENOENT) {
        error_ = "cannot look at " + p + ": " + std::strerror(errno);
        return false;
    }
    if (write && !writeNewFile(p, kStandInText, 0755)) {
        error_ = "cannot write " + p + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Whatever already has the name "work" is returned without a look inside, so the sample is copied
// only once and later changes there survive.
std::string RunRoot::keptWorkdir(const std::string& dataHome, const std::string& sample, std::string& error) {
    const std::string base = normalised(dataHome) + "/tirnel-sim";
    const std::string dir = base + "/work";
    std::error_code ec;
    if (fs::exists(fs::symlink_status(dir, ec))) return dir;
    fs::create_directories(base, ec);
    // Copied beside it and renamed into place: a run stopped half-way never
    // leaves a working directory with half the presets.
    std::string pattern = base + "/work.new-XXXXXX";
    if (ec || mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a working directory under " + base + ": " + (ec ? ec.message() : std::strerror(errno));
        return {};
    }
    fs::copy(sample, pattern, fs::copy_options::recursive, ec);
    if (!ec) fs::rename(pattern, dir, ec);
    if (ec) {
        error = "cannot copy " + sample + " to " + dir + ": " + ec.message();
        // The message is put together before this call, which overwrites ec.
        fs::remove_all(pattern, ec);
        return {};
    }
    return dir;
}
