#pragma once
// The pitch of a stretch of recorded sound, found with an FFT of our own and
// a harmonic product spectrum (so that a strong second or third harmonic is
// not taken for the note).

#include <vector>

// Frequency in Hz of the strongest pitch in `mono` (sampled at `rate`),
// searched from `lowest` to `highest` Hz; 0 for silence.
double dominantPitch(const std::vector<float>& mono, int rate, double lowest, double highest);

// Semitones from `reference` to `frequency`.
double semitonesBetween(double frequency, double reference);

// MIDI note number to Hz (69 = 440 Hz).
double noteFrequency(int note);

// The amplitude of `frequency` in `mono` (a single-bin DFT over the whole
// stretch).
double levelAt(const std::vector<float>& mono, int rate, double frequency);
