// Waiting: the only place that reads the clock, pumps the platform's events
// and presents the window. Everything above waits through WaitMs.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// Waits `ms` of the game's milliseconds, pumping events all along; a
// negative wait only pumps once. The keys are looked at after it returns.
void WaitMs(Game& g, int ms);
// The game's millisecond clock: the platform's, running faster while
// fast-forward is held. Every wait and the frame padding read this one.
uint32_t GameMillis(Game& g);
bool FastForwarding(const Game& g);
// How many times faster than real time fast-forward runs: 2, 4 or 8.
int FastForwardSpeed(const Game& g);
// Whether the window shows the fast-forward mark: in play, or while a
// recording or a replay is paced faster.
bool FastForwardShown(Game& g);
// Takes the platform's events (keys, menu commands, closing), runs the
// one-second timer and presents the window.
void PumpEvents(Game& g);

// A key pressed or released: the game's keys set their flags (short taps
// kept until the game has looked), Tab holds or toggles fast-forward, others
// go up.
void KeyDown(Game& g, int key);
void KeyUp(Game& g, int key);

}  // namespace zv
