#include "sim/LiveAudio.h"

#include "sim/FluidSynthesizer.h"
#include "sim/SoundStage.h"

LiveAudio::LiveAudio(SoundStage& sound) : sound_(sound) {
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
