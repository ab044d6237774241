// Temporary game folders for the file tests, built and removed with POSIX calls.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/text.h"

// The Windows-shaped types, unqualified as in engine code.
using plat::BOOL;
using plat::DWORD;
using plat::HANDLE;
using plat::LONG;
using plat::WORD;

namespace files_test {

inline const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, data.data(), data.size()) == ssize_t(data.size());
  close(fd);
  return ok;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> out;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return out;
  uint8_t buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  close(fd);
  return out;
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Names in the folder, sorted.
inline std::vector<std::string> List(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder that is also the game folder while the test runs.
class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zel-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_TRUE(plat::SetGameFolder(dir_));
    dir_ = plat::GetGameFolder();  // canonical spelling
  }
  void TearDown() override {
    nftw(
        dir_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
  // UTF-8 path inside the folder.
  std::string U(const std::string& rel) const { return dir_ + "/" + rel; }
  // The same as the engine spells it: CP932 with '\'.
  std::string W(const std::string& relUtf8) const {
    std::string s = plat::Utf8ToCp932(dir_ + "/" + relUtf8);
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }
  void Mkdir(const std::string& rel) const { ASSERT_EQ(mkdir(U(rel).c_str(), 0755), 0) << rel; }
  void Put(const std::string& rel, const std::string& content) const {
    ASSERT_TRUE(WriteBytes(U(rel), Bytes(content))) << rel;
  }

  std::string dir_;
};

}  // namespace files_test
