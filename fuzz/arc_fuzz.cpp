// libFuzzer target: the archive reader (header, index, searches and reads)
// on an arbitrary file held in memory.
//
// Build (clang, the whole engine instrumented):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZEL_BUILD_FUZZ=ON -DZEL_BUILD_TESTS=OFF \
//     -DZEL_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
//   cmake --build build-fuzz --target fuzz-arc_fuzz
// Run: build-fuzz/fuzz-arc_fuzz -max_total_time=60 NEW_CORPUS_DIR fuzz/corpus/arc
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CArc.h"

namespace {

int MemoryFile() {
  static int fd = memfd_create("zel-arc-fuzz", 0);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = MemoryFile();
  if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) return 0;
  if (size && write(fd, data, size) != ssize_t(size)) return 0;
  // The engine's path form of the memory file.
  char path[64];
  std::snprintf(path, sizeof path, "\\proc\\self\\fd\\%d", fd);

  zel::CArc arc;
  arc.SetChunkSize(size % 3 == 0 ? 0 : 64);  // small pieces too
  if (!arc.Open(path, 0)) {
    if (arc.FindEntry("a") != -1 || arc.GetEntryCount() != 0) __builtin_trap();
    return 0;
  }
  const int count = arc.GetEntryCount();
  std::vector<uint8_t> buf(4096);
  for (int i = 0; i < count && i < 64; ++i) {
    char name[33];
    if (!arc.GetEntryName(i, name, sizeof name)) __builtin_trap();
    const int found = arc.FindEntry(name);
    if (found < 0 || found >= count) __builtin_trap();
    const int entrySize = arc.GetEntrySize(name);
    if (entrySize > int(size)) __builtin_trap();  // never more than the file holds
    const int read = arc.ReadEntry(name, buf.data(), uint32_t(buf.size()));
    if (read > int(buf.size())) __builtin_trap();
  }
  // Names that are not in the index, and a search after close.
  arc.FindEntry("");
  arc.FindEntry("not-there.bmp");
  arc.Close();
  if (arc.FindEntry("x") != -1) __builtin_trap();
  arc.Reopen();
  return 0;
}
