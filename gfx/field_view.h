// Drawing the field: the 11 x 11 map layer and the composed view.
#pragma once
#include <cstdint>

namespace zv {
struct Game;

// Rebuilds the map layer around (viewX, viewY) and composes one frame into
// DISPLAY (not onto the screen).
void BuildMapLayer(Game& g, int16_t& viewX, int16_t& viewY);
// Composes background, layer, scene actors, hero and covering cell, and shows it.
void ComposeFieldView(Game& g);
// Puts object `index` on the map.
void PlaceObject(Game& g, int index, int sheet, int x, int y, int facing);

}  // namespace zv
