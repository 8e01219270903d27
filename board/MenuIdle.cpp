/*
 * Holds two replaceable steps in function-local statics, made on first use, and runs them on the
 * calling thread. There is no lock, so a step must not be replaced while another thread runs it.
 */
#include "board/MenuIdle.h"

#include <chrono>
#include <thread>
#include <utility>

namespace board {
namespace {

MenuIdle& idleStorage() {
    static MenuIdle idle;
    return idle;
}

MenuIdle& restStorage() {
    static MenuIdle rest;
    return rest;
}

}  // namespace

void setMenuIdle(MenuIdle idle) { idleStorage() = std::move(idle); }

void menuIdle() {
    const MenuIdle& idle = idleStorage();
    if (idle) idle();
}

void setMenuRest(MenuIdle rest) { restStorage() = std::move(rest); }

void menuRest() {
    const MenuIdle& rest = restStorage();
    if (rest)
        rest();
    else
        std::this_thread::sleep_for(std::chrono::microseconds(kMenuRestMicroseconds));
}

}  // namespace board
