// Little-endian 32-bit words, the unit of every save file: a writer that builds
// a file in a zero-filled block and a reader that never reads past its data.
//
// Field shapes shared by the files:
//   word          one little-endian 32-bit value (integers, float bits, tags)
//   string field  the text, a zero byte, zero bytes up to a whole word:
//                 (L + 4) / 4 words for L text bytes
//   fixed field   n bytes (16, 32 or 64): the text (at most n - 1 bytes), zeros
#pragma once

#include <string>
#include <vector>

#include "app/common.h"

namespace zel {

constexpr size_t SAVE_WORD_BYTES = 4;

// Words a string field of `length` text bytes takes.
constexpr size_t StringFieldWords(size_t length) { return (length + 4) / 4; }

inline DWORD LoadLe32(const BYTE* p) {
  return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
inline void StoreLe32(BYTE* p, DWORD v) {
  p[0] = BYTE(v);
  p[1] = BYTE(v >> 8);
  p[2] = BYTE(v >> 16);
  p[3] = BYTE(v >> 24);
}

// Two- or three-letter section tag as a word ("STK" -> 0x004B5453).
constexpr DWORD SaveTag(const char (&tag)[3]) { return DWORD(BYTE(tag[0])) | (DWORD(BYTE(tag[1])) << 8); }
constexpr DWORD SaveTag(const char (&tag)[4]) {
  return DWORD(BYTE(tag[0])) | (DWORD(BYTE(tag[1])) << 8) | (DWORD(BYTE(tag[2])) << 16);
}

// Appends words to a zero-filled block that grows as needed, so no list is too
// long for its file.
class CSaveWordWriter {
 public:
  void PutWord(DWORD value);
  void PutInt(int32_t value) { PutWord(DWORD(value)); }
  void PutFloat(float value);
  // String field of the text's bytes up to its terminator.
  void PutString(const char* text);
  // String field of the first `length` bytes of `text`, taken as they are.
  void PutString(const char* text, size_t length);
  // Fixed field of `bytes` bytes (a multiple of 4); the text is cut to bytes - 1.
  void PutFixed(const char* text, size_t bytes);
  // Zero words until the block holds `bytes` bytes (nothing when it already does).
  void PadTo(size_t bytes);
  // Replaces a word already written.
  void SetWord(size_t index, DWORD value);

  size_t Size() const { return m_bytes.size(); }
  size_t WordCount() const { return m_bytes.size() / SAVE_WORD_BYTES; }
  const BYTE* Data() const { return m_bytes.data(); }
  const std::vector<BYTE>& Bytes() const { return m_bytes; }

 private:
  std::vector<BYTE> m_bytes;
};

// Reads words from a block, checking every length against the block's end.
// A failed read leaves the position where it was and the reader marked failed.
class CSaveWordReader {
 public:
  CSaveWordReader(const void* data, size_t size) : m_pData(static_cast<const BYTE*>(data)), m_nSize(size) {}

  bool GetWord(DWORD* out);
  bool GetInt(int32_t* out);
  bool GetFloat(float* out);
  // The next word without moving; false at the end.
  bool PeekWord(DWORD* out) const;
  // String field: the text must end inside the block and be shorter than
  // `capacity` (room for the terminator); the position moves past the padding.
  bool GetString(char* out, size_t capacity, size_t* length = nullptr);
  // String field of at most `maxLength` bytes.
  bool GetString(std::string* out, size_t maxLength);
  // Fixed field of `bytes` bytes: a zero must lie inside it; `out` holds `bytes`.
  bool GetFixed(char* out, size_t bytes);
  bool Skip(size_t words);

  size_t Position() const { return m_nPos; }
  size_t Remaining() const { return m_nSize - m_nPos; }
  bool AtEnd() const { return m_nPos >= m_nSize; }
  const BYTE* Here() const { return m_pData + m_nPos; }
  bool Failed() const { return m_bFailed; }

 private:
  bool Fail() {
    m_bFailed = true;
    return false;
  }

  const BYTE* m_pData;
  size_t m_nSize;
  size_t m_nPos = 0;
  bool m_bFailed = false;
};

}  // namespace zel
