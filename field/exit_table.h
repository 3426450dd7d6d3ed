// The exit table as data: the rows of field/exit_rows.inc, looked up by the
// field step when the hero arrives on an exit cell.
#pragma once
#include <cstdint>
#include <span>

namespace zv {

enum class ExitKind : uint8_t { Load, LoadAs, LoadRough, Move, Corner, Fixed, Rescue };

struct ExitRow {
  int16_t map, x1, x2, y;  // cells x1..x2 of row y; y = -1: any row
  ExitKind kind;
  int16_t a, dx, dy, facing, vx, vy;  // what each kind makes of them: exit_rows.inc
};

// Every row, in the order they are tried.
std::span<const ExitRow> ExitRows();
// The first row that holds cell (x, y) of map `map` (7 shares the rows of 6,
// 11 those of 10), or nullptr.
const ExitRow* FindExitRow(int map, int x, int y);

}  // namespace zv
