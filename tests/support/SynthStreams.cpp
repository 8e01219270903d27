/*
 * Spells out, message by message, the streams expected from the sound engine for a reset and for a
 * new voice. The comparison is byte for byte, so the order and the repeated messages count as much
 * as the values.
 */
#include "SynthStreams.h"

// What the link carries for a reset, with the master volume restored to
// `restoredVolume` at its end.
void expectedResetStream(Wire& w, int restoredVolume) {
    // The master volume goes to 0 first; the last line of the function sets the same parameter to
    // restoredVolume.
    w.nrpn(0, 0x37, 0x5E, 0);
    w.nrpn(0, 0x3A, 0x7F, 0).nrpn(0, 0x3B, 0x7F, 0);
    w.raw({0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x00, 0xF7});
    w.nrpn(0, 0x3A, 0x61, 0).nrpn(0, 0x3B, 0x61, 0);
    for (int ch = 0; ch < 32; ++ch) {
        // Controller 65 has to follow 121, since resetting all controllers would switch portamento
        // off again.
        w.cc(ch, 121, 0).cc(ch, 126, 0).cc(ch, 65, 127).cc(ch, 120, 0).cc(ch, 123, 0);
        w.routing(ch, 0);
    }
    w.nrpn(0, 0x37, 0x55, 0);
    const int eq[][2] = {{0x08, 96}, {0x09, 56}, {0x0A, 56}, {0x0B, 96}, {0x0C, 10},
                         {0x0D, 24}, {0x0E, 104}, {0x0F, 127}, {0x01, 64}, {0x02, 64}};
    for (auto [lsb, v] : eq) w.nrpn(0, 0x37, lsb, v);
    // The type first, then the five stored values (still zero), then each
    // default on its own.
    w.gs(0x30, 4).gs(0x32, 0).gs(0x33, 0).gs(0x34, 0).gs(0x35, 0).gs(0x37, 0);
    // Of the five values only 0x33 ends up different from its stored zero, at 64.
    w.gs(0x32, 0).gs(0x33, 64).gs(0x34, 0).gs(0x35, 0).gs(0x37, 0);
    // The entries stand in sending order. 0x30 is there twice, first with 1 and then with 0, and
    // both messages are expected.
    const int block[][2] = {
        {0x61, 0}, {0x60, 0}, {0x66, 0}, {0x62, 0}, {0x64, 0}, {0x68, 0}, {0x69, 0},               // distortion
        {0x41, 0}, {0x42, 0}, {0x43, 0}, {0x44, 0}, {0x45, 0}, {0x46, 0}, {0x47, 0},               // compressor
        {0x30, 1}, {0x30, 0}, {0x31, 56}, {0x32, 20}, {0x33, 0}, {0x34, 0}, {0x35, 0}, {0x36, 40},  // modulation
        {0x37, 30}, {0x38, 0},                                                                     //
        {0x59, 0}, {0x5A, 0}, {0x5B, 0}, {0x5C, 0}, {0x5D, 0}, {0x5E, 0}, {0x5F, 0},               // delay
        {0x22, 0}, {0x23, 127}, {0x21, 64}, {0x2A, 127}, {0x2B, 64}, {0x2D, 0},                    // mixer
        {0x24, 0}, {0x25, 0}, {0x26, 1}};                                                          // bit crusher
    // The whole table goes out for 0x3A and then again for 0x3B, not entry by entry in turn.
    for (int b = 0; b < 2; ++b)
        for (auto [lsb, v] : block) w.nrpn(0, 0x3A + b, lsb, v);
    // The two messages alternate for each i and differ only in 0x40 and 0x50: i = 3 puts 0x13 in
    // both.
    for (int i = 0; i < 16; ++i) {
        w.sysex({0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x10 + i, 0x15, 0x00, 0x00, 0xF7});
        w.sysex({0xF0, 0x41, 0x00, 0x42, 0x12, 0x50, 0x10 + i, 0x15, 0x00, 0x00, 0xF7});
    }
    w.nrpn(0, 0x37, 0x5E, restoredVolume);
}


void expectedNewVoiceStream(Wire& w, int ch, int wave) {
    w.program(ch, 0, wave);
    w.nrpn(ch, 1, 0x63, 64).nrpn(ch, 1, 0x64, 64).nrpn(ch, 1, 0x66, 64).nrpn(ch, 1, 0x20, 64).nrpn(ch, 1, 0x21, 64);
    w.rpn(ch, 0, 2, 64).rpn(ch, 0, 1, 64);
    w.nrpn(ch, 1, 0x08, 64).nrpn(ch, 1, 0x09, 64).nrpn(ch, 1, 0x0A, 64);
    // RPN 0, 0 sets a bend range of 2 semitones, and 8192 is the middle of 0..16383, so the pitch
    // is not bent.
    w.cc(ch, 7, 100).cc(ch, 5, 0).cc(ch, 10, 64).rpn(ch, 0, 0, 2).pitch(ch, 8192);
    w.cc(ch, 91, 0).cc(ch, 79, 4).cc(ch, 80, 64).cc(ch, 81, 64).cc(ch, 82, 64);
    // The routing is expected twice with the same value; dropping one would break the match.
    w.routing(ch, 0).routing(ch, 0);
}
