/*
 * Keeps script variables as typed nodes in linked lists, ScriptVarList for ordinary ones and
 * GlobalVarList for persistent ones. Commands read their raw text through a local copy of the root
 * frame's cursor, which therefore does not move here. A queue, stack or pool is a single NODE_LIST
 * node whose value heads a nested list of elements, so the families share Declare, Put and Take,
 * steered by a Container description. Results go to reg, the head node of ScriptVarList, which has
 * to exist before a command can return anything.
 */
#include "script/VariableCommands.h"

#include <cstring>

#include "app/DebugTrace.h"
#include "script/CommandTable.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"
#include "script/ScriptLexer.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {

namespace {

// Command numbers of the variable commands.
enum VariableCommandNumber : int {
  CMD_NOP = 0,
  CMD_DEF = 2,
  // The numbers run on from CMD_DEF, making CMD_VAR 3 and CMD_GLOBAL 16, so a name inserted in
  // between would shift all that follow.
  CMD_VAR,
  CMD_ARRAY,
  CMD_QUE,
  CMD_STACK,
  CMD_POOL,
  CMD_ENQUE,
  CMD_DEQUE,
  CMD_PUSH,
  CMD_POP,
  CMD_PICK,
  CMD_INSP,
  CMD_DELP,
  CMD_SWAP,
  CMD_GLOBAL,
};

// The raw text of the running command.
const char* RawText() {
  const char* p = RootScriptFrame.m_pTextCursor;
  return p ? p : "";
}

// Gives the address of the head pointer held in m_pValue, so that list functions can change the
// head in place. Valid for NODE_LIST nodes only, since other types keep plain value data there.
CScriptNode** NestedList(CScriptNode* node) { return reinterpret_cast<CScriptNode**>(&node->m_pValue); }

// The value block of an argument slot for AppendNode, by the slot's type.
const void* ArgValue(int k) {
  return ArgType(k) == ARG_STRING ? static_cast<const void*>(ArgText(k)) : CommandArgValues[k];
}

// One container family: queue, stack or pool.
struct Container {
  const char* element;     // element name
  const char* redeclared;  // message for a name already in use
  const char* undeclared;  // message for a missing container
  const char* empty;       // message for taking from an empty container
};
constexpr Container kQueue = {"que", "キュー変数 %s が再宣言されました。",
                              "キュー変数 %s が宣言されていません。", "キュー変数 %s は空です。"};
constexpr Container kStack = {"stack", "スタック変数 %s が再宣言されました。",
                              "スタック変数 %s が宣言されていません。", "スタック変数 %s は空です。"};
constexpr Container kPool = {"pool", "プール変数 %s が再宣言されました。", "", ""};

// Meaningful only after ParseArgList has filled the slots for the running command.
const char* ArgName() { return ArgText(0); }

void Declare(const Container& kind) {
  const char* p = RawText();
  ParseArgList(&p, CommandArgValues, CommandArgTypes);
  // The search covers the whole variable list, so a queue cannot share its name with a stack or a
  // plain variable either.
  if (FindNode(ArgName(), &ScriptVarList)) {
    ScriptFaultF(kCapDebug, kind.redeclared, ArgName());
    return;
  }
  int type = ArgType(1);
  // A container comes into being together with its first element; a name alone declares nothing.
  if (type == ARG_NONE) return;
  CScriptNode* node = AppendNode(&ScriptVarList, ArgName(), NODE_LIST, nullptr, nullptr);
  if (node) AppendNode(NestedList(node), kind.element, char(type), ArgValue(1), nullptr);
}

// The container named by A0; a variable of another kind is no container (its
// value block is no list).
CScriptNode* FindContainer(const Container& kind) {
  CScriptNode* node = FindNode(ArgName(), &ScriptVarList);
  if (!node || node->m_cType != NODE_LIST) {
    ScriptFaultF(kCapDebug, kind.undeclared, ArgName());
    return nullptr;
  }
  return node;
}

void Put(const Container& kind) {
  const char* p = RawText();
  ParseArgList(&p, CommandArgValues, CommandArgTypes);
  CScriptNode* node = FindContainer(kind);
  if (!node) return;
  // The tail is looked up once and then carried along, which keeps the values in written order
  // without walking the list for each. If an append yields no node, the next value is tried after
  // the same tail.
  CScriptNode* last = LastNode(NestedList(node));
  for (int k = 1; k < kCommandArgCount && ArgType(k) != ARG_NONE; ++k) {
    CScriptNode* added =
        AppendNodeAfter(NestedList(node), last, kind.element, char(ArgType(k)), ArgValue(k), nullptr);
    if (added) last = added;
  }
}

// Moves an element's value and type into reg.
void ElementToReg(const CScriptNode* element) {
  switch (element->m_cType) {
    case NODE_INT:
      SetRegInt(NodeInt(element));
      break;
    case NODE_FLOAT:
      SetRegFloat(NodeFloat(element));
      break;
    case NODE_STRING:
      SetRegText(NodeText(element));
      break;
  }
}

// Hands one element to reg and removes it, from the head for a queue and from the tail for a
// stack: with 1, 2, 3 stored, deque gives 1 and pop gives 3.
void Take(const Container& kind, bool first) {
  const char* p = RawText();
  ParseArgList(&p, CommandArgValues, CommandArgTypes);
  CScriptNode* node = FindContainer(kind);
  if (!node) return;
  CScriptNode** list = NestedList(node);
  CScriptNode* element = first ? *list : LastNode(list);
  if (!element) {
    ScriptFaultF(kCapDebug, kind.empty, ArgName());
    return;
  }
  // The value is copied out first, because the element no longer exists after the removal.
  ElementToReg(element);
  // An element with a predecessor is removed through the local pointer, leaving the container's
  // head pointer alone. The first element has to be removed through the list itself, or the
  // container would go on pointing at it.
  if (element->m_pPrev)
    RemoveHeadNode(&element);
  else
    RemoveHeadNode(list);
}

void SetReg(char type, const void* value) {
  // reg is found by position and not by name, so new variables must never be put in front of it.
  // With an empty list the result is dropped.
  CScriptNode* reg = ScriptVarList;
  if (reg) SetNodeValue(reg, type, value);
}

// --- global ---

struct GlobalValue {
  // The sign character as written; it selects which of i, f and text GlobalValueBlock hands out.
  char type;
  int32_t i;
  float f;
  char text[kTokenSize];
};

// The value after the ',' of a global command, by the sign written.
void ReadGlobalValue(const char** cursor, GlobalValue* v) {
  const char* p = *cursor;
  SkipBlanks(&p);
  char name[kTokenSize];
  char token[kNumberTokenSize];
  if (v->type == NODE_INT || v->type == NODE_FLOAT) {
    if (*p == '%') {
      ++p;
      ReadIdentifier(&p, name);
      CScriptNode* var = FindNode(name, &ScriptVarList);
      if (!var || (var->m_cType != NODE_INT && var->m_cType != NODE_FLOAT)) {
        ScriptFault(kCapDebug, "globalコマンドの引数変数が存在しません。");
      } else {
        // Both fields are filled, so the variable's type need not match the sign of the global: a
        // float of 2.5 gives 2 in i and 2.5 in f.
        v->i = var->m_cType == NODE_INT ? NodeInt(var) : TruncateToInt(NodeFloat(var));
        v->f = var->m_cType == NODE_INT ? float(NodeInt(var)) : NodeFloat(var);
      }
    } else {
      ReadNumberToken(&p, token);
      if (v->type == NODE_INT)
        ParseIntText(token, &v->i);
      else
        ParseFloatText(token, &v->f);
    }
  } else if (*p == '$') {
    ++p;
    ReadIdentifier(&p, name);
    CScriptNode* var = FindNode(name, &ScriptVarList);
    if (!var || var->m_cType != NODE_STRING)
      ScriptFault(kCapDebug, "globalコマンドの引数変数が存在しません。");
    else
      CopyTextBounded(v->text, sizeof v->text, NodeText(var));
  } else if (*p == '"') {
    ++p;
    ReadQuotedString(&p, v->text);
  }
  *cursor = p;
}

const void* GlobalValueBlock(const GlobalValue& v) {
  if (v.type == NODE_INT) return &v.i;
  if (v.type == NODE_FLOAT) return &v.f;
  return v.text;
}

// reg := a global's value with the global's own type.
void GlobalToReg(const CScriptNode* global) {
  // ElementToReg ignores other types and would leave an older result in reg, so those report -1.
  if (global->m_cType == NODE_INT || global->m_cType == NODE_FLOAT || global->m_cType == NODE_STRING)
    ElementToReg(global);
  else
    SetRegInt(-1);
}

}  // namespace

void SetRegInt(int32_t value) { SetReg(NODE_INT, &value); }
void SetRegFloat(float value) { SetReg(NODE_FLOAT, &value); }
void SetRegText(const char* text) { SetReg(NODE_STRING, text); }

void CmdNop() {}

void CmdDef() {
  const char* p = RawText();
  char name[kTokenSize];
  ReadIdentifier(&p, name);
  // The first definition stands: a name in use is reported before any value is read, and nothing
  // is changed.
  if (FindNode(name, &ScriptVarList)) {
    ScriptFaultF(kCapDebug, "定数 %s が再宣言されているか、同じ名前の変数が存在します。", name);
    return;
  }
  SkipBlanks(&p);
  if (*p == '"') {
    ++p;
    char text[kTokenSize];
    ReadQuotedString(&p, text);
    AppendNode(&ScriptVarList, name, NODE_STRING, text, nullptr);
    return;
  }
  char token[kNumberTokenSize];
  ReadNumberToken(&p, token);
  // Written form decides the type, so 3.0 becomes a float constant and 3 an integer one.
  if (std::strchr(token, '.')) {
    float f = ParseFloatText(token, nullptr);
    AppendNode(&ScriptVarList, name, NODE_FLOAT, &f, nullptr);
  } else {
    int32_t i = ParseIntText(token, nullptr);
    AppendNode(&ScriptVarList, name, NODE_INT, &i, nullptr);
  }
}

void CmdVar() {
  const char* p = RawText();
  while (*p) {
    // The sign is consumed whatever it is, so each round moves forward by at least one character
    // and the loop ends even on malformed text.
    char sign = *p++;
    char name[kTokenSize];
    ReadIdentifier(&p, name);
    // The sign character doubles as the node type, which is why it can be passed to AppendNode
    // unchanged.
    if (sign == NODE_INT || sign == NODE_FLOAT || sign == NODE_STRING) {
      if (FindNode(name, &ScriptVarList)) ScriptFaultF(kCapDebug, "変数 %s が再宣言されました。", name);
      const int32_t zero = 0;  // 0 and 0.0 share their bits
      AppendNode(&ScriptVarList, name, sign, sign == NODE_STRING ? static_cast<const void*>("") : &zero,
                 nullptr);
    } else {
      ScriptFaultF(kCapDebug, "変数%sの宣言に不正な識別子が使用されています。", name);
    }
    if (*p == ',') ++p;
  }
  DebugRefreshVarList(255);
}

void CmdArray() {
  const char* p = RawText();
  ParseArgList(&p, CommandArgValues, CommandArgTypes);
}

void CmdQue() { Declare(kQueue); }
void CmdStack() { Declare(kStack); }
void CmdPool() { Declare(kPool); }
void CmdEnque() { Put(kQueue); }
void CmdPush() { Put(kStack); }
void CmdDeque() { Take(kQueue, true); }
void CmdPop() { Take(kStack, false); }

void CmdGlobal() {
  const char* p = RawText();
  // The step is skipped for empty text, as it would pass the terminator.
  if (*p) ++p;  // the opening parenthesis
  GlobalCommand(p);
}

void GlobalCommand(const char* text) {
  const char* p = text;
  SkipBlanks(&p);
  // Zeroed so that "%name)", which brings no value, still has a defined one.
  GlobalValue v = {};
  v.type = *p;
  char name[kTokenSize];
  if (v.type != NODE_INT && v.type != NODE_FLOAT && v.type != NODE_STRING) {
    ReadIdentifier(&p, name);
    ScriptFaultF(kCapDebug, "グローバル変数%sの宣言に型識別子がありません。", name);
    return;
  }
  ++p;
  ReadIdentifier(&p, name);
  SkipBlanks(&p);
  // Only a comma or the closing parenthesis may follow the name; otherwise the command ends with
  // reg and the globals untouched.
  if (*p == ',') {
    ++p;
    ReadGlobalValue(&p, &v);
  } else if (*p != ')') {
    return;
  }

  CScriptNode* global = FindNode(name, &GlobalVarList);
  // An integer -1 only reads the global.
  if (v.type == NODE_INT && v.i == -1) {
    // The answer is an integer whatever the global's type: a text of "12" gives 12, and a missing
    // global gives -1. Nothing has changed, so this path returns without saving. It also means
    // that an integer sign cannot store -1.
    if (!global)
      SetRegInt(-1);
    else if (global->m_cType == NODE_STRING)
      SetRegInt(ParseIntText(NodeText(global), nullptr));
    else if (global->m_cType == NODE_FLOAT)
      SetRegInt(TruncateToInt(NodeFloat(global)));
    else
      SetRegInt(NodeInt(global));
    return;
  }
  if (!global) {
    AppendNode(&GlobalVarList, name, v.type, GlobalValueBlock(v), nullptr);
    // A global just created has no earlier value to report, so reg gets -1.
    SetRegInt(-1);
  } else {
    // reg takes the old value before it is overwritten: writing 8 over 5 leaves 5 in reg.
    GlobalToReg(global);
    // The global takes the value with the type of the sign written, so that a
    // number never lands in a text's block nor a float's bits in an integer.
    SetNodeValue(global, v.type, GlobalValueBlock(v));
  }
  // Creating and overwriting both end here, so a change is handed on for saving at once and not
  // left until the game closes.
  ScriptServices().SaveGlobalVars();
}

}  // namespace zel
