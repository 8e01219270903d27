#pragma once
// What the menu loop does when the window kit has nothing left to do in a
// pass. On the instrument: nothing, the loop runs on at once. The simulator
// paces the loop here, and ends menu mode here when it shuts a run down,
// on the loop's own thread.

#include <functional>

namespace board {

using MenuIdle = std::function<void()>;

// Replaces the idle step; an empty function restores doing nothing.
void setMenuIdle(MenuIdle idle);
// Runs the idle step (called by the window kit's port once per pass).
void menuIdle();

}  // namespace board
