#pragma once
// Streams that the sound engine sends as a whole, built from first
// principles for byte-exact comparisons.

#include "Wire.h"

// What the link carries for a reset of the setting, with the master volume
// restored to `restoredVolume` at its end.
void expectedResetStream(Wire& w, int restoredVolume);

// What the link carries when a new voice gets `channel` and `wave`: the
// program and every default parameter, then no effect-block routing.
void expectedNewVoiceStream(Wire& w, int channel, int wave);
