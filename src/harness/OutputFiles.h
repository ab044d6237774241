// The files a harness run leaves in OUT_DIR: screenshots, boxes.txt, audio.wav.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace harness {

// Writes a 24-bit bottom-up BMP of a width x height picture given as 32-bit
// B,G,R,X pixels, rows top-down, pitch in bytes.
bool WriteBmp24(const std::string& path, const uint8_t* pixels, int width, int height, int pitch);

// One boxes.txt line (without the newline): caption, TAB, text with newlines
// as \n, TAB, the answer word. Texts arrive in CP932 and are written as UTF-8.
std::string BoxLine(const std::string& captionCp932, const std::string& textCp932, int answer);

// A 44100 Hz stereo 16-bit WAV written as samples arrive; the header's sizes
// are filled in by Close.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::string& path);
  // frames: stereo frames of interleaved int16 little-endian samples.
  void Append(const int16_t* samples, size_t frames);
  bool Close();
  uint64_t frames() const { return m_frames; }

 private:
  FILE* m_file = nullptr;
  uint64_t m_frames = 0;
};

}  // namespace harness
