// Arbitrary bytes as a script file: plain text in txt\ or (first byte odd)
// packed data in SCR\, loaded twice through the whole loader: the reading or
// unpacking, the line reader, labels, macros and the fallback script.
//
// The script sources are compiled into this target so that they carry the
// fuzzer's coverage and the address checks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../src/script/CommandHandlers.cpp"
#include "../src/script/CommandTable.cpp"
#include "../src/script/ScriptArgs.cpp"
#include "../src/script/ScriptExpr.cpp"
#include "../src/script/ScriptFault.cpp"
#include "../src/script/ScriptLexer.cpp"
#include "../src/script/ScriptLineReader.cpp"
#include "../src/script/ScriptLoader.cpp"
#include "../src/script/ScriptNode.cpp"
#include "../src/script/ScriptState.cpp"
#include "../src/script/ScriptText.cpp"
#include "../src/script/SjisWidth.cpp"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "script/ScriptLoader.h"
#include "script/ScriptState.h"

namespace {

std::string g_dir;

void Prepare() {
  char tmpl[] = "/tmp/zel-script-fuzz-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  g_dir = tmpl;
  mkdir((g_dir + "/txt").c_str(), 0755);
  mkdir((g_dir + "/SCR").c_str(), 0755);
  plat::SetGameFolder(g_dir);
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  if (size && write(fd, data, size) != ssize_t(size)) std::abort();
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zel;
  static bool prepared = (Prepare(), true);
  (void)prepared;
  if (size == 0) return 0;
  bool packed = data[0] & 1;
  unlink((g_dir + "/txt/F.TXT").c_str());
  unlink((g_dir + "/SCR/F.scr").c_str());
  Write(g_dir + (packed ? "/SCR/F.scr" : "/txt/F.TXT"), data + 1, size - 1);
  ScriptMode = data[0] & 2;
  const char* label = (data[0] & 4) ? "START" : "A";
  LoadScriptFile("F", label);
  LoadScriptFile("F", label);
  FreeScriptTables();
  plat::ClearHeadlessBoxLog();
  return 0;
}
