// zel-e2echeck: checks the files a harness run wrote.
//   zel-e2echeck bmp FILE W H              a 24-bit BMP of W x H
//   zel-e2echeck pixel FILE X Y RRGGBB [TOL]
//                                          the pixel at (X, Y) (top-left origin) has that colour,
//                                          each channel within TOL (0 unless given)
//   zel-e2echeck count FILE X Y W H RRGGBB MIN [MAX [TOL]]
//                                          the W x H rectangle at (X, Y) holds at least MIN (and
//                                          at most MAX) pixels of that colour (each channel within
//                                          TOL, 0 unless given)
//   zel-e2echeck same FILE1 FILE2          the two files are byte for byte the same
//   zel-e2echeck wav FILE                  a 44100 Hz stereo 16-bit WAV whose sizes add up
// Exits 0 when the check holds, 1 with a message when it does not.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Whole-argument numbers: an argument with anything after the digits is an
// error, so a mistyped check fails instead of checking something else.
long Int(const char* s) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0') {
    std::fprintf(stderr, "zel-e2echeck: '%s' is not a number\n", s);
    std::exit(1);
  }
  return v;
}
unsigned long Colour(const char* s) {
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 16);
  if (std::strlen(s) != 6 || *end != '\0') {
    std::fprintf(stderr, "zel-e2echeck: '%s' is not a colour RRGGBB\n", s);
    std::exit(1);
  }
  return v;
}


std::vector<unsigned char> ReadAll(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<unsigned char>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// Each channel of two 0xRRGGBB colours within tolerance.
bool Near(unsigned long a, unsigned long b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "zel-e2echeck: %s\n", what.c_str());
  return 1;
}

// A 24-bit uncompressed BMP; sets w, h and the offset of the rows.
bool ParseBmp(const std::vector<unsigned char>& b, int* w, int* h, bool* bottomUp, size_t* bits) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le16(b, 28) != 24 || Le32(b, 30) != 0) return false;
  int32_t iw = int32_t(Le32(b, 18)), ih = int32_t(Le32(b, 22));
  if (iw <= 0 || ih == 0) return false;
  *w = iw;
  *bottomUp = ih > 0;
  *h = ih > 0 ? ih : -ih;
  *bits = Le32(b, 10);
  size_t row = (size_t(iw) * 3 + 3) & ~size_t(3);
  return *bits <= b.size() && b.size() - *bits >= row * size_t(*h);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: bmp|pixel|count|same|wav FILE ...");
  std::string cmd = argv[1];
  std::vector<unsigned char> b = ReadAll(argv[2]);
  if (cmd == "bmp" && argc == 5) {
    int w, h;
    bool up;
    size_t bits;
    if (!ParseBmp(b, &w, &h, &up, &bits)) return Fail(std::string(argv[2]) + " is not a 24-bit BMP");
    if (w != int(Int(argv[3])) || h != int(Int(argv[4])))
      return Fail(std::string(argv[2]) + " is " + std::to_string(w) + " x " + std::to_string(h));
    return 0;
  }
  if ((cmd == "pixel" && (argc == 6 || argc == 7)) || (cmd == "count" && argc >= 9 && argc <= 11)) {
    int w, h;
    bool up;
    size_t bits;
    if (!ParseBmp(b, &w, &h, &up, &bits)) return Fail(std::string(argv[2]) + " is not a 24-bit BMP");
    const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    auto at = [&](int x, int y) {
      const size_t p = bits + row * size_t(up ? h - 1 - y : y) + size_t(x) * 3;
      return (unsigned long)(b[p + 2]) << 16 | (unsigned long)(b[p + 1]) << 8 | b[p];
    };
    const int x = int(Int(argv[3])), y = int(Int(argv[4]));
    if (cmd == "pixel") {
      if (x < 0 || y < 0 || x >= w || y >= h) return Fail("pixel outside the picture");
      const unsigned long want = Colour(argv[5]), got = at(x, y);
      const int tolerance = argc == 7 ? int(Int(argv[6])) : 0;
      if (Near(got, want, tolerance)) return 0;
      char msg[160];
      std::snprintf(msg, sizeof msg, "%s (%d, %d) is %06lX, want %06lX (within %d)", argv[2], x, y, got, want,
                    tolerance);
      return Fail(msg);
    }
    const int rw = int(Int(argv[5])), rh = int(Int(argv[6]));
    if (x < 0 || y < 0 || rw <= 0 || rh <= 0 || x > w - rw || y > h - rh)
      return Fail("rectangle outside the picture");
    const unsigned long want = Colour(argv[7]);
    const long low = std::atol(argv[8]), high = argc >= 10 ? std::atol(argv[9]) : long(rw) * rh;
    const int tolerance = argc == 11 ? int(Int(argv[10])) : 0;
    long n = 0;
    for (int yy = y; yy < y + rh; ++yy)
      for (int xx = x; xx < x + rw; ++xx) n += Near(at(xx, yy), want, tolerance);
    if (n < low || n > high) {
      char msg[200];
      std::snprintf(msg, sizeof msg, "%s (%d, %d) %d x %d holds %ld pixels of %06lX, want %ld to %ld",
                    argv[2], x, y, rw, rh, n, want, low, high);
      return Fail(msg);
    }
    return 0;
  }
  if (cmd == "same" && argc == 4) {
    std::vector<unsigned char> other = ReadAll(argv[3]);
    if (b.empty() || b != other) return Fail(std::string(argv[2]) + " and " + argv[3] + " differ");
    return 0;
  }
  if (cmd == "wav" && argc == 3) {
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
      return Fail(std::string(argv[2]) + " is not a WAV file");
    if (Le16(b, 22) != 2 || Le32(b, 24) != 44100 || Le16(b, 34) != 16)
      return Fail("not 44100 Hz stereo 16-bit");
    if (Le32(b, 4) != b.size() - 8 || Le32(b, 40) != b.size() - 44) return Fail("sizes do not add up");
    return 0;
  }
  return Fail("unknown check " + cmd);
}
