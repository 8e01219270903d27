/*
 * Makes four FIFOs below a root directory and turns button and finger state into the byte reports
 * written to them. A public call changes the held buttons or the finger slots under one mutex,
 * then sends a snapshot of that whole state: the report into one FIFO, an event into its partner.
 * A device that could not be made keeps descriptor -1, so writes to it fail and its sent counter
 * stands still.
 */
#include "sim/InputDevices.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "input/InputEvent.h"
#include "input/Neck.h"

namespace {

// Returns an open descriptor or -1. The constructor passes the same error string four times, so
// only the first failure is kept.
int standFifo(const std::string& path, std::string& error) {
    // The result is not looked at: if the directory is still missing, mkfifo fails below and gives
    // the reason.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    struct stat st{};
    // lstat judges a symbolic link itself, not its target, so a link to a FIFO is refused too.
    if (lstat(path.c_str(), &st) == 0) {
        // A FIFO left by an earlier run in a kept root is the simulator's
        // own; anything else there is not, and stays as it is.
        if (!S_ISFIFO(st.st_mode)) {
            if (error.empty()) error = path + " is there already and is not a FIFO the simulator made; it leaves it alone";
            return -1;
        }
        unlink(path.c_str());
    }
    if (mkfifo(path.c_str(), 0600) != 0) {
        if (error.empty()) error = "cannot make the device " + path + ": " + std::strerror(errno);
        return -1;
    }
    // Opening for both directions does not wait on Linux for a reader to appear, as a write-only
    // open would.
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && error.empty()) error = "cannot open the device " + path + ": " + std::strerror(errno);
    return fd;
}

// A closed or failing descriptor counts as 0, so the sum over the devices still works.
int pending(int fd) {
    int n = 0;
    if (fd < 0 || ioctl(fd, FIONREAD, &n) != 0) return 0;
    return n;
}

}  // namespace

InputDevices::InputDevices(const std::string& root) {
    neckEvents_ = standFifo(root + "/dev/event3", error_);
    neckMatrix_ = standFifo(root + "/dev/keyboard144", error_);
    panelEvents_ = standFifo(root + "/dev/event2", error_);
    panelReports_ = standFifo(root + "/dev/nastech_ts", error_);
}

InputDevices::~InputDevices() {
    for (int fd : {neckEvents_, neckMatrix_, panelEvents_, panelReports_})
        if (fd >= 0) close(fd);
}

void InputDevices::encodeNeck(const std::uint32_t held[kStrings], unsigned char report[18]) {
    std::memset(report, 0, 18);
    for (int s = 0; s < kStrings; ++s)
        for (int f = 1; f <= kFrets; ++f)
            if (held[s] & (1u << (f - 1))) {
                // String 2, fret 11: group 10 / 8 = 1, byte 1 * 6 + 2 = 8, bit 10 % 8 = 2, so
                // report[8] gains 0x04.
                const int group = (f - 1) / 8;
                report[group * kStrings + s] |= static_cast<unsigned char>(1u << ((f - 1) % 8));
            }
}

void InputDevices::setButton(int string, int fret, bool held) {
    if (string < 0 || string >= kStrings || fret < 1 || fret > kFrets) return;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uint32_t bit = 1u << (fret - 1);
    const std::uint32_t before = held_[string];
    held_[string] = held ? before | bit : before & ~bit;
    // Pressing a held button again, or releasing a free one, sends nothing.
    if (held_[string] != before) sendNeck();
}

void InputDevices::holdOnly(int string, int fret) {
    if (string < 0 || string >= kStrings || fret < 0 || fret > kFrets) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Fret 0 is valid here and clears the string; unlike setButton, a report goes out even when
    // nothing changed.
    held_[string] = fret == 0 ? 0 : 1u << (fret - 1);
    sendNeck();
}

bool InputDevices::isHeld(int string, int fret) const {
    if (string < 0 || string >= kStrings || fret < 1 || fret > kFrets) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return (held_[string] >> (fret - 1)) & 1u;
}

void InputDevices::touch(int id, int x, int y) {
    if (id < 0 || id >= kFingers) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // (0, 0) means a free slot in the panel's report; a finger in the very
    // corner is reported one pixel in.
    if (x == 0 && y == 0) x = 1;
    fingers_.x[id] = static_cast<std::uint32_t>(x);
    fingers_.y[id] = static_cast<std::uint32_t>(y);
    sendPanel();
}

void InputDevices::lift(int id) {
    if (id < 0 || id >= kFingers) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A finger already up sends no report, whereas liftAll sends one regardless.
    if (fingers_.x[id] == 0 && fingers_.y[id] == 0) return;
    fingers_.x[id] = fingers_.y[id] = 0;
    sendPanel();
}

void InputDevices::liftAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    fingers_ = touchstate{};
    sendPanel();
}

bool InputDevices::isTouching(int id) const {
    if (id < 0 || id >= kFingers) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return fingers_.x[id] != 0 || fingers_.y[id] != 0;
}

std::pair<int, int> InputDevices::touchOf(int id) const {
    if (id < 0 || id >= kFingers) return {0, 0};
    std::lock_guard<std::mutex> lock(mutex_);
    return {static_cast<int>(fingers_.x[id]), static_cast<int>(fingers_.y[id])};
}

int InputDevices::pendingBytes() const {
    return pending(neckEvents_) + pending(neckMatrix_) + pending(panelEvents_) + pending(panelReports_);
}

// The caller's lock also keeps report and event paired when several threads press buttons.
void InputDevices::sendNeck() {
    unsigned char report[Neck::kReportSize];
    encodeNeck(held_, report);
    // The report first: the reader reads it as soon as it has the event.
    if (write(neckMatrix_, report, sizeof report) && writeEvent(neckEvents_)) ++neckSent_;
}

void InputDevices::sendPanel() {
    const touchpanel_event e = Touchpanel::encode(fingers_);
    if (write(panelReports_, e.report, sizeof e.report) && writeEvent(panelEvents_)) ++panelSent_;
}

bool InputDevices::writeEvent(int fd) {
    InputEvent e;
    // Only the type is set here; the button or finger state travels in the report.
    e.type = InputEvent::kKeyType;
    unsigned char raw[InputEvent::kSize];
    e.toBytes(raw);
    return write(fd, raw, sizeof raw);
}

bool InputDevices::write(int fd, const unsigned char* data, std::size_t length) {
    std::size_t done = 0;
    // A write may take only part of the data, so the loop goes on from what is done; a negative
    // descriptor skips it and yields false below.
    while (fd >= 0 && done < length) {
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a FIFO nobody reads any more: the run is ending
        done += static_cast<std::size_t>(n);
    }
    return fd >= 0;
}
