// The surfaces of the game window and the picture sets loaded at start-up.
#pragma once
#include <array>
#include <cstdint>

#include "base/surface.h"

namespace zv {

// How the message window types and ends a message. The window keeps the
// pace it was last told (Game::MessageWindowPace); it knows nothing of why.
enum class MessagePace : uint8_t {
  Field,   // the slower speeds; the last page waits for Z or X
  Battle,  // the quicker speeds; the last page closes by itself after 600 ms
};

// A window-frame surface (status, menu, message): drawn over the screen at
// its own place, shown or hidden, cleared back to its frame picture.
struct FrameSurface {
  Surface pic;
  Surface frame;  // the picture shown after a clear
  int x = 0, y = 0;
  bool visible = false;
};

struct ScreenState {
  Surface MSCREEN{473, 387};
  int MscreenX = 0, MscreenY = 0;
  Surface DISPLAY{288, 288};
  Surface MASTER{352, 352};
  Surface MASTER2{352, 352};
  FrameSurface STWI, MENUW, MESW;
  // QB colour of the main window's background around the screen (some
  // battle effects flash it).
  int16_t WindowBackColour = 0;
  // How messages are typed and closed; changed only by SetInBattle, so it
  // always agrees with the battle flag.
  MessagePace MessageWindowPace = MessagePace::Field;

  Surface LOGOO, PART, AMAP;
  std::array<Surface, 28> PL, PLM;
  std::array<Surface, 30> TOKU, TOKUM;
  std::array<Surface, 27> EN, ENM;
  std::array<Surface, 9> HAI;
  std::array<Surface, 7> HAIK;
};

}  // namespace zv
