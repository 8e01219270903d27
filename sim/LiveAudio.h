#pragma once
// Live sound: an SDL audio device that pulls the mix of both synthesizers
// as it plays.

#include <SDL.h>

#include <string>

class SoundStage;

class LiveAudio {
public:
    explicit LiveAudio(SoundStage& sound);
    ~LiveAudio();
    LiveAudio(const LiveAudio&) = delete;
    LiveAudio& operator=(const LiveAudio&) = delete;

    // Empty when sound plays; otherwise why not.
    const std::string& error() const { return error_; }

private:
    static void callback(void* self, Uint8* stream, int length);

    SoundStage& sound_;
    std::string error_;
    SDL_AudioDeviceID device_ = 0;
};
