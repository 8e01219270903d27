/*
 * Puts fakes behind the board's shell and sleeper that log into one list, keeping commands and
 * pauses in their relative order.
 */
#include "BoardFixture.h"

#include "board/Board.h"

BoardFixture::BoardFixture() {
    board::setRoot(root.path());
    board::setShell([this](const std::string& c) {
        commands.push_back(c);
        return shellStatus;
    });
    board::setSleeper([this](unsigned seconds) { commands.push_back("<sleep " + std::to_string(seconds) + ">"); });
}

// The installed lambdas capture this, so they are replaced before the members they write to are
// destroyed.
BoardFixture::~BoardFixture() {
    link.reset();
    midiOut.reset();
    board::setRoot("/");
    board::setShell(nullptr);
    board::setSleeper(nullptr);
    board::setClock(nullptr);
}

void BoardFixture::standSerialPorts() {
    link = std::make_unique<PtyPort>(root.path() + "/dev/ttyS1");
    midiOut = std::make_unique<PtyPort>(root.path() + "/dev/ttyS2");
}
