/*
 * Checks the Win32-style file calls of plat and the CFileHandle class on top of them against real
 * files. Every FileLayer test works in the fixture's game folder: Put, Mkdir, List and ReadBytes
 * act on the disk directly, with U giving the UTF-8 path, while W gives the same path in the form
 * the layer takes. Results are thus compared with what is really on disk. Many tests are tables
 * whose rows use fresh names, but some share files or handles, and there the order of the steps
 * counts.
 */
#include <sys/stat.h>
#include <sys/time.h>

#include <cstring>
#include <ctime>

#include "app/CFileHandle.h"
#include "files_fixture.h"

namespace {

using files_test::Bytes;
using files_test::Exists;
using files_test::GameFolderTest;
using files_test::List;
using files_test::ReadBytes;
using files_test::U8;
using zel::CFileHandle;

class FileLayer : public GameFolderTest {};

TEST_F(FileLayer, OpenModesOverMissingExistingAndFolder) {
  enum Kind { MISSING, EXISTING, FOLDER };
  struct Case {
    Kind kind;
    int mode;
    BOOL opens;
    const char* after;  // content afterwards (files only)
  };
  // Modes 0 to 2 need an existing file and keep its content. Mode 3 creates a missing file and
  // empties an existing one. Other numbers are refused without touching the file, and a folder
  // opens in no mode tried.
  const Case cases[] = {
      {MISSING, 0, 0, nullptr},    {MISSING, 1, 0, nullptr},    {MISSING, 2, 0, nullptr},
      {MISSING, 3, 1, ""},         {MISSING, 4, 0, nullptr},    {MISSING, -1, 0, nullptr},
      {EXISTING, 0, 1, "content"}, {EXISTING, 1, 1, "content"}, {EXISTING, 2, 1, "content"},
      {EXISTING, 3, 1, ""},  // truncated
      {EXISTING, 4, 0, "content"}, {FOLDER, 0, 0, nullptr},     {FOLDER, 1, 0, nullptr},
      {FOLDER, 2, 0, nullptr},     {FOLDER, 3, 0, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "f" + std::to_string(n++);
    if (c.kind == EXISTING) Put(name, "content");
    if (c.kind == FOLDER) Mkdir(name);
    CFileHandle f;
    EXPECT_EQ(f.Open(W(name).c_str(), c.mode), c.opens) << name << " mode " << c.mode;
    EXPECT_EQ(f.IsOpen(), c.opens) << name;
    if (!c.opens) {
      // A failed open leaves a null handle here, not INVALID_HANDLE_VALUE as CreateFileA returns.
      EXPECT_EQ(f.GetHandle(), nullptr);
    }
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(f.Close(), 0);  // closing a closed handle does nothing
    if (c.after) {
      EXPECT_EQ(ReadBytes(U(name)), Bytes(c.after)) << name;
    }
    // A refused open must not leave an empty file behind.
    if (c.kind == MISSING && !c.opens) {
      EXPECT_FALSE(Exists(U(name))) << name;
    }
  }
}

TEST_F(FileLayer, ReadWriteSeekAndSize) {
  Put("a.bin", "0123456789");
  CFileHandle f;
  ASSERT_TRUE(f.Open(W("a.bin").c_str(), zel::FILE_MODE_READWRITE));
  EXPECT_EQ(f.GetSize(), 10u);
  EXPECT_EQ(f.GetFullSize(), 10u);
  char buf[32] = {};
  EXPECT_EQ(f.Read(buf, 20), 10u);  // short only at the end of the file
  EXPECT_EQ(f.Read(buf, 20), 0u);
  struct SeekCase {
    LONG distance;
    DWORD method;
    DWORD expected;
  };
  // The steps share one file position. The reads left it at 10, the size; then 4, 4 + 2 = 6, 10 -
  // 2 = 8. A target before the start fails, and so does the unknown method 7.
  const SeekCase seeks[] = {
      {4, plat::FILE_BEGIN, 4},
      {2, plat::FILE_CURRENT, 6},
      {-2, plat::FILE_END, 8},
      {-100, plat::FILE_BEGIN, plat::INVALID_SET_FILE_POINTER},
      {3, plat::FILE_BEGIN, 3},
      {-1, plat::FILE_CURRENT, 2},
      {0, 7, plat::INVALID_SET_FILE_POINTER},
  };
  for (const auto& s : seeks) EXPECT_EQ(f.Seek(s.distance, s.method), s.expected) << s.distance;
  // The failed seek before this left the position at 2, so the two bytes replace "23".
  EXPECT_EQ(f.Write("AB", 2), 2u);
  f.Close();
  EXPECT_EQ(ReadBytes(U("a.bin")), Bytes("01AB456789"));
  // A closed handle reads 0 bytes, the same answer as at the end of the file.
  EXPECT_EQ(f.Read(buf, 1), 0u);  // closed
}

TEST_F(FileLayer, DispositionsAndWriteThrough) {
  using namespace plat;
  struct Case {
    bool exists;
    DWORD disposition;
    bool opens;
    const char* after;
  };
  // One byte "w" is written at the start after each successful open. "wld" therefore means the old
  // content was kept, and "w" alone that the file was new or emptied. The unknown disposition 99
  // fails and leaves "old" in place.
  const Case cases[] = {
      {false, CREATE_NEW, true, "w"},
      {true, CREATE_NEW, false, "old"},
      {false, CREATE_ALWAYS, true, "w"},
      {true, CREATE_ALWAYS, true, "w"},
      {false, OPEN_EXISTING, false, nullptr},
      {true, OPEN_EXISTING, true, "wld"},
      {false, OPEN_ALWAYS, true, "w"},
      {true, OPEN_ALWAYS, true, "wld"},
      {false, TRUNCATE_EXISTING, false, nullptr},
      {true, TRUNCATE_EXISTING, true, "w"},
      {true, 99, false, "old"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "d" + std::to_string(n++);
    if (c.exists) Put(name, "old");
    HANDLE h = CreateFileA(W(name).c_str(), GENERIC_WRITE, 0, nullptr, c.disposition,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << name;
    if (h != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      EXPECT_TRUE(WriteFile(h, "w", 1, &written, nullptr));
      EXPECT_EQ(written, 1u);
      EXPECT_TRUE(FlushFileBuffers(h));
      EXPECT_TRUE(CloseHandle(h));
    }
    if (c.after) {
      EXPECT_EQ(ReadBytes(U(name)), Bytes(c.after)) << name;
    } else {
      // Null stands for a file that must not exist: opening or truncating a missing file creates
      // nothing.
      EXPECT_FALSE(Exists(U(name))) << name;
    }
  }
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(FileLayer, SetEndOfFileCutsAtThePosition) {
  using namespace plat;
  HANDLE h = CreateFileA(W("save.dat").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::vector<uint8_t> big(100, 7);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(h, big.data(), 100, &done, nullptr));
  // Moving the position back does not shorten the file by itself; SetEndOfFile then cuts the 100
  // bytes to the 10 before the position.
  EXPECT_EQ(SetFilePointer(h, 10, nullptr, FILE_BEGIN), 10u);
  EXPECT_TRUE(SetEndOfFile(h));
  // Starts at 99 so that the check for 0 proves the call wrote the high half.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(h, &high), 10u);
  EXPECT_EQ(high, 0u);
  CloseHandle(h);
  EXPECT_EQ(ReadBytes(U("save.dat")).size(), 10u);
}

// Folder and file parts are each matched without regard to case, so "scr/START.SCR" reaches
// SCR/Start.scr although neither part is spelled as on disk.
TEST_F(FileLayer, ComponentsMatchWithoutLetterCase) {
  Mkdir("grp");
  Put("grp/x.abm", "picture");
  Mkdir("SCR");
  Put("SCR/Start.scr", "script");
  const char* names[] = {"grp/x.abm", "GRP/X.ABM", "Grp/x.Abm", "scr/START.SCR", "SCR/start.scr"};
  for (const char* n : names) {
    CFileHandle f;
    EXPECT_TRUE(f.Open(W(n).c_str(), zel::FILE_MODE_READ)) << n;
  }
  CFileHandle f;
  EXPECT_FALSE(f.Open(W("grp/y.abm").c_str(), zel::FILE_MODE_READ));
  // Relative names are taken from the game folder.
  EXPECT_TRUE(f.Open("GRP\\X.ABM", zel::FILE_MODE_READ));
  // Zeroed so that the 7 bytes read are followed by a terminator for the string comparison.
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 7u);
  EXPECT_STREQ(buf, "picture");
}

TEST_F(FileLayer, CreatingReusesAFileThatDiffersInCase) {
  Mkdir("save");
  Put("save/file01.dat", "old save data");
  {
    // The inner block ends the handle's life before the folder is listed and the file read back.
    CFileHandle f;
    ASSERT_TRUE(f.Open(W("SAVE/FILE01.DAT").c_str(), zel::FILE_MODE_CREATE));
    EXPECT_EQ(f.Write("new", 3), 3u);
  }
  // Still one file under its old spelling: a save written with other letter case replaces the
  // existing file instead of adding a second one beside it.
  EXPECT_EQ(List(U("save")), std::vector<std::string>{"file01.dat"});
  EXPECT_EQ(ReadBytes(U("save/file01.dat")), Bytes("new"));
  // A new name is created as spelled.
  CFileHandle g;
  ASSERT_TRUE(g.Open(W("Save/File02.DAT").c_str(), zel::FILE_MODE_CREATE));
  g.Close();
  // The folder typed as "Save" resolves to the existing "save", while the new file keeps its own
  // spelling. Capital F sorts before small f in byte order.
  EXPECT_EQ(List(U("save")), (std::vector<std::string>{"File02.DAT", "file01.dat"}));
  // The folder must exist.
  EXPECT_FALSE(g.Open(W("nosuch/file.dat").c_str(), zel::FILE_MODE_CREATE));
}

TEST_F(FileLayer, Cp932NamesBecomeUtf8FileNames) {
  const std::string name = U8(u8"セーブ表.dat");  // 表 has the trail byte 0x5C
  CFileHandle f;
  ASSERT_TRUE(f.Open(W(name).c_str(), zel::FILE_MODE_CREATE));
  f.Close();
  EXPECT_EQ(List(dir_), std::vector<std::string>{name});
  // The layer's own conversion has to agree with the path the fixture uses on disk.
  EXPECT_EQ(plat::PathToUtf8(W(name)), U(name));
}

TEST_F(FileLayer, DataNamesStayInsideTheGameFolder) {
  struct Case {
    const char* name;
    bool safe;
  };
  // A ".." is refused only as a whole component, so "..." and ".hidden" pass. Leading separators
  // and drive letters are refused as they would leave the folder. Components must be split by
  // CP932 characters: read byte by byte, the 0x5C inside the kanji would turn the name into a
  // folder followed by "..".
  const Case cases[] = {
      {"a.bmp", true},   {"GRP\\a.bmp", true},    {"sub/a.bmp", true}, {"...", true},
      {".hidden", true}, {"\x95\x5c..", true},  // 表.. : the 0x5C is a trail byte, not a separator
      {"..", false},     {"..\\x", false},        {"a\\..\\b", false}, {"a/../b", false},
      {"a\\..", false},  {"\x95\x5c\\..", false},  // 表\..
      {"\\abs", false},  {"/abs", false},         {"C:x", false},      {"C:\\x", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::IsSafeDataName(c.name), c.safe) << c.name;

  // A folder beside the game folder holds a file the data must not reach.
  Mkdir("game");
  Put("secret", "s");
  Put("game/ok.txt", "o");
  // Narrows the game folder to "game", which puts "secret" one level above it.
  ASSERT_TRUE(plat::SetGameFolder(U("game")));
  const std::string game = W("game");
  CFileHandle f;
  EXPECT_TRUE(f.OpenDataFile(game.c_str(), "OK.TXT", zel::FILE_MODE_READ));
  f.Close();
  // The folder may come with or without a closing backslash.
  EXPECT_TRUE(f.OpenDataFile((game + "\\").c_str(), "ok.txt", zel::FILE_MODE_READ));
  f.Close();
  EXPECT_FALSE(f.OpenDataFile(game.c_str(), "..\\secret", zel::FILE_MODE_READ));
  EXPECT_FALSE(f.OpenDataFile(game.c_str(), W("secret").c_str(), zel::FILE_MODE_READ));
  // Create mode would leave a file outside the folder as evidence, so its absence is checked too.
  EXPECT_FALSE(f.OpenDataFile(game.c_str(), "..\\evil", zel::FILE_MODE_CREATE));
  EXPECT_FALSE(Exists(U("evil")));
  // The layer itself never follows "..", whoever built the path.
  EXPECT_FALSE(f.Open((game + "\\..\\secret").c_str(), zel::FILE_MODE_READ));
  EXPECT_EQ(f.GetHandle(), nullptr);
}

TEST_F(FileLayer, OnlyRegularFilesOpen) {
  // Opening a pipe for reading normally waits for a writer. As none ever comes, a layer that
  // simply opened it would hang the test.
  ASSERT_EQ(mkfifo(U("pipe").c_str(), 0644), 0);
  CFileHandle f;
  for (int mode = 0; mode <= 3; ++mode)
    EXPECT_FALSE(f.Open(W("pipe").c_str(), mode)) << mode;  // never blocks
}

TEST_F(FileLayer, NoSharingKeepsOthersOut) {
  Put("slot.dat", "x");
  CFileHandle writer, reader1, reader2;
  // A writer shuts out every other handle and two readers can share, but a reader in turn keeps a
  // writer out.
  ASSERT_TRUE(writer.Open(W("slot.dat").c_str(), zel::FILE_MODE_WRITE));
  EXPECT_FALSE(reader1.Open(W("slot.dat").c_str(), zel::FILE_MODE_READ));
  writer.Close();
  EXPECT_TRUE(reader1.Open(W("slot.dat").c_str(), zel::FILE_MODE_READ));
  EXPECT_TRUE(reader2.Open(W("slot.dat").c_str(), zel::FILE_MODE_READ));  // readers share
  EXPECT_FALSE(writer.Open(W("slot.dat").c_str(), zel::FILE_MODE_CREATE));
  EXPECT_EQ(ReadBytes(U("slot.dat")), Bytes("x"));  // a refused create truncates nothing
}

TEST_F(FileLayer, RangeLocksExcludeOtherHandles) {
  using namespace plat;
  Put("system.dat", std::string(1292, '\0'));
  // Both handles allow full sharing, so the opens succeed and any refusal below comes from the
  // range locks alone.
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE a = CreateFileA(W("system.dat").c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_ALWAYS, 0, nullptr);
  HANDLE b = CreateFileA(W("system.dat").c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  // Offset and length are each given as a low and a high half. This covers bytes 0 to 1291, so a
  // lock at 100 overlaps and one at 2000 does not. Both handles belong to one process, where
  // classic POSIX fcntl locks would not exclude each other; the layer must tell handles apart.
  EXPECT_TRUE(LockFile(a, 0, 0, 1292, 0));
  EXPECT_FALSE(LockFile(b, 100, 0, 10, 0));
  EXPECT_TRUE(LockFile(b, 2000, 0, 10, 0));  // outside the locked range
  EXPECT_TRUE(UnlockFile(a, 0, 0, 1292, 0));
  EXPECT_TRUE(LockFile(b, 0, 0, 1292, 0));
  // The roles are now swapped: having held the range earlier gives no claim to it, and even the
  // handle opened for reading can shut the writer out.
  EXPECT_FALSE(LockFile(a, 0, 0, 4, 0));
  EXPECT_TRUE(LockFile(a, 0, 0, 0, 0));  // zero bytes lock nothing
  CloseHandle(b);                        // closing drops its locks
  EXPECT_TRUE(LockFile(a, 0, 0, 4, 0));
  CloseHandle(a);
}

TEST_F(FileLayer, FindCreateDeleteAndAttributes) {
  using namespace plat;
  WIN32_FIND_DATAA fd;
  EXPECT_EQ(FindFirstFileA(W("save").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CreateDirectoryA(W("save").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(W("SAVE").c_str(), nullptr));  // exists in another case
  // A name without wildcards finds just that entry, reported with its spelling on disk, and the
  // next call finds nothing more.
  HANDLE h = FindFirstFileA(W("Save").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "save");
  EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(FindNextFileA(h, &fd));
  EXPECT_TRUE(FindClose(h));
  EXPECT_EQ(GetFileAttributesA(W("SAVE").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // With a closing backslash the same folder is not found, so callers have to strip it before
  // asking.
  EXPECT_EQ(FindFirstFileA((W("save") + "\\").c_str(), &fd), INVALID_HANDLE_VALUE);

  Put("save/b.ABM", "bb");
  Put("save/a.abm", "a");
  Put("save/c.bmp", "c");
  // The pattern ignores case as well. The files were created b first but come back a first.
  h = FindFirstFileA(W("SAVE/*.abm").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "a.abm");
  EXPECT_EQ(fd.nFileSizeLow, 1u);
  ASSERT_TRUE(FindNextFileA(h, &fd));
  EXPECT_STREQ(fd.cFileName, "b.ABM");
  EXPECT_EQ(fd.nFileSizeLow, 2u);
  EXPECT_FALSE(FindNextFileA(h, &fd));
  FindClose(h);
  h = FindFirstFileA(W("save/*.*").c_str(), &fd);
  // Starts at 1 for the entry FindFirstFileA already returned. The total of 3 shows that "." and
  // ".." are not listed.
  int count = 1;
  while (FindNextFileA(h, &fd)) ++count;
  FindClose(h);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(GetFileAttributesA(W("save/C.BMP").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFileA(W("save/C.BMP").c_str()));
  EXPECT_EQ(GetFileAttributesA(W("save/c.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
  // Deleting works on files only, and CreateDirectoryA makes a single level, so a missing parent
  // is an error.
  EXPECT_FALSE(DeleteFileA(W("save").c_str()));
  EXPECT_FALSE(CreateDirectoryA(W("no/such").c_str(), nullptr));
}

TEST_F(FileLayer, MoveFileResolvesBothNamesAndReplacesOnlyWhenAsked) {
  using namespace plat;
  Mkdir("save");
  Mkdir("save/sub");
  struct Case {
    const char* what;
    const char* from;      // created with content "new" unless null
    const char* existing;  // a file created beforehand with content "old", or null
    const char* source;    // the name passed as the source
    // When a file of this name exists in another case, the move takes over the spelling on disk:
    // "save/b.dat" ends up as B.DAT.
    const char* target;    // the name passed as the target
    DWORD flags;
    BOOL moves;
    const char* after;  // the file that holds "new" afterwards (UTF-8, on disk)
  } cases[] = {
      {"to a new name", "save/a.tmp", nullptr, "SAVE/A.TMP", "save/a.dat", 0, TRUE, "save/a.dat"},
      {"over a file, asked", "save/b.tmp", "save/B.DAT", "save/b.tmp", "save/b.dat",
       MOVEFILE_REPLACE_EXISTING, TRUE, "save/B.DAT"},
      {"over a file, not asked", "save/c.tmp", "save/c.dat", "save/c.tmp", "save/C.dat", 0, FALSE,
       "save/c.tmp"},
      {"onto itself in another case", "save/d.dat", nullptr, "save/d.dat", "SAVE/D.DAT", 0, TRUE,
       "save/d.dat"},
      {"over a folder", "save/e.tmp", nullptr, "save/e.tmp", "save/SUB", MOVEFILE_REPLACE_EXISTING, FALSE,
       "save/e.tmp"},
      {"a missing source", nullptr, nullptr, "save/none.tmp", "save/f.dat", 0, FALSE, nullptr},
      {"into a missing folder", "save/g.tmp", nullptr, "save/g.tmp", "save/no/g.dat", 0, FALSE, "save/g.tmp"},
      {"an unknown flag", "save/h.tmp", nullptr, "save/h.tmp", "save/h.dat", 0x2, FALSE, "save/h.tmp"},
      {"a folder as the source", nullptr, nullptr, "save/sub", "save/i", 0, FALSE, nullptr},
  };
  // The rows share one folder and leave their files there, so the listing after the loop is the
  // sum of all rows. A new row that leaves a file has to be added to it.
  for (const Case& c : cases) {
    if (c.from) Put(c.from, "new");
    if (c.existing) Put(c.existing, "old");
    EXPECT_EQ(MoveFileExA(W(c.source).c_str(), W(c.target).c_str(), c.flags), c.moves) << c.what;
    if (c.after) {
      EXPECT_EQ(ReadBytes(U(c.after)), Bytes("new")) << c.what;
    }
    if (c.existing && !c.moves) {
      // A refused move must keep both files: the source still holds "new" and the target still
      // holds "old".
      EXPECT_EQ(ReadBytes(U(c.existing)), Bytes("old")) << c.what;
    }
  }
  // a.tmp and b.tmp are gone because their moves succeeded; c, e, g and h keep their .tmp files
  // because theirs were refused.
  EXPECT_EQ(List(U("save")), (std::vector<std::string>{"B.DAT", "a.dat", "c.dat", "c.tmp", "d.dat", "e.tmp",
                                                       "g.tmp", "h.tmp", "sub"}));
  EXPECT_FALSE(MoveFileExA(nullptr, W("save/x").c_str(), 0));
  EXPECT_FALSE(MoveFileExA(W("save/a.dat").c_str(), nullptr, 0));
}

TEST_F(FileLayer, DrivesAndDiskSpace) {
  using namespace plat;
  DWORD spc = 0, bps = 0, fc = 0, tc = 0;
  // Drive letters have no counterpart here, so both the space query and the drive type report
  // nothing. The game folder's own path answers, as a fixed drive.
  EXPECT_FALSE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &fc, &tc));
  EXPECT_EQ(GetDriveTypeA("Q:\\"), DRIVE_NO_ROOT_DIR);
  EXPECT_TRUE(GetDiskFreeSpaceA(W("").c_str(), &spc, &bps, &fc, &tc));
  EXPECT_GT(bps, 0u);
  EXPECT_GT(spc, 0u);
  EXPECT_EQ(GetDriveTypeA(W("").c_str()), DRIVE_FIXED);
}

TEST_F(FileLayer, ModuleFileNameIsTheGameFolderAndTheExecutable) {
  plat::SetExecutableName("zel");
  char buf[1024];
  const std::string expected = W("zel");
  // The result counts the characters without the terminator.
  EXPECT_EQ(plat::GetModuleFileNameA(nullptr, buf, sizeof buf), expected.size());
  EXPECT_EQ(std::string(buf), expected);
  EXPECT_EQ(buf[0], '\\');
  EXPECT_EQ(std::string(buf).find('/'), std::string::npos);
  char small[5];
  // A buffer that is too small returns its own size, 5, and holds four characters and a
  // terminator. Callers can detect the cut by a result equal to the size.
  EXPECT_EQ(plat::GetModuleFileNameA(nullptr, small, sizeof small), 5u);
  EXPECT_EQ(std::string(small), expected.substr(0, 4));
}

TEST_F(FileLayer, GameFolderNamesOutsideCp932StillResolve) {
  struct Case {
    const char8_t* folder;
  };
  // The letter é has no CP932 code, so the path handed out by GetModuleFileNameA must still lead
  // back to the folder when it is opened again.
  const Case cases[] = {{u8"ゲーム"}, {u8"café"}, {u8"a b"}};
  for (const auto& c : cases) {
    const std::string folder = U8(c.folder);
    Mkdir(folder);
    Put(folder + "/GRP.PKA", "archive");
    ASSERT_TRUE(plat::SetGameFolder(U(folder)));
    plat::SetExecutableName("zel");
    char exe[1024];
    plat::GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string programDir = exe;
    // Cuts the executable's name off at the last backslash, leaving the folder with no closing
    // separator.
    programDir.resize(programDir.rfind('\\'));
    CFileHandle f;
    EXPECT_TRUE(f.Open((programDir + "\\grp.pka").c_str(), zel::FILE_MODE_READ)) << folder;
    // Returns to the fixture's folder before the next row makes its own.
    ASSERT_TRUE(plat::SetGameFolder(dir_));
  }
  EXPECT_FALSE(plat::SetGameFolder(U("missing")));
}

TEST_F(FileLayer, LocalFileTimes) {
  // 2001-02-03 04:05:06.789 UTC, shown in Japan (UTC+9).
  Put("file01.dat", "x");
  const struct timespec times[2] = {{981173106, 789000000}, {981173106, 789000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, U("file01.dat").c_str(), times, 0), 0);
  const char* oldTz = getenv("TZ");
  // Copied, because the setenv below may invalidate the string getenv points to.
  std::string saved = oldTz ? oldTz : "";
  // In POSIX zone strings the sign is reversed: -9 means nine hours east of Greenwich, so 04:05
  // UTC becomes 13:05.
  setenv("TZ", "JST-9", 1);
  tzset();
  CFileHandle f;
  ASSERT_TRUE(f.Open(W("file01.dat").c_str(), zel::FILE_MODE_READ));
  plat::FILETIME ft[3];
  ASSERT_TRUE(f.GetFileTime(&ft[0], &ft[1], &ft[2]));
  const uint64_t raw = (uint64_t(ft[2].dwHighDateTime) << 32) | ft[2].dwLowDateTime;
  // A FILETIME counts 100 ns ticks from 1601. 11644473600 is the number of seconds from there to
  // 1970, and 789 ms are 7890000 ticks.
  EXPECT_EQ(raw, (981173106ull + 11644473600ull) * 10000000ull + 7890000ull);
  plat::SYSTEMTIME w = {};
  // Times that are not wanted may be passed as null.
  ASSERT_TRUE(f.GetLocalFileTimes(nullptr, nullptr, &w));
  EXPECT_EQ(w.wYear, 2001);
  EXPECT_EQ(w.wMonth, 2);
  EXPECT_EQ(w.wDayOfWeek, 6);  // Saturday
  EXPECT_EQ(w.wDay, 3);
  EXPECT_EQ(w.wHour, 13);
  EXPECT_EQ(w.wMinute, 5);
  EXPECT_EQ(w.wSecond, 6);
  EXPECT_EQ(w.wMilliseconds, 789);
  // The zone belongs to the whole process. A variable that was not set before is removed rather
  // than set to an empty value.
  if (oldTz) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(FileTime, CalendarConversion) {
  struct Case {
    uint64_t ticks;
    BOOL ok;
    WORD year, month, dayOfWeek, day, hour, minute, second, ms;
  };
  // Weekdays count from Sunday as 0. 36610 seconds are 10:10:10, and the extra 5000 ticks are half
  // a millisecond, dropped to 0. One second before 1 March 2000 is 29 February, since a century
  // divisible by 400 is a leap year. A count with the top bit set is refused.
  const Case cases[] = {
      {0, 1, 1601, 1, 1, 1, 0, 0, 0, 0},                      // a Monday
      {116444736000000000ull, 1, 1970, 1, 4, 1, 0, 0, 0, 0},  // a Thursday
      {125911584000000000ull, 1, 2000, 1, 6, 1, 0, 0, 0, 0},  // 2000-01-01, a Saturday
      {125963424000000000ull + 36610 * 10000000ull + 5000, 1, 2000, 3, 3, 1, 10, 10, 10,
       0},  // day after 2/29
      {125963424000000000ull - 10000000ull, 1, 2000, 2, 2, 29, 23, 59, 59, 0},
      {0x8000000000000000ull, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The 64-bit count is split into its low and high halves, in the order the structure holds
    // them.
    plat::FILETIME ft{DWORD(c.ticks & 0xFFFFFFFFu), DWORD(c.ticks >> 32)};
    plat::SYSTEMTIME st = {};
    EXPECT_EQ(plat::FileTimeToSystemTime(&ft, &st), c.ok) << c.ticks;
    // After a refused conversion the fields mean nothing, so only the result is checked.
    if (!c.ok) continue;
    EXPECT_EQ(st.wYear, c.year) << c.ticks;
    EXPECT_EQ(st.wMonth, c.month) << c.ticks;
    EXPECT_EQ(st.wDayOfWeek, c.dayOfWeek) << c.ticks;
    EXPECT_EQ(st.wDay, c.day) << c.ticks;
    EXPECT_EQ(st.wHour, c.hour) << c.ticks;
    EXPECT_EQ(st.wMinute, c.minute) << c.ticks;
    EXPECT_EQ(st.wSecond, c.second) << c.ticks;
    EXPECT_EQ(st.wMilliseconds, c.ms) << c.ticks;
  }
}

}  // namespace
