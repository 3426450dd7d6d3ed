// TEMPORARY stand-in; delete when field/quiz.cpp is written.
#include "field/quiz.h"

namespace zv {
int16_t QuizGame(Game&, int) { return 0; }
}  // namespace zv
