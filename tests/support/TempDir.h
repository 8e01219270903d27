#pragma once
// A fresh directory under $TMPDIR (/tmp when it is not set) that is removed
// with everything in it: when the object goes, or when the process that made
// it ends through exit() first.

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Creates parent directories of `relative` and writes `content` there.
    void writeFile(const std::string& relative, const std::string& content) const;
    std::string readFile(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    void makeDirs(const std::string& relative) const;

private:
    std::string path_;
};
