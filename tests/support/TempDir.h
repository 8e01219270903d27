#pragma once
// A fresh directory under /tmp that is removed with everything in it.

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
