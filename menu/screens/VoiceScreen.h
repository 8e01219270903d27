#pragma once
// The voice editor: the wave and 21 parameters of the synth screen's
// current voice, its routing to effect block 0 or 1, solo, mute and delete
// on an option strip, and the set-control menu from a parameter's label.
// Every change is sent at once; leaving writes the positions back into the
// voice's slot on the synth screen.

#include <cstddef>
#include <string>
#include <vector>

#include "gui/WM.h"
#include "menu/framework/InfoRecords.h"

enum {
    VOICE_PLUS = 2798,
    VOICE_WAVE_LEFT = 2799,
    VOICE_WAVE_RIGHT = 2800,
    // the option strip's own controls
    VOICE_OPTION_DELETE = 2798,
    VOICE_OPTION_HIDE = 2048,
    VOICE_OPTION_SOLO = 2799,
    VOICE_OPTION_MUTE = 2800,
};

// The wave names, one per line of the working directory's wavetable.txt.
extern std::vector<std::string> strVoicetype;

int CreateVoiceScreen(void*);
void DeleteVoiceScreen();
int TopVoiceScreen(long from);
void UpdateVoiceInfo(__VOICE_INFO* info);
void GetVoiceInfo(__VOICE_INFO* info);
void ReadVoiceTypesFromFile();
void FilterTypeInfo(int value, char* text, std::size_t size);
// 1: FX1 checked, 2: FX2 checked, 0: neither.
int VoiceGetFX();
void VoiceProc(WM_MESSAGE* msg);
long VoiceScreenWindow();
long VoiceScreenSlide();
int VoiceScreenWaveIndex();

// The option strip: delete, hide, solo and mute of the voice being edited.
class OptionSubWin {
public:
    explicit OptionSubWin(long parent);
    ~OptionSubWin();
    OptionSubWin(const OptionSubWin&) = delete;
    OptionSubWin& operator=(const OptionSubWin&) = delete;
    void Show();
    void Hide();
    void CreateItems(long window);
    void DeleteItems();
    long stripWindow = 0;
    long deleteButton = 0, soloBox = 0, muteBox = 0, hideButton = 0;
    static OptionSubWin* pOptionSubWin;
};
