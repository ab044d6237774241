// Arbitrary bytes as script text: the line reader cuts them into lines, and
// every line goes through the keyword lookup, the argument parser, the
// expression evaluator and the condition evaluator. Nothing may read or write
// outside its buffers, whatever the bytes.
//
// The script sources are compiled into this target (instead of being taken from
// the engine library) so that they carry the fuzzer's coverage and the address
// checks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../src/script/CommandHandlers.cpp"
#include "../src/script/CommandTable.cpp"
#include "../src/script/ScriptArgs.cpp"
#include "../src/script/ScriptExpr.cpp"
#include "../src/script/ScriptFault.cpp"
#include "../src/script/ScriptLexer.cpp"
#include "../src/script/ScriptLineReader.cpp"
#include "../src/script/ScriptNode.cpp"
#include "../src/script/ScriptState.cpp"
#include "../src/script/ScriptText.cpp"
#include "../src/script/SjisWidth.cpp"
#include "platform/msgbox.h"
#include "script/CommandTable.h"
#include "script/ScriptArgs.h"
#include "script/ScriptExpr.h"
#include "script/ScriptLineReader.h"
#include "script/ScriptState.h"

namespace {

void Prepare() {
  using namespace zel;
  AppendPredefinedScriptNames();
  int32_t i = 3;
  float f = 1.5f;
  AppendNode(&ScriptVarList, "i", NODE_INT, &i, nullptr);
  AppendNode(&ScriptVarList, "f", NODE_FLOAT, &f, nullptr);
  AppendNode(&ScriptVarList, "s", NODE_STRING, "text", nullptr);
  AppendNode(&ScriptVarList, "q", NODE_LIST, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zel;
  static bool prepared = (Prepare(), true);
  (void)prepared;
  if (size == 0) return 0;
  ScriptMode = data[0] & 2;
  std::vector<char> text(data + 1, data + size);
  text.push_back(0);
  std::vector<char> line(kScriptLineSize);
  const char* cursor = text.data();
  while (ReadScriptLine(line.data(), &cursor)) {
    const char* p = line.data();
    char keyword[kKeywordMax + 1];
    int stop;
    if (LookupCommand(keyword, &p, CommandNameTable, &stop) >= kFirstParsedCommand)
      ParseArgList(&p, CommandArgValues, CommandArgTypes);
    p = line.data();
    ParseArgList(&p, CommandArgValues, CommandArgTypes);
    p = line.data() + (line[0] == '%');
    EvalExpression(&p);
    p = line.data() + (line[0] == '^');
    EvalCondition(&p);
    plat::ClearHeadlessBoxLog();
  }
  plat::ClearHeadlessBoxLog();
  return 0;
}
