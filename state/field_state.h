// The map around the hero: position, view, camera limits, motion and ground.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "state/direction.h"

namespace zv {

// Everything one composed field frame depends on: the newest version among
// the pictures it reads, the versions of DISPLAY and MSCREEN it left behind,
// and the variables that place things. When none of it changed the frame on
// the screen is already the one that composing would draw.
struct FieldViewInputs {
  uint64_t pictures = 0, display = 0, screen = 0;
  std::array<int16_t, 26> place{};
  bool operator==(const FieldViewInputs&) const = default;
};

// A person or thing standing on the map.
struct MapObject {
  int16_t x = 0, y = 0, facing = 0, sheet = 0, frame = 0, homeFacing = 0;
};

struct FieldState {
  int16_t MapNumber = 0;
  int16_t ViewX = -1, ViewY = 35;
  int16_t HeroPxX = 160, HeroPxY = 160;
  int16_t CameraMinX = 0, CameraMinY = 0, CameraMaxX = 0, CameraMaxY = 0;
  int16_t MapBgm = 0;
  int16_t HeroFacing = 0, HeroFrame = 0;
  int16_t Motion[11] = {};
  int16_t StepCounter = 0;
  int16_t MoveDX = 0, MoveDY = 0;
  int16_t RoughGround = 0;
  int16_t CoverActive = 0, CoverPhase = 0, CoverTile = 0, CoverPxX = 0, CoverPxY = 0;
  int16_t OnMagicCircle = 0;
  int16_t BgOffsetX = 0, BgOffsetY = 0;
  int16_t LayerOffsetX = 32, LayerOffsetY = 32;
  int16_t SceneActorX = 0, SceneActorY = 0, SceneActorRow = 0, SceneActorCol = 0;

  int16_t ControlsRotated = 0;
  // Named slots of Motion[]: frames left in a step, 0 idle / 1 sprite walks /
  // 2 view scrolls, requested direction (a step code, see state/direction.h),
  // the foot used last, and progress through the forest's corner walk.
  int16_t& StepFramesLeft() { return Motion[0]; }
  int16_t& MotionPhase() { return Motion[1]; }
  int16_t& RequestedDirection() { return Motion[6]; }
  int16_t& FootToggle() { return Motion[7]; }
  int16_t& ForestProgress() { return Motion[9]; }
  // Switches of the scenes' actor: non-zero while the princess goes with him
  // (she is the actor leaving the throne room, or carried off in his arms),
  // 1 while he grows out of a point, and one no scene sets any more, cleared
  // with the others.
  int16_t& ActorWithPrincess() { return Motion[2]; }
  int16_t& ActorGrowing() { return Motion[3]; }
  int16_t& SpareSceneSwitch() { return Motion[10]; }
  int16_t BgPictureOfMap[16] = {0, 1, 0, 0, 1, 1, 0, 1, 6, 2, 6, 6, 3, 1, 1, 1};
  MapObject ObjectTable[31];
  FieldViewInputs lastFieldView;
  bool fieldViewShown = false;
  // The version of the map layer's mask as it was last built (whole cells):
  // while it is unchanged the composition reads one row of each cell row.
  uint64_t layerMaskVersion = 0;

  // 256 x 256 cells, row-major (index y * 256 + x).
  std::vector<uint8_t> TileMap = std::vector<uint8_t>(65536, 0);
  std::vector<uint8_t> ObjectGrid = std::vector<uint8_t>(65536, 0);
  uint8_t& Tile(int x, int y) { return TileMap[static_cast<size_t>((y & 255) * 256 + (x & 255))]; }
  uint8_t& Object(int x, int y) { return ObjectGrid[static_cast<size_t>((y & 255) * 256 + (x & 255))]; }
};

}  // namespace zv
