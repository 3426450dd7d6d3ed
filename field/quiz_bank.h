// The quiz master's bank of true-or-false statements about the game itself.
#pragma once
#include <string>

namespace zv {
struct Game;

inline constexpr int kQuizBankSize = 59;

// One statement as it is put to the player: the marked-up text and which key
// is right (0 means ○ is right, 1 means × is right).
struct QuizStatement {
  std::string text;
  int answer = 1;
};

// Builds statement `question` (1..59) for the j-th question of a run, drawing
// its option where it has one. Unknown numbers give an empty text with × right.
QuizStatement BuildQuizStatement(Game& g, int question, int j);

}  // namespace zv
