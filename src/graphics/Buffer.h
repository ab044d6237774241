// CBuffer: the engine's one image type, and the kernels that draw on it.
//
// Pixels are 32 bits, bytes blue, green, red, fourth; rows top-down: pixel
// (x, y) lies at pitch * y + 4 * x from GetBits(). A buffer owns its pixels as a
// DIB section with its own memory DC (Create mode 0), as a heap block (mode 1),
// or only points at pixels owned elsewhere (Attach). The owner of a created
// buffer calls Destroy before deleting it; the destructor frees nothing.
//
// In every drawing operation the buffer it is called on is the destination.
// Every rectangle is clipped on all four sides of the destination and of each
// source it reads, so no call writes or reads outside a picture. Where a kernel
// shows a picture's pixels it copies blue, green and red and the destination's
// fourth byte stays, unless said otherwise. Kernels that
// blend have a two-pixel path, taken when the destination's MMX flag word is 1
// and the clipped width is even; it computes every byte (the fourth too) as
// sat(d + (((s - d) * (w >> 1)) >> 7)) and so may differ from the per-pixel
// path by one step of rounding.
#pragma once

#include "app/common.h"
#include "graphics/HeapArray.h"
#include "platform/gdi.h"

namespace zel {

// A rectangle as position and size.
struct BufferRect {
  int x;
  int y;
  int w;
  int h;
};

class CBuffer {
 public:
  enum { CREATE_DIB = 0, CREATE_HEAP = 1 };

  CBuffer();
  virtual ~CBuffer();
  // Buffers carry the window-hook slot but never handle a message.
  virtual LRESULT HookMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  CBuffer(const CBuffer&) = delete;
  CBuffer& operator=(const CBuffer&) = delete;

  // ---- Construction and ownership ---------------------------------------
  // Returns 0, or 1 (no heap block; also a width or height below 1 or a size
  // beyond 32 bits), 3 (no memory DC, or the section could not be selected),
  // 4 (no DIB section). The owner window and bit count are not used (every
  // created buffer is 32-bit); the user word is kept. A mode other than 0 and 1
  // makes no pixels and leaves an empty (0 x 0) buffer.
  int Create(HWND owner, int width, int height, int bitCount, int mode, int* mmxFlag, int user);
  // Releases the DIB section and DC or the heap block; zero-fills the header.
  void Destroy();
  // Points at outside pixels; nothing is owned. Height may be negative.
  void Attach(int width, int height, int bitCount, void* pixels);
  // Attaches to a packed DIB (header, colour table, pixels) in memory.
  void AttachPackedDib(const void* packedDib);
  void SetFormat(int width, int height, int bitCount);
  void SetMmxFlagPtr(int* flag) { m_pMmxFlag = flag; }
  // Makes the DIB section of the header on the desktop DC; 0 or failure 4.
  int CreateDib();

  // ---- Queries ------------------------------------------------------------
  int GetWidth() const { return m_Info.biWidth; }
  int GetHeight() const { return m_Info.biHeight < 0 ? -m_Info.biHeight : m_Info.biHeight; }
  int GetInfoHeight() const { return m_Info.biHeight; }
  const BITMAPINFOHEADER& GetInfoHeader() const { return m_Info; }
  BYTE* GetBits() const { return m_pBits; }
  UINT GetPitch() const { return m_nPitch; }
  int GetBytesPerPixel() const { return m_nBytesPerPixel; }
  int GetBitCount() const { return m_nBitCount; }
  HDC GetDC() const { return m_hDC; }
  HBITMAP GetBitmap() const { return m_hBitmap; }
  int GetUserWord() const { return m_nUser; }
  ptrdiff_t GetPixelOffset(int x, int y) const {
    return ptrdiff_t(m_nPitch) * y + ptrdiff_t(m_nBytesPerPixel) * x;
  }
  // For pictures stored bottom-up: picture row y is stored row height - 1 - y.
  ptrdiff_t GetPixelOffsetBottomUp(int x, int y) const {
    return ptrdiff_t(m_nPitch) * (GetHeight() - 1) - ptrdiff_t(m_nPitch) * y +
           ptrdiff_t(m_nBytesPerPixel) * x;
  }
  int IsMmx() const { return m_pMmxFlag ? *m_pMmxFlag : 0; }

  // ---- Copies, fills and the constant blend --------------------------------
  // Copies w x h pixels from (sx, sy) of source to (x, y); both buffers must
  // have the same pixel size.
  void Copy(int x, int y, int w, int h, const CBuffer& source, int sx, int sy);
  // d + (((s - d) * alpha) >> 8) for blue, green, red; alpha clamped 0..255.
  void BlendConst(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int alpha);
  // colour is 0x00BBGGRR; the fourth byte becomes 0.
  void FillRect(int x, int y, int w, int h, COLORREF colour);
  void Clear(COLORREF colour);
  // All four bytes 0.
  void ClearRect(int x, int y, int w, int h);

  // Conversion copies: a negative h means the source is stored bottom-up.
  // 24-bit source into this 32-bit buffer; the fourth byte stays.
  void CopyRgbToRgba(int x, int y, int w, int h, const CBuffer& source, int sx, int sy);
  // 8-bit source through a palette of 256 B, G, R, spare entries; fourth byte stays.
  void CopyIndexedToRgba(int x, int y, int w, int h, const CBuffer& source, int sx, int sy,
                         const BYTE* palette);
  // 32-bit source into this 24-bit buffer.
  void CopyRgbaToRgb(int x, int y, int w, int h, const CBuffer& source, int sx, int sy);

  // ---- Pixel kernels (a = the source's fourth byte) ------------------------
  // d + (((s - d) * a) >> 8); fourth byte := a.
  void AlphaBlt(int x, int y, int w, int h, const CBuffer& source, int sx, int sy);
  // alpha 255: AlphaBlt. Else a' = (a * alpha) >> 8 in place of a.
  void BltAlphaScaled(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int alpha);
  // min(255, d + s) and max(0, d - s) for blue, green, red.
  void AddBlend(int x, int y, int w, int h, const CBuffer& source, int sx, int sy);
  void SubBlend(int x, int y, int w, int h, const CBuffer& source, int sx, int sy);
  // Moves blue, green, red toward colour by the source's alpha; fourth byte stays.
  void TintByAlpha(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, COLORREF colour);
  // Writes b + (((s - b) * a) >> 8), fourth byte a; this buffer's pixels are not read.
  void BlendFrameOverBase(int x, int y, int w, int h, const CBuffer& source, int sx, int sy,
                          const CBuffer& base, int bx, int by);
  // min(255, d + b + (((s - b) * a) >> 8)), fourth byte a.
  void AlphaBlendSurfaces(int x, int y, int w, int h, const CBuffer& source, int sx, int sy,
                          const CBuffer& base, int bx, int by);

  // ---- Geometry ------------------------------------------------------------
  // box 1 with an exact 2:1 or 4:1 shrink averages blocks; otherwise nearest
  // neighbour. alpha 1 blends by the source's fourth byte.
  void Stretch(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw, int sh, int box,
               int alpha);
  void StretchNearest(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw, int sh,
                      int alpha);
  void Shrink2x2(int x, int y, int w, int h, const CBuffer& source, int sx, int sy);
  void Shrink4x4(int x, int y, int w, int h, const CBuffer& source, int sx, int sy);
  // 8-bit plane into this 8-bit plane. bottomUp 1: the source's stored row
  // height - 1 - r holds picture row r.
  void StretchPlane8(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw, int sh,
                     int bottomUp);
  // 8-bit plane into this 32-bit buffer: v = trunc(byte * intensity) into blue,
  // green, red; fourth byte 255 when v is not 0, else 0.
  void StretchPlane8ToRgba(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw, int sh,
                           float intensity, int bottomUp);
  // Zoom of source about (scx, scy) drawn centred on (cx, cy): scale < 1 shrinks
  // the whole source, scale > 1 enlarges its centre to the source's size. With
  // scale < 1 and out, the destination rectangle is stored in out.
  void ZoomCentered(int cx, int cy, const CBuffer& source, int scx, int scy, float scale, int box, int alpha,
                    BufferRect* out, int draw);
  // Rotates the points x0..x0+w-1, y0..y0+h-1 of source about (cx, cy), writing
  // from (x, y). Outside the source: background's pixel, or left unchanged.
  void Rotate(int x, int y, const CBuffer& source, int x0, int y0, int w, int h, int cx, int cy,
              float degrees, const CBuffer* background, int alpha);
  void ZoomRotate(int cx, int cy, const CBuffer& source, int scx, int scy, float scale, int rcx, int rcy,
                  float degrees, const CBuffer* background);
  // Nearest-neighbour stretch of (sx, sy, sw, sh) onto (x, y, w, h) with every
  // source point rotated about (rcx, rcy); outside: background or black.
  void ZoomRotateRect(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw, int sh,
                      int rcx, int rcy, float degrees, const CBuffer* background);
  // Every byte: equal bytes stay, else table[first * 256 + second].
  void TableBlend(int x, int y, int w, int h, const CBuffer& first, int fx, int fy, const CBuffer& second,
                  int gx, int gy, const BYTE* table);

  // Nearest-neighbour tables of one stretch, held in scratch blocks: column i
  // of w maps to source column trunc(i * sw / w + 0.5) + sx, held below sx + sw.
  // Null when the block cannot be had.
  static int* BuildColumnIndex(CHeapArray& table, int w, int sx, int sw);
  static int* BuildColumnOffsets(CHeapArray& table, int w, int sx, int sw);  // bytes, 4 a pixel
  static int* BuildRowIndex(CHeapArray& table, int h, int sy, int sh);
  static ptrdiff_t* BuildRowOffsets(CHeapArray& table, int h, int sy, int sh, UINT pitch);  // bytes

  // ---- Transitions: whole pictures, progress t clamped to 0..1 (NaN as 0) ---
  // from, then to blended over it with alpha trunc(t * 256).
  void FadeTransition(const CBuffer& to, const CBuffer& from, float t);
  void SplitBlendVertical(const CBuffer& first, const CBuffer& second, float t);
  void SplitBlendHorizontal(const CBuffer& first, const CBuffer& second, float t);
  // rule: width x height bytes; low rule values change first. t 0 shows second, 1 first.
  void RuleWipe(const CBuffer& first, const CBuffer& second, const BYTE* rule, float t);
  void Dissolve(const CBuffer& first, const CBuffer& second, int block, float t);
  void Mosaic(const CBuffer& source, float t);
  void Smear(const CBuffer& source, float t);
  void SineWave(const CBuffer& source, float t);
  void SqueezeHorizontal(const CBuffer& source, float t);
  void SqueezeVertical(const CBuffer& source, float t);
  // Runs of random length (the process-wide runtime generator) filled with the
  // middle pixel (H) or the mean (V).
  void RandomRunsH(const CBuffer& source, float t);
  void RandomRunsV(const CBuffer& source, float t);
  // Wipes about the centre of an 800 x 600 picture.
  void QuadrantWipe(const CBuffer& first, const CBuffer& second, float t);
  void ClockWipe(const CBuffer& first, const CBuffer& second, float t);
  // Rows touched by the circle: its span from inside, the rest from outside.
  void CircleWipe(int cx, int cy, int r, const CBuffer& inside, const CBuffer& outside);
  // 1024 circles of source flying from their grid cells to scattered points.
  void CircleGather(const CBuffer& other, const CBuffer& source, float t);
  // A filled circle about (cx, cy) from the same offsets about (scx, scy) of source.
  void CopyCircleFrom(int cx, int cy, int r, const CBuffer& source, int scx, int scy);
  // Columns x0..x1 of row y from the same place of source / from (sx0, sy).
  void CopyRowSpan(int y, int x0, int x1, const CBuffer& source);
  void CopyRowSpanFrom(int y, int x0, int x1, const CBuffer& source, int sx0, int sy);

  // ---- Raster waves (state in this buffer) ---------------------------------
  // mode 0 starts, 1 runs, 2 fades out; returns 1 when a fade-out has finished.
  int RasterWaveH(const CBuffer& source, int mode, int advance);
  int RasterWaveV(const CBuffer& source, int mode, int advance);
  void ResetWave() { m_nWavePhase = m_nWaveAmplitude = 0; }
  int GetWavePhase() const { return m_nWavePhase; }
  int GetWaveAmplitude() const { return m_nWaveAmplitude; }

 private:
  bool Is32() const { return m_pBits && m_nBytesPerPixel == 4; }
  bool UseTwoPixelPath(int clippedWidth) const { return IsMmx() == 1 && (clippedWidth & 1) == 0; }
  BYTE* Row(int y) const { return m_pBits + ptrdiff_t(m_nPitch) * y; }
  uint32_t* Pixels(int x, int y) const { return reinterpret_cast<uint32_t*>(Row(y)) + x; }
  // Shifts row y of source by dx pixels (positive right) into row y; black where uncovered.
  void ShiftRow(int y, const CBuffer& source, int dx);
  // The blits with a base picture: checks the formats, clips against all three
  // buffers and calls row(d, s, b, w, twoPixelPath) for each row.
  template <typename RowFn>
  void ForEachBaseRow(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, const CBuffer& base,
                      int bx, int by, RowFn row);

  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  BYTE* m_pBits = nullptr;
  void* m_pRawBlock = nullptr;
  int m_nBitCount = 32;
  BITMAPINFOHEADER m_Info{};
  UINT m_nPitch = 0;
  WORD m_nBytesPerPixel = 0;
  int* m_pMmxFlag = nullptr;
  int m_nWavePhase = 0;
  int m_nWaveAmplitude = 0;
  int m_nUser = 0;
};

// Address of the pixels of a packed DIB: after the header and its colour table
// (biClrUsed entries when biSize >= 36 and biClrUsed is not 0, else 1 << bits
// up to 8 bits, else none).
const BYTE* GetPackedDibBits(const BITMAPINFOHEADER* header);

inline int ClampTo255(int v) { return v > 255 ? 255 : v; }
inline int ClampToZero(int v) { return v < 0 ? 0 : v; }
float SinFloat(float x);

// Process-wide state of the screen sine wave and band wave (one runs at a time).
struct WaveKernelState {
  float sineWavePhase = 0.0f;  // radians
  int bandCounter = 0;         // 0..32
};
WaveKernelState& GetWaveKernelState();

// ---- Colour operations on 800 x 600 32-bit pixel arrays ----------------------
// rect is inclusive; it is first intersected with 0..799 x 0..599 and the
// caller's rectangle becomes the result. Offsets are clamped to -255..255 and
// added to blue, green, red with clamping; the fourth byte is copied.
void AddColorRect(void* destination, const void* source, RECT* rect, int red, int green, int blue);
// On pictures stored bottom-up (row y is stored row 599 - y); rect inclusive,
// cut to the picture. percent 0 fills with the colour; otherwise each colour
// byte c gives c * percent / 100 (percent > 0) or (255 - c) * percent / 100,
// added to the source's bytes; the fourth byte becomes 0.
void TintRect(void* destination, const void* source, const RECT* rect, int percent, int red, int green,
              int blue);

}  // namespace zel
