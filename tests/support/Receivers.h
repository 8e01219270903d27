#pragma once
// What the receivers at the end of the two wires hear, decoded from the
// bytes alone: the synthesizer behind the link (32 channels, the port chosen
// by F5 01 / F5 02) and a General MIDI instrument on the MIDI output. For
// every channel it keeps the keys held down and the controller values, so
// that a test can ask which notes would still be heard: a key down on a
// channel whose volume (7), expression (11) and stop-sound controllers are
// all above 0, and that no All Sound Off (120) or All Notes Off (123) has
// ended since.

#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class ControlScreen;

class Receivers {
public:
    // `stopControllers`: controller numbers that silence a channel of the
    // MIDI output at 0 (the presets' stop-sound controllers), besides 7 and
    // 11.
    explicit Receivers(std::set<int> stopControllers = {});

    // The link's port selected before the first byte fed (1 unless told).
    void startLinkOnPort(int port) { linkParser_.port = port; }
    void feedLink(const std::vector<unsigned char>& bytes);
    void feedOut(const std::vector<unsigned char>& bytes);

    struct Sounding {
        bool link;    // the synthesizer link, else the MIDI output
        int channel;  // 0..31 on the link, 0..15 on the output
        int note;
    };
    std::vector<Sounding> audible() const;
    // "link channel 3 note 52, MIDI output channel 0 note 40" (empty: none).
    static std::string describe(const std::vector<Sounding>& notes);

private:
    struct Channel {
        Channel();
        std::bitset<128> keys;
        std::uint8_t cc[128];
    };
    struct Parser {
        int status = 0;
        int have = 0;
        unsigned char data[2] = {};
        bool sysex = false;
        bool portSelect = false;
        int port = 1;
    };
    void feed(bool link, const std::vector<unsigned char>& bytes);
    void message(bool link, int status, const unsigned char* data);
    bool silenced(bool link, const Channel& c) const;

    std::set<int> stopControllers_;
    Channel link_[32];
    Channel out_[16];
    Parser linkParser_;
    Parser outParser_;
};

// Whether a note still sounding belongs to a string the sustain gesture
// latched (a channel of one of its voices, or its MIDI output channel), as
// the controller and its engine are now.
bool heldBySustain(const Receivers::Sounding& n, ControlScreen& controller);
