// The decoding steps of the image loader: a whole picture file in memory into
// an image record.
#include <vector>

#include "graphics/AbmDecoder.h"
#include "graphics/BmpDecoder.h"
#include "graphics/Buffer.h"
#include "graphics/ImageLoader.h"
#include "graphics/MskDecoder.h"

namespace zel {

namespace {

// Reads byte by byte, low byte first, so p needs no alignment: 34 12 gives 0x1234.
WORD ReadU16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
// The bytes are joined as unsigned values, so the top byte can reach bit 31 without signed
// overflow; FF FF FF FF becomes -1.
LONG ReadI32(const BYTE* p) {
  return static_cast<LONG>(static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
                           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24));
}

bool IsKnownFormat(int f) { return f == -8 || f == 8 || f == 24 || f == 32 || f == 1 || f == 2 || f == 3; }
bool IsAnimated(int f) { return f == 1 || f == 2 || f == 3; }

// Brings the record to the state of a still picture: one frame, no groups, no tables. DecodeInto
// runs it before it makes new blocks, so tables of the last picture cannot remain beside the new
// pixels, and CopyAnimBlock can set pAnim without losing an old block.
void ResetAnimation(CImageRecord* rec) {
  FreeImageFrames(rec);
  FreeImageGroups(rec);
  FreeImageBlock(rec->pAnim);
  rec->pAnim = nullptr;
  rec->dwAnimBytes = 0;
  rec->wFrames = 1;
  rec->wGroups = 0;
  rec->wAnimNo = 0;
  rec->wCurFrame = 0;
}

// Makes sure the record has a pixel block (and for palette pictures an alpha
// plane) of the given sizes; reuses them only for the same format and size
// when they are large enough.
bool PreparePixels(CImageRecord* rec, int format, LONG w, LONG h, uint64_t pixelBytes, bool alphaPlane) {
  uint64_t alphaBytes = alphaPlane ? static_cast<uint64_t>(w) * h : 0;
  // Animated formats get a fresh block each time, which arrives zero-filled. Format 2 relies on
  // that, because DecodeParts writes no pixels into the base block.
  bool reuse = rec->cFormat == format && rec->sWidth == w && rec->sHeight == h && !IsAnimated(format) &&
               rec->pPixels && rec->dwPixelBytes >= pixelBytes &&
               (!alphaPlane || (rec->pAlpha && rec->dwAlphaBytes >= alphaBytes));
  if (!reuse) {
    FreeImageBlock(rec->pPixels);
    rec->pPixels = nullptr;
    rec->dwPixelBytes = 0;
    if (alphaPlane) {
      FreeImageBlock(rec->pAlpha);
      rec->pAlpha = nullptr;
      rec->dwAlphaBytes = 0;
    }
    // Until the new blocks exist the record is empty.
    rec->cFormat = 0;
    rec->sWidth = rec->sHeight = 0;
    // The sizes are compared as 64-bit values. DecodeInto has already held ordinary pictures to
    // kMaxImageBytes (61,440,000), so the cast to DWORD loses nothing.
    rec->pPixels = AllocImageBlock(static_cast<DWORD>(pixelBytes));
    if (!rec->pPixels) return false;
    rec->dwPixelBytes = static_cast<DWORD>(pixelBytes);
    if (alphaPlane) {
      rec->pAlpha = AllocImageBlock(static_cast<DWORD>(alphaBytes));
      if (!rec->pAlpha) return false;
      rec->dwAlphaBytes = static_cast<DWORD>(alphaBytes);
    }
  }
  // Format and size are set last, when the blocks they describe exist. After a failed allocation
  // the record keeps format 0 and size 0 x 0.
  rec->cFormat = static_cast<signed char>(format);
  rec->sWidth = static_cast<SHORT>(w);
  rec->sHeight = static_cast<SHORT>(h);
  return true;
}

bool EnsurePalette(CImageRecord* rec, const BYTE* file, size_t size) {
  // The palette has one fixed size, so a block made once serves later pictures too.
  if (!rec->pPalette) rec->pPalette = AllocImageBlock(kPaletteBlockSize);
  if (!rec->pPalette) return false;
  ReadPicturePalette(file, size, rec->pPalette);
  return true;
}

// Copies the animation block and keeps every frame number inside 0..F-1.
bool CopyAnimBlock(CImageRecord* rec, const BYTE* file, const AnimHeader& anim) {
  rec->pAnim = AllocImageBlock(anim.dwBlockSize);
  if (!rec->pAnim) return false;
  memcpy(rec->pAnim, file + anim.blockOffset, anim.dwBlockSize);
  rec->dwAnimBytes = anim.dwBlockSize;
  rec->wFrames = anim.wFrames;
  rec->wGroups = anim.wGroups;
  rec->wAnimNo = 0;
  rec->wCurFrame = 0;
  for (int r = 0; r < anim.wGroups; r++) {
    BYTE* p = const_cast<BYTE*>(GetAnimRecord(rec, r));
    for (int k = 0, n = ReadU16(p + 2); k < n; k++) {
      int v = static_cast<int16_t>(ReadU16(p + 4 + 2 * k));
      // With 5 frames, -1 becomes 0 and 9 becomes 4. Users of these numbers can then index the
      // frames without a check of their own.
      int c = v < 0 ? 0 : v >= anim.wFrames ? anim.wFrames - 1 : v;
      p[4 + 2 * k] = static_cast<BYTE>(c), p[5 + 2 * k] = static_cast<BYTE>(c >> 8);
    }
  }
  return true;
}

bool FrameOffsetOk(const BYTE* file, size_t size, int frame, size_t need, DWORD* off) {
  *off = GetAnimFrameOffset(file, frame);
  // Comparing with the bytes left avoids an overflowing sum: at size 100 and offset 90, a need of
  // 17 fails because 10 bytes remain. A need of 0 accepts an offset equal to the size.
  return *off <= size && size - *off >= need;
}

// Codes 1 and 3: every frame full size, one after the other in the pixel block.
bool DecodeFrameStrip(CImageRecord* rec, const BYTE* file, size_t size, const AnimHeader& anim,
                      bool rawFirst) {
  // Uses the size PreparePixels stored. Frame f starts at count * 4 * f, so in a 10 x 10 picture
  // frame 2 starts at byte 800.
  size_t count = static_cast<size_t>(rec->sWidth) * rec->sHeight;
  for (int f = 0; f < anim.wFrames; f++) {
    BYTE* dst = rec->pPixels + count * 4 * f;
    DWORD off;
    // The raw first frame of code 1 has three bytes per pixel and no alpha, so it is widened to
    // four with alpha 255. The later frames are stored just as decoded; they are not combined with
    // frame 0 here.
    if (f == 0 && rawFirst) {
      if (!FrameOffsetOk(file, size, 0, count * 3, &off)) return false;
      const BYTE* s = file + off;
      for (size_t p = 0; p < count; p++, s += 3, dst += 4)
        dst[0] = s[0], dst[1] = s[1], dst[2] = s[2], dst[3] = 255;
      continue;
    }
    if (!FrameOffsetOk(file, size, f, 0, &off)) return false;
    // Anything but exactly count pixels' worth of data fails the whole picture, not just this
    // frame.
    if (DecodeColorRle(file + off, size - off, dst, count) != RLE_COMPLETE) return false;
  }
  return true;
}

// A w x h 32-bit block as a buffer for the clipped copies and clears.
struct BlockBuffer : CBuffer {
  BlockBuffer(BYTE* block, LONG w, LONG h) { Attach(w, h, 32, block); }
};

constexpr size_t kPartHeaderSize = 17;  // x, y, w, h (i32) and the group byte

// Code 2: frames with their own rectangles, grouped by runs of the group byte.
bool DecodeParts(CImageRecord* rec, const BYTE* file, size_t size, const AnimHeader& anim) {
  const int F = anim.wFrames, G = anim.wGroups;
  struct Frame {
    DWORD off;
    LONG x, y, w, h;
    int group;
  };
  std::vector<Frame> frames(F);
  std::vector<LONG> gx(G, 0), gy(G, 0), gw(G, 0), gh(G, 0);
  std::vector<bool> seen(G, false);
  uint64_t total = static_cast<uint64_t>(rec->sWidth) * rec->sHeight * 4;
  int g = 0;
  BYTE prev = 0;
  for (int i = 0; i < F; i++) {
    Frame& fr = frames[i];
    if (!FrameOffsetOk(file, size, i, kPartHeaderSize, &fr.off)) return false;
    const BYTE* h = file + fr.off;
    fr.x = ReadI32(h), fr.y = ReadI32(h + 4), fr.w = ReadI32(h + 8), fr.h = ReadI32(h + 12);
    if (fr.w < 0 || fr.h < 0 || fr.w > 32767 || fr.h > 32767) return false;
    // A change of the group byte starts the next group; its value does not matter. Bytes 0 0 5 5 2
    // with three groups give 0 0 1 1 2. With two groups the last frame stays in group 1 and must
    // then match its size.
    if (i > 0 && h[16] != prev && g < G - 1) g++;
    prev = h[16];
    fr.group = g;
    // Every frame of a group is drawn at the group's size: they must agree.
    if (seen[g] && (gw[g] != fr.w || gh[g] != fr.h)) return false;
    seen[g] = true;
    // The sizes within a group agree, but positions may differ; the last frame of the group
    // decides.
    gx[g] = fr.x, gy[g] = fr.y, gw[g] = fr.w, gh[g] = fr.h;
    total += static_cast<uint64_t>(fr.w) * fr.h * 4;
  }
  // Groups from 1 up also get a crop of the base frame, so their area counts once more. A group
  // that no frame reached has size 0 x 0 and adds nothing.
  for (int j = 1; j < G; j++) total += static_cast<uint64_t>(gw[j]) * gh[j] * 4;
  if (total > kMaxImageBytes) return false;

  // The tables: one record per group, one block per frame and per crop, then the end.
  rec->ppGroups = reinterpret_cast<CImageGroup**>(AllocImageBlock(sizeof(void*) * (G + 1)));
  // Room for F frames, G - 1 crops and the end marker. With 5 frames and 3 groups, entries 0 to 4
  // are frames, 5 and 6 crops, and 7 the marker.
  rec->ppFrames = reinterpret_cast<BYTE**>(AllocImageBlock(sizeof(void*) * (F + G)));
  if (!rec->ppGroups || !rec->ppFrames) {
    // Without its marker a table cannot be walked by FreeTable, so if either allocation fails both
    // are dropped here.
    FreeImageBlock(rec->ppGroups), FreeImageBlock(rec->ppFrames);
    rec->ppGroups = nullptr, rec->ppFrames = nullptr;
    return false;
  }
  // The markers go in before anything else can fail. The entries between are still null, which
  // freeing skips, so any later return leaves tables that can be freed.
  rec->ppGroups[G] = static_cast<CImageGroup*>(ImageTableEnd());
  rec->ppFrames[F + G - 1] = static_cast<BYTE*>(ImageTableEnd());
  rec->wFrames = static_cast<WORD>(F);
  rec->wGroups = static_cast<WORD>(G);
  rec->pwFrameGroup = reinterpret_cast<WORD*>(AllocImageBlock(sizeof(WORD) * F));
  if (!rec->pwFrameGroup) return false;
  for (int i = 0; i < F; i++) rec->pwFrameGroup[i] = static_cast<WORD>(frames[i].group);

  for (int i = 0; i < F; i++) {
    const Frame& fr = frames[i];
    size_t count = static_cast<size_t>(fr.w) * fr.h;
    rec->ppFrames[i] = AllocImageBlock(static_cast<DWORD>(count * 4));
    if (!rec->ppFrames[i]) return false;
    // The coded pixels follow the 17 header bytes. FrameOffsetOk has confirmed those bytes, so
    // size - at cannot wrap.
    DWORD at = fr.off + kPartHeaderSize;
    if (DecodeColorRle(file + at, size - at, rec->ppFrames[i], count) != RLE_COMPLETE) return false;
  }
  for (int j = 0; j < G; j++) {
    CImageGroup* grp = reinterpret_cast<CImageGroup*>(AllocImageBlock(sizeof(CImageGroup)));
    rec->ppGroups[j] = grp;
    if (!grp) return false;
    grp->dwX = static_cast<DWORD>(gx[j]), grp->dwY = static_cast<DWORD>(gy[j]);
    grp->dwW = static_cast<DWORD>(gw[j]), grp->dwH = static_cast<DWORD>(gh[j]);
  }
  // Saves what frame 0 shows under each part. This must come before the holes are cut below, or
  // the crops would be taken from cleared pixels. Group 1 goes to entry F, which GetImageFrame
  // returns for sub 0.
  for (int j = 1; j < G; j++) {
    BYTE* crop = AllocImageBlock(static_cast<DWORD>(static_cast<size_t>(gw[j]) * gh[j] * 4));
    rec->ppFrames[F + j - 1] = crop;
    if (!crop) return false;
    BlockBuffer(crop, gw[j], gh[j])
        .Copy(0, 0, gw[j], gh[j], BlockBuffer(rec->ppFrames[0], frames[0].w, frames[0].h), gx[j], gy[j]);
  }

  // Must come before the loops below: it limits the frame numbers to existing frames, and they
  // index the frames vector directly.
  if (!CopyAnimBlock(rec, file, anim)) return false;
  // Record g lists frames of group g; 0 stands for frame 0 (or the group's crop).
  // Any other frame would be drawn at the wrong size: it becomes 0.
  for (int r = 0; r < G; r++) {
    BYTE* p = const_cast<BYTE*>(GetAnimRecord(rec, r));
    for (int k = 0, n = ReadU16(p + 2); k < n; k++) {
      int v = ReadU16(p + 4 + 2 * k);
      // If record 1 lists frame 4 and that frame belongs to group 2, the entry becomes 0.
      if (v != 0 && frames[v].group != r) p[4 + 2 * k] = p[5 + 2 * k] = 0;
    }
  }
  // The base frames of record 0 get holes where the parts go (not group 3's).
  const BYTE* r0 = GetAnimRecord(rec, 0);
  for (int j = 1; j < G; j++) {
    if (j == 3) continue;
    // After the loop above, record 0 lists only frames of group 0. Base frames it does not list
    // keep their pixels.
    for (int k = 0, n = ReadU16(r0 + 2); k < n; k++) {
      int v = ReadU16(r0 + 4 + 2 * k);
      BlockBuffer(rec->ppFrames[v], frames[v].w, frames[v].h).ClearRect(gx[j], gy[j], gw[j], gh[j]);
    }
  }
  for (int j = 0; j < G; j++) {
    CImageGroup* grp = rec->ppGroups[j];
    // Counts and kinds are read from the record's own animation copy, so this has to follow
    // CopyAnimBlock.
    grp->wFrameCount = static_cast<WORD>(GetAnimRecordCount(rec, j));
    grp->wPosition = 0;
    grp->dwActive = GetAnimRecordKind(rec, j) == 2 ? 0 : 1;
  }
  return true;
}

bool DecodeRule(CImageRecord* rec, const BYTE* file, size_t size, const PictureHeader& hdr) {
  if (!IsRulePicture(hdr)) return false;
  const uint64_t plane = static_cast<uint64_t>(kRuleWidth) * kRuleHeight;
  if (!EnsurePalette(rec, file, size)) return false;
  // Both rule formats get an alpha plane, but only the coded one, -8, writes to it here.
  if (!PreparePixels(rec, hdr.nFormat, kRuleWidth, kRuleHeight, plane, true)) return false;
  if (hdr.nFormat == 8) return DecodeRuleBmp(file, size, hdr, rec->pPixels);
  if (hdr.dwOffBits > size) return false;
  return DecodePaletteRle(file + hdr.dwOffBits, size - hdr.dwOffBits, rec->pPixels, rec->pAlpha, plane) ==
         RLE_COMPLETE;
}

// Everything down to the animation check only reads the file, so a picture refused there leaves
// the record's blocks and format alone. From the colour reset on, the old picture is being
// replaced.
bool DecodeInto(CImageRecord* rec, const BYTE* file, size_t size, int mode, int promote) {
  PictureHeader hdr;
  if (!ReadPictureHeader(file, size, &hdr) || !IsKnownFormat(hdr.nFormat)) return false;
  const LONG w = hdr.lWidth, h = hdr.lAbsHeight;
  // The record keeps its size in SHORT fields, hence the limit of 32767.
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return false;
  if (mode == kImageModeRule && !IsRulePicture(hdr)) return false;  // the previous rule stays
  int format = hdr.nFormat;
  AnimHeader anim{};
  if (IsAnimated(format)) {
    if (!ReadAnimHeader(file, size, &anim) || anim.wGroups == 0) return false;
    if (!CheckAnimBlock(file + anim.blockOffset, anim.dwBlockSize, anim.wGroups)) return false;
  }

  rec->bRed = rec->bGreen = rec->bBlue = 0;
  rec->cStripFrames = 0;
  rec->cStripFrame = 0;
  rec->bFlag = 0;
  ResetAnimation(rec);
  // The rule path comes before promotion, so promote has no effect on a rule picture.
  if (mode == kImageModeRule) return DecodeRule(rec, file, size, hdr);

  // Only the local format changes. hdr.nFormat stays 8, and case 24 uses that difference to know
  // that a palette is needed.
  if (format == 8 && promote) format = 24;
  const uint64_t count = static_cast<uint64_t>(w) * h;
  if (format == -8 || format == 8) {
    // Counts two bytes per pixel: one for the index plane and one for the alpha plane.
    if (count * 2 > kMaxImageBytes) return false;
    if (!EnsurePalette(rec, file, size)) return false;
    if (!PreparePixels(rec, format, w, h, count, true)) return false;
    if (format == 8) return DecodeBmpIndexed(file, size, hdr, rec->pPixels);
    // An offset past the end would make the remaining length wrap to a huge value.
    if (hdr.dwOffBits > size) return false;
    return DecodePaletteRle(file + hdr.dwOffBits, size - hdr.dwOffBits, rec->pPixels, rec->pAlpha, count) ==
           RLE_COMPLETE;
  }
  // Codes 1 and 3 keep all frames in one block. Code 2 counts just its base here, and DecodeParts
  // adds the frames. At 640 x 480 a frame takes 1,228,800 bytes, so 50 frames fit the limit
  // exactly and 51 are refused.
  uint64_t frames = (format == 1 || format == 3) ? anim.wFrames : 1;
  if (count * 4 * frames > kMaxImageBytes) return false;
  if (!PreparePixels(rec, format, w, h, count * 4 * frames, false)) return false;
  switch (format) {
    case 24: {
      if (hdr.nFormat == 24) return DecodeBmpToRgba(file, size, hdr, nullptr, rec->pPixels);
      BYTE palette[1024];  // a promoted 8-bit picture keeps no palette
      ReadPicturePalette(file, size, palette);
      return DecodeBmpToRgba(file, size, hdr, palette, rec->pPixels);
    }
    case 32:
      if (hdr.dwOffBits > size) return false;
      return DecodeColorRle(file + hdr.dwOffBits, size - hdr.dwOffBits, rec->pPixels, count) == RLE_COMPLETE;
    case 1:
    case 3:
      if (!CopyAnimBlock(rec, file, anim)) return false;
      return DecodeFrameStrip(rec, file, size, anim, format == 1);
    case 2:
      return DecodeParts(rec, file, size, anim);
  }
  return false;
}

}  // namespace

// Decoding can stop at many points, so the name is emptied here for all of them. On success the
// name is left alone; LoadImageRecord sets it afterwards.
int DecodeImageFile(CImageRecord* rec, const BYTE* file, size_t size, int mode, int promote) {
  if (DecodeInto(rec, file, size, mode, promote)) return 1;
  rec->szName[0] = 0;
  return 0;
}

}  // namespace zel
