#include "sound/AtomicFile.h"

#include <tinyxml2.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "board/Board.h"

namespace {

constexpr char kTemporaryPrefix[] = ".tirnel-save-";
constexpr std::size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
constexpr std::size_t kRandomPartLength = 6;  // mkostemp's XXXXXX

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The names of stale save files: ours, and those of earlier versions, which
// put the temporary file beside the target as "." + target + ".tmpXXXXXX".
bool isTemporarySaveName(const std::string& name) {
    if (name.size() == kTemporaryPrefixLength + kRandomPartLength &&
        name.compare(0, kTemporaryPrefixLength, kTemporaryPrefix) == 0)
        return true;
    if (name.size() < 1 + 4 + kRandomPartLength || name.front() != '.') return false;
    const std::string stem = name.substr(0, name.size() - kRandomPartLength);
    return endsWith(stem, ".mz.tmp") || stem == ".config.xml.tmp";
}

std::vector<std::string> staleTemporaryFiles(const std::string& dir) {
    std::vector<std::string> found;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return found;
    while (const dirent* entry = readdir(d)) {
        if (isTemporarySaveName(entry->d_name)) found.push_back(dir + "/" + entry->d_name);
    }
    closedir(d);
    return found;
}

void removeAll(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) unlink(p.c_str());
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool writeAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& content) {
    const std::string dir = directoryOf(path);
    // A fixed-length hidden name: any file name that fits the directory also
    // saves, and a save killed half-way leaves a file that the next save (or
    // the next start) recognises as its own and removes.
    std::string tmpl = dir + "/" + kTemporaryPrefix + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Keep the permissions of the file being replaced (a new file gets the
    // usual rw-r--r--, not the temporary file's private mode).
    struct stat old {};
    const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = fchmod(fd, mode) == 0 && writeAll(fd, content) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(name.data());
        return false;
    }
    // The rename itself must reach the medium too.
    const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

bool saveDocumentToFlash(const tinyxml2::XMLDocument& doc, const std::string& path) {
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    const std::string text(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
    board::shell("mount -o remount,rw /usr");
    board::sleepSeconds(1);
    // Only the main thread saves, so every temporary file found here is left
    // over from a save that was interrupted.
    removeAll(staleTemporaryFiles(directoryOf(path)));
    const bool saved = writeFileAtomically(path, text);
    board::shell("sync");
    board::shell("mount -o remount,ro /usr");
    return saved;
}

std::string setAsideUnreadable(const std::string& path) {
    const std::string kept = path + ".unreadable";
    board::shell("mount -o remount,rw /usr");
    board::sleepSeconds(1);
    bool moved = std::rename(path.c_str(), kept.c_str()) == 0;
    if (moved) {
        const std::string dir = directoryOf(path);
        const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            close(dfd);
        }
    }
    board::shell("sync");
    board::shell("mount -o remount,ro /usr");
    return moved ? kept : std::string();
}

void removeStaleSaveFiles(const std::vector<std::string>& dirs) {
    std::vector<std::string> stale;
    for (const std::string& dir : dirs) {
        const std::vector<std::string> found = staleTemporaryFiles(dir);
        stale.insert(stale.end(), found.begin(), found.end());
    }
    // The medium is remounted only when there is something to remove.
    if (stale.empty()) return;
    board::shell("mount -o remount,rw /usr");
    board::sleepSeconds(1);
    removeAll(stale);
    board::shell("sync");
    board::shell("mount -o remount,ro /usr");
}
