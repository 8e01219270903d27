// Guitar logic of the performance controller: which note each string plays,
// when it starts and stops, and how the neck and the strings on screen
// combine (hammer-on, pull-off, tapping).
#include <algorithm>
#include <cstdlib>

#include "board/Board.h"
#include "control/ControlScreen.h"
#include "display/Graphics.h"

int ControlScreen::setStringSpacing(int v) {
    const int spacing = graphics->setStringSpacing(v);
    stringSpacing = spacing;
    // Centres the five gaps between the strings in the 75 rows that make up 600 pixels. With
    // spacing 12 the offset is 7: band 0 has row 67 and spans 489 to 584, band 5 has row 7 and
    // spans 9 to 104. Band 0 is therefore the lowest on the screen.
    const int offset = (75 - 5 * spacing) / 2;
    for (int b = 0; b < 6; ++b) {
        const int row = (5 - b) * spacing + offset;  // a row of the renderer's 8-pixel grid
        stringBands[b].top = static_cast<unsigned>(8 * row - 4 * spacing + 1);
        stringBands[b].bottom = static_cast<unsigned>(8 * row + 4 * spacing);
    }
    return spacing;
}

// While the spacing gesture runs, the strings get no events at all; otherwise each band is
// compared with the touches it held in the last cycle.
void ControlScreen::updateStringWindow() {
    if (spacingGesture) {
        switch (spacingState) {
            case 0:
                spacingStart = board::nowSeconds();
                spacingState = 1;
                break;
            case 1:
                // Held long enough: confirm with a flash and follow the fingers.
                if (board::nowSeconds() > spacingStart + 4) {
                    graphics->flashScreen();
                    spacingState = 2;
                }
                break;
            default:
                // The outer strings lie five gaps of 8 pixels per spacing unit apart, hence 40:
                // fingers 480 pixels apart give 12, which puts the outer strings under them.
                setStringSpacing(static_cast<int>(getDistance(window2Y[0], window2Y[1]) / 40));
                spacingSave = true;
                break;
        }
        return;
    }

    // Saved once, after the fingers have let go; saving while following them would write the file
    // in every cycle.
    if (spacingSave) {
        saveConfigFile();
        spacingSave = false;
    }
    spacingState = 0;

    for (int b = 0; b < 6; ++b) {
        // b is the band on screen, s the string it plays. They differ in left-hand mode, where
        // band 0 is string 5. bandTouches goes by band and the note records by string, so the
        // handlers use mirror(s) to get back.
        const int s = mirror(b);
        auto& held = bandTouches[b];
        for (unsigned t = 0; t < 5; ++t) {
            const unsigned x = window2X[t];
            const unsigned y = window2Y[t];
            // Both edges are excluded, so a touch exactly on the border of two bands belongs to
            // neither.
            const bool onBand = !(x == 0 && y == 0) && stringBands[b].top < y && y < stringBands[b].bottom;
            if (!onBand) {
                if (holds(held, t)) {
                    newStringEvent(STRING_RELEASED, static_cast<int>(t), s, coord{0, 0});
                    held.remove(t);
                }
                continue;
            }
            const coord at{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (!holds(held, t)) {
                newStringEvent(STRING_PRESSED, static_cast<int>(t), s, at);
                setDragPointOrigin(static_cast<int>(t), &at);
                held.push_back(t);
            } else if (getDistance(x, static_cast<unsigned>(dragOrigin[t].x)) > 2 &&
                       getDistance(x, static_cast<unsigned>(lastDrag[t].x)) > 2) {
                // Only movement along the string counts.
                newStringEvent(STRING_DRAGGED, static_cast<int>(t), s, at);
                // A drag needs more than 2 pixels from both the touch-down point and the last
                // report, which keeps jitter out: a finger put down at 100 reports at 103 and next
                // at 106.
                lastDrag[t] = at;
            }
        }
    }
}

void ControlScreen::processEventButtonPressed(control_message_t* m) {
    const int s = m->string;
    const int f = m->fret;
    // A fretted note waits for a strike unless something holds the string.
    if (!window1Active() && bandTouches[mirror(s)].empty() && !tapMode && !sustained[s]) return;
    // True only for a string with no note recorded and no sustain; otherwise the fret is a
    // hammer-on over a running note.
    const bool fresh = stringFret[s] == -1 && !sustained[s];
    // The first note silences every other string that is not sustained and clears its record, so
    // play starts from a known state.
    if (firstPress) {
        firstPress = false;
        for (int u = 0; u < 6; ++u) {
            if (u == s) {
                synth.sendNoteOn(s, f, false, true, fresh);
            } else if (!sustained[u]) {
                synth.startEnvelope(u, 0, 0);
                stringFret[u] = soundingFret[u] = -1;
            }
        }
    } else {
        synth.sendNoteOn(s, f, false, true, fresh);
    }
    stringFret[s] = soundingFret[s] = static_cast<std::int8_t>(f);
}

void ControlScreen::processEventButtonReleased(control_message_t* m) {
    const int s = m->string;
    const int f = m->fret;
    // Open string with no finger on its band: the note ends. It is stopped by soundingFret, as
    // lifting the finger may already have set stringFret to -1. With a finger still on the band,
    // the code goes on and sounds the open string.
    if (f == 0 && bandTouches[mirror(s)].empty()) {
        if (soundingFret[s] == -1 || sustained[s]) return;
        synth.sendNoteOff(s, soundingFret[s]);
        stringFret[s] = soundingFret[s] = -1;
        return;
    }
    if (!window1Active() && bandTouches[mirror(s)].empty() && !tapMode && !sustained[s]) return;
    // Pull-off: the lower fret (or the open string) sounds without a strike.
    synth.sendNoteOn(s, f, false, true, false);
    stringFret[s] = soundingFret[s] = static_cast<std::int8_t>(f);
}

void ControlScreen::processEventStringPressed(control_message_t* m) {
    const int s = m->string;
    const int w2 = graphics->getWindow2Width();
    // The control rises towards the window's left edge: in a window 250 wide, x = 50 sends 200.
    synth.sendControl(static_cast<unsigned char>(string_touch_0 + s), w2 - m->position.x, w2);
    // The touch joined the band before this message was handled, so 1 means that it is the only
    // finger. A further finger leaves the drag value where it is.
    if (bandTouches[mirror(s)].size() == 1)
        synth.sendControl(static_cast<unsigned char>(string_drag_0 + s), w2 / 2, w2);
    const bool fresh = stringFret[s] == -1 && !sustained[s];
    // String messages carry no fret, so it comes from the neck state of this cycle; 0 plays the
    // open string.
    stringFret[s] = soundingFret[s] = static_cast<std::int8_t>(neck.fret[s]);
    synth.sendNoteOn(s, stringFret[s], true, true, fresh);
    graphics->setStringPressed(static_cast<unsigned char>(mirror(s)), true);
}

void ControlScreen::processEventStringDragged(control_message_t* m) {
    const unsigned w2 = static_cast<unsigned>(graphics->getWindow2Width());
    const unsigned value = processDrag(static_cast<unsigned>(m->position.x), w2,
                                       static_cast<unsigned>(dragOrigin[m->touch].x));
    const auto* list = synth.getControlList(static_cast<unsigned char>(string_drag_0 + m->string));
    for (const assignable_effect& a : *list) synth.sendToEffect(&a, static_cast<int>(value), static_cast<int>(w2));
}

void ControlScreen::processEventStringReleased(control_message_t* m) {
    const int s = m->string;
    // Another finger still holds the string.
    if (!bandTouches[mirror(s)].empty()) return;
    // A fretted string goes on sounding while a finger rests on the pad or the ball.
    const bool heldByPad = !noWindow1Touch() && neck.fret[s] != 0;
    const int p = stringFret[s];
    // In tap mode a fretted note keeps sounding; only an open string stops.
    if (!heldByPad && p != -1 && !sustained[s] && (!tapMode || p == 0)) {
        synth.sendNoteOffRinging(s, p);
        // soundingFret stays, so that letting go of the fret later can still stop the note.
        stringFret[s] = -1;
    }
    graphics->setStringPressed(static_cast<unsigned char>(mirror(s)), false);
}

void ControlScreen::setDragPointOrigin(int touch, const coord* c) {
    dragOrigin[touch] = coord{c->x, yPrime(c->y)};
    lastDrag[touch] = dragOrigin[touch];
}

// With width 250 and origin 100 the centre is 125. To the right the value falls: x = 120 gives
// 125, 185 gives 63, 249 gives 1. To the left it rises: x = 80 gives 125, 40 gives 187, 0 gives
// 250.
unsigned ControlScreen::processDrag(unsigned x, unsigned width, unsigned origin) {
    // A 19-pixel dead zone around the touch-down point gives the centre;
    // each side stretches so that the window's edge is the end of the range.
    const long long half = width / 2;
    long long value;
    if (x > origin) {
        if (x - origin <= 19) return static_cast<unsigned>(half);
        long long d = static_cast<long long>(width) - (static_cast<long long>(origin) + 20);
        if (d < 1) d = 1;
        value = half - (half * (static_cast<long long>(x) - (origin + 20))) / d;
        if (value >= static_cast<long long>(width)) value = static_cast<long long>(width) - 1;
    } else {
        if (origin - x <= 19) return static_cast<unsigned>(half);
        long long d = static_cast<long long>(origin) - 20;
        // Keeps the division valid near the left edge: origin 20 would give 0, and with 1 a drag
        // to x = 0 still reaches the full width.
        if (d < 1) d = 1;
        value = half + (half * (d - static_cast<long long>(x))) / d;
    }
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

void ControlScreen::playNotes(neckstate* ns) {
    for (int s = 0; s < 6; ++s) {
        const int f = ns->fret[s];
        const int p = stringFret[s];
        if (f == p) continue;
        if (f != 0) {
            // The new fret starts before the old one is let go, so the string has no gap between
            // them.
            synth.sendNoteOn(s, f, true, true, false);
            if (p != -1) synth.sendNoteOffRinging(s, p);
            stringFret[s] = static_cast<std::int8_t>(f);
        } else {
            if (p != -1) synth.sendNoteOffRinging(s, p);
            stringFret[s] = -1;
        }
    }
}

void ControlScreen::turnCurrentNotesOff(neckstate*) { synth.sendCurrentSynthNotesOff(); }

void ControlScreen::setLeftHandMode(bool on) {
    // Needed for more than speed: the reversal below would turn an already correct neck state the
    // wrong way round.
    if (on == leftHandMode) return;
    turnCurrentNotesOff();
    leftHandMode = on;
    // The neck is read in the order of the hand mode, so the state already held is turned to match
    // until the next read.
    std::reverse(neck.fret, neck.fret + 6);
}
