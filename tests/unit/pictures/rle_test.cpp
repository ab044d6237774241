// The two run-length codes: byte streams -> pixels, including damaged streams.
#include <gtest/gtest.h>

#include <vector>

#include "../../../tools/picenc/PicEncoder.h"
#include "graphics/AbmDecoder.h"

using namespace zel;
using Bytes = std::vector<uint8_t>;

namespace {

// Feeds hand-written and encoder-made streams to the colour and palette decoders and checks
// pixels, status and guard bytes. A stream is a row of items: 0x00 n is a run of zeros, 0xFF n is
// followed by n literal bytes, and any other code is an alpha value followed by one byte. In the
// colour code n counts colour bytes, three to a pixel, and the item that supplies the third one
// sets the alpha; in the palette code n counts pixels. RLE_SHORT means the input ended before the
// output was full, RLE_OVERRUN that an item was cut at the output's end.
struct ColorCase {
  const char* what;
  Bytes stream;
  size_t pixels;
  Bytes expect;  // 4 bytes per pixel
  int status;
};

// Output is preceded and followed by guard bytes that must survive.
Bytes RunColor(const Bytes& s, size_t pixels, int* status) {
  // For 2 pixels this is 16 bytes, of which the decoder may write 4 to 11. The fill value also
  // shows that a short stream's missing pixels are really set to zero and not just left untouched.
  Bytes out(pixels * 4 + 8, 0xEE);
  *status = DecodeColorRle(s.data(), s.size(), out.data() + 4, pixels);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(out[i], 0xEE);
    EXPECT_EQ(out[out.size() - 1 - i], 0xEE);
  }
  return Bytes(out.begin() + 4, out.end() - 4);
}

}  // namespace

// In the row with a coded red byte, the literal 1 to 5 fills pixel 0 and two bytes of pixel 1; the
// item 0x20, 6 then supplies the third, so pixel 1 is 4, 5, 6 with alpha 0x20. The last row shows
// that RLE_SHORT wins when a literal exceeds both output and input.
TEST(ColorRle, Table) {
  const ColorCase cases[] = {
      {"zero run then literal",
       {0x00, 0x03, 0xFF, 0x03, 0x10, 0x20, 0x30},
       2,
       {0, 0, 0, 0, 0x10, 0x20, 0x30, 0xFF},
       RLE_COMPLETE},
      {"coded bytes", {0x80, 0x11, 0x80, 0x22, 0x80, 0x33}, 1, {0x11, 0x22, 0x33, 0x80}, RLE_COMPLETE},
      {"alpha from the red byte's item",
       {0x00, 0x07, 0x40, 0x55, 0xFF, 0x01, 0x66},
       3,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0x66, 0xFF},
       RLE_COMPLETE},
      {"literal across pixels, coded red",
       {0xFF, 0x05, 1, 2, 3, 4, 5, 0x20, 6},
       2,
       {1, 2, 3, 0xFF, 4, 5, 6, 0x20},
       RLE_COMPLETE},
      {"n = 0 items produce nothing",
       {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x03, 7, 8, 9},
       1,
       {7, 8, 9, 0xFF},
       RLE_COMPLETE},
      {"zero run ending a pixel after a literal",
       {0xFF, 0x02, 9, 9, 0x00, 0x01},
       1,
       {9, 9, 0, 0},
       RLE_COMPLETE},
      {"input ends before the output",
       {0xFF, 0x03, 1, 2, 3, 0xFF, 0x03, 4},
       2,
       {1, 2, 3, 0xFF, 4, 0, 0, 0},
       RLE_SHORT},
      {"code byte without its count", {0xFF, 0x03, 1, 2, 3, 0x00}, 2, {1, 2, 3, 0xFF, 0, 0, 0, 0}, RLE_SHORT},
      {"empty stream", {}, 1, {0, 0, 0, 0}, RLE_SHORT},
      {"zero run past the end is cut", {0x00, 0xFF}, 1, {0, 0, 0, 0}, RLE_OVERRUN},
      {"literal past the end is cut", {0xFF, 0x06, 1, 2, 3, 4, 5, 6}, 1, {1, 2, 3, 0xFF}, RLE_OVERRUN},
      {"literal longer than the output and the input", {0xFF, 0xFF, 1, 2}, 1, {1, 2, 0, 0}, RLE_SHORT},
  };
  for (const ColorCase& c : cases) {
    int status;
    Bytes got = RunColor(c.stream, c.pixels, &status);
    EXPECT_EQ(got, c.expect) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
  }
}

// The decoder gets a pixel count but no width, so row ends mean nothing to it: 9 zero colour bytes
// clear 3 pixels.
TEST(ColorRle, RunsCrossRowEnds) {
  // 2 x 2 picture: one zero run covers row 0 and the first pixel of row 1.
  Bytes s = {0x00, 0x09, 0xFF, 0x03, 1, 2, 3};
  int status;
  Bytes got = RunColor(s, 4, &status);
  EXPECT_EQ(status, RLE_COMPLETE);
  EXPECT_EQ(got, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 255}));
}

TEST(ColorRle, ReportsInputUsed) {
  Bytes s = {0xFF, 0x03, 1, 2, 3, 0xAA, 0xBB};
  Bytes out(4);
  size_t used = 0;
  EXPECT_EQ(DecodeColorRle(s.data(), s.size(), out.data(), 1, &used), RLE_COMPLETE);
  // Two bytes of item header plus three literals. The bytes after a full output are neither read
  // as an item nor reported as an overrun.
  EXPECT_EQ(used, 5u);
}

TEST(ColorRle, EncoderRoundTrip) {
  // Every alpha class, long runs over the 255-byte chunk limit.
  picenc::RgbaImage img(301, 3);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 301; x++) {
      // Row 0 is opaque: 903 literal bytes, which need at least four items. Row 1 has one opaque
      // pixel in three, and row 2 runs through all alpha values, with 256 wrapping to 0.
      uint8_t a = y == 0 ? 255 : y == 1 ? (x % 3 ? 0 : 255) : static_cast<uint8_t>(x % 256);
      // Transparent pixels must be all zero, because a zero run cannot carry a colour and the
      // comparison would fail.
      if (a == 0)
        img.Set(x, y, 0, 0, 0, 0);
      else
        img.Set(x, y, static_cast<uint8_t>(x), static_cast<uint8_t>(y * 7), static_cast<uint8_t>(x ^ y), a);
    }
  Bytes s = picenc::EncodeColorRle(img);
  Bytes out(img.bgra.size());
  EXPECT_EQ(DecodeColorRle(s.data(), s.size(), out.data(), 301 * 3), RLE_COMPLETE);
  EXPECT_EQ(out, img.bgra);
}

// Here one item byte stands for a whole pixel: 0x40, 7 gives index 7 with alpha 0x40. Pixels that
// a short stream does not reach get index 0 and alpha 0.
TEST(PaletteRle, Table) {
  struct Case {
    const char* what;
    Bytes stream;
    size_t pixels;
    Bytes index, alpha;
    int status;
  } cases[] = {
      {"transparent then literal", {0x00, 0x01, 0xFF, 0x01, 0x05}, 2, {0, 5}, {0, 255}, RLE_COMPLETE},
      {"coded pixels", {0x40, 7, 0xFE, 9}, 2, {7, 9}, {0x40, 0xFE}, RLE_COMPLETE},
      {"n = 0 items", {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x01, 3}, 1, {3}, {255}, RLE_COMPLETE},
      {"short input", {0xFF, 0x03, 1}, 3, {1, 0, 0}, {255, 0, 0}, RLE_SHORT},
      {"run past the end", {0x00, 0x09}, 2, {0, 0}, {0, 0}, RLE_OVERRUN},
      {"literal past the end", {0xFF, 0x03, 1, 2, 3}, 2, {1, 2}, {255, 255}, RLE_OVERRUN},
  };
  for (const Case& c : cases) {
    // One spare byte behind each plane catches a write past the end.
    Bytes index(c.pixels + 1, 0xEE), alpha(c.pixels + 1, 0xEE);
    int status = DecodePaletteRle(c.stream.data(), c.stream.size(), index.data(), alpha.data(), c.pixels);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(index.back(), 0xEE) << c.what;
    EXPECT_EQ(alpha.back(), 0xEE) << c.what;
    index.pop_back(), alpha.pop_back();
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_EQ(alpha, c.alpha) << c.what;
  }
}

TEST(PaletteRle, ToRgbaUsesPaletteAndEntryZeroForTransparent) {
  Bytes pal(1024, 0);
  pal[0] = 1, pal[1] = 2, pal[2] = 3;        // entry 0
  pal[20] = 10, pal[21] = 20, pal[22] = 30;  // entry 5
  // One transparent pixel, one opaque and one coded pixel of entry 5. The transparent one takes
  // entry 0's colour 1, 2, 3 with alpha 0, unlike in the colour code, where it would be all zero.
  Bytes s = {0x00, 0x01, 0xFF, 0x01, 0x05, 0x80, 0x05};
  Bytes out(12 + 4, 0xEE);
  EXPECT_EQ(DecodePaletteRleToRgba(s.data(), s.size(), pal.data(), out.data(), 3), RLE_COMPLETE);
  EXPECT_EQ(out, (Bytes{1, 2, 3, 0, 10, 20, 30, 255, 10, 20, 30, 0x80, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(PaletteRle, EncoderRoundTrip) {
  picenc::IndexedImage img(600, 2);
  for (size_t i = 0; i < img.index.size(); i++) {
    // Both long runs exceed the 255 that a count byte can hold: 300 opaque pixels, then 400
    // transparent ones. From 700 on, alpha is i modulo 256, so 700 gives 188 and 768 gives 0.
    img.alpha[i] = i < 300 ? 255 : i < 700 ? 0 : static_cast<uint8_t>(i);
    // The decoder writes index 0 for transparent pixels, so any other index there would not come
    // back.
    img.index[i] = img.alpha[i] ? static_cast<uint8_t>(i * 7) : 0;
  }
  Bytes s = picenc::EncodePaletteRle(img);
  Bytes index(img.index.size()), alpha(img.index.size());
  EXPECT_EQ(DecodePaletteRle(s.data(), s.size(), index.data(), alpha.data(), index.size()), RLE_COMPLETE);
  EXPECT_EQ(index, img.index);
  EXPECT_EQ(alpha, img.alpha);
}
