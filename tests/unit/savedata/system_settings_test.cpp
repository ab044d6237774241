/*
 * Exercises the system.dat settings file through its public calls: create on first run, load,
 * save, decode, and the rewrite of the window mode alone. Each test works in its own temporary
 * SaveFolder, and the calls exchange data through the global SystemSettings, which tests clear or
 * fill before a load or save to see what the call really did. Expected files come from a
 * hand-written byte image, independent of the encoder. Message boxes are read from the headless
 * log, so a test can also demand silence.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "save_folder.h"
#include "savedata/SystemSettings.h"

namespace {

using savetest::Boxes;
using savetest::SaveFolder;
using zel::SystemSettings;
using zel::SystemSettingsWords;

// The tests below see these values return as the window size used when the file has none, 1920 x
// 1080, and as the TextFontSize of fresh defaults, 10.
const zel::SystemSettingsEnv kEnv = {1920, 1080, 10};
const std::string kLoadFailed = std::string("エラー|") + "システム情報のロードに失敗しました。";
const std::string kSaveFailed = std::string("確認|") + "システム情報のセーブに失敗しました。";

// The default file as its layout lists it, word by word, built from hex text.
std::vector<unsigned char> GoldenDefaultFile(uint32_t width, uint32_t height) {
  // Hex pairs are bytes in file order, so 37000000 is the word 0x37 = 55. A run of eight W or H
  // stands for one word filled in from the arguments. The font face starts at word 13 and takes
  // four words here: 13 bytes of CP932 text, a zero and two bytes of padding.
  const char* head =
      "01000000 WWWWWWWW HHHHHHHH 01000000"
      "01000000 01000000 00000000 37000000"
      "00000000 32000000 03000000 01000000"
      "00000000 826C8272 20835383 56836283"
      "4E000000 14000000 01000000 01000000"
      "00000000 03000000 00000000 32000000"
      "01000000 00000000 00000000 46000000"
      "01000000";
  std::vector<unsigned char> out;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i)));
  };
  for (const char* p = head; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    if (*p == 'W' || *p == 'H') {
      word(*p == 'W' ? width : height);
      // Steps over all eight letters, since word() has already written the four bytes they stand
      // for.
      p += 8;
      continue;
    }
    out.push_back((unsigned char)std::stoul(std::string(p, 2), nullptr, 16));
    p += 2;
  }
  // 0x74 is 116 bytes, the 29 words listed above; a slip in the hex text would shift everything
  // after it.
  EXPECT_EQ(out.size(), 0x74u);
  // The per-character volumes, then the per-character switches, 128 words each. They bring the
  // file to 1140 bytes, and zeros fill the rest up to the fixed size of 1292 bytes, or 323 words.
  for (int i = 0; i < 128; ++i) word(0);
  for (int i = 0; i < 128; ++i) word(1);
  out.resize(1292, 0);
  return out;
}

// The index counts words, not bytes, and is not checked, so the file size has to be asserted
// first. Going from byte 3 down to byte 0 puts the last byte of the word on top.
uint32_t WordAt(const std::vector<unsigned char>& b, size_t index) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[index * 4 + i];
  return v;
}

// Changes four bytes in place and never grows the vector, so the word must already exist.
void PutWordAt(std::vector<unsigned char>* b, size_t index, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[index * 4 + i] = (unsigned char)(v >> (8 * i));
}

// The defaults depend on kEnv, so TextFontSize is 10 here while FontSize is 20.
SystemSettingsWords Defaults() {
  SystemSettingsWords d;
  zel::SetDefaultSystemSettings(&d, kEnv);
  return d;
}

TEST(SystemSettingsFile, FirstRunCreatesTheDefaultFile) {
  SaveFolder folder;
  // The global outlives each test; zeroing it shows that the load itself filled in the values.
  std::memset(&SystemSettings, 0, sizeof SystemSettings);
  EXPECT_EQ(zel::LoadSystemSettings(folder.ProgramDir(), kEnv), 1);
  EXPECT_EQ(folder.Read("system.dat"), GoldenDefaultFile(1920, 1080));
  // A successful save must not leave its temporary file behind.
  EXPECT_FALSE(folder.Exists("system.dat.tmp"));
  EXPECT_TRUE(Boxes().empty());
  SystemSettingsWords d = Defaults();
  EXPECT_EQ(std::memcmp(&SystemSettings, &d, sizeof d), 0);
  EXPECT_EQ(SystemSettings.TextFontSize, 10);  // the renderer's cell width on creation
  EXPECT_STREQ(SystemSettings.FontFace, "ＭＳ ゴシック");

  // Read back: the same words, and the working size now follows FontSize.
  std::memset(&SystemSettings, 0, sizeof SystemSettings);
  EXPECT_EQ(zel::LoadSystemSettings(folder.ProgramDir(), kEnv), 1);
  // Creation left 10 from the environment, but a load from an existing file takes FontSize, which
  // is 20.
  EXPECT_EQ(SystemSettings.TextFontSize, 20);
  // Evens out the one expected difference so that the whole structure can be compared at once.
  SystemSettings.TextFontSize = d.TextFontSize;
  EXPECT_EQ(std::memcmp(&SystemSettings, &d, sizeof d), 0);
}

// The font face is the only field of variable length, so k, the index of the FontSize word, moves
// with it: 13 plus the words of the face. An empty face takes one word and gives 14; 31 characters
// and a zero take eight and give 21.
TEST(SystemSettingsFile, RoundTripMovesTheWordsAfterTheFace) {
  // {face, k}
  const std::pair<const char*, size_t> cases[] = {{"", 14},
                                                  {"abc", 13 + 1},
                                                  {"abcd", 15},
                                                  {"ＭＳ ゴシック", 17},
                                                  {"0123456789012345678901234567890", 21}};
  for (const auto& [face, k] : cases) {
    SaveFolder folder;
    SystemSettingsWords s = Defaults();
    std::strcpy(s.FontFace, face);
    s.WindowMode = 0;
    s.WindowedWidth = 1024;
    s.WindowedHeight = 768;
    s.TextSpeed = 4;
    s.FontSize = 24;
    s.CursorMove = 0;
    for (int i = 0; i < zel::CHARA_VOICE_SLOTS; ++i) {
      // Values that differ from slot to slot reveal a shifted index. Slot 100 holds 100, the
      // highest volume, and slot 101 starts again at 0.
      s.CharaVoiceVolume[i] = i % 101;
      s.CharaVoiceOn[i] = i & 1;
    }
    SystemSettings = s;
    ASSERT_EQ(zel::SaveSystemSettings(folder.ProgramDir()), 1) << face;
    std::vector<unsigned char> file = folder.Read("system.dat");
    // The size stays the same for any of these faces, because the zero padding at the end shrinks
    // as the face grows.
    ASSERT_EQ(file.size(), 1292u) << face;
    // Offsets from k are fixed: 12 words up to the volumes, 128 more to the switches at k + 140,
    // and the end of the data at k + 268. With the longest face that is word 289, still below 323.
    EXPECT_EQ(WordAt(file, k), 24u) << face;              // FontSize
    EXPECT_EQ(WordAt(file, k + 11), 0u) << face;          // CursorMove
    EXPECT_EQ(WordAt(file, k + 12 + 100), 100u) << face;  // CharaVoiceVolume[100]
    EXPECT_EQ(WordAt(file, k + 140 + 127), 1u) << face;   // CharaVoiceOn[127]
    for (size_t w = k + 268; w < 323; ++w) EXPECT_EQ(WordAt(file, w), 0u) << face << " word " << w;

    std::memset(&SystemSettings, 0, sizeof SystemSettings);
    ASSERT_EQ(zel::LoadSystemSettings(folder.ProgramDir(), kEnv), 1) << face;
    // The load derives the working size from FontSize, so the expected structure has to follow
    // before the comparison.
    s.TextFontSize = 24;
    EXPECT_EQ(std::memcmp(&SystemSettings, &s, sizeof s), 0) << face;
    EXPECT_TRUE(Boxes().empty()) << face;
  }
}

// A short file is accepted and its absent words count as 0 before the range checks. A face that
// cannot be terminated, an unreadable file or a missing folder gives result 0, one message box and
// the complete defaults.
TEST(SystemSettingsFile, ShortAndDamagedFiles) {
  struct Case {
    const char* what;
    std::function<void(const SaveFolder&)> make;
    int result;
    bool message;
    std::function<void(const SystemSettingsWords&)> check;
  };
  // The size differs from the one in kEnv, so a check can tell a width that came from the file,
  // 1280, from a fallback, 1920.
  const std::vector<unsigned char> golden = GoldenDefaultFile(1280, 720);
  const Case cases[] = {
      {"empty file: every word 0, then clamped", [](const SaveFolder& f) { f.Write("system.dat", {}); }, 1,
       false,
       [](const SystemSettingsWords& s) {
         EXPECT_EQ(s.WindowMode, 0);
         EXPECT_EQ(s.WindowedWidth, 1920);  // no usable size: the desktop's
         EXPECT_EQ(s.TextSpeed, 0);
         EXPECT_STREQ(s.FontFace, "");
         // A stored size of 0 is out of range and becomes 20, whereas 0 is a valid text speed and
         // stays.
         EXPECT_EQ(s.FontSize, 20);
         EXPECT_EQ(s.TextFontSize, 20);
         EXPECT_EQ(s.CharaVoiceOn[0], 0);
       }},
      {"cut after the font face: later words 0",
       [&](const SaveFolder& f) {
         // 72 bytes are 18 words: 13 before the face, four for the face, and FontSize as the last
         // one kept.
         f.Write("system.dat", std::vector<unsigned char>(golden.begin(), golden.begin() + 72));
       },
       1, false,
       [](const SystemSettingsWords& s) {
         EXPECT_EQ(s.WindowedWidth, 1280);
         EXPECT_STREQ(s.FontFace, "ＭＳ ゴシック");
         EXPECT_EQ(s.FontSize, 20);
         EXPECT_EQ(s.LowerMusicForVoice, 0);
         EXPECT_EQ(s.CharaVoiceOn[5], 0);
       }},
      {"cut inside the per-character switches",
       [&](const SaveFolder& f) {
         // The switches begin at word 17 + 140, so ten of them survive: slot 9 still reads 1 and
         // slot 10 reads 0.
         f.Write("system.dat",
                 std::vector<unsigned char>(golden.begin(), golden.begin() + (17 + 140 + 10) * 4));
       },
       1, false,
       [](const SystemSettingsWords& s) {
         EXPECT_EQ(s.CharaVoiceOn[9], 1);
         EXPECT_EQ(s.CharaVoiceOn[10], 0);
       }},
      {"longer than the layout: the rest is ignored",
       [&](const SaveFolder& f) {
         std::vector<unsigned char> b = golden;
         // Filling with 0xFF rather than zero would show up if any byte beyond the layout were
         // used.
         b.resize(5000, 0xFF);
         f.Write("system.dat", b);
       },
       1, false, [](const SystemSettingsWords& s) { EXPECT_EQ(s.CharaVoiceOn[127], 1); }},
      {"font face without a terminator in its 32 bytes",
       [&](const SaveFolder& f) {
         std::vector<unsigned char> b = golden;
         // Byte 52 is word 13, the start of the face. Forty letters cover its 32 bytes and run on,
         // so no zero is found within the limit.
         std::memset(&b[52], 'A', 40);
         f.Write("system.dat", b);
       },
       0, true,
       [](const SystemSettingsWords& s) {
         EXPECT_STREQ(s.FontFace, "ＭＳ ゴシック");
         // The width is 1920, not the 1280 stored in the file: a failed load keeps nothing of what
         // it had read up to then.
         EXPECT_EQ(s.WindowedWidth, 1920);
         EXPECT_EQ(s.TextFontSize, 10);
       }},
      {"not a readable file", [](const SaveFolder& f) { f.MakeFolder("system.dat"); }, 0, true,
       [](const SystemSettingsWords& s) {
         // A folder that bears the file's name exists but cannot be read as a file, so this must
         // not be taken for a first run.
         EXPECT_EQ(s.WindowMode, 1);
         EXPECT_EQ(s.FontSize, 20);
         EXPECT_EQ(s.CharaVoiceOn[0], 1);
       }},
      {"no save folder: the file cannot be created", [](const SaveFolder& f) { f.RemoveSaveFolder(); }, 0,
       true,
       [](const SystemSettingsWords& s) {
         // Settings are usable even when nothing could be written, so the caller may carry on
         // after a result of 0.
         EXPECT_EQ(s.TextSpeed, 3);
         EXPECT_EQ(s.FilterLevel, 70);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFolder folder;
    c.make(folder);
    std::memset(&SystemSettings, 0, sizeof SystemSettings);
    EXPECT_EQ(zel::LoadSystemSettings(folder.ProgramDir(), kEnv), c.result);
    EXPECT_EQ(Boxes(), c.message ? std::vector<std::string>{kLoadFailed} : std::vector<std::string>{});
    c.check(SystemSettings);
  }
}

TEST(SystemSettingsFile, WordsOutsideTheirRangesAreBroughtIn) {
  // {word index in the default layout (k = 17), stored value, member, expected}
  struct Case {
    size_t word;
    int32_t stored;
    // A pointer to member lets one loop check a different field for each row.
    int32_t SystemSettingsWords::*member;
    int32_t expect;
  };
  // Most rows go to the nearest limit, such as 250 to 100 or -1 to 0. A window width of 100 and
  // font sizes of 0 and 10000 instead fall back to 1920 and 20, while 1024 and 32 pass unchanged.
  // Each limit belongs to its own word: 5000 becomes 1000 in word 23, and 101 becomes 100 in word
  // 25.
  const Case cases[] = {
      {0, 5, &SystemSettingsWords::WindowMode, 1},
      {0, -3, &SystemSettingsWords::WindowMode, 0},
      {1, 100, &SystemSettingsWords::WindowedWidth, 1920},
      {1, 1024, &SystemSettingsWords::WindowedWidth, 1024},
      {2, 1 << 20, &SystemSettingsWords::WindowedHeight, 1080},
      {6, 2, &SystemSettingsWords::NoEffects, 1},
      {7, 250, &SystemSettingsWords::MusicVolume, 100},
      {8, -1, &SystemSettingsWords::VoiceVolume, 0},
      {10, 9, &SystemSettingsWords::TextSpeed, 4},
      {10, -9, &SystemSettingsWords::TextSpeed, 0},
      {12, 7, &SystemSettingsWords::SkipReadOnly, 1},
      {17, 0, &SystemSettingsWords::FontSize, 20},
      {17, 10000, &SystemSettingsWords::FontSize, 20},
      {17, 32, &SystemSettingsWords::FontSize, 32},
      {21, 0xFF, &SystemSettingsWords::VoiceGroupBits, 3},
      {21, 2, &SystemSettingsWords::VoiceGroupBits, 2},
      {23, 5000, &SystemSettingsWords::AutoCharMs, 1000},
      {24, 11, &SystemSettingsWords::AutoAddSeconds, 10},
      {25, 101, &SystemSettingsWords::AutoMinSeconds, 100},
      {27, -40, &SystemSettingsWords::FilterLevel, 0},
      {28, 3, &SystemSettingsWords::CursorMove, 1},
  };
  const std::vector<unsigned char> golden = GoldenDefaultFile(1920, 1080);
  const SystemSettingsWords d = Defaults();
  for (const auto& c : cases) {
    std::vector<unsigned char> b = golden;
    // The cast keeps the bit pattern, so -3 is stored as 0xFFFFFFFD and has to be decoded as
    // signed.
    PutWordAt(&b, c.word, uint32_t(c.stored));
    SystemSettingsWords s = d;
    ASSERT_TRUE(zel::DecodeSystemSettings(b.data(), b.size(), d, &s)) << c.word;
    EXPECT_EQ(s.*c.member, c.expect) << "word " << c.word << " stored " << c.stored;
  }
  // The per-character arrays.
  std::vector<unsigned char> b = golden;
  // With k = 17 the volumes start at word 29 and the switches 128 words later.
  PutWordAt(&b, 29 + 3, 500);
  PutWordAt(&b, 29 + 128 + 4, uint32_t(-2));
  SystemSettingsWords s = d;
  ASSERT_TRUE(zel::DecodeSystemSettings(b.data(), b.size(), d, &s));
  EXPECT_EQ(s.CharaVoiceVolume[3], 100);
  // A negative switch becomes 0; it is not treated as on merely for being nonzero.
  EXPECT_EQ(s.CharaVoiceOn[4], 0);
}

TEST(SystemSettingsFile, FailedSaveKeepsTheOldFileAndSaysSo) {
  SaveFolder folder;
  zel::LoadSystemSettings(folder.ProgramDir(), kEnv);
  std::vector<unsigned char> before = folder.Read("system.dat");
  // A folder in the way of the temporary name makes the save fail before system.dat is touched.
  folder.MakeFolder("system.dat.tmp");  // the temporary file cannot be made
  // Differs from the stored 3, so a save that got through would change the file and fail the
  // comparison below.
  SystemSettings.TextSpeed = 0;
  EXPECT_EQ(zel::SaveSystemSettings(folder.ProgramDir()), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kSaveFailed});
  EXPECT_EQ(folder.Read("system.dat"), before);
}

// The rewrite patches the first four bytes of an existing file. It does not encode the structure
// again, so other changes in memory stay out of the file.
TEST(SystemSettingsFile, WindowModeRewriteChangesOnlyWordZero) {
  SaveFolder folder;
  zel::LoadSystemSettings(folder.ProgramDir(), kEnv);
  std::vector<unsigned char> before = folder.Read("system.dat");
  SystemSettings.WindowMode = 0;
  SystemSettings.TextSpeed = 1;  // not written by the rewrite
  EXPECT_EQ(zel::WriteWindowModeSetting(folder.ProgramDir()), 1);
  std::vector<unsigned char> after = folder.Read("system.dat");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(WordAt(after, 0), 0u);
  // Offset 4 skips word zero; all later bytes must match.
  EXPECT_TRUE(std::equal(after.begin() + 4, after.end(), before.begin() + 4));
  EXPECT_EQ(zel::ReadWindowModeSetting(folder.ProgramDir()), 0);

  // A file shorter than one word stays as it is; no file stays missing. Silent.
  folder.Write("system.dat", {1, 2});
  EXPECT_EQ(zel::WriteWindowModeSetting(folder.ProgramDir()), 0);
  EXPECT_EQ(folder.Read("system.dat"), (std::vector<unsigned char>{1, 2}));
  // -1 means that no mode could be read, which keeps it apart from the valid modes 0 and 1.
  EXPECT_EQ(zel::ReadWindowModeSetting(folder.ProgramDir()), -1);
  SaveFolder empty;
  EXPECT_EQ(zel::WriteWindowModeSetting(empty.ProgramDir()), 0);
  EXPECT_FALSE(empty.Exists("system.dat"));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
