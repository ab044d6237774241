// zel-demoart OUT_DIR: draws the demo game's pictures and writes them in the
// engine's own formats (24-bit .bmp, .abm code 32, rule pictures). Everything
// is drawn here from shapes and gradients, so the demo needs no outside art.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "../picenc/PicEncoder.h"

namespace {

using picenc::Bytes;
using picenc::RgbaImage;

struct Colour {
  float r, g, b;
};

Colour Mix(Colour a, Colour b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Lays colour c with coverage a (0..1) over pixel (x, y), keeping alpha as the larger.
void Paint(RgbaImage& img, int x, int y, Colour c, float a, float alpha = 1.0f) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height || a <= 0) return;
  uint8_t* p = img.At(x, y);
  a = std::min(a, 1.0f);
  p[0] = Byte(p[0] + (c.b - p[0]) * a);
  p[1] = Byte(p[1] + (c.g - p[1]) * a);
  p[2] = Byte(p[2] + (c.r - p[2]) * a);
  p[3] = std::max<uint8_t>(p[3], Byte(255 * a * alpha));
}

// Coverage of a disc edge at distance d from the centre, radius r (one-pixel ramp).
float DiscCover(float d, float r) { return std::clamp(r - d + 0.5f, 0.0f, 1.0f); }

void Disc(RgbaImage& img, float cx, float cy, float r, Colour c, float alpha = 1.0f) {
  for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
    for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
      Paint(img, x, y, c, DiscCover(std::hypot(x + 0.5f - cx, y + 0.5f - cy), r), alpha);
}

void Ellipse(RgbaImage& img, float cx, float cy, float rx, float ry, Colour c) {
  for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
    for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float d = std::sqrt(dx * dx + dy * dy);
      Paint(img, x, y, c, std::clamp((1.0f - d) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f));
    }
}

void Rect(RgbaImage& img, int x0, int y0, int x1, int y1, Colour c, float a = 1.0f) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Paint(img, x, y, c, a);
}

bool Write(const std::string& dir, const char* name, const Bytes& data) {
  std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

// A morning sky over green hills, with a white marker at the top-left.
RgbaImage Morning() {
  RgbaImage img(800, 600);
  const Colour top{110, 170, 235}, horizon{235, 225, 200};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) Paint(img, x, y, Mix(top, horizon, y / 420.0f), 1);
  Disc(img, 640, 140, 46, {255, 246, 210});
  for (int i = 0; i < 3; ++i) Ellipse(img, 180 + i * 55.0f, 120 + (i % 2) * 12.0f, 70, 24, {250, 250, 252});
  for (int x = 0; x < 800; ++x) {
    float far = 400 + 30 * std::sin(x / 90.0f) + 12 * std::sin(x / 23.0f);
    float nearH = 470 + 40 * std::sin(x / 150.0f + 1.3f);
    for (int y = int(far); y < 600; ++y) Paint(img, x, y, Mix({120, 170, 120}, {90, 140, 95}, (y - far) / 200), 1);
    for (int y = int(nearH); y < 600; ++y) Paint(img, x, y, Mix({80, 150, 70}, {50, 110, 45}, (y - nearH) / 130), 1);
  }
  Rect(img, 0, 0, 4, 4, {255, 255, 255});
  return img;
}

// An evening street: a dusk gradient, house silhouettes with lit windows.
RgbaImage Evening() {
  RgbaImage img(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) Paint(img, x, y, Mix({70, 50, 120}, {250, 150, 90}, y / 450.0f), 1);
  Disc(img, 200, 380, 60, {255, 200, 120});
  const int roofs[][3] = {{0, 300, 150}, {150, 260, 130}, {280, 330, 170}, {450, 280, 140}, {590, 310, 210}};
  for (const auto& h : roofs) {
    Rect(img, h[0], h[1], h[0] + h[2], 600, {40, 30, 60});
    for (int wy = h[1] + 30; wy < 520; wy += 60)
      for (int wx = h[0] + 20; wx + 24 < h[0] + h[2]; wx += 48) Rect(img, wx, wy, wx + 22, wy + 28, {255, 220, 140});
  }
  Rect(img, 0, 540, 800, 600, {60, 55, 70});
  return img;
}

// A girl in a sailor-style uniform, from the waist up, on a clear background.
RgbaImage Character() {
  RgbaImage img(300, 500);
  const Colour hair{70, 45, 40}, skin{250, 222, 200}, navy{40, 50, 100}, white{245, 245, 250}, red{200, 40, 50};
  Ellipse(img, 150, 150, 92, 110, hair);                 // hair behind
  Rect(img, 62, 150, 238, 330, hair);                    // long hair
  for (int y = 300; y < 480; ++y) {                      // body: widening uniform
    float half = 70 + (y - 300) * 0.45f;
    for (int x = int(150 - half); x < int(150 + half); ++x) Paint(img, x, y, white, 1);
  }
  for (int y = 300; y < 380; ++y) {                      // sailor collar
    float half = 70 + (y - 300) * 0.45f;
    float v = (y - 300) * 0.9f;
    for (int x = int(150 - half); x < int(150 + half); ++x)
      if (std::fabs(x - 150.0f) > v * 0.5f) Paint(img, x, y, navy, 1);
  }
  Ellipse(img, 150, 372, 18, 12, red);                   // ribbon
  Rect(img, 128, 255, 172, 305, skin);                   // neck
  Ellipse(img, 150, 175, 70, 86, skin);                  // face
  Ellipse(img, 150, 110, 80, 48, hair);                  // fringe
  Ellipse(img, 122, 190, 9, 13, {60, 40, 90});           // eyes
  Ellipse(img, 178, 190, 9, 13, {60, 40, 90});
  Disc(img, 125, 185, 3, white);
  Disc(img, 181, 185, 3, white);
  Ellipse(img, 150, 232, 10, 4, {210, 110, 110});        // mouth
  Ellipse(img, 108, 215, 12, 6, {250, 180, 180});        // cheeks
  Ellipse(img, 192, 215, 12, 6, {250, 180, 180});
  // A transparent border of 20 pixels all round (a test relies on it).
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 300; ++x)
      if (x < 20 || y < 20 || x >= 280 || y >= 480) img.Set(x, y, 0, 0, 0, 0);
  return img;
}

// The message window: translucent deep blue with a light frame.
RgbaImage MessageWindow() {
  RgbaImage img(800, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 800; ++x) {
      bool frame = x < 3 || y < 3 || x >= 797 || y >= 157;
      if (frame) img.Set(x, y, 230, 220, 210, 220);
      else img.Set(x, y, Byte(70 - y * 0.2f), 20, 10, 160);
    }
  return img;
}

// The page-wait icon: four 24 x 24 frames stacked, a triangle that bobs and
// glows. Every frame has a tint of its own, so that a test can tell them apart
// by the pixel 12 across and 12 down, which every frame covers.
RgbaImage PageIcon() {
  RgbaImage img(24, 96);
  const Colour tint[4] = {{255, 236, 150}, {255, 212, 120}, {255, 188, 90}, {255, 164, 60}};
  for (int f = 0; f < 4; ++f) {
    int dy = f == 1 ? 2 : f == 2 ? 4 : f == 3 ? 2 : 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 24; ++x) {
        float half = (14 - y) * 0.8f;
        float d = std::fabs(x + 0.5f - 12.0f);
        Paint(img, x, f * 24 + 4 + dy + y, tint[f], std::clamp(half - d + 0.5f, 0.0f, 1.0f));
      }
  }
  return img;
}

// The name plate: a rounded translucent plate.
RgbaImage NamePlate() {
  RgbaImage img(156, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 156; ++x) {
      float cx = std::clamp(x + 0.5f, 12.0f, 144.0f), cy = std::clamp(y + 0.5f, 12.0f, 28.0f);
      float cover = DiscCover(std::hypot(x + 0.5f - cx, y + 0.5f - cy), 12);
      if (cover > 0) img.Set(x, y, 120, 40, 30, Byte(192 * cover));
    }
  return img;
}

// A diagonal rule picture with soft bands: lower values change first.
Bytes DiagonalRule() {
  Bytes v(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      float t = (x + y * 1.3333f) / (800 + 800);
      float band = 6 * std::sin(y / 9.0f);
      v[size_t(y) * 800 + x] = Byte(t * 255 + band);
    }
  return v;
}

// The brand logo: a dark field with a bright emblem.
RgbaImage Logo() {
  RgbaImage img(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) Paint(img, x, y, Mix({20, 20, 40}, {5, 5, 10}, std::hypot(x - 400.0f, y - 300.0f) / 500), 1);
  Disc(img, 400, 280, 80, {240, 200, 110});
  Disc(img, 400, 280, 64, {20, 20, 40});
  Disc(img, 430, 258, 30, {240, 200, 110});
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zel-demoart OUT_DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  ::mkdir(dir.c_str(), 0777);
  bool ok = Write(dir, "bg01.bmp", picenc::EncodeBmp24(Morning())) &&
            Write(dir, "bg02.bmp", picenc::EncodeBmp24(Evening())) &&
            Write(dir, "chr01.abm", picenc::EncodeAbm32(Character())) &&
            Write(dir, "msgwnd.abm", picenc::EncodeAbm32(MessageWindow())) &&
            Write(dir, "pgicon.abm", picenc::EncodeAbm32(PageIcon())) &&
            Write(dir, "namewnd1.abm", picenc::EncodeAbm32(NamePlate())) &&
            Write(dir, "namecell1.bmp", picenc::EncodeBmp24(RgbaImage(156, 40))) &&
            Write(dir, "wipe01.msk", picenc::EncodeRuleMask(800, 600, DiagonalRule())) &&
            Write(dir, "ld_logo.bmp", picenc::EncodeBmp24(Logo()));
  if (!ok) {
    std::fprintf(stderr, "zel-demoart: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
