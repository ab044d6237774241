/*
 * Builds the bytes of a BMP, a WAV and a box record line in memory, and writes the two binary
 * formats out with stdio. Both formats rest on Put16 and Put32, which lay numbers down low byte
 * first whatever the host's byte order. The WAV is a stream: Open writes a header for zero frames,
 * Append adds samples and counts frames, and Close goes back to put the real sizes in.
 */
#include "harness/OutputFiles.h"

#include <vector>

#include "harness/Scenario.h"
#include "platform/text.h"

namespace harness {
namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

std::vector<uint8_t> WavHeader(uint64_t frames) {
  // A frame is 4 bytes, so one second of 44100 frames gives 176400 here and 176436 in the RIFF
  // size field.
  const uint32_t data = uint32_t(frames * 4 > 0xFFFFFFF0u ? 0xFFFFFFF0u : frames * 4);
  std::vector<uint8_t> h;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  Put32(h, 36 + data);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(h, 16);
  Put16(h, 1);          // PCM
  Put16(h, 2);          // channels
  Put32(h, 44100);      // rate
  Put32(h, 44100 * 4);  // bytes per second
  Put16(h, 4);          // block align
  Put16(h, 16);         // bits
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  Put32(h, data);
  return h;
}

}  // namespace

bool WriteBmp24(const std::string& path, const uint8_t* pixels, int width, int height, int pitch) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16, a
  // width of 800 needs 2400 and takes no padding.
  const int row = (width * 3 + 3) & ~3;
  const uint32_t image = uint32_t(row) * uint32_t(height);
  std::vector<uint8_t> b;
  b.reserve(54 + image);
  b.insert(b.end(), {'B', 'M'});
  Put32(b, 54 + image);
  Put32(b, 0);
  // The pixels start after the 14-byte file header and the 40-byte info header.
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, uint32_t(width));
  Put32(b, uint32_t(height));  // positive: bottom-up rows
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // BI_RGB
  Put32(b, image);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* src = pixels + size_t(y) * size_t(pitch);
    for (int x = 0; x < width; ++x) {
      b.push_back(src[x * 4 + 0]);
      b.push_back(src[x * 4 + 1]);
      b.push_back(src[x * 4 + 2]);
    }
    for (int p = width * 3; p < row; ++p) b.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // fclose flushes what stdio still buffers, so a write error may show only here. It stands first
  // so that the file is closed even after a failed write.
  return std::fclose(f) == 0 && ok;
}

std::string BoxLine(const std::string& captionCp932, const std::string& textCp932, int answer) {
  std::string text = plat::Cp932ToUtf8(textCp932);
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one newline
    // Newlines are escaped and tabs become spaces, so a record stays on one line with exactly two
    // TABs.
    if (text[i] == '\n' || text[i] == '\r') escaped += "\\n";
    else if (text[i] == '\t') escaped += ' ';
    else escaped += text[i];
  }
  std::string caption = plat::Cp932ToUtf8(captionCp932);
  for (char& c : caption)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return caption + "\t" + escaped + "\t" + WordFromAnswer(answer);
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path) {
  // Finishes a file left open by an earlier Open, before its frame count is reset.
  Close();
  m_frames = 0;
  m_file = std::fopen(path.c_str(), "wb");
  if (!m_file) return false;
  std::vector<uint8_t> h = WavHeader(0);
  return std::fwrite(h.data(), 1, h.size(), m_file) == h.size();
}

void WavWriter::Append(const int16_t* samples, size_t frames) {
  if (!m_file || frames == 0) return;
  std::vector<uint8_t> b;
  b.reserve(frames * 4);
  for (size_t i = 0; i < frames * 2; ++i) Put16(b, uint16_t(samples[i]));
  // The count grows only when the whole block went out, since Close derives the header's sizes
  // from it.
  if (std::fwrite(b.data(), 1, b.size(), m_file) == b.size()) m_frames += frames;
}

bool WavWriter::Close() {
  if (!m_file) return true;
  std::vector<uint8_t> h = WavHeader(m_frames);
  // The new header is as long as the first one, so it replaces that and leaves the samples
  // untouched.
  bool ok = std::fseek(m_file, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), m_file) == h.size();
  ok = std::fclose(m_file) == 0 && ok;
  m_file = nullptr;
  return ok;
}

}  // namespace harness
