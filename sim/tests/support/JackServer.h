#pragma once
// A JACK server of a test's own (jackd of Debian's jackd2 on its dummy
// backend: no sound hardware, no real-time rights), under a name no other
// test uses, stopped at the end; and a small JACK client of the tests that
// reads MIDI input ports and keeps every event with its time.

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JackServer {
public:
    // Starts `jackd --no-realtime --sync -t 2000 -n NAME -d dummy -r RATE
    // -p PERIOD` and waits until it takes clients. Its output goes to
    // `logPath`. Synchronous: on a busy machine a client woken late delays
    // the period instead of missing it (in the default asynchronous mode the
    // reader would lose that period's events, which no sender can prevent).
    JackServer(const std::string& logPath, unsigned rate = 48000, unsigned period = 256);
    // Stops it if it still runs.
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    // Empty when it runs; otherwise why it does not.
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }
    unsigned rate() const { return rate_; }
    unsigned period() const { return period_; }
    // SIGTERM, and waits for it to end (SIGKILL after 5 s).
    void stop();
    // SIGSTOP / SIGCONT: the server asks for no period while paused.
    void pause();
    void resume();

private:
    std::string name_;
    unsigned rate_;
    unsigned period_;
    std::string error_;
    int pid_ = -1;
};

// A JACK client with MIDI input ports that records what reaches them.
class JackReader {
public:
    struct Event {
        std::vector<std::uint8_t> bytes;
        std::uint32_t frame = 0;  // JACK frame time: the period's start + the event's offset
        std::uint64_t usecs = 0;  // the same on JACK's clock (CLOCK_MONOTONIC), in microseconds
    };

    // Opens `clientName` on `server` with the input ports `portNames` and
    // starts it.
    JackReader(const std::string& server, const std::string& clientName, const std::vector<std::string>& portNames);
    ~JackReader();
    JackReader(const JackReader&) = delete;
    JackReader& operator=(const JackReader&) = delete;

    const std::string& error() const { return error_; }
    jack_client_t* client() const { return client_; }
    // The events port `index` has received so far, in order.
    std::vector<Event> events(std::size_t index) const;
    std::size_t count(std::size_t index) const;
    // Events that did not fit in the reader's own store (the test fails then).
    std::size_t overflow() const { return overflow_.load(); }
    // Whether the server told the reader it went away.
    bool serverGone() const { return gone_.load(); }
    // Periods the server reported late or incomplete (xruns) so far.
    std::uint32_t xruns() const { return xruns_.load(); }
    // Periods the reader was not called for (its process callback saw a
    // period start that did not follow the last one): the events of those
    // periods never reached it. On a busy machine the server skips a late
    // client's periods; what the sender sent then is lost to this reader,
    // not by the sender.
    std::uint32_t missedPeriods() const { return missed_.load(); }

private:
    static int process(jack_nframes_t frames, void* self);
    static void shutdown(jack_status_t, const char*, void* self);
    static int xrun(void* self);

    // Filled by the process thread only; `count` published last, so that
    // another thread reads every record below it whole.
    struct Store {
        static constexpr std::size_t kEvents = 1 << 17;
        static constexpr std::size_t kBytes = 1 << 22;
        std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kEvents);
        std::vector<std::uint64_t> usecs = std::vector<std::uint64_t>(kEvents);
        std::vector<std::uint32_t> at = std::vector<std::uint32_t>(kEvents + 1);  // byte offsets
        std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kBytes);
        std::atomic<std::size_t> count{0};
    };

    std::string error_;
    jack_client_t* client_ = nullptr;
    std::vector<jack_port_t*> ports_;
    std::vector<std::unique_ptr<Store>> stores_;
    std::atomic<std::size_t> overflow_{0};
    std::atomic<bool> gone_{false};
    std::atomic<std::uint32_t> xruns_{0};
    std::atomic<std::uint32_t> missed_{0};
    jack_nframes_t nextStart_ = 0;  // the process thread's only
    bool started_ = false;
};

// Whether jackd is on the path (the tests need it: .ci/deps.sh installs
// jackd2).
bool jackdInstalled();
