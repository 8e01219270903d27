/*
 * Stamps MIDI bytes from two readers with JACK's frame time, splits them into whole messages and
 * hands these to JACK's process callback through one queue per port. The reader side, fromLink()
 * and fromMidiOut(), holds mutex_ while it stamps, splits and pushes; the callback takes no lock
 * and meets the readers in the queues and the atomic counters. A constructor that fails leaves
 * error_ set and client_ null, which turns the later calls into no-ops. Closing first lets the
 * callback drain the queues, then deactivates and closes the client.
 */
#include "sim/JackMidi.h"

#include <jack/midiport.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Room for each port's messages between two periods: the program's largest
// burst (a note-off for every note of every channel, 4096 messages on the
// link) many times over.
constexpr std::size_t kQueueBytes = 1 << 20;

// libjack prints its own complaints (a server it cannot reach, a socket
// closed under it) on standard error; the simulator says what matters in its
// own words instead.
void quiet(const char*) {}

// JACK gives a null array when nothing matches, so the loop and the free both check for it; the
// list is then empty.
std::string portList(jack_client_t* client, unsigned long flags) {
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    std::string list;
    for (const char** p = ports; p != nullptr && *p != nullptr; ++p) list += (list.empty() ? "" : ", ") + std::string(*p);
    if (ports != nullptr) jack_free(ports);
    return list;
}

}  // namespace

// The order matters: queues and processClient_ have to stand before activation, since the callback
// may run at once on JACK's thread, and connections come after it, since JACK connects ports of
// active clients alone. A failure past the opening goes through closeClient(), so client_ is null
// again.
JackMidi::JackMidi(const std::string& server, const std::vector<Connection>& connections, Line gone)
    : server_(server),
      goneLine_(std::move(gone)),
      linkSplitter_([this](const std::uint8_t* m, std::size_t n, int port) { push(port == 0 ? Link1 : Link2, m, n); }),
      midiOutSplitter_([this](const std::uint8_t* m, std::size_t n, int) { push(MidiOut, m, n); },
                       MidiSplitter::SystemMessages::AsSent) {
    for (auto& q : queues_) q = std::make_unique<MidiEventQueue>(kQueueBytes);
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status{};
    client_ = jack_client_open(kClientName, static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                               server_.c_str());
    if (client_ == nullptr) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(status));
        if (status & JackServerFailed)
            error_ = "--jack: no JACK server \"" + server_ +
                     "\" is running (start one first, e.g. jackd -d dummy; README: \"Live MIDI\")";
        else
            error_ = "--jack: the JACK server \"" + server_ + "\" did not take the client " + kClientName +
                     " (JACK's status " + code + ")";
        return;
    }
    for (int i = 0; i < 3; ++i) {
        ports_[i] = jack_port_register(client_, kPortNames[i], JACK_DEFAULT_MIDI_TYPE,
                                       JackPortIsOutput | JackPortIsTerminal, 0);
        if (ports_[i] == nullptr) {
            error_ = std::string("--jack: cannot register the MIDI port ") + kPortNames[i] + " on the JACK server \"" +
                     server_ + "\"";
            closeClient();
            return;
        }
    }
    processClient_ = client_;
    ahead_ = jack_get_sample_rate(client_);  // a second
    jack_set_process_callback(client_, &JackMidi::process, this);
    jack_on_info_shutdown(client_, &JackMidi::shutdown, this);
    if (jack_activate(client_) != 0) {
        error_ = "--jack: the JACK server \"" + server_ + "\" would not start the client " + kClientName;
        closeClient();
        return;
    }
    // JACK may alter the name when another client holds it already, as JackUseExactName was not
    // asked for, so the description uses the name actually given.
    const std::string name = jack_get_client_name(client_);
    const jack_nframes_t rate = jack_get_sample_rate(client_), period = jack_get_buffer_size(client_);
    char timing[96];
    std::snprintf(timing, sizeof timing, "%u Hz, periods of %u frames, %.1f ms", rate, period,
                  rate > 0 ? 1000.0 * period / rate : 0.0);
    description_ = "JACK: client " + name + " on the server \"" + server_ + "\" (" + timing + "): MIDI ports " + name +
                   ":midi-out (the MIDI output), " + name + ":link-1 (the link's channels 1-16), " + name +
                   ":link-2 (its channels 17-32)";
    for (const Connection& c : connections) {
        if (!connect(c)) {
            closeClient();
            return;
        }
        description_ += "; " + name + ":" + c.ours + " connected to " + c.theirs;
    }
}

JackMidi::~JackMidi() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeClient();
}

std::string JackMidi::serverName(const std::string& given) {
    if (!given.empty()) return given;
    const char* env = std::getenv("JACK_DEFAULT_SERVER");
    return env != nullptr && *env != '\0' ? env : "default";
}

bool JackMidi::parseConnection(const std::string& value, Connection& out, std::string& error) {
    out = {kPortNames[MidiOut], value};
    // The first '=' splits the value: "link-1=synth:in" gives ours "link-1" and theirs "synth:in",
    // while "synth:in" alone keeps midi-out. A port name with '=' in it therefore needs the first
    // part too, as in "midi-out=a=b:in".
    const std::size_t equals = value.find('=');
    if (equals != std::string::npos) {
        const std::string ours = value.substr(0, equals);
        bool known = false;
        for (const char* p : kPortNames) known = known || ours == p;
        if (!known) {
            error = "--jack-connect " + value + ": \"" + ours + "\" is none of the ports midi-out, link-1, link-2";
            return false;
        }
        out = {ours, value.substr(equals + 1)};
    }
    if (out.theirs.empty()) {
        error = "--jack-connect " + value + ": which port? (a MIDI input, client:port)";
        return false;
    }
    return true;
}

bool JackMidi::connect(const Connection& c) {
    const std::string what = "--jack-connect " + (c.ours == kPortNames[MidiOut] ? "" : c.ours + "=") + c.theirs;
    jack_port_t* theirs = jack_port_by_name(client_, c.theirs.c_str());
    if (theirs == nullptr) {
        const std::string inputs = portList(client_, JackPortIsInput);
        error_ = what + ": the JACK server \"" + server_ + "\" has no port " + c.theirs +
                 (inputs.empty() ? " (and no MIDI input at all)" : " (its MIDI inputs: " + inputs + ")");
        return false;
    }
    const char* type = jack_port_type(theirs);
    if ((jack_port_flags(theirs) & JackPortIsInput) == 0 || type == nullptr || std::string(type) != JACK_DEFAULT_MIDI_TYPE) {
        error_ = what + ": " + c.theirs + " is not a MIDI input";
        return false;
    }
    // The search has no end check: c.ours has to be one of kPortNames, as parseConnection()
    // ensures.
    int i = 0;
    while (c.ours != kPortNames[i]) ++i;
    const int r = jack_connect(client_, jack_port_name(ports_[i]), c.theirs.c_str());
    // EEXIST means the two ports are connected already, which is the state wanted.
    if (r != 0 && r != EEXIST) {
        error_ = what + ": the JACK server \"" + server_ + "\" would not connect it";
        return false;
    }
    return true;
}

std::uint32_t JackMidi::frameTimeNow() const {
    // JACK's frame time of this moment, from the current period's frame and
    // its start and end on JACK's clock, reckoned in signed numbers: a
    // moment before the period's start as JACK's clock filter places it
    // (a period woken early) is some frames before it, not a wrapped-around
    // difference.
    jack_nframes_t frames = 0;
    jack_time_t current = 0, next = 0;
    float periodUsecs = 0;
    const jack_nframes_t period = jack_get_buffer_size(client_);
    // Without usable cycle times, or with values that would divide by zero or run backwards,
    // JACK's own estimate serves instead.
    if (jack_get_cycle_times(client_, &frames, &current, &next, &periodUsecs) != 0 || next <= current || period == 0)
        return jack_frame_time(client_);
    const auto since = static_cast<double>(static_cast<std::int64_t>(jack_get_time()) - static_cast<std::int64_t>(current));
    // With periods of 256 frames lasting 5333 microseconds, one frame is about 20.8; a moment 1000
    // after the start gives frames + 48, one 100 before it frames - 5.
    const double perFrame = static_cast<double>(next - current) / period;
    // Going through a signed 32-bit value lets a negative offset be subtracted by unsigned
    // wrap-around, which also carries the sum past the frame counter's own wrap.
    return frames + static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(since / perFrame)));
}

void JackMidi::fromLink(const std::uint8_t* data, std::size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (client_ == nullptr || gone_.load()) return;
    // Set before feed(), since push() takes the stamp from here: messages finished by the same
    // read share one frame time.
    stamp_ = frameTimeNow();
    linkSplitter_.feed(data, length);
}

void JackMidi::fromMidiOut(const std::uint8_t* data, std::size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (client_ == nullptr || gone_.load()) return;
    stamp_ = frameTimeNow();
    midiOutSplitter_.feed(data, length);
}

// Called by the splitters during feed(), with mutex_ held, so each queue has one writer at a time.
// A full queue costs this message, which is counted, and does not hold up the reader.
void JackMidi::push(Port port, const std::uint8_t* message, std::size_t length) {
    if (!queues_[port]->push(stamp_, message, length)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

// Runs on JACK's thread once per period and must not take mutex_: closeClient() holds it while
// waiting for this very callback to drain the queues.
int JackMidi::process(jack_nframes_t frames, void* self) {
    auto* me = static_cast<JackMidi*>(self);
    const jack_nframes_t start = jack_last_frame_time(me->processClient_);
    for (int i = 0; i < 3; ++i) {
        void* buffer = jack_port_get_buffer(me->ports_[i], frames);
        // JACK wants the buffer cleared in each period, even when nothing is queued, before events
        // are reserved in it.
        jack_midi_clear_buffer(buffer);
        const PeriodPlacement p = placeInPeriod(*me->queues_[i], start, frames, me->ahead_,
                                                [buffer](std::uint32_t offset, std::size_t n) {
                                                    return jack_midi_event_reserve(buffer, offset, n);
                                                });
        if (p.placed > 0) me->delivered_.fetch_add(p.placed, std::memory_order_relaxed);
        if (p.dropped > 0) me->dropped_.fetch_add(p.dropped, std::memory_order_relaxed);
    }
    return 0;
}

void JackMidi::shutdown(jack_status_t, const char* reason, void* self) {
    auto* me = static_cast<JackMidi*>(self);
    // The exchange lets the line go out once even if this is called again. Setting gone_ also
    // stops the readers from queueing and ends closeClient()'s wait, which may be holding mutex_,
    // so no lock is taken here.
    if (me->gone_.exchange(true)) return;
    if (me->goneLine_)
        me->goneLine_("the JACK server \"" + me->server_ + "\" went away" +
                       (reason != nullptr && *reason != '\0' ? " (" + std::string(reason) + ")" : "") +
                       ": the ports are gone; the run goes on, and its recordings");
}

// Callers hold mutex_, apart from the constructor, whose object no reader can know yet. A repeated
// call returns at once on the null client_.
void JackMidi::closeClient() {
    if (client_ == nullptr) return;
    if (!gone_.load()) {
        // What has arrived is still sent: the periods that place it come
        // within two periods (a little longer on a busy machine).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        const auto queued = [this] {
            for (const auto& q : queues_)
                if (!q->empty()) return true;
            return false;
        };
        // Empty queues end this at once, as after a failed port registration; the deadline bounds
        // it when the server has stopped asking for periods.
        while (queued() && !gone_.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        jack_deactivate(client_);
    }
    jack_client_close(client_);
    client_ = nullptr;
}

std::string JackMidi::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (client_ == nullptr) return {};
    closeClient();
    // Read after the closing, so that messages dropped while the queues drained count too.
    const std::uint64_t lost = dropped_.load();
    if (lost == 0) return {};
    return "JACK: " + std::to_string(lost) + (lost == 1 ? " message" : " messages") +
           " did not fit in the ports' buffers and " + (lost == 1 ? "was" : "were") +
           " left out (the server fell behind the program)";
}
