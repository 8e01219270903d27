#include "TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
    char tmpl[] = "/tmp/tirnel-test-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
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
