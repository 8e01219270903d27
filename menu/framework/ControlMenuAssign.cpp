/*
 * Links the set-control menu with the synth's control assignments in both directions: existing
 * assignments are shown in the menu, and a choice made there becomes a new one. The window that
 * opened the menu identifies the parameter through its id, so the menu's source window must still
 * be that widget when a choice is handled. Effects and voices share the decision of what to assign
 * and differ in the synth calls made.
 */
#include "menu/framework/ControlMenuAssign.h"

#include "gui/WM.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskProgressbar.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "sound/SoundFacade.h"

namespace {

constexpr int kNone = 2648, kFirstGesture = 2649, kLastGesture = 2654, kVariation = 2655;

// The assignment a choice asks for; returns whether there is one.
template <class Assign>
bool assignChoice(int choice, int target, Assign assign) {
    // Inversion and range are read from the menu at the moment of the choice.
    const int inverse = VeskSetcontrolmenu_GetInverse() ? 1 : 0;
    if (choice >= kFirstGesture && choice <= kLastGesture) {
        assign(SynthTranslateCtrl(choice), target, inverse, 0, 0);
        return true;
    }
    if (choice == kVariation) {
        // Only the variation choice carries the menu's range; the gestures pass 0 for both ends.
        assign(SynthTranslateCtrl(choice), target, inverse, VeskSetcontrolmenu_GetVarMin(),
               VeskSetcontrolmenu_GetVarMax());
        return true;
    }
    return false;  // "none", or nothing the menu offers
}

void effectChoice(int choice, int block, void (*mark)(long, int)) {
    const long source = VeskSetcontrolmenu_GetSrcWin();
    const int effect = SynthTranslateEffect(WM_GetId(static_cast<WM_HWIN>(source)));
    // Removal comes before the choice is examined, so a choice that assigns nothing still clears
    // the old assignment.
    SynthRemoveEffect(effect, block);
    const bool assigned = choice >= kNone && assignChoice(choice, effect, [&](int kind, int code, int inverse, int min, int max) {
        SynthAssignEffect(kind, code, block, inverse, min, max);
    });
    // The widget's check mark follows the result: set after a new assignment, cleared otherwise.
    mark(source, assigned ? 1 : 0);
}

}  // namespace

void PresetControlMenu(const std::vector<std::uint32_t>& words) {
    for (const std::uint32_t w : words) {
        // All bits set marks an empty entry; decoded, it would give 255 for every field.
        if (w == 0xFFFFFFFFu) continue;
        const int inverse = static_cast<int>((w >> 8) & 0xFF);
        // Each byte is a field: 0x64140102 gives code 2, inversion 1, 20 for row 9 and 100 for row
        // 10. A negative row selects nothing, yet the range is still set; with several words, the
        // last one's range is written last.
        const int row = AssigneMentMenuTranslate(static_cast<int>(w & 0xFF));
        if (row >= 0) VeskMenu_SetStatus(static_cast<unsigned long>(row), 2, 0, inverse);
        VeskMenu_SetStatus(9, 0, static_cast<int>((w >> 16) & 0xFF), inverse);
        VeskMenu_SetStatus(10, 0, static_cast<int>(w >> 24), inverse);
    }
}

void AssignEffectControlMenuProc(int choice, int block) { effectChoice(choice, block, VeskProgressbar_SetCheck); }

void AssignEffectControlMenuProc_SPC(int choice, int block) {
    effectChoice(choice, block, VeskSmallProgressCombo_SetCheck);
}

void AssignVoiceControlMenuProc(int choice, unsigned char string, unsigned char voice) {
    const long source = VeskSetcontrolmenu_GetSrcWin();
    const int effect = SynthTranslateEffect(WM_GetId(static_cast<WM_HWIN>(source)));
    // A voice parameter is addressed by string and voice where an effect uses its block.
    VoiceRemoveEffect(effect, string, voice);
    const bool assigned = assignChoice(choice, effect, [&](int kind, int code, int inverse, int min, int max) {
        VoiceAssignEffect(kind, code, string, voice, inverse, min, max);
    });
    VeskSmallProgressCombo_SetCheck(source, assigned ? 1 : 0);
}
