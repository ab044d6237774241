/*
 * Checks how CFilePath splits a path into drive, folder, name and extension, edits one part and
 * joins them again. Each test gives a path to the class, calls an operation and compares the text
 * or parts that come back. The tables cover both separators, two-byte characters that contain a
 * backslash byte, and joined paths around the 260-character limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CFilePath.h"

namespace {

using plat::BOOL;
using zel::CFilePath;

// Here dir leaves out the drive, while GetDir() returns both together, so the test joins them
// before comparing.
struct SplitCase {
  const char* path;
  const char* drive;
  const char* dir;
  const char* name;
  const char* ext;
};

// The extension starts at the last dot of the file name and includes that dot: a.b.c gives "a.b"
// and ".c". A dot in a folder name does not count, and ".hidden" is all extension with an empty
// name.
TEST(FilePath, SplitsAndRebuilds) {
  const SplitCase cases[] = {
      {"C:\\game\\a.exe", "C:", "\\game\\", "a", ".exe"},
      {"\\home\\u\\game\\a", "", "\\home\\u\\game\\", "a", ""},
      {"C:\\game\\noext", "C:", "\\game\\", "noext", ""},
      {"C:\\game\\.hidden", "C:", "\\game\\", "", ".hidden"},
      {"C:\\game\\a.", "C:", "\\game\\", "a", "."},
      {"/home/u/a.b.c", "", "/home/u/", "a.b", ".c"},
      {"dir.d\\file", "", "dir.d\\", "file", ""},
      {"a.exe", "", "", "a", ".exe"},
      {"C:", "C:", "", "", ""},
      {"", "", "", "", ""},
      // Shift-JIS: the trail byte 0x5C of 表 (95 5C) and ソ (83 5C) is no separator.
      {"\\\x95\x5c\\\x83\x5c.txt", "", "\\\x95\x5c\\", "\x83\x5c", ".txt"},
      {"\\x\\\x95\x5c", "", "\\x\\", "\x95\x5c", ""},
  };
  for (const auto& c : cases) {
    CFilePath p;
    p.Set(c.path);
    EXPECT_STREQ(p.GetDrive(), c.drive) << c.path;
    EXPECT_STREQ(p.GetExtension(), c.ext) << c.path;
    EXPECT_STREQ(p.GetNamePart(), c.name) << c.path;
    EXPECT_EQ(std::string(p.GetDir()), std::string(c.drive) + c.dir) << c.path;
    EXPECT_EQ(std::string(p.GetFileName()), std::string(c.name) + c.ext) << c.path;
    // Joining the parts must give back the exact input, including the kind of separator.
    EXPECT_EQ(p.Rebuild(), 1);
    EXPECT_STREQ(p.c_str(), c.path);
  }
}

TEST(FilePath, ConstructedFromTextIsNotSplitUntilAsked) {
  CFilePath p = CFilePath::CFilePathFromString("C:\\game\\a.exe");
  EXPECT_STREQ(p.c_str(), "C:\\game\\a.exe");
  EXPECT_STREQ(p.GetExtension(), ".exe");  // splits on demand
  CFilePath q;
  q.Assign(p);
  EXPECT_STREQ(q.GetFileName(), "a.exe");
  // New text must also replace the parts split from the old one, or the name would still be "a".
  q.AssignString("\\x\\y.bmp");
  EXPECT_STREQ(q.GetNamePart(), "y");
}

// Selects the method under test, so that one table can cover all three.
enum Op { APPEND_DIR, SET_FILE_NAME, SET_EXTENSION };

struct OpCase {
  const char* start;
  Op op;
  const char* arg;
  const char* expected;
};

// AppendDir adds the closing separator only when it is missing, and an empty folder changes
// nothing. SetFileName keeps just the last part of its argument, so "sub\y" ends up as "y" in the
// current folder. SetExtension supplies a missing dot, and an empty argument removes the extension
// together with its dot.
TEST(FilePath, Operations) {
  const OpCase cases[] = {
      {"C:\\game\\a.exe", APPEND_DIR, "save", "C:\\game\\save\\a.exe"},
      {"C:\\game\\a.exe", APPEND_DIR, "save\\", "C:\\game\\save\\a.exe"},
      {"C:\\game\\a.exe", APPEND_DIR, "", "C:\\game\\a.exe"},
      {"C:\\game\\a.exe", APPEND_DIR, "save\\bmp", "C:\\game\\save\\bmp\\a.exe"},
      {"C:\\game\\a.exe", APPEND_DIR, "\x95\x5c", "C:\\game\\\x95\x5c\\a.exe"},  // 表 gets its separator
      {"C:\\game\\save\\a.exe", SET_FILE_NAME, "x.bmp", "C:\\game\\save\\x.bmp"},
      {"C:\\game\\a.exe", SET_FILE_NAME, "sub\\y", "C:\\game\\y"},
      {"C:\\game\\a.exe", SET_FILE_NAME, "\x95\x5c.bmp", "C:\\game\\\x95\x5c.bmp"},
      {"C:\\game\\a.exe", SET_EXTENSION, "dat", "C:\\game\\a.dat"},
      {"C:\\game\\a.exe", SET_EXTENSION, ".dat", "C:\\game\\a.dat"},
      {"C:\\game\\a.exe", SET_EXTENSION, "", "C:\\game\\a"},
      {"\\home\\movie\\op", SET_EXTENSION, "mpg", "\\home\\movie\\op.mpg"},
  };
  for (const auto& c : cases) {
    CFilePath p;
    p.Set(c.start);
    BOOL r = c.op == APPEND_DIR      ? p.AppendDir(c.arg)
             : c.op == SET_FILE_NAME ? p.SetFileName(c.arg)
                                     : p.SetExtension(c.arg);
    EXPECT_EQ(r, 1) << c.start << " " << c.arg;
    EXPECT_STREQ(p.c_str(), c.expected) << c.start << " " << c.arg;
  }
}

// The second edit must build on the parts left by the first, otherwise the file would land back in
// C:\game.
TEST(FilePath, SaveFolderThenFileName) {
  CFilePath p;
  p.Set("C:\\game\\a.exe");
  p.AppendDir("save");
  p.SetFileName("x.bmp");
  EXPECT_STREQ(p.c_str(), "C:\\game\\save\\x.bmp");
}

TEST(FilePath, RebuildKeepsWithin260Characters) {
  struct Case {
    size_t total;  // length the rebuilt path would have
    BOOL ok;
  };
  // For 260 the folder has 249 characters: the start is 3 + 249 + 6 = 258 long and the added "b\"
  // makes 260, which still fits. For 400 the start is already over the limit, so Set itself
  // accepts longer text.
  const Case cases[] = {{259, 1}, {260, 1}, {261, 0}, {400, 0}};
  for (const auto& c : cases) {
    // "C:\" + folder + "\a.exe", then AppendDir("b") adds 2 characters.
    const std::string folder(c.total - 3 - 6 - 2, 'f');
    const std::string start = "C:\\" + folder + "\\a.exe";
    CFilePath p;
    p.Set(start.c_str());
    EXPECT_EQ(p.AppendDir("b"), c.ok) << c.total;
    if (c.ok) {
      EXPECT_EQ(std::string(p.c_str()), "C:\\" + folder + "\\b\\a.exe");
    } else {
      // A refused edit must undo its change to the folder part as well as leave the text alone.
      EXPECT_EQ(std::string(p.c_str()), start);  // the old path and its parts stay
      EXPECT_EQ(std::string(p.GetDir()), "C:\\" + folder + "\\");
      EXPECT_STREQ(p.GetFileName(), "a.exe");
    }
  }
  // A long text given to Set is split without trouble (no fixed part buffers).
  CFilePath p;
  const std::string huge = "\\" + std::string(1000, 'd') + "\\" + std::string(600, 'n') + ".ext";
  p.Set(huge.c_str());
  EXPECT_EQ(std::string(p.GetNamePart()), std::string(600, 'n'));
  // The shorter extension would still leave 1604 characters, so the edit is refused.
  EXPECT_EQ(p.SetExtension("x"), 0);
  EXPECT_EQ(std::string(p.c_str()), huge);
}

}  // namespace
