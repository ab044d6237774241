#include "script/ScriptExecutor.h"

#include <cstring>
#include <string>

#include "app/AppBase.h"
#include "app/DebugTrace.h"
#include "scene/EventMode.h"
#include "scene/MessageText.h"
#include "scene/TextExpand.h"
#include "script/CommandTable.h"
#include "script/ControlWords.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptArgs.h"
#include "script/ScriptExpr.h"
#include "script/ScriptFault.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptLexer.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"
#include "script/VariableCommands.h"

namespace zel {

namespace {

constexpr size_t kStatementTextMax = 65535;  // a string statement's value

const char kNoWindowForName[] = "名前ラベルを表示するカレントウィンドウが設定されていません。";
const char kNoWindowForText[] = "テキストを表示するカレントウィンドウが設定されていません。";

int g_runLength = 0;  // lines run since the last one that ended a run

bool CurrentWindowExists() {
  const ScenePresentHooks& scene = ScenePresent();
  int window = scene.GetCurrentWindow();
  return window >= 0 && window < scene.GetWindowCount();
}

// A variable of the executing frame, else of ScriptVarList.
CScriptNode* FindFrameVar(CScriptFrame* frame, const char* name) {
  CScriptNode* var = FindNode(name, &frame->m_pVarList);
  return var ? var : FindNode(name, &ScriptVarList);
}

// What the expander's hooks need: the window state and the name plate.
struct TextLineContext {
  const ScenePresentHooks* scene;
  bool haveWindow;
  const char* plate;
};

void OnNameStart(void* context) {
  auto* c = static_cast<TextLineContext*>(context);
  if (!c->haveWindow)
    ScriptFault(kCapDebug, kNoWindowForName);
  else
    c->scene->ShowCurrentWindow();
}

void OnName(void* context, const char* name, bool cut) {
  auto* c = static_cast<TextLineContext*>(context);
  if (cut)
    ScriptFaultF(kCapDebug, "話者名 %s は長すぎます。先頭の%dバイトだけが表示されます。", name,
                 int(kNamePlateSize - 1));
  if (c->haveWindow) c->scene->SetSpeakerName(c->plate);
}

void OnNewLine(void* context) {
  auto* c = static_cast<TextLineContext*>(context);
  if (c->haveWindow) c->scene->NewTextLine();
}

void RunTextLine(CScriptFrame* frame, const char* text) {
  const ScenePresentHooks& scene = ScenePresent();
  RequestFrameRepeat(0);
  bool haveWindow = CurrentWindowExists();
  // An empty line after a message line ends its page.
  const CScriptNode* next = frame->m_pLineNode->m_pNext;
  const bool pageBreak = ScriptMode != 2 && next && NodeText(next)[0] == 0;
  char plate[kNamePlateSize];
  TextLineContext context{&scene, haveWindow, plate};
  MessageExpandHooks hooks{OnNameStart, OnNewLine, &context, OnName};
  MessageExpandResult r;
  ExpandMessageText(text, EXPAND_SCRIPT_LINE, &frame->m_pVarList, pageBreak, TextOutBuffer, kTextOutSize,
                    plate, &r, &hooks);
  const int count = r.charCount;
  if (r.textCut)
    ScriptFaultF(kCapDebug, "表示文字列が長すぎます。先頭の%dバイトだけが表示されます。",
                 int(r.length - (pageBreak ? 2 : 0)));

  scene.AddBacklogText(TextOutBuffer);
  ScriptServices().MarkCurrentLineRead();
  if (!haveWindow) {
    // Nothing can type it: the script goes on with the next line.
    ScriptFault(kCapDebug, kNoWindowForText);
    return;
  }
  scene.BeginTyping();
  scene.SetPendingState(PND_TYPING);
  int charMs, addSeconds, minSeconds;
  scene.GetAutoAdvanceSettings(&charMs, &addSeconds, &minSeconds);
  scene.SetAutoAdvance(count,
                       ComputeAutoDeadline(GetApp()->GetTime(), count, charMs, addSeconds, minSeconds));
  ScriptServices().DisableSaveMenu();
  ScriptServices().DisableLoadMenu();
}

void RunEmptyLine() {
  const ScenePresentHooks& scene = ScenePresent();
  if (ScriptMode != 2 || scene.IsMessageTextEmpty() || scene.GetContinueFlag() != 0) return;
  scene.AddBacklogText("\\n");
  ScriptServices().MarkCurrentLineRead();
  if (CurrentWindowExists()) scene.AppendMessageLineBreak();
}

// The variable of a statement line; reports a missing one and one of another type.
CScriptNode* StatementVariable(CScriptFrame* frame, const char* name, char sign) {
  CScriptNode* var = FindFrameVar(frame, name);
  if (!var) {
    ScriptFaultF(kCapDebug, "変数%c%sは宣言されていません。", sign, name);
    return nullptr;
  }
  if (var->m_cType != sign) {
    ScriptFaultF(kCapDebug, "変数%c%sの型が不正です。", sign, name);
    return nullptr;
  }
  return var;
}

// Appends whole characters of text while the value stays within its limit.
void AppendBounded(std::string* value, const char* text, bool* cut) {
  while (*text) {
    int n = SjisCharLen(text);
    if (value->size() + size_t(n) > kStatementTextMax) {
      *cut = true;
      return;
    }
    value->append(text, size_t(n));
    text += n;
  }
}

void RunStringStatement(CScriptFrame* frame, const char* text) {
  const char* p = text + 1;
  char name[kTokenSize];
  ReadIdentifier(&p, name);
  CScriptNode* var = StatementVariable(frame, name, NODE_STRING);
  if (!var) return;
  char op[3];
  ReadOperator(&p, op);
  int index = FindStringIndex(op, OperatorTable);

  // The value: parts joined by '+'.
  std::string value;
  bool cut = false;
  for (;;) {
    char part[kTokenSize];
    if (*p == '$') {
      ++p;
      ReadIdentifier(&p, part);
      CScriptNode* src = FindFrameVar(frame, part);
      if (!src)
        ScriptFaultF(kCapDebug, "変数$%sは宣言されていません。", part);
      else if (src->m_cType != NODE_STRING)
        ScriptFaultF(kCapDebug, "変数$%sの型が不正です。", part);
      else
        AppendBounded(&value, NodeText(src), &cut);
    } else if (*p == '"') {
      ++p;
      ReadQuotedString(&p, part);
      AppendBounded(&value, part, &cut);
    } else if (SjisCharLen(p) == 2 || IsIdentChar(*p)) {
      // A named constant gives its value in decimal.
      ReadIdentifier(&p, part);
      CScriptNode* constant = FindNode(part, &ConstList);
      if (!constant) {
        ScriptFaultF(kCapDebug, "名前付き定数 %s は定義されていません。", part);
      } else {
        char digits[12];
        AppendBounded(&value, IntToText(digits, NodeInt(constant)), &cut);
      }
    } else {
      break;
    }
    if (*p != '+') break;
    ++p;
  }
  if (cut)
    ScriptFaultF(kCapDebug, "文字列変数 %s の値が長すぎます。先頭の%dバイトだけが使われます。", name,
                 int(kStatementTextMax));

  if (index == OP_ADD_ASSIGN) {
    std::string joined = NodeText(var);
    bool joinedCut = false;
    std::string whole;
    AppendBounded(&whole, joined.c_str(), &joinedCut);
    AppendBounded(&whole, value.c_str(), &joinedCut);
    if (joinedCut && !cut)
      ScriptFaultF(kCapDebug, "文字列変数 %s の値が長すぎます。先頭の%dバイトだけが使われます。", name,
                   int(kStatementTextMax));
    SetNodeValue(var, NODE_STRING, whole.c_str());
  } else if (index == OP_ASSIGN) {
    SetNodeValue(var, NODE_STRING, value.c_str());
  }
  DebugRefreshVarList(255);
}

// Integer arithmetic with the wrap-around of 32-bit registers.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

void RunIntegerStatement(CScriptFrame* frame, const char* text) {
  const char* p = text + 1;
  char name[kTokenSize];
  ReadIdentifier(&p, name);
  char op[3];
  ReadOperator(&p, op);
  int index = FindStringIndex(op, OperatorTable);
  int32_t r = EvalExpression(&p);
  CScriptNode* var = StatementVariable(frame, name, NODE_INT);
  if (!var) return;
  int32_t v = NodeInt(var);
  int32_t result = v;
  switch (index) {
    case OP_ADD_ASSIGN:
      result = Wrap(int64_t(v) + r);
      break;
    case OP_SUB_ASSIGN:
      result = Wrap(int64_t(v) - r);
      break;
    case OP_MUL_ASSIGN:
      result = Wrap(int64_t(v) * r);
      break;
    case OP_DIV_ASSIGN:
      result = ScriptDivide(v, r);
      break;
    case OP_MOD_ASSIGN:
      result = ScriptRemainder(v, r);
      break;
    case OP_POW_ASSIGN:
      result = ScriptPower(v, r);
      break;
    case OP_AND_ASSIGN:
      result = v & r;
      break;
    case OP_OR_ASSIGN:
      result = v | r;
      break;
    case OP_XOR_ASSIGN:
      result = v ^ r;
      break;
    case OP_NOT_ASSIGN:
      result = ~r;
      break;
    case OP_ASSIGN:
      result = r;
      break;
    case OP_EQ:
    case OP_NE:
    case OP_LE:
    case OP_GE:
    case OP_LT:
    case OP_GT: {
      std::string message = "不正なオペレータ【";
      message += op;
      message += "】が指定されています。";
      AppMessageBox(message.c_str(), MB_OK);
      return;
    }
    default:
      return;  // the operators without '=' change nothing
  }
  SetNodeValue(var, NODE_INT, &result);
  DebugRefreshVarList(255);
}

void RunLabelLine(CScriptFrame* frame, const char* text) {
  if (text[1] == ':' || !IsRootFrame(frame)) return;
  if (!CopyTextBounded(CurrentLocalLabel, sizeof CurrentLocalLabel, text + 1))
    ScriptFaultF(kCapDebug, "ラベル名 %s は長すぎます。先頭の%dバイトだけが使われます。", text + 1,
                 kScriptLabelMax);
}

void RunWindowSelect(CScriptFrame* frame, const char* text) {
  const char* p = text + 1;
  int32_t window;
  if (*p >= '0' && *p <= '9') {
    char token[kNumberTokenSize];
    ReadNumberToken(&p, token);
    window = ParseIntText(token, nullptr);
  } else if (*p == '%') {
    ++p;
    char name[kTokenSize];
    ReadIdentifier(&p, name);
    CScriptNode* var = StatementVariable(frame, name, NODE_INT);
    if (!var) return;
    window = NodeInt(var);
  } else {
    char name[kTokenSize];
    ReadIdentifier(&p, name);
    CScriptNode* constant = FindNode(name, &ConstList);
    if (!constant || constant->m_cType != NODE_INT) {
      ScriptFaultF(kCapDebug, "名前付き定数 %s は定義されていません。", name);
      return;
    }
    window = NodeInt(constant);
  }
  const ScenePresentHooks& scene = ScenePresent();
  if (window < 0 || window >= scene.GetWindowCount()) {
    ScriptFaultF(kCapDebug, "ウィンドウ %d は存在しません。", window);
    return;
  }
  scene.SelectWindow(window);
}

void RunChoiceBlock(const char* text) {
  const ScenePresentHooks& scene = ScenePresent();
  RequestFrameRepeat(0);
  if (!CurrentWindowExists()) {
    // Nothing could show the choices or take a click on one.
    ScriptFault(kCapDebug, kNoWindowForName);
    return;
  }
  scene.ShowCurrentWindow();
  ScriptWindowGeometry g = {};
  scene.GetWindowGeometry(&g);

  ScriptChoice slots[kChoiceSlots] = {};
  int width = (g.pitchX + g.textFontSize) * g.columns;
  for (int i = 0; i < kChoiceSlots; ++i) {
    slots[i].width = short(width);
    slots[i].height = short(g.lineHeight);
    slots[i].x = short(g.cursorX + width * (i / kChoiceSlots));
    slots[i].y = short(g.cursorY + g.lineHeight * (i % kChoiceSlots));
  }

  int count = 0;
  bool complete = false;
  bool labelCut = false;
  const int rowBytes = 2 * g.columns;
  const char* p = text + 1;
  while (*p && !complete) {
    if (count == kChoiceSlots) {
      ScriptFaultF(kCapDebug, "選択肢が多すぎます。%d 個目までが表示されます。", kChoiceSlots);
      complete = true;
      break;
    }
    ScriptChoice& slot = slots[count++];
    size_t len = 0;
    int row = 0;
    while (*p && *p != '/') {
      int n = SjisCharLen(p);
      if (len + size_t(n) < sizeof slot.label) {
        std::memcpy(slot.label + len, p, size_t(n));
        len += size_t(n);
      } else {
        labelCut = true;
      }
      p += n;
      row += n;
      if (rowBytes > 0 && row >= rowBytes) {
        row = 0;
        slot.height = short(slot.height + g.lineHeight);
        for (int k = count; k < kChoiceSlots; ++k) slots[k].y = short(slots[k].y + g.lineHeight);
      }
    }
    if (*p == '/') {
      ++p;
      if (*p == '/') complete = true;
    }
  }
  if (labelCut)
    ScriptFaultF(kCapDebug, "選択肢が長すぎます。先頭の%dバイトだけが表示されます。", kChoiceLabelSize - 1);
  if (count == 0) {
    ScriptFault(kCapDebug, "選択肢がありません。");
    return;
  }
  // A block that lost its closing "//" still waits for a choice.
  scene.SetPendingState(PND_SLCT);
  ScriptServices().MarkCurrentLineRead();
  scene.ShowChoices(slots, count);
  if (scene.GetSkipMode() == SKIP_TO_CHOICE)
    ScriptServices().PostMainWindowMessage(WM_COMMAND, kSkipToChoiceMenuItem, 0);
}

void RunCommandLine(CScriptFrame* frame, const char* text) {
  const char* p = text;
  char keyword[kKeywordMax + 1];
  int stop = 0;
  int number = LookupCommand(keyword, &p, CommandNameTable, &stop);
  if (stop) RequestFrameRepeat(0);
  if (number < 0) {
    CScriptNode* macro = FindNode(keyword, &MacroList);
    if (macro && macro->m_cType == NODE_LIST) StartMacroFrame(frame, macro);
    return;
  }
  if (number < kFirstParsedCommand) {
    if (!CopyTextBounded(TextOutBuffer, kTextOutSize, p))
      ScriptFaultF(kCapDebug, "コマンド %s の引数が長すぎます。", keyword);
    ResetFrameTextCursor(false);
  } else {
    ParseArgList(&p, CommandArgValues, CommandArgTypes);
  }
  if (CommandHandler handler = CommandHandlerTable[size_t(number)]) handler();
}

// The frame's next line: the first body line of a macro call that has not run a
// line yet, else the line after the current one.
CScriptNode* NextLineOf(CScriptFrame* frame) {
  if (frame->m_pLineNode) return frame->m_pLineNode->m_pNext;
  if (IsRootFrame(frame) || frame->m_nLine != 0) return nullptr;
  return *FrameLineList(frame);
}

}  // namespace

DWORD ComputeAutoDeadline(DWORD now, int count, int charMs, int addSeconds, int minSeconds) {
  int64_t wait = int64_t(count) * charMs + int64_t(addSeconds) * 1000;
  int64_t least = int64_t(minSeconds) * 1000;
  if (wait < least) wait = least;
  return DWORD(uint64_t(now) + uint64_t(wait));
}

void ExecuteScriptLine(CScriptFrame* frame) {
  RequestFrameRepeat(1);
  if (IsScriptHalted()) {
    RequestFrameRepeat(0);
    g_runLength = 0;
    return;
  }
  CScriptNode* node = NextLineOf(frame);
  if (!node) {
    if (IsRootFrame(frame)) {
      HaltScript();  // past the last line: the script stops here
      RequestFrameRepeat(0);
    } else {
      EndMacroFrame(frame);  // the end of a macro body: its caller goes on
    }
    return;
  }
  ++frame->m_nLine;
  frame->m_pLineNode = node;
  ResetFrameTextCursor(ScenePresent().IsMessageTextEmpty() != 0);
  ScriptServices().MarkCurrentLineRead();

  const char* text = NodeText(node);
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (IsMessageLine(text))
    RunTextLine(frame, text);
  else if (c == 0)
    RunEmptyLine();
  else if (c == '$')
    RunStringStatement(frame, text);
  else if (c == '%')
    RunIntegerStatement(frame, text);
  else if (c == ':')
    RunLabelLine(frame, text);
  else if (c == '>')
    RunWindowSelect(frame, text);
  else if (c == '/')
    RunChoiceBlock(text);
  else if (c == '^')
    RunControlWord(frame, text);  // may end the frame
  else if (IsIdentChar(char(c)))
    RunCommandLine(frame, text);
  // '!' lines (float statements) and anything else do nothing.

  // A run of lines that never waits ends after kMaxLinesPerRun lines.
  if (LastFrameRepeatRequest() == 1 && ScenePresent().GetPendingState() == PND_NONE && !IsScriptHalted()) {
    if (++g_runLength >= kMaxLinesPerRun) {
      g_runLength = 0;
      RequestFrameRepeat(0);
    }
  } else {
    g_runLength = 0;
  }
}

}  // namespace zel
