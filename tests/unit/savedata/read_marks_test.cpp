/*
 * Checks how the furthest line read at each script position is recorded, and how those marks are
 * stored in readal.dat. A mark is a node in the shared list zel::ReadMarkList, keyed by file,
 * section and local label joined with commas. Tests set the script globals through SetPosition,
 * then mark, encode, save or load. Saving first marks the current line, so a saved file also holds
 * the position that was current at the time. A failed load or save returns 0, shows one message
 * and keeps the old list or file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "save_folder.h"
#include "savedata/ReadMarks.h"
#include "script/ScriptState.h"

namespace {

using savetest::Boxes;
using savetest::SaveFolder;
using Bytes = std::vector<unsigned char>;

const std::string kLoadFailed = std::string("エラー|") + "既読情報のロードに失敗しました。";
const std::string kSaveFailed = std::string("確認|") + "既読情報のセーブに失敗しました。";

class ReadMarksFile : public ::testing::Test {
 protected:
  void SetUp() override { SetPosition("START", "START", "", 0); }
  void TearDown() override {
    zel::FreeNodeList(&zel::ReadMarkList);
    // The frame can still hold m_pReadMark, a pointer into the list just freed, so it is cleared
    // before another test marks a line.
    zel::RootScriptFrame = zel::CScriptFrame{};
    EXPECT_EQ(zel::LiveScriptBlocks(), 0);
  }
  // Leaves m_pReadMark alone, so after a move the cached node still belongs to the previous
  // position, which is the state MarkCurrentLineRead has to cope with.
  static void SetPosition(const char* file, const char* section, const char* local, int32_t line) {
    std::strcpy(zel::RootScriptFrame.m_szFileName, file);
    std::strcpy(zel::CurrentSection, section);
    std::strcpy(zel::CurrentLocalLabel, local);
    zel::RootScriptFrame.m_nLine = line;
  }
  static int32_t MarkOf(const char* key) {
    zel::CScriptNode* n = zel::FindNode(key, &zel::ReadMarkList);
    return n ? zel::NodeInt(n) : -1;
  }
  SaveFolder folder;
};

TEST_F(ReadMarksFile, MarksGrowPerPositionAndTheCacheFollowsTheKey) {
  SetPosition("START", "START", "", 5);
  zel::MarkCurrentLineRead();
  EXPECT_EQ(MarkOf("START,START,"), 5);
  EXPECT_EQ(zel::RootScriptFrame.m_pReadMark, zel::FindNode("START,START,", &zel::ReadMarkList));
  zel::RootScriptFrame.m_nLine = 3;  // a lower line keeps the mark
  zel::MarkCurrentLineRead();
  EXPECT_EQ(MarkOf("START,START,"), 5);
  zel::RootScriptFrame.m_nLine = 9;
  zel::MarkCurrentLineRead();
  EXPECT_EQ(MarkOf("START,START,"), 9);

  SetPosition("s01", "CH1", "^if12", 14);  // a new key is appended and cached
  zel::MarkCurrentLineRead();
  EXPECT_EQ(MarkOf("s01,CH1,^if12"), 14);
  EXPECT_STREQ(zel::RootScriptFrame.m_pReadMark->m_szName, "s01,CH1,^if12");
  // The cache still points at the s01 node, whose mark is 14. Using it without comparing the key
  // would leave START at 9, since 11 is below 14.
  SetPosition("START", "START", "", 11);  // back to the first key: found again, not added
  zel::MarkCurrentLineRead();
  EXPECT_EQ(MarkOf("START,START,"), 11);
  EXPECT_EQ(zel::ReadMarkList->m_pNext->m_pNext, nullptr);
}

TEST_F(ReadMarksFile, EncodingOfTheExampleAndTheEmptyList) {
  EXPECT_EQ(zel::EncodeReadMarks(nullptr), (Bytes{0, 0, 0, 0}));
  int32_t line = 5;
  zel::AppendNode(&zel::ReadMarkList, "START,START,", '%', &line, nullptr);
  // Keys are stored as plain bytes and padded with at least one zero to whole words. This key has
  // 12 characters, already three words, so a full word of zeros follows. Then come the type, the
  // line and a zero word that ends the list.
  EXPECT_EQ(zel::EncodeReadMarks(zel::ReadMarkList),
            (Bytes{'S', 'T', 'A',  'R', 'T', ',', 'S', 'T', 'A', 'R', 'T', ',', 0, 0,
                   0,   0,   0x25, 0,   0,   0,   5,   0,   0,   0,   0,   0,   0, 0}));
}

TEST_F(ReadMarksFile, RoundTripThroughTheFile) {
  const std::pair<const char*, int32_t> marks[] = {{"START,START,", 5},
                                                   {"s01,CH1,^if12", 30},
                                                   {"s01,CH1,^sw40", 41},
                                                   {"s02,\x83\x5C\x95\x5C,label", 7},
                                                   {"123456789012345,1234567890123456789012345678901,"
                                                    "1234567890123456789012345678901",
                                                    1000000}};
  for (const auto& [key, line] : marks) zel::AppendNode(&zel::ReadMarkList, key, '%', &line, nullptr);
  SetPosition("s03", "END", "", 2);  // saving marks the current line first
  ASSERT_EQ(zel::SaveReadMarks(folder.ProgramDir()), 1);
  zel::FreeNodeList(&zel::ReadMarkList);
  // Saving cached the node for the current position, and that node has just been freed.
  zel::RootScriptFrame.m_pReadMark = nullptr;

  ASSERT_EQ(zel::LoadReadMarks(folder.ProgramDir()), 1);
  EXPECT_TRUE(Boxes().empty());
  const zel::CScriptNode* n = zel::ReadMarkList;
  for (const auto& [key, line] : marks) {
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->m_szName, key);
    EXPECT_EQ(zel::NodeInt(n), line);
    n = n->m_pNext;
  }
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(n->m_szName, "s03,END,");
  EXPECT_EQ(n->m_pNext, nullptr);
}

TEST_F(ReadMarksFile, MissingFileIsCreatedEmptyAndAnEmptyFileLoadsEmpty) {
  ASSERT_EQ(zel::LoadReadMarks(folder.ProgramDir()), 1);
  EXPECT_TRUE(folder.Exists("readal.dat"));
  // The new file has no bytes at all, unlike the encoding of an empty list, which is one zero
  // word. The second load below reads this file and replaces "x,y," with an empty list.
  EXPECT_TRUE(folder.Read("readal.dat").empty());
  int32_t line = 1;
  zel::AppendNode(&zel::ReadMarkList, "x,y,", '%', &line, nullptr);
  ASSERT_EQ(zel::LoadReadMarks(folder.ProgramDir()), 1);
  EXPECT_EQ(zel::ReadMarkList, nullptr);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReadMarksFile, DamagedFilesLeaveTheListAndSaySo) {
  int32_t a = 4, b = 8;
  zel::AppendNode(&zel::ReadMarkList, "START,START,", '%', &a, nullptr);
  zel::AppendNode(&zel::ReadMarkList, "s01,CH1,lbl", '%', &b, nullptr);
  const Bytes good = zel::EncodeReadMarks(zel::ReadMarkList);
  zel::FreeNodeList(&zel::ReadMarkList);

  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases = {
      {"key without terminator", Bytes(300, 'k')},
      {"key longer than a node name",
       [] {
         // Apart from its length this record is well formed: 248 characters plus a zero word make
         // 252 bytes, followed by type, value and end word. The refusal therefore comes from the
         // length of the key.
         Bytes k(248, 'k');
         k.resize(252, 0);
         for (unsigned char c : {0x25, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}) k.push_back(c);
         return k;
       }()},
      {"three bytes", Bytes{1, 2, 3}},
      {"empty key", Bytes{0, 'k', 0, 0, 0x25, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Starts at 1 because an empty file is a valid empty list. Cuts at 24 and 44 bytes fall right
  // behind a complete record and must fail too, as the closing zero word is missing.
  for (size_t cut = 1; cut < good.size(); ++cut)
    cases.push_back({"cut", Bytes(good.begin(), good.begin() + cut)});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFolder f;
    f.Write("readal.dat", c.bytes);
    int32_t line = 2;
    zel::AppendNode(&zel::ReadMarkList, "kept,,", '%', &line, nullptr);
    EXPECT_EQ(zel::LoadReadMarks(f.ProgramDir()), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kLoadFailed});
    ASSERT_NE(zel::ReadMarkList, nullptr);
    EXPECT_STREQ(zel::ReadMarkList->m_szName, "kept,,");
    zel::FreeNodeList(&zel::ReadMarkList);
    EXPECT_EQ(zel::LiveScriptBlocks(), 0);
  }
}

TEST_F(ReadMarksFile, LongListsAreWrittenWhole) {
  // Far more keys than a fixed 256 KB block would hold.
  zel::CScriptNode* last = nullptr;
  for (int i = 0; i < 6000; ++i) {
    std::string key = "file" + std::to_string(i % 100) + ",SECTION_NAME_THAT_IS_LONG" + std::to_string(i) +
                      ",^if" + std::to_string(i);
    // Handing back the last node lets each append continue from there and keeps the keys in order.
    last = zel::AppendNodeAfter(&zel::ReadMarkList, last, key.c_str(), '%', &i, nullptr);
  }
  ASSERT_EQ(zel::SaveReadMarks(folder.ProgramDir()), 1);
  Bytes file = folder.Read("readal.dat");
  // The shortest key has 37 characters, so it takes 40 bytes with padding and 48 with type and
  // line. 6000 such records come to at least 288000 bytes.
  EXPECT_GT(file.size(), 262144u);
  zel::CScriptNode* list = nullptr;
  ASSERT_TRUE(zel::DecodeReadMarks(file.data(), file.size(), &list));
  int count = 0;
  for (zel::CScriptNode* n = list; n; n = n->m_pNext) ++count;
  EXPECT_EQ(count, 6001);  // and the current line's mark
  zel::FreeNodeList(&list);
}

TEST_F(ReadMarksFile, FailedSaveKeepsTheOldFileAndSaysSo) {
  ASSERT_EQ(zel::SaveReadMarks(folder.ProgramDir()), 1);
  Bytes before = folder.Read("readal.dat");
  folder.MakeFolder("readal.dat.tmp");
  // Moving to a new position means a successful save would change the file, so identical bytes
  // afterwards prove that it was not touched.
  SetPosition("s09", "X", "", 3);
  EXPECT_EQ(zel::SaveReadMarks(folder.ProgramDir()), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kSaveFailed});
  EXPECT_EQ(folder.Read("readal.dat"), before);
}

}  // namespace
