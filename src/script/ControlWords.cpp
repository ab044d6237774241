#include "script/ControlWords.h"

#include <cstdio>
#include <cstring>

#include "script/ScriptExpr.h"
#include "script/ScriptFault.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptLexer.h"
#include "script/ScriptLoader.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {

const char* const ControlWordTable[24] = {
    "jp",   "go", "jsb",  "gsb", "ret",  "if",  "elif", "else", "endi", "sw",    "case", "df",
    "ends", "wh", "cont", "brk", "endw", "for", "endf", "do",   "untl", "macro", "endm", "",
};

namespace {

struct BlockWords {
  int open;
  int close;
};
constexpr BlockWords kBlockWords[] = {
    {CW_IF, CW_ENDI},  {CW_SW, CW_ENDS}, {CW_WH, CW_ENDW},
    {CW_FOR, CW_ENDF}, {CW_DO, CW_UNTL}, {CW_MACRO, CW_ENDM},
};

const char kRetWithoutCall[] =
    "^gsb / ^jsb のない ^ret が発行されました。\n        スクリプトの実行を終了します。";

const char* LineText(const CScriptNode* node) { return NodeText(node); }

bool Advance(LineCursor* c) {
  if (!c->node || !c->node->m_pNext) return false;
  c->node = c->node->m_pNext;
  ++c->line;
  return true;
}

LineCursor NextLine(const CScriptFrame* frame) {
  if (!frame->m_pLineNode) return {nullptr, frame->m_nLine + 1};
  return {frame->m_pLineNode->m_pNext, frame->m_nLine + 1};
}

// Places the frame on the cursor's line (the next step runs the line after it).
void PlaceFrame(CScriptFrame* frame, const LineCursor& c) {
  if (!c.node) return;
  frame->m_nLine = c.line;
  frame->m_pLineNode = c.node;
  ResetFrameTextCursor(false);
}

// The frame stands on the last line of its list, so that its next step finds no
// line: the root frame stops, a macro call ends.
void PlaceOnLastLine(CScriptFrame* frame) {
  LineCursor c = {frame->m_pLineNode, frame->m_nLine};
  if (!c.node) {
    c = {*FrameLineList(frame), 1};
    if (!c.node) return;
  }
  while (Advance(&c)) {
  }
  PlaceFrame(frame, c);
}

void SetLocalLabel(const char* label) {
  if (!CopyTextBounded(CurrentLocalLabel, sizeof CurrentLocalLabel, label))
    ScriptFaultF(kCapDebug, "ラベル名 %s は長すぎます。先頭の%dバイトだけが使われます。", label,
                 kScriptLabelMax);
}

// Block markers are root-frame position words; a macro body leaves them alone.
void SetBlockMarker(const CScriptFrame* frame, const char* format, int line) {
  if (!IsRootFrame(frame)) return;
  std::snprintf(CurrentLocalLabel, sizeof CurrentLocalLabel, format, line);
}

// A variable of the executing frame, else of ScriptVarList.
CScriptNode* FindFrameVar(CScriptFrame* frame, const char* name) {
  CScriptNode* var = FindNode(name, &frame->m_pVarList);
  return var ? var : FindNode(name, &ScriptVarList);
}

// The string value of the variable named at the cursor (after its '$').
bool ReadStringVariable(CScriptFrame* frame, const char** p, char* out) {
  char name[kTokenSize];
  ReadIdentifier(p, name);
  CScriptNode* var = FindFrameVar(frame, name);
  if (!var) {
    ScriptFaultF(kCapDebug, "変数$%sは宣言されていません。", name);
    return false;
  }
  if (var->m_cType != NODE_STRING) {
    ScriptFaultF(kCapDebug, "変数$%sの型が不正です。", name);
    return false;
  }
  CopyTextBounded(out, kTokenSize, NodeText(var));
  return true;
}

// The label argument of jp and jsb: a name, or '$' and a variable holding it.
bool ReadLabelArgument(CScriptFrame* frame, const char* args, char* label) {
  const char* p = args;
  if (*p == '$') {
    ++p;
    return ReadStringVariable(frame, &p, label);
  }
  ReadIdentifier(&p, label);
  return true;
}

// Drops the nodes above the most recent gsb node, or down to top without one.
void CutCallStackForJump() {
  for (CScriptNode* n = LastNode(&ScriptCallStack); n; n = n->m_pPrev) {
    if (std::strcmp(n->m_szName, "gsb") == 0) {
      PopNodesTo(&ScriptCallStack, "gsb");
      return;
    }
  }
  PopNodesTo(&ScriptCallStack, "top");
}

CScriptNode* FindLastNamed(CScriptNode** head, const char* name) {
  for (CScriptNode* n = LastNode(head); n; n = n->m_pPrev)
    if (std::strcmp(n->m_szName, name) == 0) return n;
  return nullptr;
}

void RemoveLastNode(CScriptNode** head) {
  CScriptNode* last = LastNode(head);
  if (!last) return;
  if (last->m_pPrev)
    RemoveHeadNode(&last);
  else
    RemoveHeadNode(head);
}

// --- go and gsb targets ---

struct JumpTarget {
  bool currentFile;
  char file[kTokenSize];
  char label[kTokenSize];
};

// Reads ".L", "F" or "F.L" at the cursor, ended by `end` (')' in a line, the
// terminator in a variable's value).
bool ParseTargetForm(const char* p, char end, JumpTarget* t) {
  t->file[0] = 0;
  std::strcpy(t->label, "START");
  if (*p == '.') {
    ++p;
    t->currentFile = true;
    ReadIdentifier(&p, t->label);
    return t->label[0] && *p == end;
  }
  t->currentFile = false;
  ReadIdentifier(&p, t->file);
  if (!t->file[0]) return false;
  if (*p == end) return true;
  if (*p != '.') return false;
  ++p;
  ReadIdentifier(&p, t->label);
  return t->label[0] && *p == end;
}

// The target of go or gsb; shows the word's message for a malformed one.
bool ReadJumpTarget(CScriptFrame* frame, const char* word, const char* args, JumpTarget* t) {
  bool ok;
  if (*args == '$') {
    const char* p = args + 1;
    char value[kTokenSize];
    if (!ReadStringVariable(frame, &p, value)) return false;
    ok = ParseTargetForm(value, 0, t);
  } else {
    ok = ParseTargetForm(args, ')', t);
  }
  // The position words keep file names of 15 and labels of 31 characters.
  if (ok &&
      (std::strlen(t->file) > size_t(kScriptFileNameMax) || std::strlen(t->label) > size_t(kScriptLabelMax)))
    ok = false;
  if (!ok) ScriptFaultF(kCapScript, "^%s のジャンプ先指定が間違っています。", word);
  return ok;
}

// Moves the root frame to the line of section label L of the loaded file.
bool JumpToSection(const char* word, const char* label) {
  CScriptNode* node = FindNode(label, &SectionLabelList);
  if (!node || !MoveFrameToLine(&RootScriptFrame, NodeInt(node))) {
    ScriptFaultF(kCapScript, "^%s のジャンプ先 %s が見つかりません。", word, label);
    return false;
  }
  RebuildLocalLabelList(RootScriptFrame.m_pLineNode->m_pNext);
  CopyTextBounded(CurrentSection, sizeof CurrentSection, label);
  CurrentLocalLabel[0] = 0;
  return true;
}

// Loads file F at section L and stands the root frame on the label line, so that
// the line right after the label runs next.
void JumpToFile(const char* file, const char* label) {
  StartScriptFile(file, label);
  if (RootScriptFrame.m_nLine > 1) MoveFrameToLine(&RootScriptFrame, RootScriptFrame.m_nLine - 1);
  ScriptServices().MarkCurrentLineRead();
}

// Jumps and returns run on the root frame; a macro call that runs one ends.
void EndMacroCallsFor(CScriptFrame* frame) {
  if (!IsRootFrame(frame)) EndAllMacroFrames();
}

void RunJp(CScriptFrame* frame, const char* args) {
  char label[kTokenSize];
  if (!ReadLabelArgument(frame, args, label)) return;
  CScriptNode* node = FindNode(label, &LocalLabelList);
  if (!node || !MoveFrameToLine(&RootScriptFrame, NodeInt(node))) {
    ScriptFaultF(kCapScript, "^jp のジャンプ先 %s が見つかりません。", label);
    return;
  }
  SetLocalLabel(label);
  CutCallStackForJump();
  EndMacroCallsFor(frame);
}

void RunGo(CScriptFrame* frame, const char* args) {
  JumpTarget t;
  if (!ReadJumpTarget(frame, "go", args, &t)) return;
  if (t.currentFile) {
    if (!JumpToSection("go", t.label)) return;
  } else {
    EndAllMacroFrames();
    JumpToFile(t.file, t.label);
  }
  PopNodesTo(&ScriptCallStack, "top");
  EndMacroCallsFor(frame);
}

void RunJsb(CScriptFrame* frame, const char* args) {
  char label[kTokenSize];
  if (!ReadLabelArgument(frame, args, label)) return;
  CScriptNode* target = FindNode(label, &LocalLabelList);
  if (!target || !FindFrameLine(&RootScriptFrame, NodeInt(target))) {
    ScriptFaultF(kCapScript, "^jsb のジャンプ先 %s が見つかりません。", label);
    return;
  }
  CScriptNode* call = AppendNode(&ScriptCallStack, "jsb", NODE_LIST, nullptr, nullptr);
  if (!call) return;
  auto** saved = reinterpret_cast<CScriptNode**>(&call->m_pValue);
  AppendNode(saved, "jsb", NODE_STRING, CurrentSection, nullptr);
  AppendNode(saved, "jsb", NODE_INT, &RootScriptFrame.m_nLine, nullptr);
  MoveFrameToLine(&RootScriptFrame, NodeInt(target));
  SetLocalLabel(label);
  EndMacroCallsFor(frame);
}

void RunGsb(CScriptFrame* frame, const char* args) {
  JumpTarget t;
  if (!ReadJumpTarget(frame, "gsb", args, &t)) return;
  if (t.currentFile && !FindNode(t.label, &SectionLabelList)) {
    ScriptFaultF(kCapScript, "^gsb のジャンプ先 %s が見つかりません。", t.label);
    return;
  }
  CScriptNode* call = AppendNode(&ScriptCallStack, "gsb", NODE_LIST, nullptr, nullptr);
  if (!call) return;
  auto** saved = reinterpret_cast<CScriptNode**>(&call->m_pValue);
  AppendNode(saved, "gsb", NODE_STRING, RootScriptFrame.m_szFileName, nullptr);
  AppendNode(saved, "gsb", NODE_STRING, CurrentSection, nullptr);
  AppendNode(saved, "gsb", NODE_INT, &RootScriptFrame.m_nLine, nullptr);
  AppendNode(saved, "gsb", NODE_STRING, CurrentLocalLabel, nullptr);
  if (t.currentFile) {
    JumpToSection("gsb", t.label);
  } else {
    EndAllMacroFrames();
    JumpToFile(t.file, t.label);
  }
  EndMacroCallsFor(frame);
}

void RunRet(CScriptFrame* frame) {
  CScriptNode* call = nullptr;
  for (CScriptNode* n = LastNode(&ScriptCallStack); n && !call; n = n->m_pPrev)
    if (std::strcmp(n->m_szName, "jsb") == 0 || std::strcmp(n->m_szName, "gsb") == 0) call = n;
  if (!call) {
    ScriptFault(kCapDebug, kRetWithoutCall);
    HaltScript();
    RequestFrameRepeat(0);
    return;
  }
  EndMacroCallsFor(frame);
  bool isGsb = std::strcmp(call->m_szName, "gsb") == 0;
  PopNodesTo(&ScriptCallStack, call->m_szName);
  // The saved position, in the order it was pushed.
  const CScriptNode* saved[4] = {};
  int count = 0;
  for (const CScriptNode* n = static_cast<const CScriptNode*>(call->m_pValue); n && count < 4; n = n->m_pNext)
    saved[count++] = n;
  char file[kScriptFileNameMax + 1] = {};
  char section[kScriptLabelMax + 1] = {};
  char local[kScriptLabelMax + 1] = {};
  int line;
  if (isGsb) {
    CopyTextBounded(file, sizeof file, NodeText(saved[0]));
    CopyTextBounded(section, sizeof section, NodeText(saved[1]));
    line = NodeInt(saved[2]);
    CopyTextBounded(local, sizeof local, NodeText(saved[3]));
  } else {
    line = NodeInt(saved[1]);
  }
  RemoveLastNode(&ScriptCallStack);
  if (isGsb) {
    std::memcpy(RootScriptFrame.m_szFileName, file, sizeof file);
    std::memcpy(CurrentSection, section, sizeof section);
    std::memcpy(CurrentLocalLabel, local, sizeof local);
    EndAllMacroFrames();
    LoadScriptFile(file, section);
    ScriptServices().MarkCurrentLineRead();
  } else {
    CurrentLocalLabel[0] = 0;
  }
  if (!MoveFrameToLine(&RootScriptFrame, line)) {
    ScriptFaultF(kCapScript, "^ret の戻り先の行 %d が見つかりません。", line);
    HaltScript();
    RequestFrameRepeat(0);
  }
}

// --- conditions ---

void ReportUnclosed(CScriptFrame* frame, const char* open, const char* close) {
  ScriptFaultF(kCapScript, "^%s に対応する ^%s が見つかりません。", open, close);
  PlaceOnLastLine(frame);
}

void RunIf(CScriptFrame* frame, const char* args) {
  SetBlockMarker(frame, "^if%d", frame->m_nLine);
  const char* p = args;
  if (EvalCondition(&p)) return;
  LineCursor c = NextLine(frame);
  while (c.node) {
    const char* text = LineText(c.node);
    if (text[0] == '^') {
      const char* wordArgs;
      int word = ReadControlWord(text, &wordArgs);
      if (word == CW_IF) {
        if (!SkipBlock(&c, BLOCK_IF, true)) break;
        word = ReadControlWord(LineText(c.node), &wordArgs);
      }
      if (word == CW_ENDI || word == CW_ELSE) {
        SetBlockMarker(frame, "^if%d", c.line);
        PlaceFrame(frame, c);
        return;
      }
      if (word == CW_ELIF) {
        SetBlockMarker(frame, "^if%d", c.line);
        if (EvalCondition(&wordArgs)) {
          PlaceFrame(frame, c);
          return;
        }
      }
    }
    if (!Advance(&c)) break;
  }
  ReportUnclosed(frame, "if", "endi");
}

// elif or else reached at the end of a branch: on to the block's endi.
void RunElse(CScriptFrame* frame) {
  LineCursor c = NextLine(frame);
  if (!c.node || !SkipBlock(&c, BLOCK_IF, false)) {
    ReportUnclosed(frame, "if", "endi");
    return;
  }
  PlaceFrame(frame, c);
  SetBlockMarker(frame, "^if%d", c.line);
}

// --- switches ---

void RunSw(CScriptFrame* frame, const char* args) {
  SetBlockMarker(frame, "^sw%d", frame->m_nLine);
  const char* p = args;
  char sign = *p;
  if (sign != '$' && sign != '%') return;
  ++p;
  char name[kTokenSize];
  ReadIdentifier(&p, name);
  CScriptNode* var = FindFrameVar(frame, name);
  if (!var) {
    ScriptFaultF(kCapDebug, "変数%c%sは宣言されていません。", sign, name);
    return;
  }
  bool textSwitch = sign == '$';
  if ((textSwitch && var->m_cType != NODE_STRING) || (!textSwitch && var->m_cType != NODE_INT)) {
    ScriptFaultF(kCapDebug, "変数%c%sの型が不正です。", sign, name);
    return;
  }
  char text[kTokenSize];
  CopyTextBounded(text, sizeof text, NodeText(var));
  int32_t number = NodeInt(var);

  LineCursor c = NextLine(frame);
  while (c.node) {
    const char* line = LineText(c.node);
    if (line[0] == '^') {
      const char* caseArgs;
      int word = ReadControlWord(line, &caseArgs);
      if (word == CW_ENDS || word == CW_DF) {
        SetBlockMarker(frame, "^sw%d", c.line);
        PlaceFrame(frame, c);
        return;
      }
      if (word == CW_CASE) {
        bool equal;
        if (textSwitch) {
          char value[kTokenSize] = {};
          if (*caseArgs == '"') {
            ++caseArgs;
            ReadQuotedString(&caseArgs, value);
          }
          equal = std::strcmp(value, text) == 0;
        } else {
          char token[kNumberTokenSize];
          ReadNumberToken(&caseArgs, token);
          equal = ParseIntText(token, nullptr) == number;
        }
        if (equal) {
          SetBlockMarker(frame, "^sw%d", c.line);
          PlaceFrame(frame, c);
          return;
        }
      } else if (word == CW_SW) {
        // A nested switch is passed whole, up to its own ends.
        if (!Advance(&c) || !SkipBlock(&c, BLOCK_SW, false)) break;
      }
    }
    if (!Advance(&c)) break;
  }
  ReportUnclosed(frame, "sw", "ends");
}

// case or df reached at the end of a branch: on to the switch's ends.
void RunCase(CScriptFrame* frame) {
  LineCursor c = NextLine(frame);
  if (!c.node || !SkipBlock(&c, BLOCK_SW, false)) {
    ReportUnclosed(frame, "sw", "ends");
    return;
  }
  PlaceFrame(frame, c);
  SetBlockMarker(frame, "^sw%d", c.line);
}

// --- loops ---

// From a wh line onwards, to its own endw.
bool FindLoopEnd(CScriptFrame* frame, LineCursor* c) {
  if (!Advance(c) || !SkipBlock(c, BLOCK_WH, false)) {
    ReportUnclosed(frame, "wh", "endw");
    return false;
  }
  return true;
}

// The condition of the loop whose wh line is `line`, evaluated again.
bool LoopConditionHolds(CScriptFrame* frame, int line) {
  CScriptNode* node = FindFrameLine(frame, line);
  const char* text = node ? LineText(node) : "";
  if (std::strncmp(text, "^wh(", 4) != 0) return false;
  const char* p = text + 4;
  return EvalCondition(&p) != 0;
}

void RunWh(CScriptFrame* frame, const char* args) {
  const char* p = args;
  if (EvalCondition(&p)) {
    AppendNode(&frame->m_pCallStack, "wh", NODE_INT, &frame->m_nLine, nullptr);
    return;
  }
  LineCursor c = {frame->m_pLineNode, frame->m_nLine};
  if (FindLoopEnd(frame, &c)) PlaceFrame(frame, c);
}

// The nearest running loop of the frame, with the nodes above it dropped; null
// (and a message) when no loop runs.
CScriptNode* InnermostLoop(CScriptFrame* frame, const char* word) {
  if (!FindLastNamed(&frame->m_pCallStack, "wh")) {
    ScriptFaultF(kCapScript, "^wh のない ^%s が発行されました。", word);
    return nullptr;
  }
  return PopNodesTo(&frame->m_pCallStack, "wh");
}

void RunEndw(CScriptFrame* frame) {
  CScriptNode* loop = InnermostLoop(frame, "endw");
  if (!loop) return;
  int head = NodeInt(loop);
  int end = frame->m_nLine;
  if (LoopConditionHolds(frame, head) && MoveFrameToLine(frame, head)) return;
  MoveFrameToLine(frame, end);
  RemoveLastNode(&frame->m_pCallStack);
}

void RunCont(CScriptFrame* frame) {
  CScriptNode* loop = InnermostLoop(frame, "cont");
  if (!loop) return;
  int head = NodeInt(loop);
  if (LoopConditionHolds(frame, head) && MoveFrameToLine(frame, head)) return;
  RemoveLastNode(&frame->m_pCallStack);
  LineCursor c = {FindFrameLine(frame, head), head};
  if (!c.node) {
    LineCursor here = {frame->m_pLineNode, frame->m_nLine};
    c = here;
  }
  if (FindLoopEnd(frame, &c)) PlaceFrame(frame, c);
}

void RunBrk(CScriptFrame* frame) {
  if (!InnermostLoop(frame, "brk")) return;
  RemoveLastNode(&frame->m_pCallStack);
  LineCursor c = {frame->m_pLineNode, frame->m_nLine};
  if (FindLoopEnd(frame, &c)) PlaceFrame(frame, c);
}

}  // namespace

int ReadControlWord(const char* text, const char** args) {
  const char* p = text[0] == '^' ? text + 1 : text;
  char word[kTokenSize];
  ReadIdentifier(&p, word);
  if (*p == '(') ++p;
  if (args) *args = p;
  return FindStringIndex(word, ControlWordTable);
}

bool SkipBlock(LineCursor* cursor, int kind, bool stopAtElse) {
  const BlockWords words = kBlockWords[kind];
  while (cursor->node) {
    const char* text = LineText(cursor->node);
    if (text[0] == '^') {
      int word = ReadControlWord(text, nullptr);
      if (word == words.close) return true;
      if (word == words.open) {
        // The nested block, from its next line to its own closing line.
        if (!Advance(cursor) || !SkipBlock(cursor, kind, false)) return false;
      } else if (kind == BLOCK_IF && stopAtElse && (word == CW_ELSE || word == CW_ELIF)) {
        return true;
      }
    }
    if (!Advance(cursor)) return false;
  }
  return false;
}

void RunControlWord(CScriptFrame* frame, const char* text) {
  const char* args;
  switch (ReadControlWord(text, &args)) {
    case CW_JP:
      RunJp(frame, args);
      break;
    case CW_GO:
      RunGo(frame, args);
      break;
    case CW_JSB:
      RunJsb(frame, args);
      break;
    case CW_GSB:
      RunGsb(frame, args);
      break;
    case CW_RET:
      RunRet(frame);
      break;
    case CW_IF:
      RunIf(frame, args);
      break;
    case CW_ELIF:
    case CW_ELSE:
      RunElse(frame);
      break;
    case CW_ENDI:
      SetBlockMarker(frame, "^if%d", frame->m_nLine);
      break;
    case CW_SW:
      RunSw(frame, args);
      break;
    case CW_CASE:
    case CW_DF:
      RunCase(frame);
      break;
    case CW_ENDS:
      SetBlockMarker(frame, "^sw%d", frame->m_nLine);
      break;
    case CW_WH:
      RunWh(frame, args);
      break;
    case CW_CONT:
      RunCont(frame);
      break;
    case CW_BRK:
      RunBrk(frame);
      break;
    case CW_ENDW:
      RunEndw(frame);
      break;
    case CW_ENDM:
      // The end of a macro body: the calling frame goes on after the call line.
      if (!IsRootFrame(frame)) EndMacroFrame(frame);
      break;
    default:
      // for, endf, do, untl, macro and unknown words do nothing.
      break;
  }
}

}  // namespace zel
