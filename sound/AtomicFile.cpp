#include "sound/AtomicFile.h"

#include <tinyxml2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "board/Board.h"

namespace {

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
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Hidden and without the final extension, so that no listing takes a
    // left-over temporary file for the real one.
    std::string tmpl = dir + "/." + base + ".tmpXXXXXX";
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
    const bool saved = writeFileAtomically(path, text);
    board::shell("sync");
    board::shell("mount -o remount,ro /usr");
    return saved;
}
