#pragma once
// The sound engine: the current sound setting, the notes of the six strings,
// the control assignments, and every parameter message to the synthesizer
// chip. Used from the main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "sound/MIDI.h"
#include "sound/SynthSetting.h"

namespace tinyxml2 {
class XMLElement;
}

// Assignments found by a find operation: the control kind of each match and
// the matching record, in parallel.
struct found_assignments {
    std::vector<int> kinds;
    std::vector<assignable_effect*> records;
};

class Synth {
public:
    Synth();
    ~Synth() = default;
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    // ---- setting model
    void resetSettings();
    void GetCurrentSetting(synth_setting* out) const;

    // ---- global parameters
    void setSynthesizerVolume(int value);
    void setMasterVolume(int value);
    int getMasterVolume() const { return masterVolume; }
    void setEQOn(bool on);
    void setEQLowMidQ(int value);
    void setEQHighMidQ(int value);
    void setEQLowestBandGain(int value);
    void setEQLowerBandGain(int value);
    void setEQHigherBandGain(int value);
    void setEQHighestBandGain(int value);
    void setEQLowestBandFrequency(int value);
    void setEQLowerBandFrequency(int value);
    void setEQHigherBandFrequency(int value);
    void setEQHighestBandFrequency(int value);
    void setReverbType(int value);
    void setReverbPreLpf(int value);
    void setReverbLevel(int value);
    void setReverbTime(int value);
    void setReverbDelayFeedback(int value);
    void setReverbPreDelay(int value);

    // ---- effect-block parameters (block 0 or 1)
    void setBitCrusherOn(int block, bool on);
    void setBitcrusherBitResolution(int block, int value);
    void setBitcrusherDownsampling(int block, int value);
    void setDistortionOn(int block, bool on);
    void setDistortionType(int block, int value);
    void setDistortionLevel(int block, int value);
    void setDistortionDrive(int block, int value);
    void setDistortionTone(int block, int value);
    void setDistortionNoiseReduction(int block, int value);
    void setDistortionBooster(int block, int value);
    void setCompressorOn(int block, bool on);
    void setCompressorAttack(int block, int value);
    void setCompressorRelease(int block, int value);
    void setCompressorThreshold(int block, int value);
    void setCompressorRatio(int block, int value);
    void setCompressorBoost(int block, int value);
    void setCompressorKnee(int block, int value);
    void setModulationType(int block, int value);
    void setModulationOn(int block, bool on);
    void setModulationLevel(int block, int value);
    void setModulationChorusDelayTime(int block, int value);
    void setModulationChorusFeedback(int block, int value);
    void setModulationChorusHpf(int block, int value);
    void setModulationDelayFeedbackFilter(int block, int value);
    void setModulationRate(int block, int value);
    void setModulationDepth(int block, int value);
    void setModulationTremolo(int block, int value);
    void setDelayOn(int block, bool on);
    void setDelayMode(int block, int value);
    void setDelayPreLp(int block, int value);
    void setDelayLevel(int block, int value);
    void setDelayTime(int block, int value);
    void setDelayFeedback(int block, int value);
    void setDelayFeedbackFilter(int block, int value);
    void setMixerInputGain(int block, int value);
    void setMixerLowCutFilterFrequency(int block, int value);
    void setMixerHighCutFilterFrequency(int block, int value);
    void setMixerOutputLevel(int block, int value);
    void setMixerPan(int block, int value);
    void setMixerReverbSend(int block, int value);

    // ---- voice parameters (string, voice index, value)
    void setWave(int string, int voice, int value);
    void setAmpEnvAttack(int string, int voice, int value);
    void setAmpEnvDecay(int string, int voice, int value);
    void setAmpEnvRelease(int string, int voice, int value);
    void setFilterFrequency(int string, int voice, int value);
    void setFilterResonance(int string, int voice, int value);
    void setVibrateRate(int string, int voice, int value);
    void setVibrateDepth(int string, int voice, int value);
    void setVibrateDelay(int string, int voice, int value);
    void setPitchBendSemitones(int string, int voice, int value);
    void setDetuneFine(int string, int voice, int value);
    void setDetuneCourse(int string, int voice, int value);
    void setChannelVolume(int string, int voice, int value);
    void setPortamentoTime(int string, int voice, int value);
    void setPan(int string, int voice, int value);
    void setReverbSend(int string, int voice, int value);
    void setFilterType(int string, int voice, int value);
    void setFilterAttack(int string, int voice, int value);
    void setFilterDecay(int string, int voice, int value);
    void setFilterRelease(int string, int voice, int value);
    void setPitchWheel(int string, int voice, int value);
    void setVoiceVelocity(int string, int voice, int value);
    void setFxBlockOn(int string, int voice, int block, bool on);
    // Sends every parameter of a voice again.
    void SendParamToSynth(int string, int voice);

    // ---- notes
    void sendNoteOn(int string, int fret, bool strike, bool audible, bool fresh);
    void sendNoteOff(int string, int fret);
    void sendNoteOffRinging(int string, int fret);
    void startEnvelope(int string, int fret = 0, int velocity = 0);
    void sendStopSound(int string, int fret = 0);
    void sendCurrentSynthNotesOff();
    void setModeRingingNotes(bool on) { ringingNotes = on; }
    void setTuning(int string, int note);
    void setMidiOutChannel(int string, int channel);
    int getMidiOutChannel(int string) const;
    void setVelocity(int string, int value);
    void SetMuteChannelForString(int string, int voice, bool on);
    void SetSoloChannelForString(int string, int voice, bool on);
    void setMute(int string, int voice, bool on);
    void setMuteChannelVolume(int string, int voice);
    void setUnMuteChannelVolume(int string, int voice);
    void setChannel(int string, int voice, int channel);
    // Appends a voice with a newly allocated channel and default values and
    // returns its index; -1 (and a line on standard error) when every
    // channel is taken or the string does not exist.
    int insertNewVoice(int string, int wave);
    void removeVoice(int string, int voice);

    // ---- control assignments
    std::vector<assignable_effect>* getControlList(unsigned char kind);
    void addToControl(unsigned char kind, const assignable_effect& record);
    void assignCC(unsigned char kind, unsigned char output, unsigned char channel, unsigned char cc, bool inverse,
                  int start, int end);
    void assignMidiPitch(unsigned char kind, unsigned char channel, bool inverse, int start, int end);
    void assignMidiVelocity(unsigned char kind, int string, bool inverse, int start, int end);
    void assignSynthVoiceParam(unsigned char kind, unsigned char code, int string, int voice, bool inverse, int start,
                               int end);
    void assignSynthEffect(unsigned char kind, unsigned char code, int block, bool inverse, int start, int end);
    void assignMidiStopSound(int string, unsigned char cc, unsigned char value);
    void unAssignSynthVoiceParam(unsigned char code, int string, int voice);
    void unAssignSynthEffect(unsigned char code, int block);
    void unAssignCC(unsigned char output, unsigned char kind, unsigned char channel, unsigned char cc);
    void unAssignMidiPitch(unsigned char kind, unsigned char channel);
    void unAssignMidiVelocity(unsigned char kind, int string);
    void unAssignMidiStopSound(int string, unsigned char cc);
    void findAssignAllCC(unsigned char output, unsigned char channel, found_assignments& out);
    void findAssignMidiPitch(unsigned char channel, found_assignments& out);
    void findAssignMidiVelocity(int string, found_assignments& out);
    void findAssignSynthVoiceParam(unsigned char code, int string, int voice, found_assignments& out);
    void findAssignSynthEffect(unsigned char code, int block, found_assignments& out);
    // Each stop-sound record of the string as a word: byte 0 cc, byte 1 value.
    std::vector<std::uint32_t> findAssignStopSound(int string) const;
    void setDragCenterCC(unsigned char output, unsigned char channel, unsigned char cc, int centre);
    void setDragCenterMidiPitch(unsigned char channel, int centre);
    void setDragCenterMidiVelocity(int string, int centre);
    void setDragCenterSynthVoiceParam(unsigned char code, int string, int voice, int centre);
    void setDragCenterSynthEffect(unsigned char code, int block, int centre);
    // Drives every assignment of a control kind with value out of 0..max.
    void sendControl(unsigned char kind, int value, int max);
    // `value` is 64-bit: a drag reshaped around an unbounded centre from a
    // preset file can leave the int range before it is scaled.
    void sendToEffect(const assignable_effect* record, std::int64_t value, int max);
    void sendVariation(int string, int voice, int channel);
    void sendLearnCC(unsigned char channel, unsigned char cc);
    void sendLearnStopSound(int string, unsigned char cc);

    // ---- preset files (working directory + "/presets/" + name + ".mz")
    // Each prints its one-line result; the return value says whether it
    // succeeded.
    bool loadPresetFromFile(const std::string& name);
    bool savePresetToFile(const synth_setting* setting, const std::string& name);
    bool deletePresetFile(const std::string& name);

    // ---- wave catalogue
    void readWavetable();
    int getWavetableIndex(const std::string& name) const;

    MIDI midi;
    std::uint8_t stringVelocity[kStrings] = {127, 127, 127, 127, 127, 127};
    std::int8_t masterVolume = 0;
    std::int8_t lastNote[kStrings] = {0, 0, 0, 0, 0, 0};
    synth_setting setting;
    std::string presetName;
    std::vector<std::string> waveNames;
    bool ringingNotes = false;
    // Link channels whose volume the engine set to 0 to silence a note that
    // runs on (bit = channel). A volume set meanwhile is stored and waits
    // for the string's next note: sent at once it would make the silenced
    // note heard again.
    std::uint32_t silencedChannels = 0;

    // The message of most effect-block parameters: a value (or a switch, 1
    // or 0) stored in a group of block `blockIndex` (0 or 1; any other does
    // nothing) and sent as the block's NRPN `lsb`. The parameter tables' rows
    // that give an NRPN instead of a setter of their own come here.
    template <class Group>
    void setBlockParam(int blockIndex, Group fx_block::*group, int Group::*field, unsigned char lsb, int value) {
        fx_block* b = block(blockIndex);
        if (b == nullptr) return;
        (b->*group).*field = value;
        sendBlockNRPN(blockIndex, lsb, value);
    }
    template <class Group>
    void setBlockSwitch(int blockIndex, Group fx_block::*group, bool Group::*flag, unsigned char lsb, bool on) {
        fx_block* b = block(blockIndex);
        if (b == nullptr) return;
        (b->*group).*flag = on;
        sendBlockNRPN(blockIndex, lsb, on ? 1 : 0);
    }

private:
    voice* findVoice(int string, int index);
    fx_block* block(int index);
    void setGlobalParam(int& field, unsigned char lsb, int value);
    void setReverbParam(int& field, unsigned char address, int value);
    void setVoiceCC(int string, int index, int voice::*field, unsigned char controller, int value);
    void setVoiceNRPN(int string, int index, int voice::*field, unsigned char lsb, int value);
    void setVoiceRPN(int string, int index, int voice::*field, unsigned char lsb, int value);
    void sendBlockNRPN(int blockIndex, unsigned char lsb, int value);
    void sendReverbSysex(unsigned char address, int value);
    void applyPresetElement(const tinyxml2::XMLElement* e);
    void applyVoiceElement(const tinyxml2::XMLElement* e);
    void sendNoteOnMidiOut(int string, unsigned char note, bool strike, bool audible);
    void sendNoteOnSynth(int string, unsigned char note, bool strike, bool audible, bool fresh);
    // Removes every record matching `match` from the lists of kinds 0..5 and 18.
    template <class Match>
    void removeFromGestureLists(Match match);
    // The records matching `match` in the lists of kinds 0..5 and 18, or
    // with `everySource` in all nineteen (the strings' touches and drags
    // too), in kind order.
    template <class Match>
    void findInGestureLists(Match match, found_assignments& out, bool everySource = false);
    template <class Match>
    void setFirstDragCenter(Match match, int centre);
};
