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

// The marked-up page statement `s` is put on: the statement, the right answer
// when the developer switch (DebugFlags[9] = -1) shows it, and the keys'
// hint, laid out in the message window so that none of it reaches the time bar.
std::string QuizPage(Game& g, const QuizStatement& s);
// Draws the time bar across the bottom of the message window: `timeLeft`
// from 400 (full) down; below 1 it is empty.
void DrawQuizBar(Game& g, int timeLeft);

}  // namespace zv
