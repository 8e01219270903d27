#pragma once
// The voice the voice editor works on: the current voice of one of the
// synth screen's string widgets. The synth screen chooses it and names the
// screen to return to; the editor reads, stores and deletes it through here,
// so that neither screen has to call the other back.

#include "menu/framework/InfoRecords.h"

// Makes the current voice of `stringWidget` (string `string`) the one being
// edited; `back` shows the screen that chose it (kept when the edit ends, for
// the editor's way back). A widget of 0 ends the edit.
void SelectCurrentVoice(long stringWidget, int string, int (*back)(long from));
// The string widget whose voice is being edited, 0 when none.
long CurrentVoiceWidget();
// The current string (-1 when there is none) and its current voice.
int SynthGetStringIndex();
int SynthGetVoiceIndex();
// The editor's values stored into the voice's slot of the string widget by
// `store` (the editor's record filler); the edit ends.
int SynthEditVoice(void (*store)(__VOICE_INFO*));
// The voice removed from the sound setting and from its string widget; the
// edit ends.
int SynthDeleteVoice();
// Shows the screen that chose the voice, hiding `from`.
int ReturnFromVoiceEditor(long from);
