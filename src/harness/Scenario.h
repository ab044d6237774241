// The harness's scenario language: one command a line, '#' starts a comment,
// times in virtual milliseconds, coordinates in the 800 x 600 picture.
#pragma once

#include <string>
#include <vector>

namespace harness {

enum class Op {
  Wait,    // a = ms
  Move,    // a, b = x, y
  Click,   // left press, 50 ms, release at (a, b)
  RClick,  // right press, 50 ms, release at (a, b)
  Press,   // key press, 50 ms, release
  Down,
  Up,
  Wheel,   // a = +1 up, -1 down
  Menu,    // a = item id
  Answer,  // a = IDOK ... IDNO
  Shot,    // text = file name inside OUT_DIR
  Close,
};

struct Command {
  Op op;
  int a = 0;
  int b = 0;
  std::string text;  // key name or file name
  int line = 0;      // 1-based line in the scenario
};

// Parses a whole scenario. On a malformed line returns false and sets *error
// to "line N: what is wrong".
bool ParseScenario(const std::string& source, std::vector<Command>* out, std::string* error);

// True for the key names a scenario may use (GDK names).
bool IsScenarioKeyName(const std::string& name);

// The message-box answer word ("ok", "yes", ...) for a result id, and back; 0 / "" when unknown.
int AnswerFromWord(const std::string& word);
const char* WordFromAnswer(int answer);

}  // namespace harness
