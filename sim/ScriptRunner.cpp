/*
 * Carries out the commands of a parsed script one after another by calling the simulator. run
 * checks before each command that the program is still alive, then lets step do the work, and adds
 * the script line to whatever step reports. The calls block for as long as a command takes, so the
 * script's order is also its timing. The first failure ends the run, and later commands are not
 * sent.
 */
#include "sim/ScriptRunner.h"

#include <chrono>
#include <utility>

#include "sim/InputDevices.h"
#include "sim/Simulator.h"

namespace {

// Long enough for a busy machine; a sync that takes longer is reported but
// does not end the run.
constexpr std::chrono::seconds kSyncDeadline{10};
// A tap takes at least these two pauses together, 500 ms, before its sync begins.
constexpr std::chrono::milliseconds kTapHold{100};
constexpr std::chrono::milliseconds kTapAnswer{400};

}  // namespace

ScriptRunner::ScriptRunner(Simulator& simulator, std::string recordDir)
    : sim_(simulator), recordDir_(std::move(recordDir)) {}

std::string ScriptRunner::snapshotPath(const std::string& name) const { return recordDir_ + "/" + name + ".png"; }

bool ScriptRunner::run(const Script& script, ScriptError& error) {
    for (const ScriptCommand& c : script.commands) {
        // Asked again for each command, because the program may have ended during the one before;
        // input sent after that would have nobody to answer it.
        if (sim_.ending() || !sim_.programRunning()) {
            error = {c.line, "the program is no longer running"};
            return false;
        }
        std::string problem;
        if (!step(c, problem)) {
            error = {c.line, problem};
            return false;
        }
    }
    return true;
}

// Trusts the ranges that Script::parse has checked and passes the numbers on as they are. A
// snapshot that cannot be written is the one case that returns false.
bool ScriptRunner::step(const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait: sim_.pause(std::chrono::milliseconds(c.a)); return true;
        case Kind::Fret: sim_.inputs().holdOnly(c.a, c.b); return true;
        case Kind::Touch: sim_.inputs().touch(c.a, c.b, c.c); return true;
        case Kind::Lift: sim_.inputs().lift(c.a); return true;
        case Kind::Tap:
            // Long enough for the menus' loop to see the press, and for the
            // screen it opens to be painted before the next command.
            sim_.inputs().touch(0, c.a, c.b);
            sim_.pause(kTapHold);
            sim_.inputs().lift(0);
            sim_.pause(kTapAnswer);
            // The result is dropped: a tap that does not settle in time goes on without the
            // message a sync command gives.
            sim_.sync(kSyncDeadline);
            return true;
        case Kind::Menu: sim_.menuGesture(); return true;
        case Kind::Sync:
            if (!sim_.sync(kSyncDeadline))
                sim_.say("line " + std::to_string(c.line) + ": sync: the program did not settle within " +
                         std::to_string(kSyncDeadline.count()) + " s; going on");
            return true;
        case Kind::Snapshot:
            // Comes before both pictures are written, so that they show the effect of the commands
            // before this one rather than an older picture.
            sim_.waitForFreshPicture();
            if (!sim_.display().writePng(snapshotPath(c.name))) {
                error = "snapshot: cannot write " + snapshotPath(c.name);
                return false;
            }
            // The panel's picture is already on disk at this point and stays there if this one
            // fails.
            if (!sim_.windowSnapshot(recordDir_ + "/" + c.name + "-window.png")) {
                error = "snapshot: cannot write the window's picture " + c.name + "-window.png";
                return false;
            }
            return true;
    }
    return true;
}
