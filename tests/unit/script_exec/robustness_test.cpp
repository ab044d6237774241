// Scripts made of random lines, broken ones included, run to their end or a
// step limit: no line may crash the interpreter or leave a block allocated.
#include <random>

#include "exec_fixture.h"

namespace zel::test {
namespace {

// Supplies the lines from which random scripts are put together. Valid statements stand beside
// block markers without partners and statements cut off in the middle, and the test steps through
// whatever order comes up. Results are not compared: what counts is that each step returns, that
// the macro depth keeps its limit, and that the fixture's teardown finds no live blocks.
const char* const kLinePool[] = {
    "^if(%a==1)",
    "^elif(%a<2)",
    "^else",
    "^endi",
    "^sw(%a)",
    "^sw($s)",
    "^case(1)",
    "^case(\"x\")",
    "^df",
    "^ends",
    "^wh(%a<3)",
    "^endw",
    "^cont",
    "^brk",
    "^jp(L1)",
    "^jsb(L1)",
    "^ret",
    "^go(.SEC)",
    "^gsb(.SEC)",
    "^go(OTHER)",
    "^gsb(OTHER.SUB)",
    "^go($s)",
    ":L1",
    "::SEC",
    "%a+=1",
    "%a=0",
    "%a/=0",
    "%a`=%a",
    "$s+=\"xy\"",
    "$s=$s+$s",
    "あいう",
    "[名前]あ",
    "[\\ss]あ\\ss\\ss",
    "あ\\f",
    "/あ/い//",
    "/あ",
    ">1",
    ">%a",
    "var%a,$s,!f",
    "que(\"q\",1)",
    "deque(\"q\")",
    "enque(\"q\",2,\"a\")",
    "pop(\"q\")",
    "push(\"q\",3)",
    "global(%g,%a)",
    "global($h,$s)",
    "global(!f,1.5)",
    "def名前\"x\"",
    "M",
    "N",
    "",
    "^endm",
    "%reg+=1",
    "^",
    "^(",
    "^if(",
    "^sw(",
    "^case(",
    "!f=1",
    "\\",
    "[",
    "[\\",
    "/",
    "//",
    ">",
    "%",
    "$",
    "global(",
    "deque",
    "que(",
};

class Robustness : public ExecTest {};

TEST_F(Robustness, RandomScriptsRunSafely) {
  // The fixed seed gives the same scripts on each run, so a failure can be repeated. Changing the
  // pool or the order of the draws changes all scripts after that point.
  std::mt19937 rng(1234);
  auto pick = [&] { return kLinePool[rng() % (sizeof kLinePool / sizeof *kLinePool)]; };
  for (int script = 0; script < 300; ++script) {
    Fresh();
    // Gives the jumps and calls to OTHER a real target, so that changing files is exercised too.
    WriteScript("OTHER", {"::START", "%a+=1", "::SUB", "^ret", "::END"});
    // ^go($s) finds a usable target as long as no random line has altered $s.
    std::vector<std::string> body = {"var%a,$s,!f", "$s=\".SEC\""};
    for (int i = 5 + int(rng() % 40); i > 0; --i) body.push_back(pick());
    std::vector<std::string> macros = {"^macro(\"M\")"};
    for (int i = int(rng() % 8); i > 0; --i) macros.push_back(pick());
    macros.insert(macros.end(), {"^endm", "^macro(\"N\")", "M"});
    // In about half the scripts N has no ^endm and must end with its last line.
    if (rng() % 2) macros.push_back("^endm");
    Load(body, {}, macros);
    // Random jumps and loops may go on forever, so the step limit is a normal way to finish.
    for (int step = 0; step < 2000 && !IsScriptHalted(); ++step) {
      // Typing and choices count as done at once, and the number of windows changes under the
      // script, so a selected window may cease to exist between two lines.
      ScenePresentRecorder().pendingState = PND_NONE;
      ScenePresentRecorder().windowCount = int(rng() % 3);
      ExecuteScriptLine(FindInnermostFrame());
      ASSERT_LE(MacroDepth(), kMaxMacroDepth);
    }
  }
}

}  // namespace
}  // namespace zel::test
