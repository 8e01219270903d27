// The note engine: one sounding note per string, on every voice of the
// string or on the string's MIDI output channel.
#include <iostream>

#include "board/Board.h"
#include "sound/Synth.h"

namespace {

// Guards the arrays indexed by string. sendNoteOnMidiOut and sendNoteOnSynth do not repeat the
// test; they rely on sendNoteOn having made it.
bool validString(int string) { return string >= 0 && string < kStrings; }

// The string's open note plus the fret, kept to one byte: tuning 40 and fret 5 give 45. The string
// must already be known to be valid, as the tuning is read without a check.
unsigned char noteOf(const synth_setting& s, int string, int fret) {
    return static_cast<unsigned char>((fret + s.tuning[string]) & 0xFF);
}

}  // namespace

// Sends the note to the external output if the string has a channel there, otherwise to the
// string's voices. A strike starts the note anew; without it the change is a legato one from the
// last note.
void Synth::sendNoteOn(int string, int fret, bool strike, bool audible, bool fresh) {
    if (!validString(string)) return;
    const unsigned char note = noteOf(setting, string, fret);
    if (setting.midi_out_channel[string] >= 0)
        sendNoteOnMidiOut(string, note, strike, audible);
    else
        sendNoteOnSynth(string, note, strike, audible, fresh);
    // Written after the note has been sent, because both paths read lastNote as the note to
    // release. The value -1 means no note, which cannot clash with notes 0..127.
    lastNote[string] = static_cast<std::int8_t>(note);
}

// Plays in one of two manners. Without stop-sound controllers, notes are ended by real note-offs;
// with them, the controllers open and close the sound, and the audible flag decides whether a
// struck note is heard.
void Synth::sendNoteOnMidiOut(int string, unsigned char note, bool strike, bool audible) {
    const auto out = static_cast<unsigned char>(setting.midi_out_channel[string]);
    const std::int8_t last = lastNote[string];
    const auto& stops = setting.stop_sound[string];

    if (stops.empty()) {
        // Tracks the note still to be released after the new one starts. A strike releases it at
        // once and sets this to -1, so that it is not released twice.
        std::int8_t previous = last;
        if (strike && last != -1) {
            midi.sendNoteOff(1, out, static_cast<unsigned char>(last), 0);
            previous = -1;
            lastNote[string] = -1;
            // Some external instruments drop a note-on that follows its own
            // note-off too closely.
            board::sleepMicroseconds(5);
        }
        // Has to come before the note-on, which reads the string's velocity on the next line.
        sendVariation(string, 0, out);  // may set the velocity
        midi.sendNoteOn(1, out, note, stringVelocity[string]);
        // For a legato change the old note is released after the new one has begun, so the two
        // overlap. If both are the same note, no note-off follows, as it would end the note just
        // started.
        if (previous != static_cast<std::int8_t>(note) && previous != -1)
            midi.sendNoteOff(1, out, static_cast<unsigned char>(previous), 0);
        return;
    }

    // A strike restarts the note even if it is the same one, so the old note is ended first.
    if (strike) {
        sendVariation(string, 0, out);
        if (last != -1) midi.sendNoteOff(1, out, static_cast<unsigned char>(last), 0);
        // Sent ahead of the note-on, so that a silent start is already closed when the note
        // begins, and an audible one is already open.
        for (const cc& c : stops) midi.sendCC(1, out, c.cc, audible ? c.value : 0);
        midi.sendNoteOn(1, out, note, stringVelocity[string]);
        return;
    }
    // Opens the sound again, since sendNoteOff may have closed it with the same controllers while
    // the note ran on.
    for (const cc& c : stops) midi.sendCC(1, out, c.cc, c.value);
    // The same note is still running, so opening the controllers is enough to hear it; a second
    // note-on would strike it again.
    if (last == static_cast<std::int8_t>(note)) return;
    midi.sendNoteOn(1, out, note, stringVelocity[string]);
    if (last != -1) midi.sendNoteOff(1, out, static_cast<unsigned char>(last), 0);
}

// Plays the note on each voice in one of three ways: with real note-offs, as a strike, or as a
// legato change. Outside the ringing mode, silence is made with channel volume, so a voice's note
// may still be running when the next one arrives.
void Synth::sendNoteOnSynth(int string, unsigned char note, bool strike, bool audible, bool fresh) {
    const std::int8_t last = lastNote[string];
    const bool same = last == static_cast<std::int8_t>(note);
    auto& voices = setting.voices[string];
    for (std::size_t i = 0; i < voices.size(); ++i) {
        // A reference and not a copy, so a velocity that sendVariation stores in this voice is the
        // one its note-on sends.
        const voice& v = voices[i];
        const auto ch = static_cast<unsigned char>(v.channel);
        const int index = static_cast<int>(i);
        if (ringingNotes) {
            sendVariation(string, index, ch);
            midi.sendNoteOn(0, ch, note, static_cast<unsigned char>(v.velocity));
            // The old note is released only if it differs; releasing the same number would end the
            // note that has just begun.
            if (!same && last != -1) midi.sendNoteOff(0, ch, static_cast<unsigned char>(last), 0);
        } else if (strike) {
            sendVariation(string, index, ch);
            // Released even if it is the same note, so that the note-on below starts it afresh.
            if (last != -1) midi.sendNoteOff(0, ch, static_cast<unsigned char>(last), 0);
            // The volume is set before the note starts; the other way round, the beginning of a
            // silent start would be heard.
            if (audible)
                setUnMuteChannelVolume(string, index);
            else
                setMuteChannelVolume(string, index);
            // Muting holds back just the note-on. The release and the volume above still go out,
            // so a voice muted in mid-note does not keep its old note.
            if (!v.mute) midi.sendNoteOn(0, ch, note, static_cast<unsigned char>(v.velocity));
        } else {
            // Hammer-on or pull-off: start the new note first and release the
            // old one after it, so that the mono channel glides.
            setUnMuteChannelVolume(string, index);
            // After sendNoteOff the same note still runs at volume 0, and restoring the volume has
            // brought it back, so nothing more is needed.
            if (same) continue;
            if (!v.mute) {
                // Sent with each legato change, because a fresh note may have left the channel's
                // glide time at 0.
                midi.sendCC(0, ch, 5, static_cast<unsigned char>(v.portamento_time));
                // A fresh note must not glide from whatever pitch the channel had last. The
                // voice's stored time is not touched.
                if (fresh) midi.sendCC(0, ch, 5, 0);
                midi.sendNoteOn(0, ch, note, static_cast<unsigned char>(v.velocity));
            }
            if (last != -1) midi.sendNoteOff(0, ch, static_cast<unsigned char>(last), 0);
        }
    }
}

// Silences the note by the means its path allows: a note-off, channel volume 0 or controllers at
// 0. It leaves lastNote alone, because a note that was merely silenced is still running and the
// next sendNoteOn needs its number to resume or release it.
void Synth::sendNoteOff(int string, int fret) {
    if (!validString(string)) return;
    const unsigned char note = noteOf(setting, string, fret);
    const std::int8_t out = setting.midi_out_channel[string];
    if (out < 0) {
        auto& voices = setting.voices[string];
        for (std::size_t i = 0; i < voices.size(); ++i) {
            if (ringingNotes)
                midi.sendNoteOff(0, static_cast<unsigned char>(voices[i].channel), note, 0);
            else
                setMuteChannelVolume(string, static_cast<int>(i));  // the note runs on, silent
        }
        return;
    }
    const auto& stops = setting.stop_sound[string];
    if (stops.empty()) {
        midi.sendNoteOff(1, static_cast<unsigned char>(out), note, 0);
        return;
    }
    for (const cc& c : stops) midi.sendCC(1, static_cast<unsigned char>(out), c.cc, 0);
}

// Ends the note with a real note-off whatever the string's mode, and then forgets it.
// startEnvelope passes the last note less the tuning, which noteOf adds back: note 47 on tuning 40
// is passed as fret 7 and becomes 47 again.
void Synth::sendNoteOffRinging(int string, int fret) {
    if (!validString(string)) return;
    const unsigned char note = noteOf(setting, string, fret);
    const std::int8_t out = setting.midi_out_channel[string];
    if (out < 0) {
        for (const voice& v : setting.voices[string]) midi.sendNoteOff(0, static_cast<unsigned char>(v.channel), note, 0);
    } else {
        midi.sendNoteOff(1, static_cast<unsigned char>(out), note, 0);
    }
    lastNote[string] = -1;
}

// Starts the open string without sound, so that a later legato note finds a running note to
// continue from. The last two arguments are not used.
void Synth::startEnvelope(int string, int, int) {
    if (!validString(string)) return;
    const bool midiOut = setting.midi_out_channel[string] >= 0;
    // A silent start needs a way to hold a running note quiet: stop-sound controllers on an
    // external output, or channel volume on the synthesizer when notes are not ringing.
    if ((midiOut && !setting.stop_sound[string].empty()) || (!midiOut && !ringingNotes)) {
        // Struck but not audible, at fret 0. The sendNoteOff that follows closes the sound and
        // keeps the note as lastNote.
        sendNoteOn(string, 0, true, false, false);
        sendNoteOff(string, 0);
        return;
    }
    // With real note-offs, or on an output without stop-sound controllers,
    // the open string cannot start silently. Its last note ends instead, as
    // the silent start ends it: the caller takes the string for silent from
    // here on and would never end that note.
    if (lastNote[string] != -1) sendNoteOffRinging(string, lastNote[string] - setting.tuning[string]);
}

// On an external output it only closes the controllers, so lastNote survives and the note can be
// reopened. On the synthesizer it ends the note for good.
void Synth::sendStopSound(int string, int) {
    if (!validString(string)) return;
    const std::int8_t out = setting.midi_out_channel[string];
    if (out >= 0) {
        for (const cc& c : setting.stop_sound[string]) midi.sendCC(1, static_cast<unsigned char>(out), c.cc, 0);
        return;
    }
    for (const voice& v : setting.voices[string]) {
        const auto ch = static_cast<unsigned char>(v.channel);
        if (lastNote[string] != -1) midi.sendNoteOff(0, ch, static_cast<unsigned char>(lastNote[string]), 0);
        // Controller 120, all sound off, also cuts a release tail that the note-off would leave to
        // fade.
        midi.sendCC(0, ch, 120, 0);
    }
    // Cleared after the loop, since each voice in it needs the number for its own note-off.
    lastNote[string] = -1;
}

// Ends whatever sounds on each string, then puts volumes and stop-sound controllers back to their
// audible values, so that no channel is left closed for what plays next.
void Synth::sendCurrentSynthNotesOff() {
    for (int s = 0; s < kStrings; ++s) {
        const std::int8_t last = lastNote[s];
        const std::int8_t out = setting.midi_out_channel[s];
        if (out < 0) {
            auto& voices = setting.voices[s];
            for (std::size_t i = 0; i < voices.size(); ++i) {
                const auto ch = static_cast<unsigned char>(voices[i].channel);
                if (last != -1) midi.sendNoteOff(0, ch, static_cast<unsigned char>(last), 0);
                midi.sendCC(0, ch, 120, 0);
                // Comes after the note-off and the sound-off; raising the volume first would let a
                // silently running note be heard.
                setUnMuteChannelVolume(s, static_cast<int>(i));
            }
        } else {
            const auto ch = static_cast<unsigned char>(out);
            if (last != -1) midi.sendNoteOff(1, ch, static_cast<unsigned char>(last), 0);
            midi.sendSoundOff(1, ch);
            for (const cc& c : setting.stop_sound[s]) midi.sendCC(1, ch, c.cc, c.value);
        }
        lastNote[s] = -1;
    }
}

// Affects notes worked out from now on. sendNoteOff computes its note from the tuning of the
// moment, so a sounding note has to be ended before its string is retuned.
void Synth::setTuning(int string, int note) {
    if (validString(string)) setting.tuning[string] = static_cast<std::uint8_t>(note);
}

// A negative channel sends the string to the synthesizer's voices. Note-offs follow the channel in
// force when they are sent, so a sounding note has to be ended before the change.
void Synth::setMidiOutChannel(int string, int channel) {
    if (validString(string)) setting.midi_out_channel[string] = static_cast<std::int8_t>(channel);
}

int Synth::getMidiOutChannel(int string) const {
    return validString(string) ? setting.midi_out_channel[string] : -1;
}

// This is the velocity sendNoteOnMidiOut sends. Synthesizer voices use their own velocity field
// instead.
void Synth::setVelocity(int string, int value) {
    if (validString(string)) stringVelocity[string] = static_cast<std::uint8_t>(value);
}

// Sets a flag that sendNoteOnSynth reads at the next note; a note already sounding is not stopped.
void Synth::SetMuteChannelForString(int string, int index, bool on) {
    if (voice* v = findVoice(string, index)) v->mute = on;
}

// Sets the mute flag of the other voices to on and leaves the chosen voice's own flag as it was.
// Switching solo off therefore clears the others' mutes, including ones set separately before.
void Synth::SetSoloChannelForString(int string, int index, bool on) {
    // The voice editor shows five voices per string.
    for (int i = 0; i < 5; ++i) {
        if (i != index && findVoice(string, i) != nullptr) SetMuteChannelForString(string, i, on);
    }
}

void Synth::setMute(int string, int index, bool on) { SetMuteChannelForString(string, index, on); }

namespace {
// Out-of-range channels give an empty mask, which changes nothing when set or cleared. Shifting by
// a negative amount or by 32 would be undefined.
std::uint32_t channelBit(int channel) { return channel >= 0 && channel < 32 ? 1u << channel : 0u; }
}  // namespace

// Sends volume 0 but keeps the stored volume for the way back. The channel's bit tells
// setChannelVolume to hold back its message, which would otherwise make the silent note heard.
void Synth::setMuteChannelVolume(int string, int index) {
    if (voice* v = findVoice(string, index)) {
        midi.sendCC(0, static_cast<unsigned char>(v->channel), 7, 0);
        silencedChannels |= channelBit(v->channel);
    }
}

// Sends the stored volume, including a change made while the channel was silent, and ends the
// silenced state.
void Synth::setUnMuteChannelVolume(int string, int index) {
    if (voice* v = findVoice(string, index)) {
        midi.sendCC(0, static_cast<unsigned char>(v->channel), 7, static_cast<unsigned char>(v->channel_volume));
        silencedChannels &= ~channelBit(v->channel);
    }
}

// Stores the channel and sends nothing. The other setters address their messages by it, so it has
// to be set before them.
void Synth::setChannel(int string, int index, int channel) {
    if (voice* v = findVoice(string, index)) {
        v->channel = channel;
        silencedChannels &= ~channelBit(channel);  // a voice's channel anew: its volume is sent
    }
}

// Gives the voice a channel that no voice on any string uses, then sets its start values through
// the ordinary setters, so the setting and the chip agree. Returns the new index, or -1 with
// nothing changed if the string is invalid or no channel is free.
int Synth::insertNewVoice(int string, int wave) {
    if (!validString(string)) return -1;
    bool used[32] = {};
    used[16] = true;  // first channel of the link's second port: never a voice's
    for (const auto& list : setting.voices) {
        for (const voice& v : list) {
            if (v.channel >= 0 && v.channel < 32) used[v.channel] = true;
        }
    }
    // Takes the lowest free channel. With 0 to 15 in use the next is 17, since 16 is marked as
    // used above.
    int channel = 0;
    while (channel < 32 && used[channel]) ++channel;
    if (channel == 32) {
        std::cerr << "No free synthesizer channel: voice not added to string " << string << "." << std::endl;
        return -1;
    }
    // Added before the setters run, because they find the voice by its index. The list may move in
    // memory, so voice pointers taken earlier no longer hold.
    setting.voices[string].push_back(voice{});
    const int index = static_cast<int>(setting.voices[string].size()) - 1;
    setChannel(string, index, channel);
    setWave(string, index, wave);
    setAmpEnvAttack(string, index, 64);
    setAmpEnvDecay(string, index, 64);
    setAmpEnvRelease(string, index, 64);
    setFilterFrequency(string, index, 64);
    setFilterResonance(string, index, 64);
    setDetuneCourse(string, index, 64);
    setDetuneFine(string, index, 64);
    setVibrateRate(string, index, 64);
    setVibrateDepth(string, index, 64);
    setVibrateDelay(string, index, 64);
    // Goes out at once, as setChannel has cleared the silenced state that the channel may have had
    // from an earlier voice.
    setChannelVolume(string, index, 100);
    setPortamentoTime(string, index, 0);
    setPan(string, index, 64);
    setPitchBendSemitones(string, index, 2);
    // The middle of the 14-bit range 0..16383, which means no bend.
    setPitchWheel(string, index, 8192);
    setVoiceVelocity(string, index, 127);
    setReverbSend(string, index, 0);
    setFilterType(string, index, 4);
    setFilterAttack(string, index, 64);
    setFilterDecay(string, index, 64);
    setFilterRelease(string, index, 64);
    setMute(string, index, false);
    setFxBlockOn(string, index, 0, false);
    setFxBlockOn(string, index, 1, false);
    return index;
}

// Drops the voice along with its assignments. Nothing is sent, so a note sounding on the voice has
// to be ended beforehand, while its channel can still be reached through the string.
void Synth::removeVoice(int string, int index) {
    if (findVoice(string, index) == nullptr) return;
    // Codes 60 to 80 are the ones taken to carry a voice index; for others the index means nothing
    // and must not be shifted.
    auto namesVoice = [&](const assignable_effect& a) { return a.name >= 60 && a.name <= 80 && a.string == string; };
    for (auto& list : setting.controls) {
        // Erasing comes before renumbering. Otherwise records of the following voice would take on
        // this index and be erased too. Removing voice 1 of 0, 1 and 2 drops the records for 1 and
        // turns those for 2 into 1.
        std::erase_if(list, [&](const assignable_effect& a) { return namesVoice(a) && a.index == index; });
        for (assignable_effect& a : list) {
            if (namesVoice(a) && a.index > index) --a.index;
        }
    }
    auto& voices = setting.voices[string];
    voices.erase(voices.begin() + index);
}
