#include "sound/Synth.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>

#include "main/Globals.h"
#include "sound/SoundParameters.h"

Synth::Synth() {
    // `midi` has opened the ports; the setting starts with empty lists.
    resetSettings();
    ringingNotes = false;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    setMasterVolume(64);
    setSynthesizerVolume(100);
    for (auto& n : lastNote) n = 0;
    readWavetable();
    midi.sendAllNotesOff();
}

void Synth::resetSettings() {
    const int rememberedVolume = masterVolume;
    setMasterVolume(0);  // silent while the chip is reset

    static const std::uint8_t defaultTuning[kStrings] = {52, 47, 43, 38, 33, 28};
    for (int s = 0; s < kStrings; ++s) {
        setting.tuning[s] = defaultTuning[s];
        setting.voices[s].clear();
        setting.midi_out_channel[s] = -1;
        setting.stop_sound[s].clear();
    }
    setting.equalizer = equalizer_t{};
    setting.reverb = reverb_t{};
    for (auto& b : setting.fx) b = fx_block{};
    for (auto& list : setting.controls) list.clear();

    midi.sendNRPN(0, 0, 0x3A, 0x7F, 0);
    midi.sendNRPN(0, 0, 0x3B, 0x7F, 0);
    midi.sendGSReset();
    setDistortionOn(0, false);
    setDistortionOn(1, false);

    for (int ch = 0; ch < 32; ++ch) {
        const auto c = static_cast<unsigned char>(ch);
        midi.sendCC(0, c, 121, 0);  // reset all controllers
        midi.sendCC(0, c, 126, 0);  // mono: one note per string
        midi.sendCC(0, c, 65, 127);  // portamento on, for hammer-ons
        midi.sendCC(0, c, 120, 0);  // all sound off
        midi.sendCC(0, c, 123, 0);  // all notes off
        // No effect-block routing for the channel.
        const unsigned char routing[11] = {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40,
                                           static_cast<unsigned char>(0x40 + (ch & 0x0F)), 0x22, 0x00, 0x00, 0xF7};
        midi.sendSysexToChannel(0, routing, 11, c);
    }
    for (auto& v : stringVelocity) v = 127;
    silencedChannels = 0;  // every note stopped: nothing runs silenced

    // Every parameter of the equaliser, the reverb and the effect blocks to
    // its reset value (the parameter tables hold them).
    resetSoundParameters(*this);

    // No part of either 16-part half is a rhythm part.
    for (int i = 0; i < 16; ++i) {
        for (unsigned char half : {0x40, 0x50}) {
            const unsigned char rhythmOff[11] = {0xF0, 0x41, 0x00, 0x42, 0x12, half,
                                                 static_cast<unsigned char>(0x10 + i), 0x15, 0x00, 0x00, 0xF7};
            midi.sendSysex(0, rhythmOff, 11);
        }
    }

    setMasterVolume(rememberedVolume);
    presetName.clear();
}

void Synth::GetCurrentSetting(synth_setting* out) const { *out = setting; }

void Synth::readWavetable() {
    std::ifstream in(working_directory + "/wavetable.txt");
    waveNames.clear();
    std::string line;
    while (in && std::getline(in, line)) {
        if (line.empty()) continue;
        if (line.back() == '\r') line.pop_back();
        waveNames.push_back(line);
    }
}

int Synth::getWavetableIndex(const std::string& name) const {
    for (std::size_t i = 0; i < waveNames.size(); ++i) {
        if (waveNames[i] == name) return static_cast<int>(i);
    }
    std::cout << "Wavetable index not found for: " << name << "." << std::endl;
    return -1;
}
