// A temporary program folder with an empty save folder, for the save-file tests.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/msgbox.h"

namespace savetest {

// Whether opendir succeeds decides the branch: a folder is emptied child by child before rmdir,
// which takes only empty folders, and anything else goes to unlink. A path that does not exist
// ends in unlink too, whose failure is ignored.
inline void RemoveTree(const std::string& path) {
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      // readdir also returns these two entries; following them would recurse into the same folder
      // without end or climb into its parent.
      if (name == "." || name == "..") continue;
      RemoveTree(path + "/" + name);
    }
    closedir(d);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

class SaveFolder {
 public:
  SaveFolder() {
    // mkdtemp writes the generated name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/zel-savedata-XXXXXX";
    dir_ = mkdtemp(pattern);
    mkdir((dir_ + "/save").c_str(), 0755);
    // The engine's form of the folder: CP932 with backslashes.
    programDir_ = dir_;
    // Only this copy gets backslashes; dir_ keeps its slashes for the POSIX calls.
    for (char& c : programDir_)
      if (c == '/') c = '\\';
    plat::ClearHeadlessBoxLog();
  }
  ~SaveFolder() { RemoveTree(dir_); }

  const char* ProgramDir() const { return programDir_.c_str(); }
  std::string Path(const std::string& name) const { return dir_ + "/save/" + name; }

  bool Exists(const std::string& name) const {
    struct stat st;
    return stat(Path(name).c_str(), &st) == 0;
  }
  // A missing file and an empty one both give an empty vector; Exists tells them apart.
  std::vector<unsigned char> Read(const std::string& name) const {
    std::vector<unsigned char> bytes;
    int fd = open(Path(name).c_str(), O_RDONLY);
    if (fd < 0) return bytes;
    unsigned char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    close(fd);
    return bytes;
  }
  void Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    int fd = open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from the count already done.
    while (done < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    close(fd);
  }
  void MakeFolder(const std::string& name) const { mkdir(Path(name).c_str(), 0755); }
  void RemoveSaveFolder() const { RemoveTree(dir_ + "/save"); }

 private:
  std::string dir_;
  std::string programDir_;
};

// The boxes shown since the folder was made, as "caption|text" (CP932).
inline std::vector<std::string> Boxes() {
  std::vector<std::string> out;
  for (const auto& b : plat::HeadlessBoxLog()) out.push_back(b.caption + "|" + b.text);
  return out;
}

}  // namespace savetest
