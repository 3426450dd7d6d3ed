// Ctrl+C and a polite kill (SIGINT, SIGTERM) end the game at any moment.
#pragma once

namespace zv {

// Takes over SIGINT and SIGTERM (before the window's library, which then
// leaves them alone). While the game's loop runs, the first one asks the
// game to close at its next event pump, as the close box does, so a
// recording gets its end mark; a second one, or one at any other time
// (starting up, writing at the end, a dialog nobody answers), ends the
// process at once, removing the temporary files of writes under way.
void InstallStopSignals();
// Whether a first signal should only ask (true while the game's loop runs).
void SetStopPolitely(bool politely);
// Asks for a close as the first signal does (safe in a signal handler).
void RequestStop();
// True once for each request: the caller closes the game.
bool TakeStopRequest();

}  // namespace zv
