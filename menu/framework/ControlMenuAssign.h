#pragma once

#include <cstdint>
#include <vector>
// Turns a choice of the set-control menu (2648 "none" .. 2655 "variation")
// into a control assignment of the parameter whose widget opened the menu.
// An existing assignment of the parameter is always removed first, so that
// "none" only removes.

// Presets the set-control menu, just opened, with a parameter's present
// assignments (words of SynthFindEffect, VoiceFindEffect ...): each
// one's row chosen, its range and inversion.
void PresetControlMenu(const std::vector<std::uint32_t>& words);

// Effect parameter shown by a fader (its window id names the parameter).
void AssignEffectControlMenuProc(int choice, int block);
// The same for a parameter shown by a small value selector.
void AssignEffectControlMenuProc_SPC(int choice, int block);
// A voice parameter (shown by a small value selector).
void AssignVoiceControlMenuProc(int choice, unsigned char string, unsigned char voice);
