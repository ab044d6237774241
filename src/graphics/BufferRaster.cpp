// CBuffer raster waves: rows shifted by a travelling sine (RasterWaveH) and
// bands of rows squeezed and stretched (RasterWaveV).
#include "graphics/Buffer.h"
#include "graphics/BufferMath.h"
#include "graphics/BufferTables.h"

namespace zel {

WaveKernelState& GetWaveKernelState() {
  static WaveKernelState state;  // process-wide: one wave runs at a time
  return state;
}

void CBuffer::ShiftRow(int y, const CBuffer& source, int dx) {
  int w = GetWidth();
  if (source.GetWidth() < w) w = source.GetWidth();
  uint32_t* d = Pixels(0, y);
  const uint32_t* s = source.Pixels(0, y);
  if (dx >= w || dx <= -w) {
    Blacken(d, w);
  } else if (dx >= 0) {
    CopyColours(d + dx, s, w - dx);
    Blacken(d, dx);
  } else {
    CopyColours(d, s - dx, w + dx);
    Blacken(d + w + dx, -dx);
  }
}

int CBuffer::RasterWaveH(const CBuffer& source, int mode, int advance) {
  if (mode == 0)
    ResetWave();
  else if (mode == 2)
    m_nWaveAmplitude -= 4;
  if (m_nWaveAmplitude < -2) m_nWaveAmplitude = -2;
  if (m_nWaveAmplitude > 64) m_nWaveAmplitude = 64;
  if (advance == 1) {
    if (m_nWaveAmplitude != 64) m_nWaveAmplitude += 2;
    m_nWavePhase = m_nWavePhase >= 63 ? 0 : m_nWavePhase + 1;
  }
  if (Is32() && source.Is32()) {
    int h = GetHeight();
    if (source.GetHeight() < h) h = source.GetHeight();
    int i = m_nWavePhase & 63;
    for (int y = 0; y < h; ++y) {
      const int sine = WaveSineTable[size_t(i)];
      const int shift =
          i >= 32 ? ((32 - sine) * m_nWaveAmplitude) / 64 / 2 : -(((sine - 32) * m_nWaveAmplitude) / 64 / 2);
      ShiftRow(y, source, shift);
      if (y & 1) i = i >= 63 ? 0 : i + 1;
    }
  }
  return mode == 2 && m_nWaveAmplitude <= 0 ? 1 : 0;
}

int CBuffer::RasterWaveV(const CBuffer& source, int mode, int advance) {
  WaveKernelState& state = GetWaveKernelState();
  if (mode == 0) {
    ResetWave();
    state.bandCounter = 0;
  } else if (mode == 2) {
    m_nWaveAmplitude = 0;
  }
  if (state.bandCounter > 32 || state.bandCounter < 0) state.bandCounter = 0;
  if (Is32() && source.Is32()) {
    const int H = GetHeight();
    const int band = source.GetHeight() / 60;
    int k = state.bandCounter;
    // The destination height of a band at table position k.
    auto bandHeight = [band](int pos) {
      const int sine = WaveSineTable[size_t(2 * pos)];
      return pos < 16 ? band - (sine - 32) / 16 : band + (32 - sine) / 16;
    };
    auto next = [](int pos) { return pos >= 32 ? 0 : pos + 1; };
    int dstY = 0, srcY = 0;
    for (int j = 0; j < 60 && dstY < H && band > 0;) {
      // Consecutive bands of the same height are stretched together.
      const int height = bandHeight(k);
      int count = 0;
      while (j < 60 && bandHeight(k) == height) {
        ++count;
        ++j;
        k = next(k);
      }
      // Rows past the bottom are cut off by the destination.
      StretchNearest(0, dstY, GetWidth(), height * count, source, 0, srcY, source.GetWidth(), band * count,
                     0);
      dstY += height * count;
      srcY += band * count;
    }
  }
  if (advance == 1) state.bandCounter += 1;
  return mode == 2 && m_nWaveAmplitude <= 0 ? 1 : 0;
}

}  // namespace zel
