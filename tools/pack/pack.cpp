// zel-pack: the project's packer of resource archives and Huffman-packed data.
//
//   zel-pack archive OUT.PKA [--huff GLOB]... INPUT...
//       INPUT is a file (entry named after it), a folder (each regular file in
//       it, in name order) or @LIST (lines "PATH" or "PATH<TAB>ENTRY-NAME",
//       paths relative to the list's folder, '#' starts a comment). Entries
//       whose name matches a GLOB ('*', '?', letter case ignored) are stored
//       Huffman-packed, as the loaders expect of .SCR scripts and GRP .dat
//       pictures. File names are converted to Shift-JIS.
//   zel-pack huff IN OUT       packs one file
//   zel-pack unhuff IN OUT     unpacks one file
//   zel-pack list ARCHIVE      prints each entry's name and size
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ArcPack.h"
#include "app/CArc.h"
#include "app/HuffDecode.h"
#include "app/HuffEncode.h"
#include "platform/file.h"
#include "platform/text.h"

namespace {

// Reads until read() returns 0 rather than relying on st_size. Folders, pipes and devices are
// refused. On a failed open or type check out is untouched; after a read error it holds the part
// read so far.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  out->clear();
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    out->insert(out->end(), buf, buf + n);
  }
  close(fd);
  return true;
}

// Writes beside the target and renames at the end, so path keeps its old content until the new
// bytes are complete. The temporary file is in the same folder because rename() cannot cross file
// systems.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& data) {
  std::string tmp = path + ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write() may take fewer bytes than asked, so each round goes on from done.
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) {
      close(fd);
      unlink(tmp.c_str());
      return false;
    }
    done += size_t(n);
  }
  // close() can report a write error that came late, so it has to succeed before the rename
  // replaces the old file.
  if (close(fd) != 0 || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// A '*' either matches nothing (drop it from the pattern) or swallows one byte and stays. "*.SCR"
// on "a.scr": '*' takes "a", then ".SCR" matches ".scr" through Fold. '?' takes one byte, so a
// two-byte CP932 character needs two.
bool GlobMatch(const char* p, const char* s) {
  if (*p == 0) return *s == 0;
  if (*p == '*') return GlobMatch(p + 1, s) || (*s && GlobMatch(p, s + 1));
  return *s && (*p == '?' || Fold(*p) == Fold(*s)) && GlobMatch(p + 1, s + 1);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Source {
  std::string path;  // UTF-8 file path
  std::string name;  // entry name, CP932
};

bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends the sources that one argument stands for. A plain path is not checked here: a missing
// file is also taken as a plain path and first fails when Archive reads it.
bool AddInput(const std::string& input, std::vector<Source>* out) {
  if (!input.empty() && input[0] == '@') {
    std::string list = input.substr(1);
    std::vector<uint8_t> text;
    if (!ReadWhole(list, &text)) {
      std::fprintf(stderr, "zel-pack: cannot read list %s\n", list.c_str());
      return false;
    }
    size_t slash = list.find_last_of('/');
    // Keeps the trailing slash so a relative path can be appended directly: "art/list.txt" gives
    // "art/". A list named without a folder gives an empty base, meaning the current directory.
    std::string base = slash == std::string::npos ? std::string() : list.substr(0, slash + 1);
    std::string all(text.begin(), text.end());
    size_t pos = 0;
    while (pos < all.size()) {
      size_t end = all.find('\n', pos);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(pos, end - pos);
      pos = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      size_t tab = line.find('\t');
      // Without a tab, tab is npos and substr takes the whole line as the path.
      std::string path = line.substr(0, tab);
      std::string name = tab == std::string::npos ? BaseName(path) : line.substr(tab + 1);
      if (path.empty() || path[0] != '/') path = base + path;
      out->push_back({path, plat::Utf8ToCp932(name)});
    }
    return true;
  }
  if (IsDir(input)) {
    DIR* d = opendir(input.c_str());
    if (!d) return false;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
      std::string path = input + "/" + e->d_name;
      struct stat st;
      // stat() follows links, so a link to a regular file is included. Subfolders, "." and ".."
      // fail the test, and nothing descends into them.
      if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(e->d_name);
    }
    closedir(d);
    // readdir() promises no order; sorting by the UTF-8 bytes gives the entries the same order on
    // every run.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) out->push_back({input + "/" + n, plat::Utf8ToCp932(n)});
    return true;
  }
  out->push_back({input, plat::Utf8ToCp932(BaseName(input))});
  return true;
}

// Gathers all arguments first, so a --huff pattern also applies to inputs named before it. The
// output is written only after every source was read and PackArchive succeeded. Returns 2 for too
// few arguments, which main turns into the usage text.
int Archive(int argc, char** argv) {
  if (argc < 4) return 2;
  std::string outPath = argv[2];
  std::vector<std::string> globs;
  std::vector<Source> sources;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--huff" && i + 1 < argc) {
      globs.push_back(argv[++i]);
    } else if (!AddInput(a, &sources)) {
      return 1;
    }
  }
  std::vector<zel::ArcPackEntry> entries;
  for (const Source& s : sources) {
    zel::ArcPackEntry e;
    e.name = s.name;
    if (!ReadWhole(s.path, &e.data)) {
      std::fprintf(stderr, "zel-pack: cannot read %s\n", s.path.c_str());
      return 1;
    }
    // Patterns are tested against the entry name, not the path on disk, so a name given in a list
    // decides.
    bool pack = std::any_of(globs.begin(), globs.end(),
                            [&](const std::string& g) { return GlobMatch(g.c_str(), e.name.c_str()); });
    if (pack) e.data = zel::HuffEncode(e.data);
    entries.push_back(std::move(e));
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!zel::PackArchive(entries, &bytes, &error)) {
    std::fprintf(stderr, "zel-pack: %s\n", error.c_str());
    return 1;
  }
  if (!WriteWhole(outPath, bytes)) {
    std::fprintf(stderr, "zel-pack: cannot write %s\n", outPath.c_str());
    return 1;
  }
  return 0;
}

int Huff(const char* in, const char* out, bool unpack) {
  std::vector<uint8_t> data;
  if (!ReadWhole(in, &data)) {
    std::fprintf(stderr, "zel-pack: cannot read %s\n", in);
    return 1;
  }
  std::vector<uint8_t> result;
  if (unpack) {
    int n = zel::HuffDecodedSize(data.data(), uint32_t(data.size()));
    if (n >= 0) result.resize(size_t(n));
    // The n < 0 test comes first, so HuffDecode never runs with a negative size. Decoding must
    // yield exactly the announced n bytes, or nothing is written.
    if (n < 0 || zel::HuffDecode(result.data(), uint32_t(n), data.data(), uint32_t(data.size())) != n) {
      std::fprintf(stderr, "zel-pack: %s is not a packed stream\n", in);
      return 1;
    }
  } else {
    result = zel::HuffEncode(data);
  }
  if (!WriteWhole(out, result)) {
    std::fprintf(stderr, "zel-pack: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

int List(const char* path) {
  // Open the archive by its UTF-8 path through the engine's reader.
  char real[4096];
  // Makes the path absolute with links resolved, and fails if the file does not exist.
  if (!realpath(path, real)) {
    std::fprintf(stderr, "zel-pack: cannot open %s\n", path);
    return 1;
  }
  std::string cp = plat::Utf8ToCp932(real);
  // Replacing bytes after the conversion cannot split a character: '/' is 0x2F, and CP932 trail
  // bytes start at 0x40.
  std::replace(cp.begin(), cp.end(), '/', '\\');
  zel::CArc arc;
  if (!arc.Open(cp.c_str(), 0)) {
    std::fprintf(stderr, "zel-pack: %s is not a readable archive\n", path);
    return 1;
  }
  for (int i = 0; i < arc.GetEntryCount(); ++i) {
    char name[40];
    arc.GetEntryName(i, name, sizeof name);
    std::printf("%s\t%d\n", plat::Cp932ToUtf8(name).c_str(), arc.GetEntrySize(name));
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: zel-pack archive OUT.PKA [--huff GLOB]... INPUT...\n"
               "       zel-pack huff IN OUT | unhuff IN OUT | list ARCHIVE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  // 2 means wrong usage, and it stays when the command is unknown or its argument count does not
  // fit. 1 is a failure during the work, returned without the usage text.
  int rc = 2;
  if (cmd == "archive") rc = Archive(argc, argv);
  if (cmd == "huff" && argc == 4) rc = Huff(argv[2], argv[3], false);
  if (cmd == "unhuff" && argc == 4) rc = Huff(argv[2], argv[3], true);
  if (cmd == "list" && argc == 3) rc = List(argv[2]);
  return rc == 2 ? Usage() : rc;
}
