#include "sim/LiveAudio.h"

#include <alsa/asoundlib.h>

#include "sim/FluidSynthesizer.h"
#include "sim/SoundStage.h"

namespace {

// ALSA's library prints a line to standard error for every device it tries
// and cannot open (eight on a machine without sound); SDL's answer says the
// same in one line.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

LiveAudio::LiveAudio(SoundStage& sound) : sound_(sound) {
    snd_lib_error_set_handler(&quietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no audio: ") + SDL_GetError();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = FluidSynthesizer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: a strike is heard at once
    want.callback = &LiveAudio::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        error_ = std::string("no audio device: ") + SDL_GetError();
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

LiveAudio::~LiveAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last one out shuts SDL down altogether, which also closes its
    // session-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void LiveAudio::callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<LiveAudio*>(self);
    audio->sound_.renderLive(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}
