/*
 * Unpacks run-length coded pictures into pixels, and reads and checks the layout of animation
 * files. DecodeAbm tests the destination buffer, then DecodeAbmToPixels tests the header against
 * the expected size and picks the colour or the palette decoder by format. Both decoders read the
 * same items: code 0 with a count of transparent zeros, code 255 with a count of opaque literal
 * bytes, or any other code as the alpha of the single byte after it. Counts are clipped to the
 * room and the input left, pixels not reached are cleared, and a status tells how it ended.
 */
#include "graphics/AbmDecoder.h"

#include "graphics/Buffer.h"

namespace zel {

namespace {

// Writes colour bytes into 32-bit pixels, one alpha after every third byte.
struct ColorSink {
  BYTE* px;
  int k = 0;  // colour bytes already written into *px
  // The alpha passed with the third byte is the one the pixel gets. A pixel begun by a literal and
  // finished by zeros therefore ends up with alpha 0.
  void Put(BYTE v, BYTE a) {
    px[k] = v;
    if (++k == 3) {
      px[3] = a;
      px += 4;
      k = 0;
    }
  }
  // Completes a begun pixel, clears whole pixels in one go, then starts the next. With k = 1 and n
  // = 6, two bytes finish the pixel, three clear another and one is left, so k is 1 again.
  void Zeros(size_t n) {
    while (n && k) Put(0, 0), n--;
    size_t whole = n / 3;
    memset(px, 0, whole * 4);
    px += whole * 4;
    for (n -= whole * 3; n; n--) Put(0, 0);
  }
  void Literal(const BYTE* s, size_t n) {
    while (n && k) Put(*s++, 255), n--;
    for (; n >= 3; n -= 3, s += 3, px += 4) px[0] = s[0], px[1] = s[1], px[2] = s[2], px[3] = 255;
    while (n--) Put(*s++, 255);
  }
};

}  // namespace

int DecodeColorRle(const BYTE* src, size_t srcSize, BYTE* pixels, size_t pixelCount, size_t* used) {
  // Progress is counted in colour bytes, three to a pixel; alpha is not counted. An item may
  // therefore end in the middle of a pixel.
  const size_t total = pixelCount * 3;
  size_t c = 0, i = 0;
  int status = RLE_COMPLETE;
  ColorSink out{pixels};
  while (c < total) {
    if (srcSize - i < 2) {  // every item is at least two bytes
      status = RLE_SHORT;
      break;
    }
    BYTE code = src[i++];
    size_t n = src[i++];
    if (code == 0x00) {
      // Clipping makes c reach total, so the loop ends with this item and the status is not
      // replaced.
      if (n > total - c) n = total - c, status = RLE_OVERRUN;
      out.Zeros(n);
      c += n;
    } else if (code == 0xFF) {
      size_t want = n;
      if (n > total - c) n = total - c;
      // Fewer literal bytes are left than the item needs: take those that exist and stop.
      if (n > srcSize - i) {
        out.Literal(src + i, srcSize - i);
        c += srcSize - i;
        i = srcSize;
        status = RLE_SHORT;
        break;
      }
      if (n < want) status = RLE_OVERRUN;
      out.Literal(src + i, n);
      // Skips the whole item, including bytes that had no room, but not past the input. With room
      // for 6, a count of 10 and 8 bytes left, 6 are written and i moves by 8.
      i += want <= srcSize - i ? want : srcSize - i;
      c += n;
    } else {
      // Here n is not a count but the colour byte itself, and code is its alpha.
      out.Put(static_cast<BYTE>(n), code);
      c++;
    }
  }
  // Starts inside a half-written pixel if there is one. With 2 pixels and c = 4, writing stopped
  // at byte 5, so bytes 5 to 7 are cleared.
  if (c < total) memset(out.px + out.k, 0, pixels + pixelCount * 4 - (out.px + out.k));
  if (used) *used = i;
  return status;
}

namespace {

// Keeps palette indexes and alpha in two separate planes of one byte per pixel.
struct PlaneSink {
  BYTE* index;
  BYTE* alpha;
  void Run(size_t n, BYTE i, BYTE a) {
    memset(index, i, n), memset(alpha, a, n);
    index += n, alpha += n;
  }
  void Literal(const BYTE* s, size_t n) {
    memcpy(index, s, n), memset(alpha, 255, n);
    index += n, alpha += n;
  }
  void Finish(size_t left) { Run(left, 0, 0); }
};

// Looks colours up while decoding. The palette has four bytes per entry, of which the fourth is
// ignored, and needs all 256 entries because an index can be any byte.
struct RgbaSink {
  const BYTE* pal;
  BYTE* px;
  void Run(size_t n, BYTE i, BYTE a) {
    const BYTE* c = pal + 4 * i;
    for (; n; n--, px += 4) px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = a;
  }
  void Literal(const BYTE* s, size_t n) {
    for (; n; n--, px += 4) {
      const BYTE* c = pal + 4 * *s++;
      px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
    }
  }
  // Clears the colour too, whereas a transparent run keeps the colour of palette entry 0 under its
  // alpha of 0.
  void Finish(size_t left) { memset(px, 0, left * 4); }
};

// The same item loop as DecodeColorRle, but each byte is a whole pixel, so c and total count
// pixels and no item can split one. The sink decides how a pixel is stored.
template <typename Sink>
int DecodePaletteRleInto(const BYTE* src, size_t srcSize, Sink& out, size_t total) {
  size_t c = 0, i = 0;
  int status = RLE_COMPLETE;
  while (c < total) {
    if (srcSize - i < 2) {
      status = RLE_SHORT;
      break;
    }
    BYTE code = src[i++];
    size_t n = src[i++];
    if (code == 0x00) {
      if (n > total - c) n = total - c, status = RLE_OVERRUN;
      out.Run(n, 0, 0);
      c += n;
    } else if (code == 0xFF) {
      size_t want = n;
      if (n > total - c) n = total - c;
      if (n > srcSize - i) {
        out.Literal(src + i, srcSize - i);
        c += srcSize - i;
        status = RLE_SHORT;
        break;
      }
      if (n < want) status = RLE_OVERRUN;
      out.Literal(src + i, n);
      i += want <= srcSize - i ? want : srcSize - i;
      c += n;
    } else {
      out.Run(1, static_cast<BYTE>(n), code);
      c++;
    }
  }
  if (c < total) out.Finish(total - c);
  return status;
}

}  // namespace

int DecodePaletteRle(const BYTE* src, size_t srcSize, BYTE* index, BYTE* alpha, size_t pixelCount) {
  PlaneSink out{index, alpha};
  return DecodePaletteRleInto(src, srcSize, out, pixelCount);
}

int DecodePaletteRleToRgba(const BYTE* src, size_t srcSize, const BYTE* palette, BYTE* pixels,
                           size_t pixelCount) {
  RgbaSink out{palette, pixels};
  return DecodePaletteRleInto(src, srcSize, out, pixelCount);
}

static WORD ReadU16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
static DWORD ReadU32(const BYTE* p) {
  // Each byte is widened before its shift, so a high top byte does not run into the sign bit of an
  // int.
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

bool ReadAnimHeader(const BYTE* file, size_t size, AnimHeader* anim) {
  if (!file || size < kAnimTableOffset) return false;
  anim->wGroups = ReadU16(file + 56);
  anim->wFrames = ReadU16(file + 58);
  anim->dwBlockSize = ReadU32(file + 62);
  anim->blockOffset = kAnimTableOffset + 4 * static_cast<size_t>(anim->wFrames);
  // The offset table must fit before the next line subtracts, or the unsigned difference would
  // wrap around.
  if (anim->wFrames == 0 || anim->blockOffset > size) return false;
  return anim->dwBlockSize <= size - anim->blockOffset;
}

// The frame number is not checked: it must be from 0 to wFrames - 1 of a file that ReadAnimHeader
// accepted.
DWORD GetAnimFrameOffset(const BYTE* file, int frame) { return ReadU32(file + kAnimTableOffset + 4 * frame); }

bool CheckAnimBlock(const BYTE* block, DWORD blockSize, int records) {
  DWORD pos = 0;
  for (int r = 0; r < records; r++) {
    if (blockSize - pos < 4) return false;
    // The second word of a record counts 2-byte units after its 4-byte head: a value of 5 makes a
    // record of 14 bytes. Since pos never passes blockSize, the subtractions cannot wrap.
    DWORD len = 4 + 2u * ReadU16(block + pos + 2);
    if (len > blockSize - pos) return false;
    pos += len;
  }
  return true;
}

int DecodeAbmToPixels(const BYTE* file, size_t size, BYTE* pixels, LONG width, LONG height) {
  PictureHeader hdr;
  if (!ReadPictureHeader(file, size, &hdr)) return 0;
  if (hdr.nFormat != -8 && hdr.nFormat != 32) return 0;
  if (width <= 0 || height <= 0 || hdr.lWidth != width || hdr.lAbsHeight != height) return 0;
  // An offset equal to size is let through; it leaves no data, so the decoder clears the pixels
  // and reports RLE_SHORT.
  if (hdr.dwOffBits > size) return 0;
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const BYTE* data = file + hdr.dwOffBits;
  size_t dataSize = size - hdr.dwOffBits;
  int status;
  if (hdr.nFormat == 32) {
    status = DecodeColorRle(data, dataSize, pixels, count);
  } else {
    BYTE palette[1024];
    ReadPicturePalette(file, size, palette);
    status = DecodePaletteRleToRgba(data, dataSize, palette, pixels, count);
  }
  // Short or overrunning data gives 0 although the pixels have already been written. Bytes left
  // over after the last pixel are not an error.
  return status == RLE_COMPLETE ? 1 : 0;
}

int DecodeAbm(const BYTE* file, size_t size, CBuffer* dest) {
  if (!dest || !dest->GetBits() || dest->GetBitCount() != 32) return 0;
  // The decoders write one unbroken run of pixels, so rows must have no padding: a width of 800
  // needs a pitch of 3200.
  if (dest->GetPitch() != static_cast<UINT>(dest->GetWidth()) * 4) return 0;
  return DecodeAbmToPixels(file, size, dest->GetBits(), dest->GetWidth(), dest->GetHeight());
}

}  // namespace zel
