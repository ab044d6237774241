/*
 * Turns scenario text into a list of commands, using fixed tables of key names and answer words.
 * ParseScenario cuts the comment off each line, splits the rest into words, and checks the number
 * and range of the arguments before it appends a Command. The first bad line ends the parse. Both
 * answer lookups read the same table, so the two directions cannot drift apart.
 */
#include "harness/Scenario.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace harness {
namespace {

const char* const kNamedKeys[] = {
    "Return", "KP_Enter", "space",   "Escape",    "Up",   "Down", "Left",     "Right",   "Shift_L",
    "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Page_Up", "Page_Down", "Home", "End",
    "Tab",     "BackSpace", "Delete",  "Insert",
};

struct AnswerWord {
  const char* word;
  int id;
};
// The ids start at 1, which leaves 0 free to mean an unknown word.
const AnswerWord kAnswers[] = {
    {"ok", 1}, {"cancel", 2}, {"abort", 3}, {"retry", 4}, {"ignore", 5}, {"yes", 6}, {"no", 7},
};

// Takes a whole decimal word within lo..hi; on failure *out keeps its value.
bool ParseInt(const std::string& s, int lo, int hi, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno only on overflow and never clears it, so an old value would look like a
  // failure.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // The end pointer must reach the terminator, so "12x" fails. The range check comes before the
  // narrowing, so the value fits an int.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

// A shot's name is a plain file name: it must stay inside OUT_DIR.
bool IsPlainFileName(const std::string& s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (char c : s)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace

bool IsScenarioKeyName(const std::string& name) {
  if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
    return true;
  // Lets F1 to F12 through; F13 fails the range and goes on to the table, which does not hold it.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    if (ParseInt(name.substr(1), 1, 12, &n)) return true;
  }
  for (const char* k : kNamedKeys)
    if (name == k) return true;
  return false;
}

int AnswerFromWord(const std::string& word) {
  for (const auto& a : kAnswers)
    if (word == a.word) return a.id;
  return 0;
}

const char* WordFromAnswer(int answer) {
  for (const auto& a : kAnswers)
    if (answer == a.id) return a.word;
  return "";
}

bool ParseScenario(const std::string& source, std::vector<Command>* out, std::string* error) {
  out->clear();
  std::istringstream in(source);
  std::string raw;
  int lineNo = 0;
  // Commands from the lines before the bad one stay in *out, so callers must go by the return
  // value.
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    // Counted before blank lines are skipped, so that the number matches the source text.
    ++lineNo;
    size_t hash = raw.find('#');
    // The cut falls at the first '#', even inside a word: "shot a#1" reads as "shot a".
    if (hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    // Splitting on white space also drops the CR of a CR LF line end.
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    Command c;
    c.line = lineNo;
    const std::string& op = w[0];
    // n leaves out the command word itself. This test must come first in each condition, because
    // w[1] and w[2] exist only once it has passed.
    auto want = [&](size_t n) { return w.size() == n + 1; };
    if (op == "wait") {
      if (!want(1) || !ParseInt(w[1], 0, INT_MAX, &c.a)) return fail("wait takes one time in ms");
      c.op = Op::Wait;
    } else if (op == "move" || op == "click" || op == "rclick") {
      if (!want(2) || !ParseInt(w[1], 0, 799, &c.a) || !ParseInt(w[2], 0, 599, &c.b))
        return fail(op + " takes X (0-799) and Y (0-599)");
      c.op = op == "move" ? Op::Move : op == "click" ? Op::Click : Op::RClick;
    } else if (op == "press" || op == "down" || op == "up") {
      if (!want(1) || !IsScenarioKeyName(w[1])) return fail(op + " takes a key name");
      c.op = op == "press" ? Op::Press : op == "down" ? Op::Down : Op::Up;
      c.text = w[1];
    } else if (op == "wheel") {
      if (!want(1) || (w[1] != "up" && w[1] != "down")) return fail("wheel takes up or down");
      c.op = Op::Wheel;
      c.a = w[1] == "up" ? 1 : -1;
    } else if (op == "menu") {
      if (!want(1) || !ParseInt(w[1], 0, 65535, &c.a)) return fail("menu takes an item id");
      c.op = Op::Menu;
    } else if (op == "answer") {
      // The assignment doubles as the test: an unknown word gives 0.
      if (!want(1) || !(c.a = AnswerFromWord(w[1])))
        return fail("answer takes ok, cancel, yes, no, abort, retry or ignore");
      c.op = Op::Answer;
    } else if (op == "shot") {
      if (!want(1) || !IsPlainFileName(w[1])) return fail("shot takes a file name");
      c.op = Op::Shot;
      c.text = w[1];
    } else if (op == "close") {
      if (!want(0)) return fail("close takes nothing");
      c.op = Op::Close;
    } else {
      return fail("unknown command '" + op + "'");
    }
    out->push_back(c);
  }
  return true;
}

}  // namespace harness
