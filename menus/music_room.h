#pragma once

namespace zv {
struct Game;
// The jukebox: plays any piece of the game's music until the player leaves.
void MusicRoom(Game& g);
}  // namespace zv
