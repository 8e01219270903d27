/*
 * Builds a sound engine on the test's serial ports and keeps what it sent on the link while being
 * built. Each drain sends a marker through the engine and returns the bytes before it.
 */
#include "SynthFixture.h"

#include <string>

#include "main/Globals.h"

namespace {
const Bytes kMarker = {0xF0, 0x7D, 0xF7};  // a sysex never selects a port
}

void SynthFixture::SetUp() {
    standSerialPorts();
    working_directory = root.path();
    std::string names;
    for (int i = 0; i < kFixtureWaves; ++i) names += "wave" + std::to_string(i) + "\n";
    root.writeFile("wavetable.txt", names);
    testing::internal::CaptureStdout();
    synth = std::make_unique<Synth>();
    testing::internal::GetCapturedStdout();
    constructionStream = linkBytes();
    // The output's construction bytes are dropped, so a test's first outBytes() starts clean.
    outBytes();
}

Bytes SynthFixture::linkBytes() {
    synth->midi.sendSysex(0, kMarker.data(), 3);
    return link->takeUntil(kMarker);
}

Bytes SynthFixture::outBytes() {
    synth->midi.sendSysex(1, kMarker.data(), 3);
    return midiOut->takeUntil(kMarker);
}
