/*
 * Finds a script by name, brings its text into ScriptTextBuffer and turns that text into node
 * lists the interpreter can walk. LoadScriptFile drives it: ReadScriptText fills the buffer,
 * ParseScriptText cuts it into numbered lines and section labels and hands macro definitions to
 * DefineMacro, and the root frame is then placed by the label's line number. When the file or
 * label is missing, the built-in script goes through the same parsing, so a position can still be
 * set. Macros outlive a load, while the line and label lists are rebuilt.
 */
#include "script/ScriptLoader.h"

#include <cstring>
#include <string>

#include "app/AppBase.h"
#include "app/CArc.h"
#include "app/CFileHandle.h"
#include "app/DebugTrace.h"
#include "app/HuffDecode.h"
#include "platform/heap.h"
#include "script/CommandTable.h"
#include "script/ScriptFault.h"
#include "script/ScriptLexer.h"
#include "script/ScriptLineReader.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {
namespace {

// A packed script of the largest text and its code tree fits in this.
constexpr size_t kPackedScriptMax = kScriptTextSize + 65536;
constexpr int kLocalLabelLastLine = 65535;
constexpr size_t kScriptNameMax = 200;

// A heap block freed when it goes out of scope.
class CHeapBlock {
 public:
  // A size of 0 still asks for one byte, so a null get() means that the allocation failed, not
  // that the file was empty.
  explicit CHeapBlock(size_t bytes)
      : m_p(static_cast<char*>(
            plat::HeapAlloc(GetApp()->GetHeap(), plat::HEAP_ZERO_MEMORY, bytes ? bytes : 1))) {}
  ~CHeapBlock() {
    if (m_p) plat::HeapFree(GetApp()->GetHeap(), 0, m_p);
  }
  CHeapBlock(const CHeapBlock&) = delete;
  CHeapBlock& operator=(const CHeapBlock&) = delete;
  char* get() const { return m_p; }

 private:
  char* m_p;
};

// A script name is one plain file name: it may not leave the script folders.
bool IsPlainScriptName(const char* name) {
  if (!name || !*name) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  size_t len = 0;
  // Steps by whole characters, since the second byte of a Shift-JIS character can have the value
  // of '\' and must not count as a separator.
  for (const char* p = name; *p; p += SjisCharLen(p)) {
    if (*p == '\\' || *p == '/' || *p == ':') return false;
    len += size_t(SjisCharLen(p));
  }
  return len <= kScriptNameMax;
}

std::string TextPath(const char* name) { return std::string("txt\\") + name + ".TXT"; }
std::string PackedPath(const char* name) { return std::string("SCR\\") + name + ".scr"; }
std::string EntryName(const char* name) { return std::string(name) + ".SCR"; }

bool OpenScript(CFileHandle* file, const std::string& path) {
  const char* folder = ScriptHost.pszProgramDir ? ScriptHost.pszProgramDir : "";
  return file->OpenDataFile(folder, path.c_str(), FILE_MODE_READ);
}

// Unpacks a packed script into ScriptTextBuffer: the text length, or -1.
int Unpack(const char* packed, size_t size) {
  return HuffDecode(reinterpret_cast<BYTE*>(ScriptTextBuffer), DWORD(kScriptTextSize),
                    reinterpret_cast<const BYTE*>(packed), DWORD(size));
}

enum ReadResult { READ_OK, READ_MISSING, READ_DAMAGED };

// Reads or unpacks the file into ScriptTextBuffer and terminates its text.
ReadResult ReadScriptText(const char* name) {
  if (!IsPlainScriptName(name)) return READ_MISSING;
  CFileHandle file;
  if (OpenScript(&file, TextPath(name))) {
    DWORD n = file.Read(ScriptTextBuffer, DWORD(kScriptTextSize));
    ScriptTextBuffer[n] = 0;
    return READ_OK;
  }
  int length = -1;
  // The first source that opens decides: a packed file that fails to unpack is reported as
  // damaged, and the archive is not tried.
  if (OpenScript(&file, PackedPath(name))) {
    uint64_t size = file.GetFullSize();
    if (size > kPackedScriptMax) size = kPackedScriptMax;
    CHeapBlock packed{size_t(size)};
    if (!packed.get()) return READ_DAMAGED;
    DWORD n = file.Read(packed.get(), DWORD(size));
    length = Unpack(packed.get(), n);
  } else {
    CArc* arc = ScriptHost.pScrArchive;
    std::string entry = EntryName(name);
    int size = arc ? arc->GetEntrySize(entry.c_str()) : -1;
    if (size < 0) return READ_MISSING;
    if (size_t(size) > kPackedScriptMax) return READ_DAMAGED;
    CHeapBlock packed{size_t(size)};
    if (!packed.get()) return READ_DAMAGED;
    int n = arc->ReadEntry(entry.c_str(), packed.get(), DWORD(size));
    if (n < 0) return READ_DAMAGED;
    length = Unpack(packed.get(), size_t(n));
  }
  if (length < 0) return READ_DAMAGED;
  ScriptTextBuffer[length] = 0;
  return READ_OK;
}

void LoadBuiltinScript() { std::memcpy(ScriptTextBuffer, kBuiltinScript, sizeof kBuiltinScript); }

// The macro name of a definition line: from its ninth character up to the first
// double quote or closing parenthesis.
std::string MacroNameOf(const char* line) {
  // The line reader has removed the blanks, so ^macro("NAME") has eight characters before the
  // name: ^macro, the parenthesis and the quote.
  size_t len = std::strlen(line);
  if (len <= 8) return std::string();
  const char* start = line + 8;
  const char* end = start;
  while (*end && *end != '"' && *end != ')') end += SjisCharLen(end);
  return std::string(start, size_t(end - start));
}

// Cuts the text into ScriptLineList, SectionLabelList and the macros.
void ParseScriptText() {
  // MacroList is not freed here, so macros of earlier files stay defined.
  FreeNodeList(&ScriptLineList);
  FreeNodeList(&SectionLabelList);
  FreeNodeList(&LocalLabelList);
  CHeapBlock scratch(kScriptLineSize);
  if (!scratch.get()) return;
  char* line = scratch.get();
  const char* cursor = ScriptTextBuffer;
  CScriptNode* lastLine = nullptr;
  CScriptNode* lastLabel = nullptr;
  int32_t n = 1;
  while (ReadScriptLine(line, &cursor)) {
    if (std::strncmp(line, "^macro", 6) == 0) {
      // A definition takes no line number: n stays as it is, and DefineMacro moves the cursor past
      // the body. When it returns 0, the body lines follow as ordinary script lines.
      DefineMacro(MacroNameOf(line).c_str(), &cursor);
      continue;
    }
    char number[12];
    CScriptNode* node =
        AppendNodeAfter(&ScriptLineList, lastLine, IntToText(number, n), NODE_STRING, line, nullptr);
    if (!node) return;  // out of memory: the text so far is the script
    lastLine = node;
    if (line[0] == ':' && line[1] == ':') {
      CScriptNode* label = AppendNodeAfter(&SectionLabelList, lastLabel, line + 2, NODE_INT, &n, nullptr);
      if (label) lastLabel = label;
      // Text after this line is not read, so macros defined below it are not stored.
      if (std::strcmp(line, "::END") == 0) return;
    }
    ++n;
  }
}

// Reads body lines at the cursor into *body up to and including "^endm".
void ReadMacroBody(CScriptNode** body, const char** cursor) {
  CHeapBlock scratch(kScriptLineSize);
  if (!scratch.get()) return;
  char* line = scratch.get();
  CScriptNode* last = LastNode(body);
  int32_t n = 1;
  // Body lines have their own numbers from 1, and the ^endm line is stored as well. A body without
  // it runs to the end of the text.
  while (ReadScriptLine(line, cursor)) {
    char number[12];
    CScriptNode* node = AppendNodeAfter(body, last, IntToText(number, n++), NODE_STRING, line, nullptr);
    if (node) last = node;
    if (std::strncmp(line, "^endm", 5) == 0) return;
  }
}

bool SameBody(CScriptNode* a, CScriptNode* b) {
  for (; a && b; a = a->m_pNext, b = b->m_pNext)
    if (std::strcmp(NodeText(a), NodeText(b)) != 0) return false;
  return !a && !b;
}

}  // namespace

// Tries the sources in the same order as ReadScriptText; the two must agree, or the answer would
// name a source the loader does not use.
int FindScriptFile(const char* name) {
  if (!IsPlainScriptName(name)) return SCRIPT_MISSING;
  CFileHandle file;
  if (OpenScript(&file, TextPath(name))) return SCRIPT_TEXT;
  if (OpenScript(&file, PackedPath(name))) return SCRIPT_PACKED;
  std::string entry = EntryName(name);
  if (ScriptHost.pScrArchive && ScriptHost.pScrArchive->FindEntry(entry.c_str()) >= 0) return SCRIPT_ARCHIVE;
  return SCRIPT_MISSING;
}

int DefineMacro(const char* name, const char** cursor) {
  std::string macroName = name;
  bool usable = true;
  // A name such as $X is replaced by the text of the string variable X during loading, so the
  // variable must be set before.
  if (name[0] == '$') {
    CScriptNode* var = FindNode(name + 1, &ScriptVarList);
    if (!var || var->m_cType != NODE_STRING) {
      ScriptFaultF(kCapMacro, "マクロ名を与える文字列変数 %s がありません。", name + 1);
      usable = false;
    } else {
      macroName = NodeText(var);
    }
  }
  if (usable && FindStringIndex(macroName.c_str(), CommandNameTable) >= 0) {
    ScriptFaultF(kCapMacro, "マクロ名にキーワード %s は使用できません。", macroName.c_str());
    return 0;
  }
  CScriptNode* existing = usable ? FindNode(macroName.c_str(), &MacroList) : nullptr;
  if (!usable || existing) {
    // The body is consumed without being stored, so that the file's lines get
    // the same numbers however often it is loaded.
    CScriptNode* body = nullptr;
    ReadMacroBody(&body, cursor);
    // Loading the same file again finds its own macros here with equal bodies, which is silent. A
    // different body is reported and the first definition stays.
    if (existing && !SameBody(static_cast<CScriptNode*>(existing->m_pValue), body))
      ScriptFaultF(kCapMacro, "マクロ名 %s は既に使用されています。", macroName.c_str());
    FreeNodeList(&body);
    return 1;
  }
  CScriptNode* macro = AppendNode(&MacroList, macroName.c_str(), NODE_LIST, nullptr, nullptr);
  if (macro) {
    // The node's value pointer serves as the head of the body list, so freeing the macro node
    // frees its body too.
    ReadMacroBody(reinterpret_cast<CScriptNode**>(&macro->m_pValue), cursor);
  } else {
    CScriptNode* body = nullptr;
    ReadMacroBody(&body, cursor);
    FreeNodeList(&body);
  }
  return 1;
}

CScriptNode* FindLineNode(int number) {
  if (number < 1) return nullptr;
  CScriptNode* node = ScriptLineList;
  for (int i = 1; node && i < number; ++i) node = node->m_pNext;
  return node;
}

void RebuildLocalLabelList(CScriptNode* first) {
  FreeNodeList(&LocalLabelList);
  CScriptNode* last = nullptr;
  for (CScriptNode* node = first; node; node = node->m_pNext) {
    int32_t number = 0;
    ParseIntText(node->m_szName, &number);
    if (number > kLocalLabelLastLine) break;
    const char* text = NodeText(node);
    if (text[0] != ':') continue;
    // A section label ends the search, so first must be a line after the section's own label;
    // starting on it would give an empty list.
    if (text[1] == ':') break;
    CScriptNode* label = AppendNodeAfter(&LocalLabelList, last, text + 1, NODE_INT, &number, nullptr);
    if (label) last = label;
  }
}

int LoadScriptFile(const char* name, const char* label) {
  if (!name) name = "";
  if (!label) label = "START";
  if (!InitScriptBuffers()) return 0;
  int loaded = 1;
  switch (ReadScriptText(name)) {
    case READ_OK:
      DebugAddFileHistory(name, 0);
      break;
    case READ_MISSING:
      ScriptFaultF(kCapError, "「 %s 」スクリプトファイルは存在しません。", name);
      LoadBuiltinScript();
      loaded = 0;
      break;
    case READ_DAMAGED:
      ScriptFaultF(kCapError, "「 %s 」スクリプトファイルを読み込めませんでした。", name);
      LoadBuiltinScript();
      loaded = 0;
      break;
  }
  ParseScriptText();
  CScriptNode* section = FindNode(label, &SectionLabelList);
  // Also reached after a missing file when label is not one of the built-in script's, which then
  // gives a second message.
  if (!section) {
    ScriptFaultF(kCapError, "「 %s 」ラベルは存在しません。\n「 %s 」ファイルを無効化します。", label, name);
    LoadBuiltinScript();
    ParseScriptText();
    section = FindNode("START", &SectionLabelList);
    loaded = 0;
  }
  int32_t line = NodeInt(section) + 1;
  RootScriptFrame.m_nLine = line;
  RootScriptFrame.m_pLineNode = FindLineNode(line);
  RebuildLocalLabelList(RootScriptFrame.m_pLineNode);
  return loaded;
}

int StartScriptFile(const char* name, const char* label) {
  if (!name) name = "";
  if (!label) label = "START";
  int loaded = LoadScriptFile(name, label);
  // The requested names are stored even when the built-in script stands in.
  CopyTextBounded(RootScriptFrame.m_szFileName, sizeof RootScriptFrame.m_szFileName, name);
  CopyTextBounded(CurrentSection, sizeof CurrentSection, label);
  CurrentLocalLabel[0] = 0;
  return loaded;
}

}  // namespace zel
