#include "sim/RunRoot.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

RunRoot::RunRoot(const std::string& root, const std::string& workdir, const std::string& sample) {
    std::error_code ec;
    if (root.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "tirnel-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error_ = "cannot make a temporary root";
            return;
        }
        path_ = pattern;
        temporary_ = true;
    } else {
        fs::create_directories(root, ec);
        path_ = fs::absolute(root, ec).lexically_normal().string();
        while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
    }
    // The programs the system check looks for, and the factory test; the
    // shell stand-in answers for them, so they only have to exist.
    for (const char* program : {"/usr/bin/modinfo", "/usr/bin/samprom", "/usr/bin/power_key", "/usr/bin/otgd",
                                "/usr/bin/read_mac_sn", "/usr/test_mode/testmode"}) {
        const fs::path p = path_ + program;
        fs::create_directories(p.parent_path(), ec);
        std::ofstream(p) << "#!/bin/sh\n# Stand-in of the instrument's program; the simulator never runs it.\nexit 0\n";
        chmod(p.c_str(), 0755);
    }
    fs::create_directories(path_ + "/tmp", ec);
    fs::create_directories(path_ + "/dev", ec);

    if (!workdir.empty()) {
        workdir_ = fs::absolute(workdir, ec).lexically_normal().string();
        if (!fs::is_directory(workdir_, ec)) error_ = "working directory " + workdir_ + " does not exist";
        return;
    }
    workdir_ = path_ + "/usr/ap";
    if (fs::exists(workdir_ + "/presets", ec)) return;  // a kept root from an earlier run
    fs::create_directories(workdir_, ec);
    fs::copy(sample, workdir_, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec) error_ = "cannot copy " + sample + " to " + workdir_ + ": " + ec.message();
}

RunRoot::~RunRoot() {
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}
