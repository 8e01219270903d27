// Control assignments: gesture sources driving effect, voice and MIDI
// targets.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "sound/ParameterCodes.h"
#include "sound/SoundParameters.h"
#include "sound/Synth.h"

namespace {

// The kinds whose lists the menus manage.
constexpr unsigned char kGestureKinds[] = {touch_x, touch_y, ball_x, ball_y, drag_x, drag_y, variation};

// Values from preset files may be anything: scale in 64 bits. A result
// outside 0..127 (only an out-of-range drag centre gives one) is held at the
// nearest end: a data byte of 128 or more would read as a status byte on
// the wire and corrupt the stream.
int midiScale(std::int64_t value, int max) {
    // A zero range is answered before the division below, which would otherwise divide by zero.
    if (max == 0) return 0;
    // The product comes before the division to keep precision, and the division drops the
    // fraction: 320 of 800 gives 40640 / 800 = 50.
    const std::int64_t scaled = (127 * value) / max;
    return static_cast<int>(scaled < 0 ? 0 : scaled > 127 ? 127 : scaled);
}

// Starts from a value-initialised record and fills in what the assign methods share; the caller
// then adds its target's own address fields. The drag centre of 64 makes a drag's middle give 64,
// so a new record behaves evenly until a setDragCenter method changes it.
assignable_effect newRecord(unsigned char code, bool inverse, int start, int end) {
    assignable_effect r{};
    r.name = code;
    r.inverse = inverse;
    r.variation_start = start;
    r.variation_end = end;
    r.drag_center = 64;
    return r;
}

// What a target code drives: a row of one of the parameter tables and how
// to apply it with the address its setter takes (the record's block, its
// string and voice, or nothing). Looked up by code, so that driving a
// gesture's assignments searches nothing on the play path.
struct CodeTarget {
    // Points at a table row whose type has been erased. It is set together with apply, and the row
    // must live as long as the lookup table that keeps its address.
    const void* row = nullptr;
    // Null marks a code that no row drives, which is what sendToEffect tests. Otherwise it is the
    // applyRow instance for the row's real type.
    void (*apply)(Synth& synth, const void* row, int value, const assignable_effect& record) = nullptr;
};

// Applies a row with the address its setter takes, told by the setter's
// type: a voice's string and index, an effect block, or nothing.
template <class Row>
void applyRow(Synth& synth, const void* row, int value, const assignable_effect& record) {
    // The cast is valid because codeTarget stores the row's address beside the applyRow instance
    // made for that same type. The two must not be set apart from each other.
    const Row& r = *static_cast<const Row*>(row);
    using Set = decltype(Row::set);
    // The choice is made at compile time, so the branches that do not fit a row type are never
    // instantiated for it. Three ints mean string, voice index and value; two mean block and
    // value.
    if constexpr (std::is_invocable_v<Set, Synth&, int, int, int>)
        applyParameter(synth, r, value, record.string, record.index);
    else if constexpr (std::is_invocable_v<Set, Synth&, int, int>)
        applyParameter(synth, r, value, record.fxb);
    else
        applyParameter(synth, r, value);
}

// Returns the entry for a code. The result may be an empty entry, so the caller must test apply
// before using it.
const CodeTarget& codeTarget(unsigned char code) {
    // Built once, on the first call, and kept for the life of the program; later calls are a plain
    // array access. With 256 entries, an unsigned char cannot index past the end.
    static const auto table = [] {
        std::array<CodeTarget, 256> t{};
        // The first row that names a code drives it.
        forEachSoundParameter([&t](const auto& row) {
            // The code is used as an index without a check, so a row's code must lie in 0..255.
            CodeTarget& target = t[static_cast<std::size_t>(row.code)];
            // Rows without a target code are skipped, since they would otherwise all claim the
            // same entry. An entry already filled is left alone, so the order of the parameter
            // tables decides between two rows with one code.
            if (row.code == TARGET_NONE || target.apply != nullptr) return;
            // The lambda receives a const reference; decay strips that off, so that applyRow is
            // instantiated for the plain row type.
            target = {&row, &applyRow<std::decay_t<decltype(row)>>};
        });
        return t;
    }();
    return table[code];
}

}  // namespace

// Gives null for a kind beyond the control lists. Callers that take a kind from outside go through
// here and treat null as nothing to do.
std::vector<assignable_effect>* Synth::getControlList(unsigned char kind) {
    return kind < kControlKinds ? &setting.controls[kind] : nullptr;
}

// Appends a copy without looking for an equal record, so assigning the same target twice makes it
// fire twice. Growing the list can move its records, which invalidates pointers that a find method
// returned earlier.
void Synth::addToControl(unsigned char kind, const assignable_effect& record) {
    if (auto* list = getControlList(kind)) list->push_back(record);
}

// Output, channel and controller number together identify the assignment; unAssignCC and
// setDragCenterCC compare the same three.
void Synth::assignCC(unsigned char kind, unsigned char output, unsigned char channel, unsigned char ccNumber,
                     bool inverse, int start, int end) {
    assignable_effect r = newRecord(TARGET_MIDI_CC, inverse, start, end);
    r.output = output;
    r.channel = channel;
    r.cc = ccNumber;
    addToControl(kind, r);
}

// Pitch assignments are stored with output 1, and the methods that look for them require that
// value. A record with another output would still be sent but could not be found or removed by
// them.
void Synth::assignMidiPitch(unsigned char kind, unsigned char channel, bool inverse, int start, int end) {
    assignable_effect r = newRecord(TARGET_MIDI_PITCH, inverse, start, end);
    r.output = 1;
    r.channel = channel;
    addToControl(kind, r);
}

// Addressed by string alone. When driven, it does not send a message but changes the velocity that
// the string's next external note-on uses.
void Synth::assignMidiVelocity(unsigned char kind, int string, bool inverse, int start, int end) {
    assignable_effect r = newRecord(TARGET_MIDI_VELOCITY, inverse, start, end);
    r.string = string;
    addToControl(kind, r);
}

// The code is stored unchecked; sendToEffect looks it up when the gesture moves, and a code
// without a row drives nothing. The voice index is a position in the string's voice list, so
// removeVoice has to renumber it.
void Synth::assignSynthVoiceParam(unsigned char kind, unsigned char code, int string, int voiceIndex, bool inverse,
                                  int start, int end) {
    assignable_effect r = newRecord(code, inverse, start, end);
    r.string = string;
    r.index = voiceIndex;
    addToControl(kind, r);
}

// The block index is not checked here. It is handed on as it stands when the record is applied.
void Synth::assignSynthEffect(unsigned char kind, unsigned char code, int blockIndex, bool inverse, int start,
                              int end) {
    assignable_effect r = newRecord(code, inverse, start, end);
    r.fxb = blockIndex;
    addToControl(kind, r);
}

// Adds to the string's stop-sound list, not to a gesture list. The first entry also changes how
// the string plays on an external output: sendNoteOnMidiOut and sendNoteOff then open and silence
// the sound with these controllers, where an empty list means real note-offs.
void Synth::assignMidiStopSound(int string, unsigned char ccNumber, unsigned char value) {
    if (string >= 0 && string < kStrings) setting.stop_sound[string].push_back(cc{ccNumber, value});
}

// Erases each match from the seven gesture kinds, duplicates included. Lists of other kinds keep
// their records even where they would match.
template <class Match>
void Synth::removeFromGestureLists(Match match) {
    for (unsigned char kind : kGestureKinds) std::erase_if(setting.controls[kind], match);
}

// Code, string and voice index must all agree, so the same parameter on another voice of the
// string stays assigned.
void Synth::unAssignSynthVoiceParam(unsigned char code, int string, int voiceIndex) {
    removeFromGestureLists([&](const assignable_effect& a) {
        return a.name == code && a.string == string && a.index == voiceIndex;
    });
}

void Synth::unAssignSynthEffect(unsigned char code, int blockIndex) {
    removeFromGestureLists([&](const assignable_effect& a) { return a.name == code && a.fxb == blockIndex; });
}

// Works on one kind, unlike the voice and effect versions, and accepts any kind that has a list.
void Synth::unAssignCC(unsigned char output, unsigned char kind, unsigned char channel, unsigned char ccNumber) {
    if (auto* list = getControlList(kind))
        std::erase_if(*list, [&](const assignable_effect& a) {
            // The name is part of the test because records of other targets also carry output,
            // channel and controller fields, whose initial values could match by chance.
            return a.name == TARGET_MIDI_CC && a.output == output && a.channel == channel && a.cc == ccNumber;
        });
}

// Removes from the one list named by kind; the same channel's pitch assignments on other gestures
// remain.
void Synth::unAssignMidiPitch(unsigned char kind, unsigned char channel) {
    if (auto* list = getControlList(kind))
        std::erase_if(*list, [&](const assignable_effect& a) {
            return a.name == TARGET_MIDI_PITCH && a.output == 1 && a.channel == channel;
        });
}

void Synth::unAssignMidiVelocity(unsigned char kind, int string) {
    if (auto* list = getControlList(kind))
        std::erase_if(*list,
                      [&](const assignable_effect& a) { return a.name == TARGET_MIDI_VELOCITY && a.string == string; });
}

// Matches the controller number whatever its value, so several entries for one controller go
// together. Removing the last entry puts the string back on real note-offs.
void Synth::unAssignMidiStopSound(int string, unsigned char ccNumber) {
    if (string >= 0 && string < kStrings)
        std::erase_if(setting.stop_sound[string], [&](const cc& c) { return c.cc == ccNumber; });
}

// Appends to out without clearing it, keeping kinds and records in step: entry n of one belongs to
// entry n of the other. The records are pointers into the current setting, so a caller can edit
// them in place, but they hold only until the list they point into grows or shrinks.
template <class Match>
void Synth::findInGestureLists(Match match, found_assignments& out, bool everySource) {
    for (int kind = 0; kind < kControlKinds; ++kind) {
        // Unless every source is wanted, the walk is limited to the kinds that
        // removeFromGestureLists also covers, so what is listed for a voice or effect can be
        // removed again.
        if (!everySource && std::find(std::begin(kGestureKinds), std::end(kGestureKinds), kind) == std::end(kGestureKinds))
            continue;
        for (assignable_effect& a : setting.controls[kind]) {
            if (!match(a)) continue;
            out.kinds.push_back(kind);
            out.records.push_back(&a);
        }
    }
}

// The MIDI output's assignments are listed wherever they sit: a preset may
// hold them on a string's touch or drag too.
void Synth::findAssignAllCC(unsigned char output, unsigned char channel, found_assignments& out) {
    findInGestureLists(
        [&](const assignable_effect& a) {
            // The controller number is left out of the test on purpose of the listing: each
            // controller assigned on this output and channel is returned.
            return a.name == TARGET_MIDI_CC && a.output == output && a.channel == channel;
        },
        out, true);
}

void Synth::findAssignMidiPitch(unsigned char channel, found_assignments& out) {
    findInGestureLists(
        [&](const assignable_effect& a) {
            return a.name == TARGET_MIDI_PITCH && a.output == 1 && a.channel == channel;
        },
        out, true);
}

void Synth::findAssignMidiVelocity(int string, found_assignments& out) {
    findInGestureLists([&](const assignable_effect& a) { return a.name == TARGET_MIDI_VELOCITY && a.string == string; },
                       out, true);
}

void Synth::findAssignSynthVoiceParam(unsigned char code, int string, int voiceIndex, found_assignments& out) {
    findInGestureLists(
        [&](const assignable_effect& a) { return a.name == code && a.string == string && a.index == voiceIndex; },
        out);
}

void Synth::findAssignSynthEffect(unsigned char code, int blockIndex, found_assignments& out) {
    findInGestureLists([&](const assignable_effect& a) { return a.name == code && a.fxb == blockIndex; }, out);
}

// Packs each entry into one word, with the controller in the low byte and its value in the next:
// controller 7 with value 100 becomes 7 + 100 * 256 = 25607. An invalid string gives an empty
// list.
std::vector<std::uint32_t> Synth::findAssignStopSound(int string) const {
    std::vector<std::uint32_t> words;
    if (string < 0 || string >= kStrings) return words;
    for (const cc& c : setting.stop_sound[string]) words.push_back(c.cc | (static_cast<std::uint32_t>(c.value) << 8));
    return words;
}

// Changes one record at most. The horizontal list is searched before the vertical one, so a target
// assigned to both keeps its old centre on the vertical drag. Without a match nothing changes.
template <class Match>
void Synth::setFirstDragCenter(Match match, int centre) {
    for (unsigned char kind : {drag_x, drag_y}) {
        for (assignable_effect& a : setting.controls[kind]) {
            if (match(a)) {
                // Stored without a range check; sendControl and midiScale are written to cope with
                // any int.
                a.drag_center = centre;
                return;
            }
        }
    }
}

void Synth::setDragCenterCC(unsigned char output, unsigned char channel, unsigned char ccNumber, int centre) {
    setFirstDragCenter(
        [&](const assignable_effect& a) {
            return a.name == TARGET_MIDI_CC && a.output == output && a.channel == channel && a.cc == ccNumber;
        },
        centre);
}

void Synth::setDragCenterMidiPitch(unsigned char channel, int centre) {
    setFirstDragCenter(
        [&](const assignable_effect& a) {
            return a.name == TARGET_MIDI_PITCH && a.output == 1 && a.channel == channel;
        },
        centre);
}

void Synth::setDragCenterMidiVelocity(int string, int centre) {
    setFirstDragCenter([&](const assignable_effect& a) { return a.name == TARGET_MIDI_VELOCITY && a.string == string; },
                       centre);
}

void Synth::setDragCenterSynthVoiceParam(unsigned char code, int string, int voiceIndex, int centre) {
    setFirstDragCenter(
        [&](const assignable_effect& a) { return a.name == code && a.string == string && a.index == voiceIndex; },
        centre);
}

void Synth::setDragCenterSynthEffect(unsigned char code, int blockIndex, int centre) {
    setFirstDragCenter([&](const assignable_effect& a) { return a.name == code && a.fxb == blockIndex; }, centre);
}

// Feeds one gesture position to the records of its kind, in list order. The value and max share a
// unit, such as pixels, and the scaling to a target's own range is left to sendToEffect.
void Synth::sendControl(unsigned char kind, int value, int max) {
    auto* list = getControlList(kind);
    if (list == nullptr) return;
    const bool drag = kind == drag_x || kind == drag_y;
    // For a max of 0 or 1 this is 0, and the reshaping below, which divides by it, is skipped.
    const int half = max / 2;
    for (const assignable_effect& a : *list) {
        std::int64_t shaped = value;
        // The two pitch targets are left out, so a drag's middle stays at the wheel's rest
        // position whatever centre the record holds.
        if (drag && half > 0 && a.name != TARGET_MIDI_PITCH && a.name != TARGET_VOICE_PITCH_WHEEL) {
            // Stretch each half of the drag so that its middle lands on the
            // record's centre. The centre comes from preset files unbounded,
            // so the arithmetic is 64-bit: no intermediate can overflow for
            // any int centre and any screen-sized value and max.
            const std::int64_t centre = a.drag_center;
            // An inverted record is flipped later, so its centre is mirrored here to come out
            // right. With max 1280 and centre 100, k is 101 and p is 1010, which scales to 100.
            // Inverted, k is 28 and p is 280, which scales to 27 and flips to 127 - 27 = 100.
            const std::int64_t k = a.inverse ? 128 - centre : centre + 1;
            const std::int64_t p = (max * k) / 128;
            // Two straight lines meet at p. With max 1280 and p 1010, position 320 gives 320 *
            // 1010 / 640 = 505, position 640 gives 1010 and position 1280 gives 640 * 270 / 640 +
            // 1010 = 1280.
            shaped = value < half ? value * p / half : (value - half) * (max - p) / half + p;
        }
        sendToEffect(&a, shaped, max);
    }
}

// Turns a position into the target's value and delivers it. Pitch targets are handled first from
// the unscaled position, then codes with a parameter row, then the two remaining MIDI targets. The
// record's inverse flag is applied here for all of them.
void Synth::sendToEffect(const assignable_effect* r, std::int64_t value, int max) {
    int v = midiScale(value, max);
    // Since v is within 0..127, the flipped value is too, and the mask leaves it unchanged.
    if (r->inverse) v = (127 - v) & 0xFF;
    const int s = r->string;
    const int i = r->index;

    // These are tested before the row lookup and use the raw value, because a wheel position has
    // 14 bits and the 7-bit v would move it in coarse steps.
    if (r->name == TARGET_VOICE_PITCH_WHEEL || r->name == TARGET_MIDI_PITCH) {
        // Scaling by 16384 puts half of the range exactly on 8192, the wheel's centre.
        std::int64_t bend = max > 0 ? (value * 16384) / max : 0;
        // Mirrored about 16384 so that the centre stays put: 16384 - 8192 is 8192 again. The far
        // end, 16384, is one too many for 14 bits and is cut to 16383 next.
        if (r->inverse) bend = 16384 - bend;
        if (bend > 16383) bend = 16383;
        if (bend < 0) bend = 0;
        if (r->name == TARGET_VOICE_PITCH_WHEEL)
            setPitchWheel(s, i, static_cast<int>(bend));
        else
            midi.sendPitch(r->output, r->channel, static_cast<std::uint32_t>(bend));
        return;
    }

    // A sound parameter: the row that names the code, in whichever record's
    // table holds it.
    if (const CodeTarget& target = codeTarget(r->name); target.apply != nullptr) {
        target.apply(*this, target.row, v, *r);
        return;
    }

    if (r->name == TARGET_MIDI_VELOCITY)
        setVelocity(s, v);
    else if (r->name == TARGET_MIDI_CC)
        midi.sendCC(r->output, r->channel, r->cc, static_cast<unsigned char>(v));
    // Any other code drives nothing.
}

// Draws a new random value for the variation records that concern this note and sends it. The note
// methods call it ahead of their note-on, so that the drawn values are in force when the note
// starts.
void Synth::sendVariation(int string, int voiceIndex, int channel) {
    for (const assignable_effect& a : setting.controls[variation]) {
        // What makes a record apply depends on its target: velocity by string, external MIDI by
        // channel, codes below the first voice target without condition, voice codes by string and
        // voice. An unconditional record is drawn again for each voice of a struck string.
        bool applies;
        if (a.name == TARGET_MIDI_VELOCITY)
            applies = a.string == string;
        else if (a.name == TARGET_MIDI_PITCH || a.name == TARGET_MIDI_CC)
            applies = a.channel == channel;
        else if (a.name < kFirstVoiceTarget)
            applies = true;
        else
            applies = a.string == string && a.index == voiceIndex;
        if (!applies) continue;
        // A range entered backwards is used the right way round.
        const int low = a.variation_start <= a.variation_end ? a.variation_start : a.variation_end;
        const int high = a.variation_start <= a.variation_end ? a.variation_end : a.variation_start;
        // Both ends are included: 40 to 60 gives a span of 21 and draws from 40 up to 60. The sums
        // are unsigned because a range over the full int width wraps to 0, where signed arithmetic
        // would overflow.
        const unsigned span = static_cast<unsigned>(high) - static_cast<unsigned>(low) + 1u;
        const unsigned draw = static_cast<unsigned>(std::rand());
        // A span of 0 stands for the full int range, so the draw is used as it is and no remainder
        // by zero is taken.
        const int r = static_cast<int>((span == 0 ? draw : draw % span) + static_cast<unsigned>(low));
        // With a max of 127, a draw within 0..127 reaches a 7-bit target unscaled.
        sendToEffect(&a, r, 127);
    }
}

// Sends a single mid-range controller message on output 1, enough for a receiving device to pick
// up which controller is meant. No assignment is read or changed.
void Synth::sendLearnCC(unsigned char channel, unsigned char ccNumber) { midi.sendCC(1, channel, ccNumber, 64); }

// Sends the string's stored stop-sound value for the controller, and nothing if that controller is
// not in the string's list. The first entry wins where a controller is listed twice.
void Synth::sendLearnStopSound(int string, unsigned char ccNumber) {
    if (string < 0 || string >= kStrings) return;
    for (const cc& c : setting.stop_sound[string]) {
        if (c.cc == ccNumber) {
            midi.sendCC(1, static_cast<unsigned char>(setting.midi_out_channel[string]), c.cc, c.value);
            return;
        }
    }
}
