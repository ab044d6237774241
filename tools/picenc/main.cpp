// zel-picenc: writes the engine's picture formats from ordinary pictures.
//
//   zel-picenc bmp24 IN OUT [--top-down]   24-bit .bmp (opaque)
//   zel-picenc bmp8  IN OUT [--top-down]   8-bit .bmp, at most 256 colours (transparent: index 0)
//   zel-picenc abm32 IN OUT                .abm code 32 (colour + alpha)
//   zel-picenc abm8  IN OUT                .abm code -8 (palette + alpha), at most 256 colours
//   zel-picenc msk   IN OUT                rule picture: the grey level is the rule value
//   zel-picenc anim  MANIFEST OUT          animated .abm (codes 1, 2, 3), see below
//   zel-picenc dat   IN OUT                packs any file (a picture) into a .dat
//
// IN is a PAM (P7, RGB_ALPHA, RGB or GRAYSCALE), PPM (P6), PGM (P5) or
// uncompressed BMP of 8, 24 or 32 bits (the fourth byte of a 32-bit BMP is alpha).
// A manifest lists, one a line ('#' starts a comment; paths relative to it):
//   code 1|2|3
//   groups G                  (default: the number of records)
//   frame FILE [X Y GROUP]    (code 2: the part's position and group; frame 0 is the base)
//   record KIND V1 V2 ...     (one per animation or group; KIND 0 loop, 1 blink, 2 mouth)
// For code 1, frames after the first are written as differences from frame 0.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PicEncoder.h"

using picenc::Bytes;
using picenc::RgbaImage;

namespace {

bool ReadFileBytes(const std::string& path, Bytes* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFileBytes(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

bool ReadBmp(const Bytes& f, RgbaImage* img, std::string* err) {
  if (f.size() < 54 || U32(f, 14) < 40) return *err = "not a BMP with a 40-byte header", false;
  int32_t w = static_cast<int32_t>(U32(f, 18)), h = static_cast<int32_t>(U32(f, 22));
  int bits = f[28] | f[29] << 8;
  uint32_t off = U32(f, 10), headerSize = U32(f, 14), used = U32(f, 46);
  if (U32(f, 30) != 0 && U32(f, 30) != 3) return *err = "compressed BMPs are not read", false;
  if (w <= 0 || h == 0 || h == INT32_MIN || (bits != 8 && bits != 24 && bits != 32))
    return *err = "only 8, 24 and 32-bit BMPs are read", false;
  int ah = h < 0 ? -h : h;
  size_t bpp = static_cast<size_t>(bits / 8), row = (bpp * w + 3) & ~size_t{3};
  if (off > f.size() || (f.size() - off) / row < static_cast<size_t>(ah))
    return *err = "BMP rows past the end", false;
  uint32_t entries = used ? used : 256;
  size_t pal = 14 + headerSize;
  if (bits == 8 && (entries > 256 || pal + 4 * entries > f.size()))
    return *err = "BMP palette past the end", false;
  *img = RgbaImage(w, ah);
  for (int y = 0; y < ah; y++) {
    const uint8_t* s = &f[off + row * (h > 0 ? ah - 1 - y : y)];
    for (int x = 0; x < w; x++, s += bpp) {
      const uint8_t* c = bits == 8 ? &f[pal + 4 * std::min<uint32_t>(*s, entries - 1)] : s;
      img->Set(x, y, c[0], c[1], c[2], bits == 32 ? s[3] : 255);
    }
  }
  return true;
}

bool ReadNetpbm(const Bytes& f, RgbaImage* img, std::string* err) {
  std::string magic(f.begin(), f.begin() + 2);
  size_t pos = 2;
  int w = 0, h = 0, depth = magic == "P6" ? 3 : 1, maxval = 255;
  auto token = [&]() {
    std::string t;
    while (pos < f.size()) {
      char c = static_cast<char>(f[pos]);
      if (c == '#') {
        while (pos < f.size() && f[pos] != '\n') pos++;
      } else if (isspace(static_cast<unsigned char>(c))) {
        pos++;
        if (!t.empty()) break;
      } else {
        t += c, pos++;
      }
    }
    return t;
  };
  if (magic == "P7") {
    for (std::string t = token(); t != "ENDHDR" && !t.empty(); t = token()) {
      if (t == "WIDTH") w = std::stoi(token());
      if (t == "HEIGHT") h = std::stoi(token());
      if (t == "DEPTH") depth = std::stoi(token());
      if (t == "MAXVAL") maxval = std::stoi(token());
      if (t == "TUPLTYPE") token();
    }
  } else {
    w = std::stoi(token()), h = std::stoi(token()), maxval = std::stoi(token());
  }
  if (w <= 0 || h <= 0 || maxval != 255 || depth < 1 || depth > 4)
    return *err = "unsupported netpbm header", false;
  if (f.size() - pos < static_cast<size_t>(w) * h * depth) return *err = "netpbm pixels past the end", false;
  *img = RgbaImage(w, h);
  const uint8_t* s = &f[pos];
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++, s += depth) {
      if (depth <= 2)
        img->Set(x, y, s[0], s[0], s[0], depth == 2 ? s[1] : 255);
      else
        img->Set(x, y, s[2], s[1], s[0], depth == 4 ? s[3] : 255);
    }
  return true;
}

bool ReadPicture(const std::string& path, RgbaImage* img) {
  Bytes f;
  std::string err = "unreadable";
  bool ok = false;
  if (ReadFileBytes(path, &f) && f.size() >= 2) {
    if (f[0] == 'B' && f[1] == 'M')
      ok = ReadBmp(f, img, &err);
    else if (f[0] == 'P' && (f[1] == '5' || f[1] == '6' || f[1] == '7'))
      ok = ReadNetpbm(f, img, &err);
    else
      err = "not a BMP, PAM, PPM or PGM file";
  }
  if (!ok) std::cerr << "zel-picenc: " << path << ": " << err << "\n";
  return ok;
}

// A palette of the picture's colours (transparent pixels take index 0 when
// reserveZero); false when there are too many.
bool Quantize(const RgbaImage& img, bool reserveZero, picenc::IndexedImage* out) {
  *out = picenc::IndexedImage(img.width, img.height);
  std::map<uint32_t, int> colours;
  int next = reserveZero ? 1 : 0;
  for (size_t i = 0; i < out->index.size(); i++) {
    const uint8_t* p = &img.bgra[i * 4];
    out->alpha[i] = p[3];
    if (reserveZero && p[3] == 0) continue;
    uint32_t key = p[0] | p[1] << 8 | p[2] << 16;
    auto it = colours.find(key);
    if (it == colours.end()) {
      if (next == 256) return false;
      out->SetPalette(next, p[0], p[1], p[2]);
      it = colours.emplace(key, next++).first;
    }
    out->index[i] = static_cast<uint8_t>(it->second);
  }
  return true;
}

std::string DirOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool EncodeManifest(const std::string& path, Bytes* out) {
  std::ifstream in(path);
  if (!in) return std::cerr << "zel-picenc: cannot read " << path << "\n", false;
  int code = 0, groups = -1;
  std::vector<picenc::PartFrame> frames;
  std::vector<picenc::AnimRecord> records;
  std::string line;
  for (int n = 1; std::getline(in, line); n++) {
    line = line.substr(0, line.find('#'));
    std::istringstream ls(line);
    std::string word;
    if (!(ls >> word)) continue;
    bool ok = true;
    if (word == "code") {
      ok = static_cast<bool>(ls >> code) && code >= 1 && code <= 3;
    } else if (word == "groups") {
      ok = static_cast<bool>(ls >> groups) && groups >= 1 && groups <= 65535;
    } else if (word == "frame") {
      picenc::PartFrame f;
      std::string file;
      int group = 0;
      ok = static_cast<bool>(ls >> file);
      if (ok && (ls >> f.x)) ok = static_cast<bool>(ls >> f.y >> group) && group >= 0 && group <= 255;
      f.group = static_cast<uint8_t>(group);
      if (ok && !ReadPicture(DirOf(path) + file, &f.image)) return false;
      frames.push_back(f);
    } else if (word == "record") {
      picenc::AnimRecord r;
      int kind, v;
      ok = static_cast<bool>(ls >> kind) && kind >= 0 && kind <= 255;
      r.kind = static_cast<uint8_t>(kind);
      while (ls >> v) r.values.push_back(static_cast<int16_t>(v));
      records.push_back(r);
    } else {
      ok = false;
    }
    if (!ok) return std::cerr << path << ":" << n << ": cannot read: " << line << "\n", false;
  }
  if (!code || frames.empty() || records.empty())
    return std::cerr << path << ": needs a code, frames and records\n", false;
  if (groups < 0) groups = static_cast<int>(records.size());
  if (static_cast<int>(records.size()) != groups)
    return std::cerr << path << ": the record count must equal the group count\n", false;
  std::vector<RgbaImage> pics;
  for (const picenc::PartFrame& f : frames) {
    if (code != 2 && (f.image.width != frames[0].image.width || f.image.height != frames[0].image.height))
      return std::cerr << path << ": every frame must have the size of frame 0\n", false;
    pics.push_back(code == 1 && !pics.empty() ? picenc::MakeDeltaFrame(frames[0].image, f.image) : f.image);
  }
  for (const picenc::AnimRecord& r : records)
    for (int16_t v : r.values)
      if (v < 0 || v >= static_cast<int>(frames.size()))
        return std::cerr << path << ": frame number " << v << " out of range\n", false;
  *out = code == 1   ? picenc::EncodeAnimBase(pics, records)
         : code == 3 ? picenc::EncodeAnimFrames(pics, records)
                     : picenc::EncodeAnimParts(frames, groups, records);
  return true;
}

int Usage() {
  std::cerr << "usage: zel-picenc bmp24|bmp8|abm32|abm8|msk|anim|dat IN OUT [--top-down]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  std::string kind = argv[1], in = argv[2], outPath = argv[3];
  bool topDown = argc > 4 && std::string(argv[4]) == "--top-down";
  Bytes out;
  RgbaImage img;
  if (kind == "dat") {
    Bytes data;
    if (!ReadFileBytes(in, &data)) return std::cerr << "zel-picenc: cannot read " << in << "\n", 1;
    out = picenc::PackDat(data);
  } else if (kind == "anim") {
    if (!EncodeManifest(in, &out)) return 1;
  } else if (kind == "bmp24" || kind == "bmp8" || kind == "abm32" || kind == "abm8" || kind == "msk") {
    if (!ReadPicture(in, &img)) return 1;
    picenc::IndexedImage ix;
    if (kind == "bmp24") {
      out = picenc::EncodeBmp24(img, topDown);
    } else if (kind == "abm32") {
      out = picenc::EncodeAbm32(img);
    } else if (kind == "msk") {
      Bytes values(static_cast<size_t>(img.width) * img.height);
      for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<uint8_t>((img.bgra[i * 4] + img.bgra[i * 4 + 1] + img.bgra[i * 4 + 2]) / 3);
      out = picenc::EncodeRuleMask(img.width, img.height, values);
    } else {
      // Transparent pixels take index 0, which windows and buttons do not draw.
      bool anyTransparent = false;
      for (size_t p = 3; p < img.bgra.size(); p += 4) anyTransparent |= img.bgra[p] == 0;
      if (!Quantize(img, kind == "abm8" || anyTransparent, &ix))
        return std::cerr << "zel-picenc: " << in << " has more than 256 colours\n", 1;
      out = kind == "bmp8" ? picenc::EncodeBmp8(ix, topDown) : picenc::EncodeAbmPaletteAlpha(ix);
    }
  } else {
    return Usage();
  }
  if (!WriteFileBytes(outPath, out)) return std::cerr << "zel-picenc: cannot write " << outPath << "\n", 1;
  return 0;
}
