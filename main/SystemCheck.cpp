/*
 * Checks at start-up that the instrument's programs are installed and one of them is running, and
 * gathers the version text for the system page. Both jobs send a shell pipeline's output to a file
 * under /tmp and read it back through one helper, where more than three characters count as an
 * answer. The version text also needs working_directory to be set beforehand, since the driver and
 * firmware paths are built from it.
 */
#include "main/SystemCheck.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "board/Board.h"
#include "main/Globals.h"

namespace {

// Each line of a text file followed by a newline; empty when unreadable.
std::string readLines(const std::string& file) {
    std::ifstream in(file);
    std::string text, line;
    while (std::getline(in, line)) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

bool doesFileExist(const std::string& path) {
    // Opening is the test, so a file that exists but may not be read is reported as missing too.
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) {
        std::cout << path << " does not exist." << std::endl;
        return false;
    }
    std::fclose(f);
    return true;
}

bool systemCheckPassed() {
    static const char* const programs[] = {"/usr/bin/modinfo", "/usr/bin/samprom", "/usr/bin/power_key",
                                           "/usr/bin/otgd", "/usr/bin/read_mac_sn"};
    for (const char* program : programs) {
        // The first missing program ends the check, so only that one is printed.
        if (!doesFileExist(board::path(program))) return false;
    }
    const std::string result = board::path("/tmp/systest");
    board::shell("(ps | grep power_key | grep -v ps) > " + board::shellQuote(result));
    if (readLines(result).size() > 3) return true;
    std::cout << "power_key is not running." << std::endl;
    return false;
}

std::string getSystemInfo() {
    // Builds one stage of the pipeline. "srcversion" contains "version", so it must be filtered
    // out first; then "version: 1.2" with the tag TP becomes "TP: 1.2".
    auto moduleVersion = [](const char* module, const char* tag) {
        return "modinfo " + board::shellQuote(working_directory + "/driver/" + module) +
               " | grep -v srcversion | grep version | sed 's/version/" + tag + "/g'";
    };
    const std::string result = board::path("/tmp/sysinfo");
    // The parentheses group the commands so that a single redirection collects all their output in
    // order.
    const std::string command =
        "(read_mac_sn | grep SN ; " + moduleVersion("nastech_ts.ko", "TP") + " ; " +
        moduleVersion("keyboard144.ko", "NK") + " ; " + moduleVersion("sam3716.ko", "SY") + " ; " +
        moduleVersion("guitar_key.ko", "PW") + " ; " + "echo -ne 'DSP: v'; strings " +
        board::shellQuote(working_directory + "/3716-FW_VESK.bin") + " | grep 3716-VESK | cut -d\\  -f 2) > " +
        board::shellQuote(result);
    board::shell(command);

    std::string versions = readLines(result);
    if (versions.size() <= 3) versions = "No driver version information found.";
    return std::string(VERSION_ID) + "\n" + "Made by the Tirnel instrument team. All rights reserved.\n\n" +
           versions;
}
