// The four ways to walk or face, and the codes other parts of the game keep
// them in. The code works in Direction; the conversions below give the number
// each stored place has always held, so the state and the saves read the same.
//
//   sprite-sheet row (HeroFacing, a person's facing): 0 down, 1 up, 2 left,
//     3 right; rows from 4 on are poses, not directions
//   step code (the field's RequestedDirection): the positions on a clock face
//     of eight, 1 up, 3 right, 5 down, 7 left; 0 for none
//   key flag: the keypad arrows, 2 down, 4 left, 6 right, 8 up
#pragma once
#include <cstdint>
#include <optional>

#include "state/keys.h"

namespace zv {

enum class Direction { Up, Right, Down, Left };

// One cell's step in the direction, in map cells (y grows downwards).
constexpr int StepX(Direction d) { return d == Direction::Right ? 1 : d == Direction::Left ? -1 : 0; }
constexpr int StepY(Direction d) { return d == Direction::Down ? 1 : d == Direction::Up ? -1 : 0; }

// ---- sprite-sheet rows

constexpr int16_t FacingRow(Direction d) {
  switch (d) {
    case Direction::Down: return 0;
    case Direction::Up: return 1;
    case Direction::Left: return 2;
    case Direction::Right: return 3;
  }
  return 0;
}

// The direction a row shows; none for a pose row.
constexpr std::optional<Direction> FacingOfRow(int row) {
  switch (row) {
    case 0: return Direction::Down;
    case 1: return Direction::Up;
    case 2: return Direction::Left;
    case 3: return Direction::Right;
    default: return std::nullopt;
  }
}

// ---- step codes

constexpr int16_t kNoStep = 0;

constexpr int16_t StepCode(Direction d) {
  switch (d) {
    case Direction::Up: return 1;
    case Direction::Right: return 3;
    case Direction::Down: return 5;
    case Direction::Left: return 7;
  }
  return kNoStep;
}

// The direction of a step code; none for 0 or anything else.
constexpr std::optional<Direction> DirectionOfStep(int code) {
  switch (code) {
    case 1: return Direction::Up;
    case 3: return Direction::Right;
    case 5: return Direction::Down;
    case 7: return Direction::Left;
    default: return std::nullopt;
  }
}

// ---- keys

constexpr key::KeyFlag ArrowKey(Direction d) {
  switch (d) {
    case Direction::Up: return key::Up;
    case Direction::Right: return key::Right;
    case Direction::Down: return key::Down;
    case Direction::Left: return key::Left;
  }
  return key::Up;
}

}  // namespace zv
