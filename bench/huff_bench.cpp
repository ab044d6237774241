// Unpacking throughput of HuffDecode, beside zlib's inflate of the same data.
// zlib is loaded at run time (it comes with the system), so the benchmark
// needs no build-time dependency on it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/HuffDecode.h"
#include "app/HuffEncode.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A script-like Shift-JIS text: varied story lines (kana with a skewed
// frequency, speaker names, punctuation) between command lines.
Bytes ScriptText(size_t size) {
  // A fixed seed gives both decoders the same text, which makes their speeds and ratios
  // comparable.
  std::mt19937 rng(1);
  const char* names[] = {"[\x83\x41\x83\x8A\x83\x58]", "[\x83\x8C\x83\x43]", "[\x8E\x84]"};
  auto kana = [&rng](std::string* s) {
    // Low code points more often than high ones (a rough Zipf shape).
    const unsigned r = rng() % 1000;
    // Squaring bends the even distribution towards zero: r = 499 gives 20 and r = 999 gives 83, so
    // half of the draws fall into the lowest quarter of the range.
    const unsigned k = (r * r) / 12000;  // 0..83
    if (rng() % 4 == 0) {
      s->push_back('\x83');
      s->push_back(char(0x40 + k));  // katakana
    } else {
      s->push_back('\x82');
      s->push_back(char(0x9F + k));  // hiragana
    }
  };
  Bytes b;
  std::string line;
  char cmd[64];
  while (b.size() < size) {
    line.clear();
    const unsigned kind = rng() % 10;
    // Seven lines in ten are story text; each of the three command forms gets one in ten.
    if (kind < 7) {
      if (rng() % 2) line += names[rng() % 3];
      // 10 to 39 kana, with a comma after about one in twelve.
      const int len = 10 + int(rng() % 30);
      for (int i = 0; i < len; ++i) {
        kana(&line);
        if (rng() % 12 == 0) line += "\x81\x41";  // comma
      }
      line += "\x81\x42\r\n";  // full stop
    } else if (kind == 7) {
      std::snprintf(cmd, sizeof cmd, "bg \"ev%02u\",%u\r\n", unsigned(rng() % 40), unsigned(rng() % 3));
      line = cmd;
    } else if (kind == 8) {
      std::snprintf(cmd, sizeof cmd, "voice \"%05u\"\r\n", unsigned(rng() % 30000));
      line = cmd;
    } else {
      std::snprintf(cmd, sizeof cmd, "wait %u\r\n", unsigned(100 * (rng() % 20)));
      line = cmd;
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  // The loop stops at the first line end at or past size, so this cuts the surplus, possibly in
  // the middle of a character, to return exactly size bytes.
  b.resize(size);
  return b;
}

// A random walk from 128: neighbouring bytes differ by at most 3, as in a smooth colour channel.
Bytes PicturePlane(size_t size) {
  std::mt19937 rng(2);
  Bytes b(size);
  int v = 128;
  for (auto& x : b) {
    v += int(rng() % 7) - 3;
    // Clamped while still an int; narrowing first would turn 255 + 3 into 2 and put a hard jump
    // into the smooth data.
    v = v < 0 ? 0 : v > 255 ? 255 : v;
    x = uint8_t(v);
  }
  return b;
}

Bytes Input(int kind) { return kind == 0 ? ScriptText(4 << 20) : PicturePlane(4 << 20); }

void BM_HuffDecode(benchmark::State& state) {
  const Bytes data = Input(int(state.range(0)));
  // Packed once before the loop, so only the unpacking is timed.
  const Bytes packed = zel::HuffEncode(data);
  Bytes out(data.size());
  for (auto _ : state) {
    int n = zel::HuffDecode(out.data(), uint32_t(out.size()), packed.data(), uint32_t(packed.size()));
    benchmark::DoNotOptimize(n);
  }
  // The rate counts unpacked bytes, here and for zlib, so the two compare directly even when their
  // packed sizes differ. The ratio is packed over unpacked size, so smaller means tighter packing.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["ratio"] = double(packed.size()) / double(data.size());
}

struct Zlib {
  using CompressBound = unsigned long (*)(unsigned long);
  using Compress2 = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long, int);
  using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
  CompressBound compressBound = nullptr;
  Compress2 compress2 = nullptr;
  Uncompress uncompress = nullptr;
  // Leaves the pointers null if the library can't be loaded, and a symbol that isn't found is null
  // too, so ok() covers both cases.
  Zlib() {
    void* lib = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    compressBound = reinterpret_cast<CompressBound>(dlsym(lib, "compressBound"));
    compress2 = reinterpret_cast<Compress2>(dlsym(lib, "compress2"));
    uncompress = reinterpret_cast<Uncompress>(dlsym(lib, "uncompress"));
  }
  bool ok() const { return compressBound && compress2 && uncompress; }
};

void BM_ZlibInflate(benchmark::State& state) {
  static const Zlib z;
  if (!z.ok()) {
    state.SkipWithError("libz.so.1 not found");
    return;
  }
  const Bytes data = Input(int(state.range(0)));
  // compressBound gives the worst-case size for the allocation. compress2 then overwrites
  // packedSize with the real length, so later code must use packedSize and not packed.size().
  unsigned long packedSize = z.compressBound(data.size());
  Bytes packed(packedSize);
  z.compress2(packed.data(), &packedSize, data.data(), data.size(), 6);
  Bytes out(data.size());
  for (auto _ : state) {
    // uncompress reads this as the room in the output and overwrites it with the length produced,
    // so it is set again for each call.
    unsigned long outSize = out.size();
    // Each call also sets up and releases an inflate state and checks the stream's Adler-32 sum,
    // all of which is in the measured time.
    int rc = z.uncompress(out.data(), &outSize, packed.data(), packedSize);
    benchmark::DoNotOptimize(rc);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["ratio"] = double(packedSize) / double(data.size());
}

// Argument 0: script text; 1: picture plane.
BENCHMARK(BM_HuffDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
