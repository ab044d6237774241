// The named node of every script table and the list operations on it.
// A list is a pointer to its first node, owned by whoever holds that pointer;
// the list owns its nodes and every node owns its value block.
#pragma once

#include "app/common.h"

namespace zel {

// Type characters of a node.
constexpr char NODE_INT = '%';      // 32-bit signed integer
constexpr char NODE_FLOAT = '!';    // 32-bit float
constexpr char NODE_STRING = '$';   // text
constexpr char NODE_LIST = '*';     // nested list: value is its first node
constexpr char NODE_BACKLOG = '@';  // backlog entry header followed by a text

constexpr int kNodeNameMax = 242;          // characters a node name keeps
constexpr size_t kBacklogHeaderSize = 52;  // bytes copied from the record of an '@' node

struct CScriptNode {
  char m_szName[kNodeNameMax + 1];
  char m_cType;
  void* m_pValue;
  CScriptNode* m_pPrev;
  CScriptNode* m_pNext;
};

// Appends a zero-filled node after the last one. '%' and '!' copy 4 bytes from
// value; '$' copies the text at value (a null value is an empty text); '@'
// copies kBacklogHeaderSize bytes from record, then the text at value; '*' and
// other types carry no value. A name longer than kNodeNameMax bytes is cut on a
// character boundary and reported. Returns null when memory runs out.
CScriptNode* AppendNode(CScriptNode** head, const char* name, char type, const void* value,
                        const void* record);
// As AppendNode, linking after `last` (the current last node of *head, or null
// for an empty list) without walking the list; the loaders use it.
CScriptNode* AppendNodeAfter(CScriptNode** head, CScriptNode* last, const char* name, char type,
                             const void* value, const void* record);
// The first node whose name equals name (case significant), or null.
CScriptNode* FindNode(const char* name, CScriptNode** head);
CScriptNode* LastNode(CScriptNode** head);
// Frees nodes from the end back to the last node named name, which stays and is
// returned. Without such a node every node is freed and the result is null.
CScriptNode* PopNodesTo(CScriptNode** head, const char* name);
// Unlinks and frees *node. With no predecessor *node is taken to be a list head
// and becomes the successor; otherwise the neighbours are linked together.
void RemoveHeadNode(CScriptNode** node);
// Unlinks and frees the first node of that name, if any.
void RemoveNode(CScriptNode** head, const char* name);
// Frees every node with its value block (nested lists included); *head = null.
void FreeNodeList(CScriptNode** head);

// Value access by the node's own type: the integer of a '%' node and the float
// of a '!' node (0 for any other node); NodeWord gives the 4 value bytes of
// either kind as they are.
int32_t NodeInt(const CScriptNode* node);
float NodeFloat(const CScriptNode* node);
uint32_t NodeWord(const CScriptNode* node);
// The node's text for '$' (and the text after the header for '@'); "" otherwise.
const char* NodeText(const CScriptNode* node);
// Replaces the node's value block by one for the new type and value
// ('%'/'!' 4 bytes from value, '$' the text plus 3 bytes). 0 when memory runs out
// (the node then keeps its old value).
int SetNodeValue(CScriptNode* node, char type, const void* value);

// Value blocks and nodes currently allocated by the list code (for leak checks).
int LiveScriptBlocks();

}  // namespace zel
