/*
 * Checks the byte layout of the global variable file and what loading and saving do when something
 * goes wrong. Tests fill the shared list zel::GlobalVarList through the fixture's Add helpers,
 * then either encode it directly or pass it through global.dat in a temporary save folder. The
 * list is process-wide, so the fixture empties it after each test and checks that no script block
 * is still allocated. A refused load or save returns 0, shows one message and leaves the previous
 * list or file in place.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "save_folder.h"
#include "savedata/GlobalVars.h"
#include "script/ScriptState.h"

namespace {

using savetest::Boxes;
using savetest::SaveFolder;
using Bytes = std::vector<unsigned char>;

// Boxes() reports a message as two parts joined by a bar. A failed load carries エラー in front and a
// failed save 確認, so the two prefixes are not interchangeable.
const std::string kLoadFailed = std::string("エラー|") + "グローバル変数のロードに失敗しました。";
const std::string kSaveFailed = std::string("確認|") + "グローバル変数のセーブに失敗しました。";

class GlobalVarsFile : public ::testing::Test {
 protected:
  void TearDown() override {
    zel::FreeNodeList(&zel::GlobalVarList);
    // Counted after the list is freed, so anything above zero is a block that a test or the code
    // under test lost track of.
    EXPECT_EQ(zel::LiveScriptBlocks(), 0);
  }
  static void AddInt(const char* name, int32_t v) {
    zel::AppendNode(&zel::GlobalVarList, name, '%', &v, nullptr);
  }
  static void AddFloat(const char* name, float v) {
    zel::AppendNode(&zel::GlobalVarList, name, '!', &v, nullptr);
  }
  static void AddText(const char* name, const char* v) {
    zel::AppendNode(&zel::GlobalVarList, name, '$', v, nullptr);
  }
  SaveFolder folder;
};

TEST_F(GlobalVarsFile, EncodingOfTheExampleAndTheEmptyList) {
  EXPECT_EQ(zel::EncodeGlobalVars(nullptr), (Bytes{0x52, 0x46, 0, 0}));
  AddInt("Mode01", 1);
  // The first seven bytes are the name bytes XOR 0x7F, for example 'M' 0x4D gives 0x32, followed
  // by the mark 0x7F, and a zero fills the second word. Then come the type word '%' (0x25), the
  // value 1 with its low byte first, and the end word, which is all that an empty list produces.
  EXPECT_EQ(
      zel::EncodeGlobalVars(zel::GlobalVarList),
      (Bytes{0x32, 0x10, 0x1B, 0x1A, 0x4F, 0x4E, 0x7F, 0x00, 0x25, 0, 0, 0, 1, 0, 0, 0, 0x52, 0x46, 0, 0}));
}

TEST_F(GlobalVarsFile, NameFieldTakesLengthPlusFiveQuarterWords) {
  for (size_t length = 0; length <= 8; ++length) {
    zel::FreeNodeList(&zel::GlobalVarList);
    std::string name(length, 'n');
    AddInt(name.c_str(), 7);
    Bytes file = zel::EncodeGlobalVars(zel::GlobalVarList);
    // Name, mark and at least one zero byte, rounded up to whole words. Length 2 fits in one word,
    // while length 3 gives (3 + 5) / 4 = 2, because name and mark already fill the first word. The
    // 3 added below covers the type, value and end words.
    size_t nameWords = (length + 5) / 4;
    ASSERT_EQ(file.size(), (nameWords + 3) * 4) << length;
    EXPECT_EQ(file[length], 0x7F) << length;
    for (size_t i = length + 1; i < nameWords * 4; ++i) EXPECT_EQ(file[i], 0) << length;
    EXPECT_EQ(file[nameWords * 4], '%') << length;
  }
}

TEST_F(GlobalVarsFile, EveryTypeRoundTripsThroughTheFile) {
  const float kFloats[] = {0.1f, -3.5e-12f, 1e30f};
  AddInt("Mode01", 1);
  AddInt("end20", -123456);
  AddFloat("ratio", kFloats[0]);
  AddFloat("tiny", kFloats[1]);
  AddFloat("huge", kFloats[2]);
  AddText("cg\x83\x5C", "\x95\x5C\x8E\xA6 text");
  AddText("empty", "");
  AddInt(std::string(242, 'L').c_str(), 5);
  ASSERT_EQ(zel::SaveGlobalVars(folder.ProgramDir()), 1);
  Bytes written = folder.Read("global.dat");
  EXPECT_EQ(written, zel::EncodeGlobalVars(zel::GlobalVarList));

  zel::FreeNodeList(&zel::GlobalVarList);
  AddInt("stale", 9);  // replaced by the file's list
  ASSERT_EQ(zel::LoadGlobalVars(folder.ProgramDir()), 1);
  EXPECT_TRUE(Boxes().empty());
  const zel::CScriptNode* n = zel::GlobalVarList;
  // Checks the node n points at but does not advance it; the caller steps n itself before the next
  // call.
  auto next = [&](const char* name, char type) {
    EXPECT_NE(n, nullptr) << name;
    if (!n) return;
    EXPECT_STREQ(n->m_szName, name);
    EXPECT_EQ(n->m_cType, type) << name;
  };
  next("Mode01", '%');
  EXPECT_EQ(zel::NodeInt(n), 1);
  n = n->m_pNext;
  next("end20", '%');
  EXPECT_EQ(zel::NodeInt(n), -123456);
  for (const char* name : {"ratio", "tiny", "huge"}) {
    n = n->m_pNext;
    next(name, '!');
    float expect = kFloats[name[0] == 'r' ? 0 : name[0] == 't' ? 1 : 2];
    // Compared as raw bits, so a float that came back merely close, as after a trip through
    // decimal text, would fail.
    uint32_t bits;
    std::memcpy(&bits, &expect, 4);
    EXPECT_EQ(zel::NodeWord(n), bits) << name;
  }
  n = n->m_pNext;
  next("cg\x83\x5C", '$');
  EXPECT_STREQ(zel::NodeText(n), "\x95\x5C\x8E\xA6 text");
  n = n->m_pNext;
  next("empty", '$');
  EXPECT_STREQ(zel::NodeText(n), "");
  n = n->m_pNext;
  next(std::string(242, 'L').c_str(), '%');
  EXPECT_EQ(n->m_pNext, nullptr);
}

TEST_F(GlobalVarsFile, MissingFileIsCreatedHoldingTheEndWord) {
  AddInt("kept", 1);
  ASSERT_EQ(zel::LoadGlobalVars(folder.ProgramDir()), 1);
  // The new file equals the encoding of an empty list, not of the list in memory, which still
  // holds "kept".
  EXPECT_EQ(folder.Read("global.dat"), (Bytes{0x52, 0x46, 0, 0}));
  ASSERT_NE(zel::GlobalVarList, nullptr);  // the list is left as it was
  EXPECT_STREQ(zel::GlobalVarList->m_szName, "kept");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GlobalVarsFile, DamagedFilesLeaveTheListAndSaySo) {
  AddInt("a", 1);
  AddText("bb", "xyz");
  AddFloat("ccc", 2.0f);
  const Bytes good = zel::EncodeGlobalVars(zel::GlobalVarList);
  zel::FreeNodeList(&zel::GlobalVarList);

  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases = {
      {"empty file", {}},
      {"no end word", Bytes(good.begin(), good.end() - 4)},
      {"name without its mark", Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
      {"name longer than a node name",
       [] {
         Bytes b(300, 0x10);
         b.push_back(0x7F);
         b.resize(308, 0);
         for (unsigned char c : {0x25, 0, 0, 0, 1, 0, 0, 0, 0x52, 0x46, 0, 0}) b.push_back(c);
         return b;
       }()},
      {"string value without terminator", Bytes{0x1D, 0x7F, 0, 0, 0x24, 0, 0, 0, 'a', 'b', 'c', 'd'}},
      {"size not a whole word", Bytes{0x52, 0x46, 0}},
  };
  // Every cut of the good file short of its end word.
  for (size_t cut = 1; cut < good.size() - 3; ++cut)
    cases.push_back({"cut", Bytes(good.begin(), good.begin() + cut)});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFolder f;
    f.Write("global.dat", c.bytes);
    AddInt("before", 3);
    EXPECT_EQ(zel::LoadGlobalVars(f.ProgramDir()), 0);
    // Exactly one message is expected in each pass, so messages from earlier passes must be gone
    // by this point.
    EXPECT_EQ(Boxes(), std::vector<std::string>{kLoadFailed});
    ASSERT_NE(zel::GlobalVarList, nullptr);
    EXPECT_STREQ(zel::GlobalVarList->m_szName, "before");
    EXPECT_EQ(zel::GlobalVarList->m_pNext, nullptr);
    zel::FreeNodeList(&zel::GlobalVarList);
    // Also proves that nodes decoded before the damage was met were released, as "before" is the
    // only node the test frees.
    EXPECT_EQ(zel::LiveScriptBlocks(), 0);
  }
}

TEST_F(GlobalVarsFile, UnknownTypesAreSkippedAndTrailingBytesIgnored) {
  // "a" of type 'x' (no value), then "b" = 2, the end word, then junk.
  const Bytes file = {0x1E, 0x7F, 0, 0, 'x', 0, 0, 0,    0x1D, 0x7F, 0, 0,    0x25,
                      0,    0,    0, 2, 0,   0, 0, 0x52, 0x46, 0,    0, 0xEE, 0xEE};
  zel::CScriptNode* list = nullptr;
  // The 26 bytes are not whole words, yet decoding succeeds because the end word is reached first.
  // Type 'x' takes up its name and type word only, so "b" is read from offset 8. The decoded list
  // belongs to the test, which has to free it.
  ASSERT_TRUE(zel::DecodeGlobalVars(file.data(), file.size(), &list));
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->m_szName, "b");
  EXPECT_EQ(zel::NodeInt(list), 2);
  EXPECT_EQ(list->m_pNext, nullptr);
  zel::FreeNodeList(&list);
}

TEST_F(GlobalVarsFile, FailedSaveKeepsTheOldFileAndSaysSo) {
  AddInt("a", 1);
  ASSERT_EQ(zel::SaveGlobalVars(folder.ProgramDir()), 1);
  Bytes before = folder.Read("global.dat");
  // A folder occupying this name makes the next save fail; global.dat must then still hold the
  // bytes written before "b" was added.
  folder.MakeFolder("global.dat.tmp");
  AddInt("b", 2);
  EXPECT_EQ(zel::SaveGlobalVars(folder.ProgramDir()), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kSaveFailed});
  EXPECT_EQ(folder.Read("global.dat"), before);
}

TEST(VarNameScrambler, IsOneToOneAndEndsWithTheMark) {
  unsigned char out[zel::VAR_NAME_BUFFER] = {};
  std::string all;
  // Zero is left out because it would end the string; the values 1 to 242 give a name of 242 bytes
  // with the mark right behind it at index 242.
  for (int b = 1; b < 243; ++b) all.push_back(char(b));
  ASSERT_EQ(zel::ScrambleVarName(all.c_str(), out), 242u);
  for (int i = 0; i < 242; ++i) EXPECT_NE(out[i], zel::VAR_NAME_MARK) << i;
  EXPECT_EQ(out[242], zel::VAR_NAME_MARK);
  char back[zel::VAR_NAME_BUFFER];
  EXPECT_EQ(zel::UnscrambleVarName(out, 243, back), 242);
  EXPECT_EQ(std::string(back), all);
  EXPECT_EQ(zel::UnscrambleVarName(out, 242, back), -1);  // the mark lies outside
}

}  // namespace
