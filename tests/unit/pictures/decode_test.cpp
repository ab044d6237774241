// Picture files in memory -> image records: every format code, BMP variants,
// rule pictures, the animation tables, block reuse and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "picture_test_util.h"

using namespace zel;
using namespace pt;

namespace {

// Decodes into rec and shows through szName how it went. The name is "old" beforehand and becomes
// "new" on success, so a test that finds it empty after a failure knows that the decoder itself
// cleared it. The defaults are an ordinary picture with promotion on.
int Decode(Record& rec, const Bytes& file, int mode = 1, int promote = 1) {
  strcpy(rec->szName, "old");
  int ok = DecodeImageFile(rec.get(), file.data(), file.size(), mode, promote);
  if (ok) strcpy(rec->szName, "new");
  return ok;
}

}  // namespace

TEST(DecodeBmp, Table) {
  // The widths exercise row padding, as BMP rows are rounded up to 4 bytes. At 24 bits a width of
  // 3 gives 9 bytes padded to 12, and 801 gives 2403 padded to 2404; a width of 4 needs no
  // padding. In 8-bit files 3 pixels pad to 4.
  struct Case {
    int w, h;
    bool topDown;
  } cases[] = {{3, 2, false}, {3, 2, true}, {801, 2, false}, {4, 3, true}, {1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.topDown ? " top-down" : " bottom-up"));
    // 24-bit: always 32-bit pixels, opaque.
    RgbaImage img = Pattern(c.w, c.h, 9, false);
    Record rec;
    ASSERT_EQ(Decode(rec, picenc::EncodeBmp24(img, c.topDown), 0, 0), 1);
    EXPECT_EQ(rec->cFormat, 24);
    EXPECT_EQ(rec->sWidth, c.w);
    EXPECT_EQ(rec->sHeight, c.h);
    // One expected image serves both row orders, so the decoder must undo the file's order and
    // drop the padding.
    EXPECT_EQ(Pixels(rec.get(), img.bgra.size()), img.bgra);

    // 8-bit with promote 0: index plane and palette kept.
    picenc::IndexedImage ix = IndexedPattern(c.w, c.h, false);
    Bytes bmp8 = picenc::EncodeBmp8(ix, c.topDown);
    Record rec8;
    ASSERT_EQ(Decode(rec8, bmp8, 0, 0), 1);
    EXPECT_EQ(rec8->cFormat, 8);
    EXPECT_EQ(Pixels(rec8.get(), ix.index.size()), ix.index);
    ASSERT_NE(rec8->pPalette, nullptr);
    // 1024 bytes are 256 palette entries of 4 bytes each.
    EXPECT_EQ(0, memcmp(rec8->pPalette, ix.palette.data(), 1024));

    // 8-bit with promote 1: 32-bit through the palette, opaque.
    Record recP;
    ASSERT_EQ(Decode(recP, bmp8, 1, 1), 1);
    EXPECT_EQ(recP->cFormat, 24);
    for (size_t i = 0; i < ix.index.size(); i++) {
      const uint8_t* p = recP->pPixels + 4 * i;
      // Index 3, for example, takes its colour from palette bytes 12 to 14. The entry's fourth
      // byte is not used as alpha; the decoder writes 255.
      const uint8_t* e = &ix.palette[4 * ix.index[i]];
      ASSERT_TRUE(p[0] == e[0] && p[1] == e[1] && p[2] == e[2] && p[3] == 255) << "pixel " << i;
    }
  }
}

TEST(DecodeBmp, ShortPaletteIsReadAsFarAsTheFileGoes) {
  picenc::IndexedImage ix(2, 1);
  ix.SetPalette(1, 10, 20, 30);
  ix.index = {1, 0};
  Record rec;
  // The file carries only 2 palette entries. Index 1 gives 10 20 30 and index 0 gives black, both
  // with alpha 255, although promote is 1 and mode is 0 here.
  ASSERT_EQ(Decode(rec, picenc::EncodeBmp8(ix, false, 2), 0, 1), 1);
  EXPECT_EQ(Pixels(rec.get(), 8), (Bytes{10, 20, 30, 255, 0, 0, 0, 255}));
}

TEST(DecodeAbm, Code32AndCodeMinus8) {
  RgbaImage img = Pattern(37, 5, 3, true);
  Record rec;
  ASSERT_EQ(Decode(rec, picenc::EncodeAbm32(img)), 1);
  EXPECT_EQ(rec->cFormat, 32);
  EXPECT_EQ(Pixels(rec.get(), img.bgra.size()), img.bgra);

  picenc::IndexedImage ix = IndexedPattern(37, 5, true);
  // Promotion must not touch this format: index, alpha and palette stay three separate blocks,
  // because turning them into 32-bit pixels would change cFormat away from -8.
  for (int promote : {0, 1}) {
    Record r8;
    ASSERT_EQ(Decode(r8, picenc::EncodeAbmPaletteAlpha(ix), 1, promote), 1);
    EXPECT_EQ(r8->cFormat, -8);
    EXPECT_EQ(Pixels(r8.get(), ix.index.size()), ix.index);
    EXPECT_EQ(Bytes(r8->pAlpha, r8->pAlpha + ix.alpha.size()), ix.alpha);
    // A palette picture always gets its palette, with or without promotion.
    ASSERT_NE(r8->pPalette, nullptr);
    EXPECT_EQ(0, memcmp(r8->pPalette, ix.palette.data(), 1024));
  }
}

TEST(DecodeAbm, WorkedExampleOfTwoPixels) {
  // code 32, 2 x 1: pixel 0 transparent, pixel 1 opaque 10 20 30.
  Bytes file = {0x42, 0x4D, 0x3D, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,    0x28,
                0,    0,    0,    2, 0, 0, 0, 1, 0, 0, 0,    1, 0, 0x20, 0};
  // The listed bytes are a BMP header up to the bit count: file size 0x3D = 61, data offset 0x36 =
  // 54, header size 40, width 2, height 1, 1 plane, 0x20 = 32 bits. The rest of the 54 bytes is
  // zero, and the 7 data bytes below bring the file to 61.
  file.resize(54, 0);
  // 00 03 skips three colour bytes, which makes pixel 0 transparent black. FF 03 copies the next
  // three as opaque, which makes pixel 1 10 20 30 with alpha 255. Alpha is not stored as a byte of
  // its own per pixel.
  for (uint8_t b : {0x00, 0x03, 0xFF, 0x03, 0x10, 0x20, 0x30}) file.push_back(b);
  RgbaImage img(2, 1);
  img.Set(1, 0, 0x10, 0x20, 0x30, 255);
  // Ties the encoder to the hand-written bytes, so the other tests that rely on it do not merely
  // agree with a matching mistake in the decoder.
  EXPECT_EQ(file, picenc::EncodeAbm32(img));
  Record rec;
  ASSERT_EQ(Decode(rec, file), 1);
  EXPECT_EQ(Pixels(rec.get(), 8), (Bytes{0, 0, 0, 0, 0x10, 0x20, 0x30, 0xFF}));
}

TEST(DecodeAnim, BaseAndFrameCodesLayOutFramesOneAfterTheOther) {
  RgbaImage f0 = Pattern(6, 4, 1, false), f1 = Pattern(6, 4, 2, false), f2 = Pattern(6, 4, 3, false);
  std::vector<picenc::AnimRecord> recs = {{0, 0, {0, 1, 2, 1}}, {0, 1, {2, 0}}};
  // Code 1 stores a base picture followed by difference frames, code 3 stores whole frames. Both
  // must produce the same frame layout and animation table.
  for (int code : {1, 3}) {
    SCOPED_TRACE(code);
    Bytes file = code == 1 ? picenc::EncodeAnimBase(
                                 {f0, picenc::MakeDeltaFrame(f0, f1), picenc::MakeDeltaFrame(f0, f2)}, recs)
                           : picenc::EncodeAnimFrames({f0, Pattern(6, 4, 2, true), f2}, recs);
    Record rec;
    // Leftovers of an earlier animation; a load has to start playback again from record 0, frame
    // 0.
    rec->wAnimNo = 5, rec->wCurFrame = 3;
    ASSERT_EQ(Decode(rec, file), 1);
    EXPECT_EQ(rec->cFormat, code);
    EXPECT_EQ(rec->wFrames, 3);
    EXPECT_EQ(rec->wGroups, 2);
    EXPECT_EQ(rec->wAnimNo, 0);
    EXPECT_EQ(rec->wCurFrame, 0);
    // Each record is a 4-byte head plus 2 bytes per value: 4 + 4 * 2 = 12 for the first and 4 + 2
    // * 2 = 8 for the second, 20 in all.
    EXPECT_EQ(rec->dwAnimBytes, 4u + 8 + 4 + 4);
    EXPECT_EQ(GetAnimRecordCount(rec.get(), 0), 4);
    EXPECT_EQ(GetAnimRecordValue(rec.get(), 0, 2), 2);
    EXPECT_EQ(GetAnimRecordKind(rec.get(), 1), 1);
    EXPECT_EQ(GetAnimRecordValue(rec.get(), 1, 0), 2);
    // Two records exist, so index 2 gives null instead of reading on past the table.
    EXPECT_EQ(GetAnimRecord(rec.get(), 2), nullptr);
    size_t fb = f0.bgra.size();
    EXPECT_EQ(Pixels(rec.get(), fb), f0.bgra);
    // A frame takes 6 * 4 * 4 = 96 bytes, so the third one spans bytes 192 to 287. For code 1 it
    // must still be the difference picture; decoding does not merge it with the base.
    Bytes third(rec->pPixels + 2 * fb, rec->pPixels + 3 * fb);
    EXPECT_EQ(third, code == 1 ? picenc::MakeDeltaFrame(f0, f2).bgra : f2.bgra);
  }
}

TEST(DecodeAnim, FrameNumbersAreKeptInsideTheFrameCount) {
  RgbaImage f = Pattern(2, 2, 1, false);
  Record rec;
  // Two frames allow the numbers 0 and 1, so 7 is pulled down to 1 and -3 up to 0. Playback can
  // then use the values as frame indexes directly.
  ASSERT_EQ(Decode(rec, picenc::EncodeAnimFrames({f, f}, {{0, 0, {0, 1, 7, -3}}})), 1);
  EXPECT_EQ(GetAnimRecordValue(rec.get(), 0, 2), 1);
  EXPECT_EQ(GetAnimRecordValue(rec.get(), 0, 3), 0);
}

namespace {

// Base 8 x 6 (group 0, frames 0 and 1), group 1 a 2 x 2 part at (1, 1)
// (frames 2, 3), group 2 a 3 x 1 part at (4, 4) (frame 4), group 3 a 2 x 1
// part at (0, 5) (frame 5).
struct PartsFixture {
  std::vector<picenc::PartFrame> frames;
  std::vector<picenc::AnimRecord> recs;
  PartsFixture() {
    auto add = [&](int x, int y, int w, int h, int group, int seed) {
      picenc::PartFrame f;
      // The groups are stored as 0, 10, 20 and 30, while the decoded groups are numbered 0 to 3.
      f.x = x, f.y = y, f.group = static_cast<uint8_t>(group * 10);  // the byte's value does not matter
      f.image = Pattern(w, h, seed, false);
      frames.push_back(f);
    };
    // Each frame has its own seed, so a frame decoded into the wrong place would not match its
    // expected pixels.
    add(0, 0, 8, 6, 0, 1);
    add(0, 0, 8, 6, 0, 2);
    add(1, 1, 2, 2, 1, 3);
    add(1, 1, 2, 2, 1, 4);
    add(4, 4, 3, 1, 2, 5);
    add(0, 5, 2, 1, 3, 6);
    // One record per group. Those of groups 1 and 2 also list frame 0, and the counts expected in
    // the tests come from these lists, not from the number of frames a group owns.
    recs = {{0, 0, {0, 1}}, {0, 1, {0, 2, 3}}, {0, 2, {4, 0}}, {0, 0, {5}}};
  }
  Bytes File() const { return picenc::EncodeAnimParts(frames, 4, recs); }
};

// True when a rectangle, given in pixels, holds only zero bytes, alpha included. fw is the width
// of the whole frame, needed to step from row to row: with x = 1 and w = 2, bytes 4 to 11 of each
// row are looked at.
bool RectIsZero(const BYTE* block, int fw, int x, int y, int w, int h) {
  for (int r = y; r < y + h; r++)
    for (int c = x * 4; c < (x + w) * 4; c++)
      if (block[(r * fw) * 4 + c]) return false;
  return true;
}

}  // namespace

TEST(DecodeParts, GroupsCropsHolesAndGroupRecords) {
  PartsFixture fx;
  Record rec;
  // The parts file goes through the same entry as other pictures; its format code 2 selects the
  // group handling checked below.
  ASSERT_EQ(Decode(rec, fx.File()), 1);
  EXPECT_EQ(rec->cFormat, 2);
  EXPECT_EQ(rec->sWidth, 8);
  EXPECT_EQ(rec->sHeight, 6);
  EXPECT_EQ(rec->wFrames, 6);
  EXPECT_EQ(rec->wGroups, 4);
  // Group rectangles, counts, positions and active flags (group 2 is a mouth).
  struct G {
    DWORD x, y, w, h;
    WORD count;
    DWORD active;
  } want[] = {{0, 0, 8, 6, 2, 1}, {1, 1, 2, 2, 3, 1}, {4, 4, 3, 1, 2, 0}, {0, 5, 2, 1, 1, 1}};
  for (int g = 0; g < 4; g++) {
    CImageGroup* grp = GetImageGroupRect(rec.get(), g);
    ASSERT_NE(grp, nullptr);
    EXPECT_EQ(grp->dwX, want[g].x);
    EXPECT_EQ(grp->dwY, want[g].y);
    EXPECT_EQ(grp->dwW, want[g].w);
    EXPECT_EQ(grp->dwH, want[g].h);
    // Group 1 owns two frames but has count 3, because its record lists 0, 2 and 3.
    EXPECT_EQ(grp->wFrameCount, want[g].count);
    EXPECT_EQ(grp->wPosition, 0);
    EXPECT_EQ(grp->dwActive, want[g].active);
  }
  EXPECT_EQ(GetImageGroupRect(rec.get(), 4), nullptr);
  // Crops: the part of frame 0 under each group >= 1, taken before the holes.
  for (int g = 1; g < 4; g++) {
    CImageGroup* grp = GetImageGroupRect(rec.get(), g);
    // The third argument selects a crop, counted from 0 for group 1; -1 asks for the frame itself.
    BYTE* crop = GetImageFrame(rec.get(), 0, g - 1);
    ASSERT_NE(crop, nullptr);
    for (DWORD r = 0; r < grp->dwH; r++)
      for (DWORD c = 0; c < grp->dwW; c++)
        ASSERT_EQ(
            0, memcmp(crop + (r * grp->dwW + c) * 4, fx.frames[0].image.At(grp->dwX + c, grp->dwY + r), 4));
  }
  // Groups 1 to 3 own crops 0 to 2, so crop 3 does not exist.
  EXPECT_EQ(GetImageFrame(rec.get(), 0, 3), nullptr);
  // Frames 0 and 1 (record 0) have holes at groups 1 and 2 but not at group 3.
  for (int f = 0; f < 2; f++) {
    BYTE* b = GetImageFrame(rec.get(), f, -1);
    // The holes are fully zero, alpha too, so a part drawn there is not mixed with the base's own
    // pixels.
    EXPECT_TRUE(RectIsZero(b, 8, 1, 1, 2, 2)) << f;
    EXPECT_TRUE(RectIsZero(b, 8, 4, 4, 3, 1)) << f;
    // Row 5 of an 8-pixel frame starts at byte 5 * 8 * 4 = 160. The 8 bytes compared are the two
    // pixels under group 3, which must still be there.
    EXPECT_EQ(0, memcmp(b + (5 * 8) * 4, fx.frames[f].image.At(0, 5), 8)) << f;
    EXPECT_EQ(0, memcmp(b, fx.frames[f].image.At(0, 0), 4)) << f;
  }
  // Part frames decoded at their own size.
  EXPECT_EQ(Bytes(GetImageFrame(rec.get(), 3, -1), GetImageFrame(rec.get(), 3, -1) + 16),
            fx.frames[3].image.bgra);
  // Six frames are numbered 0 to 5, so 6 gives null.
  EXPECT_EQ(GetImageFrame(rec.get(), 6, -1), nullptr);
}

TEST(DecodeParts, PartsOutsideTheBaseAreClippedAndStrayFrameNumbersBecomeZero) {
  PartsFixture fx;
  // At x = -1 a part 2 pixels wide covers only column 0 of the base, with its right half.
  fx.frames[2].x = fx.frames[3].x = -1;  // group 1 hangs over the left edge
  fx.frames[4].x = 7;                    // group 2 over the right edge
  fx.recs[0].values = {0, 1, 4};         // a part frame listed in the base record
  Record rec;
  ASSERT_EQ(Decode(rec, fx.File()), 1);
  // Frame 4 belongs to a part, so the base record may not show it and the entry becomes 0. It is a
  // valid number within the file's six frames, so a plain range check would let it through.
  EXPECT_EQ(GetAnimRecordValue(rec.get(), 0, 2), 0);
  BYTE* crop = GetImageFrame(rec.get(), 0, 0);
  EXPECT_TRUE(RectIsZero(crop, 2, 0, 0, 1, 2));  // the column left of the base stays empty
  // Column 1 of the crop lies over column 0 of the base, so the crop's second pixel (byte 4)
  // equals base pixel (0, 1).
  EXPECT_EQ(0, memcmp(crop + 4, fx.frames[0].image.At(0, 1), 4));
  BYTE* base = GetImageFrame(rec.get(), 0, -1);
  // The holes are clipped in the same way: one column at x = 0 for group 1, and the single pixel
  // (7, 4) for group 2, whose other two columns fall outside.
  EXPECT_TRUE(RectIsZero(base, 8, 0, 1, 1, 2));
  EXPECT_TRUE(RectIsZero(base, 8, 7, 4, 1, 1));
}

TEST(DecodeRecord, PixelBlockReuse) {
  Record rec;
  ASSERT_EQ(Decode(rec, picenc::EncodeAbm32(Pattern(5, 4, 1, true))), 1);
  // Remembered to tell reuse from reallocation by address.
  BYTE* block = rec->pPixels;
  // Same format and size: reused.
  ASSERT_EQ(Decode(rec, picenc::EncodeAbm32(Pattern(5, 4, 2, true))), 1);
  EXPECT_EQ(rec->pPixels, block);
  // A block that was replaced by a smaller one is not reused, even at the same size fields.
  FreeImageBlock(rec->pPixels);
  // Width, height and format still describe 5 x 4, but the block holds 4 bytes. Only dwPixelBytes
  // reveals that, so reuse decided by the size fields alone would write past the block.
  rec->pPixels = AllocImageBlock(4);
  rec->dwPixelBytes = 4;
  ASSERT_EQ(Decode(rec, picenc::EncodeAbm32(Pattern(5, 4, 3, true))), 1);
  EXPECT_EQ(rec->dwPixelBytes, 5u * 4 * 4);
  EXPECT_EQ(Pixels(rec.get(), 80), Pattern(5, 4, 3, true).bgra);
  // Animations always get a fresh block.
  RgbaImage f = Pattern(5, 4, 1, false);
  ASSERT_EQ(Decode(rec, picenc::EncodeAnimFrames({f}, {{0, 0, {0}}})), 1);
  block = rec->pPixels;
  ASSERT_EQ(Decode(rec, picenc::EncodeAnimFrames({f}, {{0, 0, {0}}})), 1);
  EXPECT_NE(rec->pPixels, block);
  // A static picture after an animation drops the animation data.
  ASSERT_EQ(Decode(rec, picenc::EncodeBmp24(f)), 1);
  // Leftover animation data would make a still picture look animated to the accessors, hence null,
  // a single frame and a record count of 0.
  EXPECT_EQ(rec->pAnim, nullptr);
  EXPECT_EQ(rec->wFrames, 1);
  EXPECT_EQ(GetAnimRecordCount(rec.get(), 0), 0);
}

TEST(DecodeRecord, LoadClearsStripFramesAndColourBytes) {
  Record rec;
  // All six fields that a load must clear start non-zero, so the sum of 0 below can only come from
  // the decoder.
  rec->bRed = rec->bGreen = rec->bBlue = 7;
  rec->cStripFrames = 2, rec->cStripFrame = 1, rec->bFlag = 1;
  rec->cKind = 2, rec->cDrawMode = 1, rec->bAnchor = 2;
  ASSERT_EQ(Decode(rec, picenc::EncodeBmp24(Pattern(2, 2, 0, false))), 1);
  EXPECT_EQ(rec->bRed + rec->bGreen + rec->bBlue + rec->cStripFrames + rec->cStripFrame + rec->bFlag, 0);
  // Kind, draw mode and anchor say how the record is drawn, not what it holds, so changing the
  // picture keeps them.
  EXPECT_EQ(rec->cKind, 2);
  EXPECT_EQ(rec->cDrawMode, 1);
  EXPECT_EQ(rec->bAnchor, 2);
}

TEST(DecodeRule, ExactSizeCopyAndStretch) {
  // 800 x 600: row by row, in the file's row order either way.
  Bytes values(800 * 600);
  // The value changes along the row and from row to row, so shifted columns or swapped rows would
  // show.
  for (size_t i = 0; i < values.size(); i++) values[i] = static_cast<uint8_t>(i / 800 + i % 7);
  picenc::IndexedImage ix(800, 600);
  ix.SetGreyPalette();
  ix.index = values;
  for (bool topDown : {false, true}) {
    Record rec;
    // Rule mode keeps the index plane as it is; the indexes themselves are the values, so nothing
    // is looked up in the palette.
    ASSERT_EQ(Decode(rec, picenc::EncodeBmp8(ix, topDown), kImageModeRule, 0), 1);
    EXPECT_EQ(rec->cFormat, 8);
    EXPECT_EQ(rec->sWidth, 800);
    EXPECT_EQ(rec->sHeight, 600);
    EXPECT_EQ(Pixels(rec.get(), values.size()), values);
  }
  // 640 x 480: stretched, source column trunc(0.8 i + 0.5), the file read bottom-up
  // whatever the sign of its height.
  Bytes small(640 * 480);
  // Mixes column and row into one byte, so taking a wrong neighbour in either direction changes
  // the value.
  for (size_t i = 0; i < small.size(); i++) small[i] = static_cast<uint8_t>((i % 640) ^ (i / 640));
  for (bool topDown : {false, true}) {
    picenc::IndexedImage s(640, 480);
    s.index = small;
    Record rec;
    ASSERT_EQ(Decode(rec, picenc::EncodeBmp8(s, topDown), kImageModeRule, 0), 1);
    EXPECT_EQ(rec->sWidth, 800);
    EXPECT_EQ(rec->sHeight, 600);
    // A sample of rows and columns, with both edges and the first few, where the rounding pattern
    // shows.
    for (int j : {0, 1, 299, 599})
      for (int i : {0, 1, 2, 3, 4, 5, 798, 799}) {
        // 0.8 is 640 / 800 and also 480 / 600. Column 2 maps to 2.1 and column 3 to 2.9, so both
        // take source column 2, while 4 maps to 3.7 and takes 3. The last column, 799, gives 639.7
        // and takes 639.
        int sx = std::min(static_cast<int>(0.8 * i + 0.5), 639),
            sy = std::min(static_cast<int>(0.8 * j + 0.5), 479);
        // For a top-down file the result is upside down: output row 0 comes from source row 479.
        int row = topDown ? 479 - sy : sy;  // a top-down file is still read as if bottom-up
        ASSERT_EQ(rec->pPixels[j * 800 + i], small[row * 640 + sx]) << i << "," << j;
      }
  }
}

TEST(DecodeRule, PaletteAlphaOfExactSizeOnlyAndOtherCodesKeepThePreviousRule) {
  picenc::IndexedImage ix = IndexedPattern(800, 600, true);
  Record rec;
  // An 800 x 600 picture with alpha is accepted as a rule and keeps its format -8; the loop below
  // then tries to replace it.
  ASSERT_EQ(Decode(rec, picenc::EncodeAbmPaletteAlpha(ix), kImageModeRule, 0), 1);
  EXPECT_EQ(rec->cFormat, -8);
  EXPECT_EQ(Pixels(rec.get(), ix.index.size()), ix.index);
  Bytes before = Pixels(rec.get(), ix.index.size());
  // None of these can serve as a rule: the first has the right format but the wrong size, the
  // other two the right size but no index plane.
  const Bytes refused[] = {picenc::EncodeAbmPaletteAlpha(IndexedPattern(640, 480, true)),
                           picenc::EncodeBmp24(Pattern(800, 600, 1, false)),
                           picenc::EncodeAbm32(Pattern(800, 600, 1, false))};
  for (const Bytes& f : refused) {
    EXPECT_EQ(Decode(rec, f, kImageModeRule, 0), 0);
    // The name is emptied although the old pixels stay, so the record no longer claims to hold the
    // picture of that name and a later load by name is not skipped.
    EXPECT_EQ(rec->szName[0], 0);
    EXPECT_EQ(rec->cFormat, -8);
    EXPECT_EQ(Pixels(rec.get(), before.size()), before);
  }
}

TEST(DecodeRecord, DamagedPicturesFailCleanly) {
  // A small 4 x 3 picture in each format; every damaged file below is one of these with a single
  // field changed or its end altered.
  RgbaImage img = Pattern(4, 3, 1, true);
  Bytes abm = picenc::EncodeAbm32(img);
  Bytes pal = picenc::EncodeAbmPaletteAlpha(IndexedPattern(4, 3, true));
  Bytes bmp = picenc::EncodeBmp24(Pattern(4, 3, 1, false));
  Bytes anim = picenc::EncodeAnimFrames({img, img}, {{0, 0, {0, 1}}});
  Bytes base = picenc::EncodeAnimBase({Pattern(4, 3, 1, false), img}, {{0, 0, {0, 1}}});
  Bytes parts = PartsFixture().File();
  // Takes the file by value and returns the changed copy, so the intact files can be used again
  // for the next row and calls can be nested.
  auto set32 = [](Bytes f, size_t at, uint32_t v) {
    picenc::SetU32(f, at, v);
    return f;
  };
  auto set16 = [](Bytes f, size_t at, uint16_t v) {
    f[at] = static_cast<uint8_t>(v), f[at + 1] = static_cast<uint8_t>(v >> 8);
    return f;
  };
  // Drops n bytes from the end while the headers still describe the full picture.
  auto cut = [](Bytes f, size_t n) {
    f.resize(f.size() - n);
    return f;
  };
  // Used for a run of 0x40 = 64 right after the 54-byte header, where a 4 x 3 picture has room for
  // only 36 colour bytes.
  auto append = [](Bytes f, std::initializer_list<uint8_t> b) {
    f.insert(f.end(), b);
    return f;
  };
  // The offset table starts at byte 66 with 4 bytes per frame. Only the low 16 bits are read,
  // which is enough for a file this small. A part frame begins with x, y, width and height, 4
  // bytes each, so + 8 is the width and + 12 the height.
  size_t firstFrame = parts[66] | parts[67] << 8;  // offset of the parts fixture's frame 0
  // Offsets in the BMP header: 10 data offset, 18 width, 22 height, 28 bit count. Animations add
  // 56 group count, 58 frame count, 62 size of the animation block and 66 the offset table. With
  // two frames the table takes 8 bytes, so record 0 starts at 66 + 8 and its value count lies 2
  // bytes further.
  struct Case {
    const char* what;
    // Several values are chosen to overflow: 40000 does not fit a signed 16-bit field, INT_MIN has
    // no positive counterpart, 30000 * 30000 * 4 is more than a signed 32-bit number can hold, and
    // offsets close to 0xFFFFFFFF wrap round when a length is added in 32 bits.
    Bytes file;
  } cases[] = {
      {"empty file", {}},
      {"header cut short", Bytes(abm.begin(), abm.begin() + 53)},
      {"unknown format code", set16(abm, 28, 16)},
      {"width 0", set32(abm, 18, 0)},
      {"negative width", set32(abm, 18, 0xFFFFFFFF)},
      {"height 0", set32(abm, 22, 0)},
      {"height of INT_MIN", set32(abm, 22, 0x80000000)},
      {"size beyond the record's fields", set32(abm, 18, 40000)},
      {"w * h * 4 beyond the block limit", set32(set32(abm, 18, 30000), 22, 30000)},
      {"colour run-length data ends early", cut(abm, 1)},
      {"colour run past the picture", append(Bytes(abm.begin(), abm.begin() + 54), {0x00, 0x40})},
      {"bfOffBits past the end", set32(abm, 10, 100000)},
      {"palette run-length data ends early", cut(pal, 1)},
      {"bmp rows past the end", cut(bmp, 1)},
      {"bmp bfOffBits past the end", set32(bmp, 10, 0xFFFFFF00)},
      {"frame count 0", set16(anim, 58, 0)},
      {"group count 0", set16(anim, 56, 0)},
      {"offset table past the end", set16(anim, 58, 60000)},
      {"animation block larger than the file", set32(anim, 62, 100000)},
      {"fewer records than groups", set16(anim, 56, 2)},
      {"record count past the block", set16(anim, 66 + 8 + 2, 50)},
      {"frame offset past the end", set32(anim, 66 + 4, 0x7FFFFFFF)},
      {"frame data ends early", cut(anim, 2)},
      {"raw frame 0 past the end", set32(base, 66, static_cast<uint32_t>(base.size() - 10))},
      {"frames x h x 4 beyond the block limit", set16(set32(set32(anim, 18, 3000), 22, 3000), 58, 2)},
      {"part frame offset past the end", set32(parts, 66 + 8, 0xFFFFFFF0)},
      {"part frame header cut", set32(parts, 66 + 8, static_cast<uint32_t>(parts.size() - 5))},
      {"negative part size", set32(parts, firstFrame + 8, 0xFFFFFFFE)},
      {"huge part size", set32(set32(parts, firstFrame + 8, 30000), firstFrame + 12, 30000)},
      {"part data ends early", cut(parts, 3)},
  };
  for (const Case& c : cases) {
    Record rec;
    // Every case starts from a record that already holds a good picture, so the failure has old
    // contents to deal with and not just an empty record.
    ASSERT_EQ(Decode(rec, picenc::EncodeBmp24(Pattern(4, 3, 0, false))), 1);
    EXPECT_EQ(Decode(rec, c.file), 0) << c.what;
    EXPECT_EQ(rec->szName[0], 0) << c.what;
    // Whatever is left is consistent: the pixel block holds the size and format the record claims.
    uint64_t need = static_cast<uint64_t>(rec->sWidth) * rec->sHeight *
                    (rec->cFormat == 8 || rec->cFormat == -8 ? 1 : 4) *
                    (rec->cFormat == 1 || rec->cFormat == 3 ? rec->wFrames : 1);
    // A 4 x 3 picture with 32-bit pixels needs 48 bytes, an indexed one 12, and codes 1 and 3
    // multiply by the frame count. The block may be larger than needed but never smaller. With no
    // block the need must be 0, so the size fields have to be cleared along with it.
    EXPECT_LE(need, rec->pPixels ? rec->dwPixelBytes : 0) << c.what;
  }
}

TEST(ImageRecordName, CutAtACharacterBoundary) {
  // The field takes 15 bytes and a terminator. 83 5C is one double-byte character: after 14
  // letters only its first byte would fit, so both are dropped, while after 13 it fits exactly and
  // only the z is lost.
  struct Case {
    const char* name;
    const char* stored;
  } cases[] = {
      {"short", "short"},
      {"exactly15chars_", "exactly15chars_"},
      {"sixteen_chars_xx", "sixteen_chars_x"},
      {"abcdefghijklmn\x83\x5C", "abcdefghijklmn"},  // a double-byte character that does not fit
      {"abcdefghijklm\x83\x5Cz", "abcdefghijklm\x83\x5C"},
  };
  for (const Case& c : cases) {
    CImageRecord rec{};
    // Filled with X so that a terminator the function failed to write would show up as extra
    // letters.
    memset(rec.szName, 'X', sizeof rec.szName);
    SetImageRecordName(&rec, c.name);
    EXPECT_STREQ(rec.szName, c.stored) << c.name;
  }
}

TEST(ImageRecordAccessors, OutOfRangeQueries) {
  CImageRecord rec{};
  // A zeroed record has no blocks and no counts; each accessor must answer null or 0 without
  // following a null pointer.
  EXPECT_EQ(GetAnimRecord(&rec, 0), nullptr);
  EXPECT_EQ(GetAnimRecordValue(&rec, 0, 0), 0);
  EXPECT_EQ(GetImageFrame(&rec, 0, -1), nullptr);
  EXPECT_EQ(GetImageGroupRect(&rec, 0), nullptr);
  BYTE block[] = {0, 1, 2, 0, 5, 0, 0xFB, 0xFF};  // one record {0, 1, 2 values: 5, -5}
  rec.pAnim = block;
  rec.dwAnimBytes = sizeof block;
  // The second value is stored low byte first as FB FF, which is 0xFFFB and, read as signed 16
  // bits, -5.
  EXPECT_EQ(GetAnimRecordValue(&rec, 0, 1), -5);
  // The record has two values, so indexes 2 and -1 both give 0, the same answer as for a record
  // that does not exist.
  EXPECT_EQ(GetAnimRecordValue(&rec, 0, 2), 0);
  EXPECT_EQ(GetAnimRecordValue(&rec, 0, -1), 0);
  // Record 0 fills all 8 bytes, so the walk to record 1 ends at the end of the block.
  EXPECT_EQ(GetAnimRecord(&rec, 1), nullptr);
  EXPECT_EQ(GetAnimRecord(&rec, -1), nullptr);
  // The record needs 4 + 2 * 2 = 8 bytes. With only 7 it is refused as a whole instead of being
  // cut to the values that still fit.
  rec.dwAnimBytes = 7;  // the record's values reach past the block
  EXPECT_EQ(GetAnimRecord(&rec, 0), nullptr);
  // Positions are stored as given, negative or below a 600-line screen, so a picture can stand
  // partly or wholly out of view.
  SetImageRecordPos(&rec, -5, 700, 2);
  EXPECT_EQ(rec.sX, -5);
  EXPECT_EQ(rec.sY, 700);
  EXPECT_EQ(rec.cStripFrames, 2);
}
