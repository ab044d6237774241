/*
 * Builds and parses save data as little-endian words in a byte block. The writer grows its block
 * by whole zero-filled fields and copies the text in, so terminators and padding need no code of
 * their own. The reader checks the full span of a field before it copies or moves m_nPos; once a
 * read fails, the failed mark stays set, so a caller can test it after a run of reads.
 */
#include "savedata/SaveWords.h"

#include <algorithm>
#include <cstring>

namespace zel {

void CSaveWordWriter::PutWord(DWORD value) {
  size_t at = m_bytes.size();
  m_bytes.resize(at + SAVE_WORD_BYTES);
  StoreLe32(&m_bytes[at], value);
}

void CSaveWordWriter::PutFloat(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutWord(bits);
}

void CSaveWordWriter::PutString(const char* text) { PutString(text, text ? std::strlen(text) : 0); }

// The text must hold no zero byte, since the reader measures it up to the first zero. 3 bytes fit
// one word with their terminator, while 4 bytes need two.
void CSaveWordWriter::PutString(const char* text, size_t length) {
  size_t at = m_bytes.size();
  m_bytes.resize(at + StringFieldWords(length) * SAVE_WORD_BYTES, 0);
  if (length) std::memcpy(&m_bytes[at], text, length);
}

void CSaveWordWriter::PutFixed(const char* text, size_t bytes) {
  size_t at = m_bytes.size();
  m_bytes.resize(at + (bytes + SAVE_WORD_BYTES - 1) / SAVE_WORD_BYTES * SAVE_WORD_BYTES, 0);
  if (text && bytes) {
    // One byte is kept back for the terminator: a text of 20 bytes in a field of 16 is cut to 15.
    // A null text leaves the field all zeros.
    size_t length = strnlen(text, bytes - 1);
    std::memcpy(&m_bytes[at], text, length);
  }
}

void CSaveWordWriter::PadTo(size_t bytes) {
  if (m_bytes.size() < bytes) m_bytes.resize(bytes, 0);
}

void CSaveWordWriter::SetWord(size_t index, DWORD value) {
  if (index < WordCount()) StoreLe32(&m_bytes[index * SAVE_WORD_BYTES], value);
}

bool CSaveWordReader::PeekWord(DWORD* out) const {
  if (Remaining() < SAVE_WORD_BYTES) return false;
  *out = LoadLe32(Here());
  return true;
}

bool CSaveWordReader::GetWord(DWORD* out) {
  if (!PeekWord(out)) return Fail();
  m_nPos += SAVE_WORD_BYTES;
  return true;
}

bool CSaveWordReader::GetInt(int32_t* out) {
  DWORD w;
  if (!GetWord(&w)) return false;
  *out = int32_t(w);
  return true;
}

bool CSaveWordReader::GetFloat(float* out) {
  DWORD w;
  if (!GetWord(&w)) return false;
  std::memcpy(out, &w, sizeof w);
  return true;
}

bool CSaveWordReader::GetString(char* out, size_t capacity, size_t* length) {
  if (capacity == 0) return Fail();
  // The search covers at most capacity bytes, so a zero found there proves that the text and its
  // terminator fit in out.
  size_t limit = std::min(Remaining(), capacity);
  const void* zero = std::memchr(Here(), 0, limit);
  if (!zero) return Fail();
  size_t len = size_t(static_cast<const BYTE*>(zero) - Here());
  size_t span = StringFieldWords(len) * SAVE_WORD_BYTES;
  // The terminator may lie inside the block while its padding does not: "abcd" and a zero with
  // only 5 bytes left need a span of 8, so the read fails.
  if (span > Remaining()) return Fail();
  std::memcpy(out, Here(), len);
  out[len] = 0;
  if (length) *length = len;
  m_nPos += span;
  return true;
}

bool CSaveWordReader::GetString(std::string* out, size_t maxLength) {
  size_t limit = std::min(Remaining(), maxLength + 1);
  const void* zero = std::memchr(Here(), 0, limit);
  if (!zero) return Fail();
  size_t len = size_t(static_cast<const BYTE*>(zero) - Here());
  size_t span = StringFieldWords(len) * SAVE_WORD_BYTES;
  if (span > Remaining()) return Fail();
  out->assign(reinterpret_cast<const char*>(Here()), len);
  m_nPos += span;
  return true;
}

bool CSaveWordReader::GetFixed(char* out, size_t bytes) {
  size_t span = (bytes + SAVE_WORD_BYTES - 1) / SAVE_WORD_BYTES * SAVE_WORD_BYTES;
  if (bytes == 0 || span > Remaining() || !std::memchr(Here(), 0, bytes)) return Fail();
  std::memcpy(out, Here(), bytes);
  m_nPos += span;
  return true;
}

bool CSaveWordReader::Skip(size_t words) {
  // Dividing the remaining bytes, instead of multiplying words, keeps a huge count from
  // overflowing and passing the check.
  if (words > Remaining() / SAVE_WORD_BYTES) return Fail();
  m_nPos += words * SAVE_WORD_BYTES;
  return true;
}

}  // namespace zel
