#include "script/ScriptFrameOps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppBase.h"
#include "platform/heap.h"
#include "script/ScriptFault.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"

namespace zel {

namespace {

int g_lastRepeatRequest = 0;

CMacroFrame* AsMacroFrame(CScriptFrame* frame) { return reinterpret_cast<CMacroFrame*>(frame); }

// The frame whose child is `child`, or null.
CScriptFrame* ParentOf(CScriptFrame* child) {
  for (CScriptFrame* f = &RootScriptFrame; f; f = f->m_pChild)
    if (f->m_pChild == child) return f;
  return nullptr;
}

// Line number of a line node: its name in decimal (lines are named "1", "2", ...).
int LineNumberOf(const CScriptNode* node) { return std::atoi(node->m_szName); }

void FreeFrameChain(CScriptFrame* frame) {
  while (frame) {
    CScriptFrame* next = frame->m_pChild;
    FreeNodeList(&frame->m_pCallStack);
    FreeNodeList(&frame->m_pVarList);
    plat::HeapFree(GetApp()->GetHeap(), 0, AsMacroFrame(frame));
    frame = next;
  }
}

}  // namespace

bool IsRootFrame(const CScriptFrame* frame) { return frame == &RootScriptFrame; }

CScriptNode** FrameLineList(CScriptFrame* frame) {
  if (IsRootFrame(frame)) return &ScriptLineList;
  CScriptNode* macro = AsMacroFrame(frame)->macro;
  return reinterpret_cast<CScriptNode**>(&macro->m_pValue);
}

CScriptNode* FindFrameLine(CScriptFrame* frame, int n) {
  if (n < 1) return nullptr;
  // Lines are numbered in list order, so the walk starts from the node the frame
  // stands on when there is one; the name check keeps the exact lookup.
  CScriptNode* node = frame->m_pLineNode;
  if (node) {
    int at = LineNumberOf(node);
    while (node && at < n) node = node->m_pNext, ++at;
    while (node && at > n) node = node->m_pPrev, --at;
    if (node && LineNumberOf(node) == n) return node;
  }
  char name[16];
  std::snprintf(name, sizeof name, "%d", n);
  return FindNode(name, FrameLineList(frame));
}

bool MoveFrameToLine(CScriptFrame* frame, int n) {
  CScriptNode* node = FindFrameLine(frame, n);
  if (!node) return false;
  frame->m_nLine = n;
  frame->m_pLineNode = node;
  ResetFrameTextCursor(false);
  return true;
}

void ResetFrameTextCursor(bool alsoTextStart) {
  for (CScriptFrame* f = &RootScriptFrame; f; f = f->m_pChild) {
    f->m_pTextCursor = TextOutBuffer;
    if (alsoTextStart) f->m_pTextStart = TextOutBuffer;
  }
}

CScriptFrame* FindInnermostFrame() {
  CScriptFrame* f = &RootScriptFrame;
  while (f->m_pChild) f = f->m_pChild;
  return f;
}

int MacroDepth() {
  int depth = 0;
  for (CScriptFrame* f = RootScriptFrame.m_pChild; f; f = f->m_pChild) ++depth;
  return depth;
}

bool StartMacroFrame(CScriptFrame* frame, CScriptNode* macro) {
  if (MacroDepth() >= kMaxMacroDepth) {
    ScriptFaultF(kCapScript, "マクロ %s の呼び出しが深すぎます（%d 段まで）。", macro->m_szName,
                 kMaxMacroDepth);
    return false;
  }
  auto* child = static_cast<CMacroFrame*>(
      plat::HeapAlloc(GetApp()->GetHeap(), plat::HEAP_ZERO_MEMORY, sizeof(CMacroFrame)));
  if (!child) {
    ScriptFaultF(kCapScript, "マクロ %s を呼び出すメモリがありません。", macro->m_szName);
    return false;
  }
  child->macro = macro;
  child->frame.m_nLine = 0;
  // Text start and cursor are the root frame's, shared by every frame.
  child->frame.m_pTextStart = RootScriptFrame.m_pTextStart;
  child->frame.m_pTextCursor = RootScriptFrame.m_pTextCursor;
  FreeFrameChain(frame->m_pChild);
  frame->m_pChild = &child->frame;
  return true;
}

void EndMacroFrame(CScriptFrame* child) {
  if (!child || IsRootFrame(child)) return;
  CScriptFrame* parent = ParentOf(child);
  if (parent) parent->m_pChild = nullptr;
  FreeFrameChain(child);
}

void EndAllMacroFrames() {
  FreeFrameChain(RootScriptFrame.m_pChild);
  RootScriptFrame.m_pChild = nullptr;
}

void RequestFrameRepeat(int flag) {
  g_lastRepeatRequest = flag;
  ScriptServices().SetFrameRepeat(flag);
}

int LastFrameRepeatRequest() { return g_lastRepeatRequest; }

void HaltScript() {
  EndAllMacroFrames();
  RootScriptFrame.m_pLineNode = nullptr;
}

bool IsScriptHalted() { return RootScriptFrame.m_pLineNode == nullptr; }

}  // namespace zel
