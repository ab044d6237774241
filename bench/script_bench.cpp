// The interpreter's front end: the expression and condition evaluators, the
// keyword lookup with the argument parser, and the line reader and loader on a
// large generated script.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/msgbox.h"
#include "script/CommandTable.h"
#include "script/ScriptArgs.h"
#include "script/ScriptExpr.h"
#include "script/ScriptLineReader.h"
#include "script/ScriptLoader.h"
#include "script/ScriptState.h"

namespace {

using namespace zel;

// Fills the interpreter's global variable list for the benchmarks that evaluate script text. The
// list outlives each benchmark and the functions may be entered many times, so the static guard
// keeps the names from being appended twice.
void PrepareVariables() {
  static bool done = false;
  if (done) return;
  done = true;
  AppendPredefinedScriptNames();
  const char* names[] = {"a", "b", "c", "count", "score", "flag"};
  for (int i = 0; i < 6; ++i) {
    // Gives a = 3, b = 10, c = 17, count = 24, score = 31 and flag = 38.
    int32_t v = 3 + i * 7;
    AppendNode(&ScriptVarList, names[i], NODE_INT, &v, nullptr);
  }
  float f = 2.5f;
  AppendNode(&ScriptVarList, "ratio", NODE_FLOAT, &f, nullptr);
  AppendNode(&ScriptVarList, "name", NODE_STRING, "アキラ", nullptr);
}

const char* const kExpressions[] = {
    "%a*3+(%b-7)/2&0xFF", "%count+1", "(%score`2)%1000-%flag", "!ratio*10+%c", "~0^%a|%b", "1+2*3-4/2+5%3",
};

void BM_EvalExpression(benchmark::State& state) {
  PrepareVariables();
  for (auto _ : state) {
    for (const char* e : kExpressions) {
      // The evaluator takes the address of the pointer and may move it, so it gets a copy and the
      // table entry keeps pointing to the start of the text.
      const char* p = e;
      benchmark::DoNotOptimize(EvalExpression(&p));
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(std::size(kExpressions)));
}
BENCHMARK(BM_EvalExpression);

// Each text ends with the closing bracket, as it would after "if(". With the values from
// PrepareVariables all five hold: for instance 24 < 100, 2.5 >= 2.5 and 10 != 17.
const char* const kConditions[] = {"%a==3)", "%count<100)", "!ratio>=2.5)", "$name==\"アキラ\")", "%b!=%c)"};

void BM_EvalCondition(benchmark::State& state) {
  PrepareVariables();
  for (auto _ : state) {
    for (const char* c : kConditions) {
      const char* p = c;
      benchmark::DoNotOptimize(EvalCondition(&p));
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(std::size(kConditions)));
}
BENCHMARK(BM_EvalCondition);

const char* const kCommands[] = {
    "chon(1,\"chara01\",CENTER,0,0,1)",
    "wnd(0,TXT,24,16,4,0,4,30)",
    "bgmon(\"bgm01\",0)",
    "ud(1,300)",
    "fnt(20,0xFFFFFF,2,0x000000)",
    "seon(%a,1,2)",
};

void BM_LookupAndParseArgs(benchmark::State& state) {
  PrepareVariables();
  for (auto _ : state) {
    for (const char* c : kCommands) {
      const char* p = c;
      // One more than the longest keyword, for the terminating zero.
      char keyword[kKeywordMax + 1];
      int stop;
      // The lookup must come first: both calls share p, and the argument parser carries on from
      // where the lookup left it. The parsed values go into global arrays, so each command
      // overwrites those of the one before.
      benchmark::DoNotOptimize(LookupCommand(keyword, &p, CommandNameTable, &stop));
      ParseArgList(&p, CommandArgValues, CommandArgTypes);
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(std::size(kCommands)));
}
BENCHMARK(BM_LookupAndParseArgs);

// A script of about 100,000 lines of every kind, in CP932 with CR LF.
const std::string& LargeScript(int* lineCount) {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid and later benchmarks don't pay for building it again.
  static std::string text;
  static int lines = 0;
  if (text.empty()) {
    text = "::START\r\nnop\r\n";
    lines = 2;
    for (int i = 0; i < 10000; ++i) {
      std::string n = std::to_string(i);
      text += "# scene " + n + "\r\n";
      text += ":l" + n + "\r\n";
      text += "  chon(1, \"chara" + n + "\", CENTER, 0)\r\n";
      text += "[アキラ]「今日は" + n + "回目だね。」\r\n";
      text += "そうだね。\\n続けて書く。\r\n";
      text += "\r\n";
      text += "%count += (%a * 3) % 7\r\n";
      text += "^if(%count >= 100)\r\n";
      text += "/はい/いいえ//\r\n";
      text += "^endi\r\n";
      text += "$name = \"アキラ\" + $name\r\n";
      lines += 10;  // the comment line gets none; the two message lines join
    }
    text += "::END\r\n";
    ++lines;
  }
  // Callers that don't need the count may pass null.
  if (lineCount) *lineCount = lines;
  return text;
}

void BM_ReadScriptLine(benchmark::State& state) {
  int lines = 0;
  const std::string& text = LargeScript(&lines);
  std::vector<char> line(kScriptLineSize);
  for (auto _ : state) {
    // Reset for every iteration because ReadScriptLine advances it; otherwise only the first pass
    // would read anything.
    const char* cursor = text.c_str();
    int n = 0;
    while (ReadScriptLine(line.data(), &cursor)) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ReadScriptLine)->Unit(benchmark::kMillisecond);

// The whole load of that script from the text folder: reading, lines, labels.
void BM_LoadScriptFile(benchmark::State& state) {
  int lines = 0;
  const std::string& text = LargeScript(&lines);
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/zel-script-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string dir = tmpl;
  // The game folder is a process-wide setting, so it is remembered here and put back after the
  // loop.
  std::string saved = plat::GetGameFolder();
  mkdir((dir + "/txt").c_str(), 0755);
  int fd = open((dir + "/txt/BIG.TXT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A short write counts as a failure too, so a truncated script is never measured.
  bool written = fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
  if (fd >= 0) close(fd);
  plat::SetGameFolder(dir);
  // No return here: after SkipWithError the loop below runs zero times, and control still reaches
  // the clean-up that restores the folder and deletes the files.
  if (!written) state.SkipWithError("cannot write the script");
  for (auto _ : state) benchmark::DoNotOptimize(LoadScriptFile("BIG", "START"));
  state.SetItemsProcessed(state.iterations() * lines);
  // The loader fills global lists, which are emptied so that this large script doesn't stay behind
  // for other benchmarks.
  FreeNodeList(&ScriptLineList);
  FreeNodeList(&SectionLabelList);
  FreeNodeList(&LocalLabelList);
  plat::ClearHeadlessBoxLog();
  plat::SetGameFolder(saved);
  // FTW_DEPTH visits a folder after its contents, so each directory is empty when remove() reaches
  // it. FTW_PHYS keeps the walk from following symbolic links out of the temporary folder, and 16
  // limits the directories held open at once.
  nftw(
      dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
      FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_LoadScriptFile)->Unit(benchmark::kMillisecond);

}  // namespace
