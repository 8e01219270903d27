/*
 * Remembers which string widget's current voice is being edited and which screen to return to.
 * Storing or deleting ends the edit by zeroing the widget, while the way back stays.
 */
#include "menu/screens/CurrentVoice.h"

#include "menu/framework/VeskSynthString.h"
#include "sound/SoundFacade.h"

namespace {

long widget = 0;
int stringOfWidget = -1;
int (*backTo)(long) = nullptr;

}  // namespace

void SelectCurrentVoice(long stringWidget, int string, int (*back)(long from)) {
    widget = stringWidget;
    stringOfWidget = stringWidget == 0 ? -1 : string;
    backTo = back;
}

long CurrentVoiceWidget() { return widget; }

int SynthGetStringIndex() { return widget == 0 ? -1 : stringOfWidget; }

int SynthGetVoiceIndex() { return widget == 0 ? -1 : VeskSynthString_GetVoiceIndex(widget); }

int SynthEditVoice(void (*store)(__VOICE_INFO*)) {
    if (widget == 0) return 0;
    if (store != nullptr) store(VeskSynthString_GetVoice(widget, VeskSynthString_GetVoiceIndex(widget)));
    widget = 0;
    return 0;
}

int SynthDeleteVoice() {
    if (widget == 0) return 0;
    SynthTurnNotesOff();
    // Both indices are read through the widget, so this must come before its voice is removed.
    SynthRemoveVoice(SynthGetStringIndex(), SynthGetVoiceIndex());
    VeskSynthString_DelSynthoice(widget);
    widget = 0;
    return 0;
}

// Without a chosen screen nothing is shown and the result is 0.
int ReturnFromVoiceEditor(long from) { return backTo != nullptr ? backTo(from) : 0; }
