#pragma once
// Points the board seam at a temporary root for the duration of a test and
// records every shell command instead of running it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PtyPort.h"
#include "TempDir.h"

class BoardFixture : public ::testing::Test {
protected:
    BoardFixture();
    ~BoardFixture() override;

    // Stands pseudo-terminals at the rooted "/dev/ttyS1" and "/dev/ttyS2".
    void standSerialPorts();

    TempDir root;
    std::vector<std::string> commands;  // shell commands and "<sleep N>" pauses, in order
    int shellStatus = 0;                // what the fake shell returns
    std::unique_ptr<PtyPort> link;      // synthesizer link
    std::unique_ptr<PtyPort> midiOut;   // MIDI output port
};
