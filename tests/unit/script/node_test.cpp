/*
 * Checks the linked lists of named, typed nodes that hold the script engine's variables, constants
 * and call stack. Tests fill one shared head pointer through AppendNode, change the list by
 * popping, removing or freeing, then read back the joined names, the values or the heap block
 * sizes. Since all these calls take the address of the head, they can also empty the list and
 * leave the head null. The last test looks at the engine's global tables instead of the shared
 * head.
 */
#include <cstring>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "platform/heap.h"
#include "script/ScriptFault.h"
#include "script_fixture.h"

namespace zel::test {
namespace {

class NodeTest : public ScriptTest {
 protected:
  CScriptNode* list = nullptr;
  void TearDown() override {
    // Goes before the base tear-down, which expects zero live script blocks and would count nodes
    // still in this list as leaks.
    FreeNodeList(&list);
    ScriptTest::TearDown();
  }
  // Gives each node its index as value, so equal names can be told apart: {"a", "B", "a", "b"}
  // stores 0 for the first "a" and 2 for the second. Nodes are added behind whatever the list
  // already holds. A failed ASSERT leaves only Build, not the calling test.
  void Build(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
      int32_t v = int32_t(i);
      ASSERT_NE(AppendNode(&list, names[i].c_str(), NODE_INT, &v, nullptr), nullptr);
    }
  }
  std::string Names() const {
    std::string s;
    for (CScriptNode* n = list; n; n = n->m_pNext) {
      if (!s.empty()) s += ",";
      s += n->m_szName;
      if (n->m_pNext) {
        // Every call thus checks the back links along with the order. The head's own m_pPrev is
        // not covered here.
        EXPECT_EQ(n->m_pNext->m_pPrev, n);
      }
    }
    return s;
  }
  static size_t BlockSize(const void* p) { return plat::HeapSize(GetApp()->GetHeap(), 0, p); }
};

TEST_F(NodeTest, PopNodesTo) {
  struct Case {
    std::vector<std::string> names;
    const char* pop;
    const char* left;
    // Build numbers nodes from 0, so -1 cannot be mistaken for a real node.
    int foundValue;  // value of the node returned, -1 for null
  };
  const Case cases[] = {
      {{"top", "jsb", "wh", "wh"}, "gsb", "", -1},               // absent: everything freed
      {{"top", "jsb", "wh"}, "wh", "top,jsb,wh", 2},             // already the last node
      {{"top", "gsb", "wh", "jsb", "wh"}, "gsb", "top,gsb", 1},  // nodes above freed
      {{"top", "wh", "jsb", "wh"}, "wh", "top,wh,jsb,wh", 3},    // the latest of two
      {{}, "top", "", -1},
  };
  for (const Case& c : cases) {
    Build(c.names);
    // Nodes are dropped from the tail until the last one bears the name. For "top,wh,jsb,wh" and
    // "wh" the tail matches at once, so nothing goes and the value is 3.
    CScriptNode* found = PopNodesTo(&list, c.pop);
    EXPECT_EQ(Names(), c.left) << c.pop;
    EXPECT_EQ(found ? NodeInt(found) : -1, c.foundValue) << c.pop;
    if (found) {
      EXPECT_EQ(found, LastNode(&list));
    }
    // Build appends, so nodes left here would run into the next case.
    FreeNodeList(&list);
  }
}

TEST_F(NodeTest, FindNodeTakesTheFirstOfEqualNamesAndKeepsLetterCase) {
  Build({"a", "B", "a", "b"});
  // The search runs from the head: "a" is at 0 and 2 and gives 0, whereas PopNodesTo settles on
  // the latest match.
  EXPECT_EQ(NodeInt(FindNode("a", &list)), 0);
  EXPECT_EQ(NodeInt(FindNode("B", &list)), 1);
  EXPECT_EQ(NodeInt(FindNode("b", &list)), 3);
  EXPECT_EQ(FindNode("A", &list), nullptr);
  EXPECT_EQ(FindNode("", &list), nullptr);
  EXPECT_EQ(LastNode(&list)->m_szName, std::string("b"));
  CScriptNode* empty = nullptr;
  EXPECT_EQ(LastNode(&empty), nullptr);
  EXPECT_EQ(FindNode("a", &empty), nullptr);
}

// Numbers take 4 bytes and text takes its length plus 3, so "" needs 3 and "abc" 6. A backlog node
// puts the header in front: "xy" takes the header size plus 5. A list or an unknown type gets no
// block, even when a value is passed.
TEST_F(NodeTest, ValueBlocksBySize) {
  int32_t i = -7;
  float f = 1.5f;
  char record[kBacklogHeaderSize];
  // Bytes counting up from 1 make a shifted or zeroed header fail the memcmp below.
  for (size_t k = 0; k < sizeof record; ++k) record[k] = char(k + 1);
  CScriptNode* ni = AppendNode(&list, "i", NODE_INT, &i, nullptr);
  CScriptNode* nf = AppendNode(&list, "f", NODE_FLOAT, &f, nullptr);
  CScriptNode* ns = AppendNode(&list, "s", NODE_STRING, "", nullptr);
  CScriptNode* nt = AppendNode(&list, "t", NODE_STRING, "abc", nullptr);
  CScriptNode* nb = AppendNode(&list, "b", NODE_BACKLOG, "xy", record);
  CScriptNode* nl = AppendNode(&list, "l", NODE_LIST, &i, nullptr);
  CScriptNode* nx = AppendNode(&list, "x", 'q', &i, nullptr);
  EXPECT_EQ(BlockSize(ni->m_pValue), 4u);
  EXPECT_EQ(NodeInt(ni), -7);
  EXPECT_EQ(BlockSize(nf->m_pValue), 4u);
  EXPECT_EQ(NodeFloat(nf), 1.5f);
  EXPECT_EQ(NodeInt(nf), 0);  // by the node's own type
  EXPECT_EQ(BlockSize(ns->m_pValue), 3u);
  EXPECT_STREQ(NodeText(ns), "");
  EXPECT_EQ(BlockSize(nt->m_pValue), 6u);
  EXPECT_STREQ(NodeText(nt), "abc");
  EXPECT_EQ(BlockSize(nb->m_pValue), kBacklogHeaderSize + 5);
  EXPECT_EQ(std::memcmp(nb->m_pValue, record, sizeof record), 0);
  EXPECT_STREQ(NodeText(nb), "xy");
  EXPECT_EQ(nl->m_pValue, nullptr);
  EXPECT_EQ(nx->m_pValue, nullptr);
  // Asking a number for its text yields an empty string, not null, so the result can go straight
  // into string functions.
  EXPECT_STREQ(NodeText(ni), "");
}

TEST_F(NodeTest, FreeNodeListFreesNestedLists) {
  int before = LiveScriptBlocks();
  CScriptNode* q = AppendNode(&list, "q", NODE_LIST, nullptr, nullptr);
  int32_t v = 1;
  // A list node's m_pValue is itself the head pointer of the nested list. It starts null, which is
  // an empty list, so AppendNode can work on its address.
  auto* nested = reinterpret_cast<CScriptNode**>(&q->m_pValue);
  AppendNode(nested, "que", NODE_INT, &v, nullptr);
  CScriptNode* inner = AppendNode(nested, "que", NODE_LIST, nullptr, nullptr);
  AppendNode(reinterpret_cast<CScriptNode**>(&inner->m_pValue), "x", NODE_STRING, "deep", nullptr);
  AppendNode(&list, "s", NODE_STRING, "text", nullptr);
  // Shows that the counter moves; otherwise the equality at the end would prove nothing.
  EXPECT_GT(LiveScriptBlocks(), before);
  FreeNodeList(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(LiveScriptBlocks(), before);
}

TEST_F(NodeTest, RemoveHeadNodeAndRemoveNode) {
  Build({"a", "b", "c", "d"});
  RemoveHeadNode(&list);
  EXPECT_EQ(Names(), "b,c,d");
  EXPECT_EQ(list->m_pPrev, nullptr);
  CScriptNode* middle = list->m_pNext;  // "c" has a predecessor
  // Passing a pointer to "c" must unlink it and join "b" to "d". Names then checks that join in
  // both directions.
  RemoveHeadNode(&middle);
  EXPECT_EQ(Names(), "b,d");
  RemoveNode(&list, "d");
  EXPECT_EQ(Names(), "b");
  RemoveNode(&list, "zz");
  EXPECT_EQ(Names(), "b");
  // Removing the only node has to null the head, or the tear-down would walk freed memory.
  RemoveNode(&list, "b");
  EXPECT_EQ(list, nullptr);
}

TEST_F(NodeTest, OverlongNameIsCutOnACharacterBoundaryAndReported) {
  // 241 single bytes then a double-byte character: the pair would end at byte
  // 243, so the name keeps 241 bytes.
  std::string name(241, 'a');
  name += "あいう";
  CScriptNode* n = AppendNode(&list, name.c_str(), NODE_INT, nullptr, nullptr);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(std::strlen(n->m_szName), 241u);
  // An ASSERT, because indexing an empty log on the next line would be out of range.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, kCapDebug);
  // Looking the long name up finds the node it made.
  EXPECT_EQ(FindNode(name.c_str(), &list), n);
  std::string exact(kNodeNameMax, 'b');
  CScriptNode* m = AppendNode(&list, exact.c_str(), NODE_INT, nullptr, nullptr);
  EXPECT_EQ(std::strlen(m->m_szName), size_t(kNodeNameMax));
  EXPECT_EQ(Boxes().size(), 1u);  // 242 bytes fit: nothing to report
}

TEST_F(NodeTest, SetNodeValueChangesTypeAndBlock) {
  CScriptNode* reg = AppendNode(&list, "reg", NODE_STRING, "", nullptr);
  int32_t seven = 7;
  ASSERT_EQ(SetNodeValue(reg, NODE_INT, &seven), 1);
  EXPECT_EQ(reg->m_cType, NODE_INT);
  EXPECT_EQ(NodeInt(reg), 7);
  ASSERT_EQ(SetNodeValue(reg, NODE_STRING, "１２"), 1);
  EXPECT_STREQ(NodeText(reg), "１２");
  EXPECT_EQ(SetNodeValue(reg, NODE_LIST, nullptr), 0);
}

TEST_F(NodeTest, PredefinedNamesInTheirOrder) {
  AppendPredefinedScriptNames();
  std::string vars;
  // Name and type letter are joined, so one string pins names, types and order: "reg" of type '$'
  // adds "reg$".
  for (CScriptNode* n = ScriptVarList; n; n = n->m_pNext) vars += std::string(n->m_szName) + n->m_cType;
  EXPECT_EQ(vars, "reg$dbg%bgm$");
  ASSERT_NE(ScriptCallStack, nullptr);
  EXPECT_STREQ(ScriptCallStack->m_szName, "top");
  EXPECT_EQ(ScriptCallStack->m_pNext, nullptr);
  int count = 0;
  for (CScriptNode* n = ConstList; n; n = n->m_pNext) ++count;
  EXPECT_EQ(count, 48);
  EXPECT_STREQ(ConstList->m_szName, "ALL");
  EXPECT_EQ(NodeInt(ConstList), -1);
  EXPECT_STREQ(LastNode(&ConstList)->m_szName, "RIGHT");
  EXPECT_EQ(NodeInt(LastNode(&ConstList)), 0xFFF2);
  EXPECT_EQ(NodeInt(FindNode("MEMBER", &ConstList)), 3);
  EXPECT_EQ(NodeInt(FindNode("OL_WB", &ConstList)), 18);
}

}  // namespace
}  // namespace zel::test
