#pragma once
// The menus' only door to the sound engine and the performance controller:
// flat functions that forward to the one Synth (pSynth) and the one
// ControlScreen (pcs), keep the preset-modified mark that the screens show in
// their titles, translate the screens' widget ids into control kinds and
// target codes, and pack found assignments into small records. Every
// function does nothing (and returns 0 or an empty result) while the engine
// or the controller does not exist.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "sound/SynthSetting.h"

// ---- modified state
extern bool PresetModified;
extern bool lockModified;
void SetModified();
void ClearModified();
void LockModified();
void UnlockModified();
// The window whose title area (0, 0)-(800, 62) is redrawn when the preset
// first becomes modified.
void SetWindowToUpdateIfPresetModified(long hWin);
// Appends " (", "*" when modified, the preset's name and ")"; nothing when
// no preset is loaded.
std::string& GetTitleWithPreset(std::string& title);

// ---- setting and presets
const synth_setting* GetCurrentSettingPtr();
int GetCurrentSetting(synth_setting* out);
std::string GetCurrentPresetName();
bool SynthLoadPreset(std::string& name);
bool SynthSavePreset(synth_setting* setting, std::string& name);
bool SynthDeletePreset(std::string& name);
void ResetAllEffect();

// ---- the controller's settings and scenes
// The three that write the configuration file return false when it could
// not be written (a read-only or full medium): the change holds for this
// session only, and the player must be told.
bool SaveToConfigFile();
void SynthTurnNotesOff();
int SynthGetTapmode();
void SynthSetTapmode(int on);
int SynthGetBallmode();
void SynthSetBallmode(int on);
int SynthGetStringmode();
void SynthSetStringmode(int on);
int VeskGetBallTravel();
void VeskSetBallTravel(int on);
int VeskGetEnableSustain();
void VeskSetEnableSustain(int on);
int VeskGetRingingNotes();
void VeskSetRingingNotes(int on);
int VeskGetEnableScenes();
void VeskSetEnableScenes(int on);
// Hand mode: 1 right-handed, 0 left-handed. Setting it turns the display
// (turned for the right hand while the menus show) and the controller.
int VeskGetHandMode();
int VeskSetHandMode(int mode);
bool InitScene(int index);
bool SaveScene(int index, const std::string& name, int volume, int ballMode, int stringMode, int ballTravel,
               int sustainMode, int ringingMode, int tapMode);
std::string Scene_GetName(int index);

// ---- master volume (not part of a preset: no modified mark)
int SynthGetMastervolume();
void SynthSetMastervolume(int value);

// ---- voices
void SynthVoiceAmpEnvAttack(int string, int voice, int value);
void SynthVoiceAmpEnvDecay(int string, int voice, int value);
void SynthVoiceAmpEnvRelease(int string, int voice, int value);
void SynthVoiceFilterFrequency(int string, int voice, int value);
void SynthVoiceFilterResonance(int string, int voice, int value);
void SynthVoiceDetuneCourse(int string, int voice, int value);
void SynthVoiceDetuneFine(int string, int voice, int value);
void SynthVoiceVibrateRate(int string, int voice, int value);
void SynthVoiceVibrateDepth(int string, int voice, int value);
void SynthVoiceVibrateDelay(int string, int voice, int value);
void SynthVoiceChannelVolume(int string, int voice, int value);
void SynthVoicePortamentoTime(int string, int voice, int value);
void SynthVoicePan(int string, int voice, int value);
void SynthVoicePitchBendSemitones(int string, int voice, int value);
void SynthVoicePitchWheel(int string, int voice, int value);
void SynthVoiceVoiceVelocity(int string, int voice, int value);
void SynthVoiceReverbSend(int string, int voice, int value);
void SynthVoiceFilterType(int string, int voice, int value);
void SynthVoiceFilterAttack(int string, int voice, int value);
void SynthVoiceFilterDecay(int string, int voice, int value);
void SynthVoiceFilterRelease(int string, int voice, int value);
void SynthVoiceSetWave(int string, int voice, int wave);
void SynthVoiceSetFX(int string, int voice, int block, int on);
void SendVoiceParamToSynth(int string, int voice);
// Makes voice (toString, toVoice) a copy of voice (fromString, fromVoice):
// every sound parameter (the destination keeps its own channel and mute) and
// every assignment of the source's parameters, records whole. Nothing is
// sent: SendVoiceParamToSynth does that.
void SynthCopyVoice(int fromString, int fromVoice, int toString, int toVoice);
int SynthInsertVoice(int string, int wave);
void SynthRemoveVoice(int string, int voice);
void SynthTuning(int string, int note);
void SynthSetMidiOutChannel(int string, int channel);
int SynthGetMidiOutChannel(int string);
void SynthMuteVoice(int string, int voice, int on);
void SynthSoloVoice(int string, int voice, int on);

// ---- effects
void EqOn(int on);
void EqSetLowestBandGain(int value);
void EqSetLowerBandGain(int value);
void EqSetHigherBandGain(int value);
void EqSetHighestBandGain(int value);
void EqSetLowestBandFrequency(int value);
void EqSetLowerBandFrequency(int value);
void EqSetHigherBandFrequency(int value);
void EqSetHighestBandFrequency(int value);
void EqSetLowMidQ(int value);
void EqSetHighMidQ(int value);
void ReverbSetType(int value);
void ReverbSetPreLpf(int value);
void ReverbSetLevel(int value);
void ReverbSetTime(int value);
void ReverbSetDelayFeedback(int value);
void ReverbSetPreDelay(int value);
void MixerSetLowcut(int block, int value);
void MixerSetHighcut(int block, int value);
void MixerSetInputgain(int block, int value);
void MixerSetLevel(int block, int value);
void MixerSetPan(int block, int value);
void MixerSetReverbsend(int block, int value);
void ModulationSetOn(int block, int on);
void ModulationSetPreset(int block, int value);
void ModulationSetLevel(int block, int value);
void ModulationSetChorusDelayTime(int block, int value);
void ModulationSetChorusFeedback(int block, int value);
void ModulationSetChorusHpf(int block, int value);
void ModulationSetDelayFeedbackFilter(int block, int value);
void ModulationSetRate(int block, int value);
void ModulationSetDepth(int block, int value);
void ModulationSetTremolo(int block, int value);
void DelaySetOn(int block, int on);
void DelaySetMode(int block, int value);
void DelaySetPreLp(int block, int value);
void DelaySetLevel(int block, int value);
void DelaySetTime(int block, int value);
void DelaySetFeedback(int block, int value);
void DelaySetFeedbackFilter(int block, int value);
void CompressorSetOn(int block, int on);
void CompressorSetAttack(int block, int value);
void CompressorSetRelease(int block, int value);
void CompressorSetThreshold(int block, int value);
void CompressorSetRatio(int block, int value);
void CompressorSetBoost(int block, int value);
void CompressorSetKnee(int block, int value);
void DistortionOn(int block, int on);
void DistortionSetType(int block, int value);
void DistortionSetLevel(int block, int value);
void DistortionSetDrive(int block, int value);
void DistortionSetTone(int block, int value);
void DistortionNoiseReduction(int block, int value);
void DistortionSetBooster(int block, int value);
void BitCrusherOn(int block, int on);
void BitCrusherSetBitResolution(int block, int value);
void BitCrusherSetDownsampling(int block, int value);

// ---- assignments (MIDI assignments of the menus use the MIDI output)
// A MIDI controller assignment as the screens list it.
struct __ASSIGNED_EFFECT {
    std::uint8_t kind;
    std::uint8_t inverse;  // 0 or 1
    std::uint8_t start;    // low 8 bits of variation_start
    std::uint8_t end;      // low 8 bits of variation_end
    std::int32_t cc;
};
// Byte 0 the control kind, byte 1 inverse; for the variation kind (18)
// bytes 2 and 3 the low bits of the variation's start and end.
std::uint32_t AssignmentWord(int kind, const assignable_effect& a);

void SynthAssignCC(int kind, int channel, int cc, int inverse, int start, int end);
void SynthUnassignCC(int kind, int channel, int cc);
void SynthAssignMidiPitch(int kind, int channel, int inverse, int start, int end);
void SynthUnassignMidiPitch(int kind, int channel);
void SynthAssignMidiVelocity(int kind, int string, int inverse, int start, int end);
void SynthUnassignMidiVelocity(int kind, int string);
void SynthAssignStopSound(int string, int cc, int value);
void SynthUnassignStopSound(int string, int cc);
void VoiceAssignEffect(int kind, int code, int string, int voice, int inverse, int start, int end);
void VoiceRemoveEffect(int code, int string, int voice);
void SynthAssignEffect(int kind, int code, int block, int inverse, int start, int end);
void SynthRemoveEffect(int code, int block);
void MidiCCSetDragCentre(int channel, int cc, int centre);
void MidiPitchSetDragCentre(int channel, int centre);
void MidiVelocitySetDragCentre(int string, int centre);
void VoiceSetDragCentre(int code, int string, int voice, int centre);
void SynthSetDragCentre(int code, int block, int centre);
void SynthSendLearnCC(int channel, int cc);
void SynthSendLearnStopSound(int string, int cc);

std::vector<__ASSIGNED_EFFECT> MidiCCFindEffect(int channel);
std::vector<std::uint32_t> MidiPitchFindEffect(int channel);
std::vector<std::uint32_t> MidiVelocityFindEffect(int string);
std::vector<std::uint32_t> VoiceFindEffect(int code, int string, int voice);
std::vector<std::uint32_t> SynthFindEffect(int code, int block);
// One word per stop-sound record: byte 0 the controller, byte 1 the value.
std::vector<std::uint32_t> MidiStopSoundFind(int string);

// The parameter a menu control shows (its widget id), of effect block
// `block` where it has blocks, set to `value` and sent: what a screen row
// without a named sending function of its own sends through. A control
// that names no block or global parameter does nothing.
void SynthSetParameter(int control, int block, int value);
// The value in `setting` of the parameter a menu control shows (of effect
// block `block` where it has blocks): 1 and `*value`, or 0 for a control that
// names no stored value of an effect block or a global record.
int SynthParameterValue(const synth_setting& setting, int control, int block, int* value);

// ---- translations
// Control kind -> item 1..7 of the set-control pop-up, or -1.
int AssigneMentMenuTranslate(int kind);
// Pop-up widget id 2649..2655 -> control kind, or -1.
int SynthTranslateCtrl(int id);
// Parameter widget id of a sound screen -> target code, or 0.
int SynthTranslateEffect(int id);

// ---- maintenance
// Writes the wave data into the synthesizer's memory with the ports closed;
// returns the status of the programming command.
int UpdateSoundbank();
int RebootSystem();
