// The benchmarks' entry point. The objects under measurement print their
// start-up lines ("Touch panel started.", "Initialising MIDI... success.")
// and device messages from their own threads at any moment; the table goes
// to the original standard output, and everything the product writes on
// standard output and standard error goes to /dev/null.
#include <benchmark/benchmark.h>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <ostream>

int main(int argc, char** argv) {
    std::fflush(stdout);
    std::cout.flush();
    const bool colour = isatty(1) != 0;
    __gnu_cxx::stdio_filebuf<char> tableBuffer(dup(1), std::ios::out);
    std::ostream table(&tableBuffer);
    __gnu_cxx::stdio_filebuf<char> errorBuffer(dup(2), std::ios::out);
    std::ostream errors(&errorBuffer);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(null, 1);
    dup2(null, 2);
    close(null);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::ConsoleReporter reporter(colour ? benchmark::ConsoleReporter::OO_Defaults
                                               : benchmark::ConsoleReporter::OO_None);
    reporter.SetOutputStream(&table);
    reporter.SetErrorStream(&errors);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    table.flush();
    return 0;
}
