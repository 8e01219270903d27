#pragma once
// What the menu loop does between its passes.
//
// The idle step runs after every pass. On the instrument it does nothing;
// the simulator counts the passes there and ends menu mode there when it
// shuts a run down, on the loop's own thread, and tests look in on the
// screens there.
//
// The rest follows a pass in which the window kit had nothing to do. The
// menu loop has no other pause, so without it an open, untouched menu
// would keep the core busy for nothing; by default it sleeps about a
// millisecond, which is still far more often than the panel reports a touch
// and short enough that a fret played in menu mode sounds at once.

#include <functional>

namespace board {

using MenuIdle = std::function<void()>;

// Replaces the idle step; an empty function restores doing nothing.
void setMenuIdle(MenuIdle idle);
// Runs the idle step (called by the window kit's port once per pass).
void menuIdle();

// How long the default rest sleeps.
inline constexpr unsigned kMenuRestMicroseconds = 1000;

// Replaces the rest; an empty function restores the default sleep.
void setMenuRest(MenuIdle rest);
// Runs the rest (called by the menu loop after a pass without work).
void menuRest();

}  // namespace board
