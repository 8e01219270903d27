// The menus' door to the sound parameters and the control assignments:
// every change is forwarded to the engine and then marks the preset
// modified.

#include "control/ControlScreen.h"
#include "main/Globals.h"
#include <type_traits>

#include "sound/ParameterCodes.h"
#include "sound/SoundFacade.h"
#include "sound/SoundParameters.h"
#include "sound/Synth.h"

namespace {

// Forwards a change to the engine, then marks the preset modified.
template <class F>
void change(F forward) {
    // Without an engine the change is dropped before either step, so the preset is not marked
    // modified for something that was never forwarded.
    if (pSynth == nullptr) return;
    // The callable runs to its end here, inside the caller's statement. That is why the lambdas
    // below may capture their arguments by reference.
    forward(*pSynth);
    SetModified();
}

}  // namespace

// Generates one menu function per line, addressed by string and voice; the numbers go to the
// engine as they come, with no range check here. The macros differ only in the address they put
// before the value, and each is undefined after its list so that it cannot be used further down.
#define VOICE_SETTER(name, setter) \
    void name(int string, int voice, int value) { change([&](Synth& s) { s.setter(string, voice, value); }); }
VOICE_SETTER(SynthVoiceAmpEnvAttack, setAmpEnvAttack)
VOICE_SETTER(SynthVoiceAmpEnvDecay, setAmpEnvDecay)
VOICE_SETTER(SynthVoiceAmpEnvRelease, setAmpEnvRelease)
VOICE_SETTER(SynthVoiceFilterFrequency, setFilterFrequency)
VOICE_SETTER(SynthVoiceFilterResonance, setFilterResonance)
VOICE_SETTER(SynthVoiceDetuneCourse, setDetuneCourse)
VOICE_SETTER(SynthVoiceDetuneFine, setDetuneFine)
VOICE_SETTER(SynthVoiceVibrateRate, setVibrateRate)
VOICE_SETTER(SynthVoiceVibrateDepth, setVibrateDepth)
VOICE_SETTER(SynthVoiceVibrateDelay, setVibrateDelay)
VOICE_SETTER(SynthVoiceChannelVolume, setChannelVolume)
VOICE_SETTER(SynthVoicePortamentoTime, setPortamentoTime)
VOICE_SETTER(SynthVoicePan, setPan)
VOICE_SETTER(SynthVoicePitchBendSemitones, setPitchBendSemitones)
VOICE_SETTER(SynthVoicePitchWheel, setPitchWheel)
VOICE_SETTER(SynthVoiceVoiceVelocity, setVoiceVelocity)
VOICE_SETTER(SynthVoiceReverbSend, setReverbSend)
VOICE_SETTER(SynthVoiceFilterType, setFilterType)
VOICE_SETTER(SynthVoiceFilterAttack, setFilterAttack)
VOICE_SETTER(SynthVoiceFilterDecay, setFilterDecay)
VOICE_SETTER(SynthVoiceFilterRelease, setFilterRelease)
VOICE_SETTER(SynthVoiceSetWave, setWave)
#undef VOICE_SETTER

void SynthVoiceSetFX(int string, int voice, int block, int on) {
    // The menus pass switches as int, and any non-zero value counts as on: 2 switches the block on
    // just as 1 does.
    change([&](Synth& s) { s.setFxBlockOn(string, voice, block, on != 0); });
}

// Takes no value: it names a voice and leaves it to the engine to send what it holds. It still
// goes through change(), so the preset counts as modified afterwards.
void SendVoiceParamToSynth(int string, int voice) {
    change([&](Synth& s) { s.SendParamToSynth(string, voice); });
}

// Copies a voice's stored values and the assignments that drive it onto another existing voice.
// Only s.setting is touched, and nothing in this function sends the new values to the chip.
void SynthCopyVoice(int fromString, int fromVoice, int toString, int toVoice) {
    change([&](Synth& s) {
        // The string is checked before the index because the index check reads voices[string].
        // With kStrings strings the valid ones are 0 to kStrings - 1, and a string holding two
        // voices accepts index 0 and 1 only.
        const auto exists = [&](int string, int index) {
            return string >= 0 && string < kStrings && index >= 0 &&
                   index < static_cast<int>(s.setting.voices[string].size());
        };
        // Both ends must exist already; a copy never adds a voice. This return leaves only the
        // lambda, so change() still goes on to mark the preset.
        if (!exists(fromString, fromVoice) || !exists(toString, toVoice)) return;
        voice& to = s.setting.voices[toString][static_cast<std::size_t>(toVoice)];
        // A copy by value, so that the next lines can adjust it without altering the source voice.
        voice copy = s.setting.voices[fromString][static_cast<std::size_t>(fromVoice)];
        // The channel and the mute state belong to the place, not to the sound. They are taken
        // from the target before the whole record is overwritten: copying a voice on channel 3
        // over one on channel 5 leaves the target on channel 5.
        copy.channel = to.channel;
        copy.mute = to.mute;
        to = copy;
        // Whole records, so that variation ends beyond a byte and drag
        // centres come along too.
        for (auto& list : s.setting.controls) {
            // Copies are gathered here first, because inserting into the list while the loop below
            // walks it could invalidate the loop's iterators.
            std::vector<assignable_effect> copies;
            // The target code is tested along with the address, so a record that drives something
            // other than a voice is not taken for this voice's merely because its numbers match.
            for (const assignable_effect& a : list)
                if (isVoiceTarget(a.name) && a.string == fromString && a.index == fromVoice) {
                    // Everything but the address is kept, including the gesture that triggers the
                    // assignment, so one gesture then drives both voices.
                    assignable_effect b = a;
                    b.string = toString;
                    b.index = toVoice;
                    copies.push_back(b);
                }
            // Appended to the list they came from, which keeps a copy under the same kind as its
            // original; records already in the list stay in front.
            list.insert(list.end(), copies.begin(), copies.end());
        }
    });
}

// Returns the index the engine gives the new voice, or -1 when there is no engine and the lambda
// never runs.
int SynthInsertVoice(int string, int wave) {
    int index = -1;
    change([&](Synth& s) { index = s.insertNewVoice(string, wave); });
    return index;
}

void SynthRemoveVoice(int string, int voice) {
    change([&](Synth& s) { s.removeVoice(string, voice); });
}

void SynthTuning(int string, int note) {
    change([&](Synth& s) { s.setTuning(string, note); });
}

void SynthSetMidiOutChannel(int string, int channel) {
    // Notes on the old channel must end before it changes.
    if (pcs) pcs->turnCurrentNotesOff(nullptr);
    change([&](Synth& s) { s.setMidiOutChannel(string, channel); });
}

// A plain read, so it goes round change() and leaves the modified mark alone. Without an engine
// the answer is 0.
int SynthGetMidiOutChannel(int string) { return pSynth ? pSynth->getMidiOutChannel(string) : 0; }

// Sounding notes are ended before the mute state changes. The call goes straight to the engine
// instead of through change(), so muting from the menus does not mark the preset here; soloing
// below works the same way.
void SynthMuteVoice(int string, int voice, int on) {
    SynthTurnNotesOff();
    if (pSynth) pSynth->SetMuteChannelForString(string, voice, on != 0);
}

void SynthSoloVoice(int string, int voice, int on) {
    SynthTurnNotesOff();
    if (pSynth) pSynth->SetSoloChannelForString(string, voice, on != 0);
}

// For parameters that exist once in a setting, so there is no address, only the value.
#define GLOBAL_SETTER(name, setter) \
    void name(int value) { change([&](Synth& s) { s.setter(value); }); }
GLOBAL_SETTER(EqSetLowestBandGain, setEQLowestBandGain)
GLOBAL_SETTER(EqSetLowerBandGain, setEQLowerBandGain)
GLOBAL_SETTER(EqSetHigherBandGain, setEQHigherBandGain)
GLOBAL_SETTER(EqSetHighestBandGain, setEQHighestBandGain)
GLOBAL_SETTER(EqSetLowestBandFrequency, setEQLowestBandFrequency)
GLOBAL_SETTER(EqSetLowerBandFrequency, setEQLowerBandFrequency)
GLOBAL_SETTER(EqSetHigherBandFrequency, setEQHigherBandFrequency)
GLOBAL_SETTER(EqSetHighestBandFrequency, setEQHighestBandFrequency)
GLOBAL_SETTER(EqSetLowMidQ, setEQLowMidQ)
GLOBAL_SETTER(EqSetHighMidQ, setEQHighMidQ)
GLOBAL_SETTER(ReverbSetType, setReverbType)
GLOBAL_SETTER(ReverbSetPreLpf, setReverbPreLpf)
GLOBAL_SETTER(ReverbSetLevel, setReverbLevel)
GLOBAL_SETTER(ReverbSetTime, setReverbTime)
GLOBAL_SETTER(ReverbSetDelayFeedback, setReverbDelayFeedback)
GLOBAL_SETTER(ReverbSetPreDelay, setReverbPreDelay)
#undef GLOBAL_SETTER

void EqOn(int on) {
    change([&](Synth& s) { s.setEQOn(on != 0); });
}

// The block number goes to the engine unchecked. The switch variant below differs only in turning
// the int into a bool, as the engine's on/off setters expect.
#define BLOCK_SETTER(name, setter) \
    void name(int block, int value) { change([&](Synth& s) { s.setter(block, value); }); }
#define BLOCK_SWITCH(name, setter) \
    void name(int block, int on) { change([&](Synth& s) { s.setter(block, on != 0); }); }
BLOCK_SETTER(MixerSetLowcut, setMixerLowCutFilterFrequency)
BLOCK_SETTER(MixerSetHighcut, setMixerHighCutFilterFrequency)
BLOCK_SETTER(MixerSetInputgain, setMixerInputGain)
BLOCK_SETTER(MixerSetLevel, setMixerOutputLevel)
BLOCK_SETTER(MixerSetPan, setMixerPan)
BLOCK_SETTER(MixerSetReverbsend, setMixerReverbSend)
BLOCK_SWITCH(ModulationSetOn, setModulationOn)
BLOCK_SETTER(ModulationSetPreset, setModulationType)
BLOCK_SETTER(ModulationSetLevel, setModulationLevel)
BLOCK_SETTER(ModulationSetChorusDelayTime, setModulationChorusDelayTime)
BLOCK_SETTER(ModulationSetChorusFeedback, setModulationChorusFeedback)
BLOCK_SETTER(ModulationSetChorusHpf, setModulationChorusHpf)
BLOCK_SETTER(ModulationSetDelayFeedbackFilter, setModulationDelayFeedbackFilter)
BLOCK_SETTER(ModulationSetRate, setModulationRate)
BLOCK_SETTER(ModulationSetDepth, setModulationDepth)
BLOCK_SETTER(ModulationSetTremolo, setModulationTremolo)
BLOCK_SWITCH(DelaySetOn, setDelayOn)
BLOCK_SETTER(DelaySetMode, setDelayMode)
BLOCK_SETTER(DelaySetPreLp, setDelayPreLp)
BLOCK_SETTER(DelaySetLevel, setDelayLevel)
BLOCK_SETTER(DelaySetTime, setDelayTime)
BLOCK_SETTER(DelaySetFeedback, setDelayFeedback)
BLOCK_SETTER(DelaySetFeedbackFilter, setDelayFeedbackFilter)
BLOCK_SWITCH(CompressorSetOn, setCompressorOn)
BLOCK_SETTER(CompressorSetAttack, setCompressorAttack)
BLOCK_SETTER(CompressorSetRelease, setCompressorRelease)
BLOCK_SETTER(CompressorSetThreshold, setCompressorThreshold)
BLOCK_SETTER(CompressorSetRatio, setCompressorRatio)
BLOCK_SETTER(CompressorSetBoost, setCompressorBoost)
BLOCK_SETTER(CompressorSetKnee, setCompressorKnee)
BLOCK_SWITCH(DistortionOn, setDistortionOn)
BLOCK_SETTER(DistortionSetType, setDistortionType)
BLOCK_SETTER(DistortionSetLevel, setDistortionLevel)
BLOCK_SETTER(DistortionSetDrive, setDistortionDrive)
BLOCK_SETTER(DistortionSetTone, setDistortionTone)
BLOCK_SETTER(DistortionNoiseReduction, setDistortionNoiseReduction)
BLOCK_SETTER(DistortionSetBooster, setDistortionBooster)
BLOCK_SWITCH(BitCrusherOn, setBitCrusherOn)
BLOCK_SETTER(BitCrusherSetBitResolution, setBitcrusherBitResolution)
BLOCK_SETTER(BitCrusherSetDownsampling, setBitcrusherDownsampling)
#undef BLOCK_SETTER
#undef BLOCK_SWITCH

void SynthSetParameter(int control, int block, int value) {
    // The table row decides how the value travels, so a new row needs no case here. MIXER_PAN
    // finds a row with no setter but message 0x2B, and the value goes to setBlockParam for
    // `block`; REVERB_LEVEL finds setReverbLevel, and `block` is ignored. Control 0 or one without
    // a row does nothing and leaves the preset unmarked.
    withControlRow(control, [&](const auto& row) {
        // A voice's row needs a string and a voice: the voice editor sends those.
        using Set = decltype(row.set);
        // The test looks at the setter's type, not its value, so it also holds for block rows
        // whose `set` is null and which send by message. It has to be settled while compiling: the
        // lambda is instantiated for voice rows too, and their three-number setters would not
        // compile with either call.
        if constexpr (std::is_invocable_v<Set, Synth&, int, int>)
            change([&](Synth& s) { applyParameter(s, row, value, block); });
        else if constexpr (std::is_invocable_v<Set, Synth&, int>)
            change([&](Synth& s) { applyParameter(s, row, value); });
    });
}

// Returns 1 and fills *value, or returns 0 and leaves *value untouched. Voice controls give 0,
// since controlValue() searches only the block and global tables. A block other than 1 reads block
// 0.
int SynthParameterValue(const synth_setting& setting, int control, int block, int* value) {
    int found = 0;
    // Read into a local first, so the caller's variable is written only on success.
    if (!controlValue(setting, control, block, found)) return 0;
    *value = found;
    return 1;
}

// Packs an assignment into one word: the kind in bits 0 to 7, the inverse flag in bit 8, and for a
// variation its start in bits 16 to 23 and its end in bits 24 to 31. Kind 2 with inverse set gives
// 0x102 in the low half.
std::uint32_t AssignmentWord(int kind, const assignable_effect& a) {
    std::uint32_t word = static_cast<std::uint8_t>(kind) | (static_cast<std::uint32_t>(a.inverse ? 1 : 0) << 8);
    // For the other kinds the upper half stays zero, so readers should look at the range only when
    // the kind is `variation`.
    if (kind == variation) {
        word |= static_cast<std::uint32_t>(a.variation_start & 0xFF) << 16;
        // Only the low byte of an end fits: 300 is packed as 44. The cast to unsigned comes before
        // the shift because a value of 128 or more moved up 24 bits would not fit a signed int.
        word |= static_cast<std::uint32_t>(a.variation_end & 0xFF) << 24;
    }
    return word;
}

namespace {

constexpr unsigned char kMidiOutput = 1;

// The assignment words of a find's results.
std::vector<std::uint32_t> words(const found_assignments& found) {
    // `kinds` and `records` run in parallel, entry i of one describing entry i of the other. The
    // records are reached through pointers and read at once, so the result holds plain numbers and
    // does not depend on the engine's lists afterwards.
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < found.records.size(); ++i) out.push_back(AssignmentWord(found.kinds[i], *found.records[i]));
    return out;
}

// Keeps the low 8 bits without complaint: 256 becomes 0 and -1 becomes 255. A range check
// therefore has to be made on the int, before this call.
unsigned char byte(int v) { return static_cast<unsigned char>(v); }

// Kinds of the gesture lists; anything above `variation` names no list.
bool isKind(int kind) { return kind >= 0 && kind <= variation; }

}  // namespace

// Start and end are passed on as full ints, while kind, channel and controller number are cut to a
// byte.
void SynthAssignCC(int kind, int channel, int cc, int inverse, int start, int end) {
    change([&](Synth& s) { s.assignCC(byte(kind), kMidiOutput, byte(channel), byte(cc), inverse != 0, start, end); });
}

void SynthUnassignCC(int kind, int channel, int cc) {
    // The argument order differs from assignCC(): here the output comes first and the kind second.
    // Both are bytes, so a swap would compile unnoticed.
    change([&](Synth& s) { s.unAssignCC(kMidiOutput, byte(kind), byte(channel), byte(cc)); });
}

void SynthAssignMidiPitch(int kind, int channel, int inverse, int start, int end) {
    change([&](Synth& s) { s.assignMidiPitch(byte(kind), byte(channel), inverse != 0, start, end); });
}

void SynthUnassignMidiPitch(int kind, int channel) {
    change([&](Synth& s) { s.unAssignMidiPitch(byte(kind), byte(channel)); });
}

// Velocity assignments are addressed by string rather than by channel, and the string stays an
// int.
void SynthAssignMidiVelocity(int kind, int string, int inverse, int start, int end) {
    change([&](Synth& s) { s.assignMidiVelocity(byte(kind), string, inverse != 0, start, end); });
}

void SynthUnassignMidiVelocity(int kind, int string) {
    change([&](Synth& s) { s.unAssignMidiVelocity(byte(kind), string); });
}

// A stop-sound assignment has no kind, inverse flag or range, just a controller number and one
// value for the string.
void SynthAssignStopSound(int string, int cc, int value) {
    change([&](Synth& s) { s.assignMidiStopSound(string, byte(cc), byte(value)); });
}

void SynthUnassignStopSound(int string, int cc) {
    change([&](Synth& s) { s.unAssignMidiStopSound(string, byte(cc)); });
}

void VoiceAssignEffect(int kind, int code, int string, int voice, int inverse, int start, int end) {
    // Rejected before change(), so a call that assigns nothing does not mark the preset modified.
    // The kind is tested while still an int; after byte() a kind of 256 would pass as 0.
    if (code == 0 || !isKind(kind)) return;
    change([&](Synth& s) { s.assignSynthVoiceParam(byte(kind), byte(code), string, voice, inverse != 0, start, end); });
}

// Takes no kind: the code and the voice's address are what the engine gets to find the assignment.
void VoiceRemoveEffect(int code, int string, int voice) {
    if (code == 0) return;
    change([&](Synth& s) { s.unAssignSynthVoiceParam(byte(code), string, voice); });
}

// The counterpart of VoiceAssignEffect() for targets addressed by a block instead of a string and
// voice, with the same checks.
void SynthAssignEffect(int kind, int code, int block, int inverse, int start, int end) {
    if (code == 0 || !isKind(kind)) return;
    change([&](Synth& s) { s.assignSynthEffect(byte(kind), byte(code), block, inverse != 0, start, end); });
}

void SynthRemoveEffect(int code, int block) {
    if (code == 0) return;
    change([&](Synth& s) { s.unAssignSynthEffect(byte(code), block); });
}

// The centre, here and in the setters below, is handed on as an int and not cut to a byte. A drag
// centre is part of the assignment record, so setting it counts as a change to the preset.
void MidiCCSetDragCentre(int channel, int cc, int centre) {
    change([&](Synth& s) { s.setDragCenterCC(kMidiOutput, byte(channel), byte(cc), centre); });
}

void MidiPitchSetDragCentre(int channel, int centre) {
    change([&](Synth& s) { s.setDragCenterMidiPitch(byte(channel), centre); });
}

void MidiVelocitySetDragCentre(int string, int centre) {
    change([&](Synth& s) { s.setDragCenterMidiVelocity(string, centre); });
}

void VoiceSetDragCentre(int code, int string, int voice, int centre) {
    change([&](Synth& s) { s.setDragCenterSynthVoiceParam(byte(code), string, voice, centre); });
}

void SynthSetDragCentre(int code, int block, int centre) {
    change([&](Synth& s) { s.setDragCenterSynthEffect(byte(code), block, centre); });
}

// Goes round change() because it only asks the engine to send something; no assignment is made
// here and the preset stays unmarked. The stop-sound variant follows the same rule.
void SynthSendLearnCC(int channel, int cc) {
    if (pSynth) pSynth->sendLearnCC(byte(channel), byte(cc));
}

void SynthSendLearnStopSound(int string, int cc) {
    if (pSynth) pSynth->sendLearnStopSound(string, byte(cc));
}

// Returns structures rather than packed words because the controller number has to come along and
// the word has no room for it. No engine gives an empty list.
std::vector<__ASSIGNED_EFFECT> MidiCCFindEffect(int channel) {
    std::vector<__ASSIGNED_EFFECT> out;
    if (pSynth == nullptr) return out;
    found_assignments found;
    pSynth->findAssignAllCC(kMidiOutput, byte(channel), found);
    for (std::size_t i = 0; i < found.records.size(); ++i) {
        const assignable_effect& a = *found.records[i];
        // Unlike AssignmentWord(), this fills in the start and end for each kind, not just for a
        // variation, so the caller must check the kind before using them.
        out.push_back(__ASSIGNED_EFFECT{byte(found.kinds[i]), byte(a.inverse ? 1 : 0), byte(a.variation_start & 0xFF),
                                        byte(a.variation_end & 0xFF), a.cc});
    }
    return out;
}

// Without an engine `found` stays empty and so does the result; the finders below behave the same
// way.
std::vector<std::uint32_t> MidiPitchFindEffect(int channel) {
    found_assignments found;
    if (pSynth) pSynth->findAssignMidiPitch(byte(channel), found);
    return words(found);
}

std::vector<std::uint32_t> MidiVelocityFindEffect(int string) {
    found_assignments found;
    if (pSynth) pSynth->findAssignMidiVelocity(string, found);
    return words(found);
}

std::vector<std::uint32_t> VoiceFindEffect(int code, int string, int voice) {
    found_assignments found;
    // Code 0 is not looked up, matching VoiceAssignEffect(), which refuses to assign it.
    if (pSynth && code != 0) pSynth->findAssignSynthVoiceParam(byte(code), string, voice, found);
    return words(found);
}

std::vector<std::uint32_t> SynthFindEffect(int code, int block) {
    found_assignments found;
    if (pSynth && code != 0) pSynth->findAssignSynthEffect(byte(code), block, found);
    return words(found);
}

// The engine's list is returned as it is, without passing through words(), so its entries should
// not be assumed to have AssignmentWord()'s layout.
std::vector<std::uint32_t> MidiStopSoundFind(int string) {
    return pSynth ? pSynth->findAssignStopSound(string) : std::vector<std::uint32_t>{};
}
