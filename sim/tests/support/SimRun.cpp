#include "SimRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "board/Board.h"

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

SimRun SimRun::script(const TempDir& dir, const std::string& script, const std::string& extra) {
    SimRun run;
    dir.writeFile("run.script", script);
    run.recordDir = dir.path() + "/record";
    // A run that never ends fails its test with what it printed instead of
    // holding the whole suite until CTest's limit.
    const std::string command = "timeout --kill-after=5 120 " + std::string(TIRNEL_SIM_BINARY) + " --no-window --script " +
                                board::shellQuote(dir.path() + "/run.script") + " --record " +
                                board::shellQuote(run.recordDir) + " " + extra + " 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return run;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.output.append(buf, n);
    const int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
