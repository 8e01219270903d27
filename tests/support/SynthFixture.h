#pragma once
// A sound engine on pseudo-terminal ports in a temporary root and working
// directory, with its construction stream already drained.

#include <memory>

#include "BoardFixture.h"
#include "SynthStreams.h"
#include "Wire.h"
#include "sound/Synth.h"

class SynthFixture : public BoardFixture {
protected:
    void SetUp() override;

    // Everything the link / the MIDI output received since the last call.
    Bytes linkBytes();
    Bytes outBytes();
    // Expectation builders that start from the engine's current port.
    Wire linkWire() const { return Wire(true, synth->midi.activePort); }
    static Wire outWire() { return Wire(false); }

    std::unique_ptr<Synth> synth;
    Bytes constructionStream;
};

// Wave names the fixture's catalogue holds: "wave0" .. "wave9".
inline constexpr int kFixtureWaves = 10;
