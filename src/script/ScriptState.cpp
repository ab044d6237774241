/*
 * Defines the engine's shared lists, buffers and argument slots, and sets up and clears them. The
 * buffers come from the application's heap, so the application object must exist before
 * InitScriptBuffers and until FreeScriptBuffers is done. FreeScriptBuffers releases the buffers
 * but no list, and FreeScriptTables frees lists but keeps the buffers, so neither replaces the
 * other.
 */
#include "script/ScriptState.h"

#include <cstring>

#include "app/AppBase.h"
#include "platform/heap.h"

namespace zel {

CScriptFrame RootScriptFrame = {};
// This and ScriptVarList are references to members of the root frame, so assigning a new value to
// RootScriptFrame also overwrites both list heads.
CScriptNode*& ScriptCallStack = RootScriptFrame.m_pCallStack;
CScriptNode*& ScriptVarList = RootScriptFrame.m_pVarList;
CScriptNode* ScriptLineList = nullptr;
CScriptNode* SectionLabelList = nullptr;
CScriptNode* LocalLabelList = nullptr;
CScriptNode* MacroList = nullptr;
CScriptNode* ConstList = nullptr;
CScriptNode* GlobalVarList = nullptr;
CScriptNode* BacklogList = nullptr;
CScriptNode* ReadMarkList = nullptr;

char CurrentSection[kScriptLabelMax + 1] = {};
char CurrentLocalLabel[kScriptLabelMax + 1] = {};

char* ScriptTextBuffer = nullptr;
char* TextOutBuffer = nullptr;
int ScriptMode = 0;

namespace {
// The argument slots are fixed storage: ten 256-byte buffers, word aligned.
alignas(4) char g_argBuffers[kCommandArgCount][kCommandArgSize];
}  // namespace

char* CommandArgValues[kCommandArgCount] = {
    g_argBuffers[0], g_argBuffers[1], g_argBuffers[2], g_argBuffers[3], g_argBuffers[4],
    g_argBuffers[5], g_argBuffers[6], g_argBuffers[7], g_argBuffers[8], g_argBuffers[9],
};
int CommandArgTypes[kCommandArgCount] = {};
int CurrentCommand = -1;

ScriptHostLink ScriptHost;
int ScriptBlockCount = 0;

int InitScriptBuffers() {
  HANDLE heap = GetApp()->GetHeap();
  // Each buffer is tested on its own, so a call after a partial failure allocates just the missing
  // one.
  if (!ScriptTextBuffer)
    ScriptTextBuffer = static_cast<char*>(plat::HeapAlloc(heap, plat::HEAP_ZERO_MEMORY, kScriptTextSize + 1));
  if (!TextOutBuffer) {
    TextOutBuffer = static_cast<char*>(plat::HeapAlloc(heap, plat::HEAP_ZERO_MEMORY, kTextOutSize));
    // Set only on a fresh allocation; a repeated call leaves the cursor where composing has
    // brought it.
    RootScriptFrame.m_pTextStart = TextOutBuffer;
    RootScriptFrame.m_pTextCursor = TextOutBuffer;
  }
  return ScriptTextBuffer && TextOutBuffer;
}

void FreeScriptBuffers() {
  HANDLE heap = GetApp()->GetHeap();
  if (ScriptTextBuffer) plat::HeapFree(heap, 0, ScriptTextBuffer);
  if (TextOutBuffer) plat::HeapFree(heap, 0, TextOutBuffer);
  ScriptTextBuffer = nullptr;
  TextOutBuffer = nullptr;
  // The frame pointed into the freed buffer, so its pointers are cleared with it.
  RootScriptFrame.m_pTextStart = nullptr;
  RootScriptFrame.m_pTextCursor = nullptr;
}

namespace {

struct NamedConstant {
  const char* name;
  int32_t value;
};

// The named constants scripts may write in argument lists, in registration order.
constexpr NamedConstant kNamedConstants[] = {
    {"ALL", -1},    {"NUM", 0},     {"SIZE", 1},     {"POS", 2},       {"TRANS", 3},       {"MEMBER", 3},
    {"SYS", 4},     {"TXT", 4},     {"MAX", 4},      {"ADD", 5},       {"CEL", 5},         {"DIR", 5},
    {"PNT", 6},     {"FRM", 6},     {"COLOR", 6},    {"FP", 7},        {"VALUE", 7},       {"PP", 8},
    {"PER", 8},     {"BTN", 9},     {"MOD", 10},     {"BL_BCK", 0},    {"BL_FWD", 1},      {"BL_TOP", 2},
    {"BL_BTM", 3},  {"BL_EXT", 4},  {"OL_CUTIN", 0}, {"OL_RGB", 1},    {"OL_MASK", 2},     {"OL_BL", 10},
    {"OL_BR", 11},  {"OL_BT", 12},  {"OL_BB", 13},   {"OL_WL", 15},    {"OL_WR", 16},      {"OL_WT", 17},
    {"OL_WB", 18},  {"EF_L2R", 1},  {"EF_R2L", 2},   {"EF_T2B", 3},    {"EF_B2T", 4},      {"EF_SLR", 11},
    {"EF_STB", 12}, {"EF_RLR", 16}, {"EF_RRL", 17},  {"LEFT", 0xFFF0}, {"CENTER", 0xFFF1}, {"RIGHT", 0xFFF2},
};
// A constant added to or removed from the table needs this count changed too. Equal values are
// fine, since FindNode looks nodes up by name.
static_assert(sizeof kNamedConstants / sizeof kNamedConstants[0] == 48);

}  // namespace

// Nothing checks for names already present: a second call without FreeScriptTables between them
// would append duplicates, and FindNode would keep finding the older nodes.
void AppendPredefinedScriptNames() {
  const int32_t zero = 0;
  AppendNode(&ScriptVarList, "reg", NODE_STRING, "", nullptr);
  AppendNode(&ScriptVarList, "dbg", NODE_INT, &zero, nullptr);
  AppendNode(&ScriptVarList, "bgm", NODE_STRING, "", nullptr);
  AppendNode(&ScriptCallStack, "top", NODE_INT, &zero, nullptr);
  // The tail is looked up once and then carried along, so the 48 appends do not each walk the
  // list.
  CScriptNode* last = LastNode(&ConstList);
  for (const NamedConstant& c : kNamedConstants) {
    CScriptNode* node = AppendNodeAfter(&ConstList, last, c.name, NODE_INT, &c.value, nullptr);
    // After a failed append the old tail stays, so the next constant still links to a real node.
    if (node) last = node;
  }
}

// GlobalVarList, BacklogList and ReadMarkList are not touched here and keep their nodes.
void FreeScriptTables() {
  FreeNodeList(&ConstList);
  FreeNodeList(&ScriptVarList);
  FreeNodeList(&ScriptCallStack);
  FreeNodeList(&SectionLabelList);
  FreeNodeList(&LocalLabelList);
  FreeNodeList(&ScriptLineList);
  FreeNodeList(&MacroList);
  // The frame reset would lose the text position, so it is set again from the buffer, which stays
  // allocated. The reset must follow the frees above: it nulls two list heads, and nodes still
  // hanging there would leak.
  char* start = TextOutBuffer;
  RootScriptFrame = CScriptFrame{};
  RootScriptFrame.m_pTextStart = start;
  RootScriptFrame.m_pTextCursor = start;
  CurrentSection[0] = 0;
  CurrentLocalLabel[0] = 0;
  CurrentCommand = -1;
  ScriptMode = 0;
}

}  // namespace zel
