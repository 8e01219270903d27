#pragma once
// A medium that takes no more than a few bytes while it is mounted writable:
// the board seam's shell stand-in (which records every command in
// `commands`) limits the size of files this process writes from the
// "remount,rw" of a save to its "sync". As root (as CI runs) no file mode
// keeps a write out, so a full medium is how tests make a save fail.
// Restores the limit, the signal and a recording shell when it ends.

#include <sys/resource.h>

#include <string>
#include <vector>

class FullMedium {
public:
    explicit FullMedium(std::vector<std::string>& commands);
    ~FullMedium();
    FullMedium(const FullMedium&) = delete;
    FullMedium& operator=(const FullMedium&) = delete;

private:
    std::vector<std::string>& commands_;
    struct rlimit old_ {};
    void (*previous_)(int) = nullptr;
};
