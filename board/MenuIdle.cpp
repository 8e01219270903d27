#include "board/MenuIdle.h"

#include <utility>

namespace board {
namespace {

MenuIdle& idleStorage() {
    static MenuIdle idle;
    return idle;
}

}  // namespace

void setMenuIdle(MenuIdle idle) { idleStorage() = std::move(idle); }

void menuIdle() {
    const MenuIdle& idle = idleStorage();
    if (idle) idle();
}

}  // namespace board
