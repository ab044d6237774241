/*
 * Implements the doubly linked lists that hold script lines, labels, variables and macros. A node
 * is one heap block and its value, where it has one, a second block laid out by type; AllocBlock
 * and FreeBlock handle both and keep ScriptBlockCount in step. A list node owns its nested list,
 * which is freed with it. Names are cut to kNodeNameMax bytes in the same way when stored and when
 * searched.
 */
#include "script/ScriptNode.h"

#include <cstring>

#include "app/AppBase.h"
#include "platform/heap.h"
#include "script/ScriptFault.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {
namespace {

void* AllocBlock(size_t bytes) {
  // Code below relies on the zero fill: it ends copied strings, clears the links of a new node and
  // gives 0 for a value that was not supplied.
  void* p = plat::HeapAlloc(GetApp()->GetHeap(), plat::HEAP_ZERO_MEMORY, bytes);
  if (p) ++ScriptBlockCount;
  return p;
}

void FreeBlock(void* p) {
  if (!p) return;
  plat::HeapFree(GetApp()->GetHeap(), 0, p);
  --ScriptBlockCount;
}

// Builds the value block of a new node; null for types without a value or when
// memory runs out (*failed tells the two apart).
void* MakeValue(char type, const void* value, const void* record, bool* failed) {
  *failed = false;
  void* block = nullptr;
  switch (type) {
    case NODE_INT:
    case NODE_FLOAT:
      block = AllocBlock(4);
      if (block && value) std::memcpy(block, value, 4);
      break;
    case NODE_STRING: {
      const char* text = value ? static_cast<const char*>(value) : "";
      size_t len = std::strlen(text);
      // Room for the page mark "\f" that the message code may add in place.
      block = AllocBlock(len + 3);
      if (block) std::memcpy(block, text, len);
      break;
    }
    case NODE_BACKLOG: {
      const char* text = value ? static_cast<const char*>(value) : "";
      size_t len = std::strlen(text);
      block = AllocBlock(kBacklogHeaderSize + len + 3);
      if (block) {
        if (record) std::memcpy(block, record, kBacklogHeaderSize);
        std::memcpy(static_cast<char*>(block) + kBacklogHeaderSize, text, len);
      }
      break;
    }
    default:
      return nullptr;
  }
  *failed = block == nullptr;
  return block;
}

void FreeOneNode(CScriptNode* node) {
  if (node->m_cType == NODE_LIST) {
    CScriptNode* nested = static_cast<CScriptNode*>(node->m_pValue);
    FreeNodeList(&nested);
  } else {
    FreeBlock(node->m_pValue);
  }
  FreeBlock(node);
}

// Bytes of name a node keeps: at most kNodeNameMax, on a character boundary.
size_t KeptNameLength(const char* name) { return SjisPrefixLength(name, kNodeNameMax); }

// Compares with the name as a node would keep it (keep = KeptNameLength(name)).
bool NameEquals(const CScriptNode* node, const char* name, size_t keep) {
  // The second test keeps a search for AB from matching a node named ABC. Names that differ only
  // beyond the kept bytes count as equal.
  return std::strncmp(node->m_szName, name, keep) == 0 && node->m_szName[keep] == 0;
}

}  // namespace

// last must be the final node of the list, or null when the list is empty; otherwise nodes already
// in it are lost. Linking comes after both allocations, so a failure leaves the list unchanged.
CScriptNode* AppendNodeAfter(CScriptNode** head, CScriptNode* last, const char* name, char type,
                             const void* value, const void* record) {
  if (!name) name = "";
  CScriptNode* node = static_cast<CScriptNode*>(AllocBlock(sizeof(CScriptNode)));
  if (!node) return nullptr;
  bool failed;
  node->m_pValue = MakeValue(type, value, record, &failed);
  if (failed) {
    FreeBlock(node);
    return nullptr;
  }
  size_t keep = KeptNameLength(name);
  std::memcpy(node->m_szName, name, keep);
  node->m_szName[keep] = 0;
  node->m_cType = type;
  node->m_pPrev = last;
  if (last)
    last->m_pNext = node;
  else
    *head = node;
  if (name[keep] != 0)
    ScriptFaultF(kCapDebug, "名前 %s は長すぎます。先頭の%dバイトだけが使われます。", name, kNodeNameMax);
  return node;
}

CScriptNode* AppendNode(CScriptNode** head, const char* name, char type, const void* value,
                        const void* record) {
  return AppendNodeAfter(head, LastNode(head), name, type, value, record);
}

CScriptNode* FindNode(const char* name, CScriptNode** head) {
  if (!name) return nullptr;
  size_t keep = KeptNameLength(name);
  for (CScriptNode* n = *head; n; n = n->m_pNext)
    if (NameEquals(n, name, keep)) return n;
  return nullptr;
}

CScriptNode* LastNode(CScriptNode** head) {
  CScriptNode* n = *head;
  if (!n) return nullptr;
  while (n->m_pNext) n = n->m_pNext;
  return n;
}

// Frees nodes from the tail until the last one bears the name; that node stays and is returned. On
// A, B, C a pop to A frees C, then B. Without a match the whole list is freed and the result is
// null.
CScriptNode* PopNodesTo(CScriptNode** head, const char* name) {
  if (!name) name = "";
  size_t keep = KeptNameLength(name);
  CScriptNode* n = LastNode(head);
  while (n && !NameEquals(n, name, keep)) {
    CScriptNode* prev = n->m_pPrev;
    if (prev)
      prev->m_pNext = nullptr;
    else
      *head = nullptr;
    FreeOneNode(n);
    n = prev;
  }
  return n;
}

// Removes the node that *node points to, wherever it stands. Only for a first node is *node moved
// on to the next one; otherwise it is left pointing at freed memory.
void RemoveHeadNode(CScriptNode** node) {
  CScriptNode* n = *node;
  if (!n) return;
  if (!n->m_pPrev) {
    *node = n->m_pNext;
    if (n->m_pNext) n->m_pNext->m_pPrev = nullptr;
  } else {
    n->m_pPrev->m_pNext = n->m_pNext;
    if (n->m_pNext) n->m_pNext->m_pPrev = n->m_pPrev;
  }
  FreeOneNode(n);
}

void RemoveNode(CScriptNode** head, const char* name) {
  CScriptNode* n = FindNode(name, head);
  if (!n) return;
  // The list's own head pointer must be passed for the first node, because moving the local n
  // would leave *head on a freed node.
  if (n == *head)
    RemoveHeadNode(head);
  else
    RemoveHeadNode(&n);
}

void FreeNodeList(CScriptNode** head) {
  CScriptNode* n = *head;
  *head = nullptr;
  while (n) {
    CScriptNode* next = n->m_pNext;
    FreeOneNode(n);
    n = next;
  }
}

uint32_t NodeWord(const CScriptNode* node) {
  uint32_t v = 0;
  if (node && node->m_pValue && (node->m_cType == NODE_INT || node->m_cType == NODE_FLOAT))
    std::memcpy(&v, node->m_pValue, 4);
  return v;
}

int32_t NodeInt(const CScriptNode* node) {
  int32_t v = 0;
  if (node && node->m_pValue && node->m_cType == NODE_INT) std::memcpy(&v, node->m_pValue, 4);
  return v;
}

float NodeFloat(const CScriptNode* node) {
  float v = 0;
  if (node && node->m_pValue && node->m_cType == NODE_FLOAT) std::memcpy(&v, node->m_pValue, 4);
  return v;
}

const char* NodeText(const CScriptNode* node) {
  if (!node || !node->m_pValue) return "";
  if (node->m_cType == NODE_STRING) return static_cast<const char*>(node->m_pValue);
  if (node->m_cType == NODE_BACKLOG) return static_cast<const char*>(node->m_pValue) + kBacklogHeaderSize;
  return "";
}

int SetNodeValue(CScriptNode* node, char type, const void* value) {
  if (!node || type == NODE_LIST || type == NODE_BACKLOG) return 0;
  bool failed;
  // The new value is built before the old one is freed, so value may point into the node's own
  // text, and a failure keeps the old value.
  void* block = MakeValue(type, value, nullptr, &failed);
  if (failed) return 0;
  if (node->m_cType == NODE_LIST) {
    CScriptNode* nested = static_cast<CScriptNode*>(node->m_pValue);
    FreeNodeList(&nested);
  } else {
    FreeBlock(node->m_pValue);
  }
  node->m_pValue = block;
  node->m_cType = type;
  return 1;
}

// Counts nodes and value blocks alike: an integer node adds 2, a macro with an empty body 1.
int LiveScriptBlocks() { return ScriptBlockCount; }

}  // namespace zel
