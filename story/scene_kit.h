// The small vocabulary the scripted scenes are written in: lines, walks,
// poses, flashes and reveals on the field view.
#pragma once
#include <functional>
#include <string>

#include "state/direction.h"

namespace zv {
struct Game;

namespace scene {

// Off the view: where a scene parks its actor when nobody should see it.
constexpr int kHiddenY = 300;

// A narrated or spoken line in the message window.
void Say(Game& g, const std::string& text);
// The specialty as the hero names it.
std::string SpecialtyName(const Game& g);
// The first character of the hero's name (his name may be one character).
std::string FirstChar(const std::string& name);

// One pass of a scene: compose the view and wait a frame.
void Frame(Game& g);
// Composes into DISPLAY only, so that a reveal can bring the picture in.
void PrepareView(Game& g);
// Composes, then reveals the play area (screen effect 1).
void Reveal(Game& g);
// Rebuilds the map layer at the current view.
void Rebuild(Game& g);
// Moves the view (and fixes the camera there when `fix`); rebuilds.
void SetView(Game& g, int vx, int vy, bool fix);
void SetHero(Game& g, int x, int y, Direction facing, int frame = 0);
void HideActor(Game& g);
void SetActor(Game& g, int x, int y, int col, int row = 0);

// Walks the hero one cell at a time in `direction` until `done` holds while
// he stands still. A wall, a person, an exit or a warp ahead ends the walk
// where he is.
void Walk(Game& g, Direction direction, const std::function<bool()>& done);
// Walks a given number of cells.
void WalkCells(Game& g, Direction direction, int cells);

// The white flash of a blow, with its sound.
void Flash(Game& g);
// Moves the actor by (dx, dy) per pass until `done`, composing each pass.
void MoveActor(Game& g, int dx, int dy, const std::function<bool()>& done);
// Sound effect `sound` on every second of `count` waits of `ms`.
void Rumble(Game& g, int sound, int count, int ms);

}  // namespace scene
}  // namespace zv
