/*
 * Renders a MIDI file with FluidSynth as fast as it can, while a callback notes each channel event
 * and the rendered audio is overwritten unheard.
 */
#include "FluidPlayer.h"

#include <fluidsynth.h>

Played playWithFluidSynth(const std::string& path, double seconds) {
    Played played;
    fluid_settings_t* settings = new_fluid_settings();
    // The song then advances with the samples rendered, not with the wall clock.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.midi-channels", 32);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = new_fluid_player(synth);
    played.loaded = fluid_player_add(player, path.c_str()) == FLUID_OK;
    fluid_player_set_playback_callback(
        player,
        [](void* data, fluid_midi_event_t* e) {
            auto* p = static_cast<Played*>(data);
            const int type = fluid_midi_event_get_type(e);
            // Meta and system events (0xF0 and up) are left out. The type comes without its
            // channel: 0x90 on channel 3 is stored as 0x93.
            if (type >= 0x80 && type < 0xF0)
                p->events.push_back({type | fluid_midi_event_get_channel(e), fluid_midi_event_get_control(e),
                                     fluid_midi_event_get_value(e)});
            return FLUID_OK;
        },
        &played);
    fluid_player_play(player);
    std::vector<float> buffer(2 * 441);
    // At FluidSynth's default 44100 Hz, 441 frames are 10 ms, so 2 seconds allow 200 rounds.
    for (int n = 0; n < seconds * 100 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; ++n)
        fluid_synth_write_float(synth, 441, buffer.data(), 0, 2, buffer.data(), 1, 2);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return played;
}

