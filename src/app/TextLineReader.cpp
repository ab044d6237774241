/*
 * Cuts a text buffer into lines, one per call, with the cursor carrying the position between
 * calls. Both public readers run the same loop and differ only in its filter flag.
 */
#include "app/TextLineReader.h"

namespace zel {
namespace {

int ReadLine(TextCursor* cursor, char* out, DWORD outSize, int stripCr, bool noComment) {
  if (!cursor || !cursor->buffer || !out || outSize == 0 || cursor->pos >= cursor->size) return 0;
  const char* b = cursor->buffer;
  DWORD i = cursor->pos;
  DWORD n = 0;
  bool inComment = false;
  while (i < cursor->size && b[i] != '\n' && b[i] != 0) {
    const char c = b[i++];
    if (noComment && c == '#') inComment = true;
    if (inComment || (noComment && c == ' ')) continue;
    // The last byte stays free for the closing NUL: with outSize 4, "abcdef" gives "abc".
    if (n + 1 < outSize) out[n++] = c;  // a longer line is cut
  }
  if (stripCr && n > 0 && out[n - 1] == '\r') --n;
  if (i < cursor->size) {  // the terminator: line feed or NUL
    // The terminator is consumed even when out is full and cannot take it, so the next call starts
    // on the next line.
    const char t = b[i++];
    const char copied = (noComment && t == '\n') ? 0 : t;
    if (n + 1 < outSize) out[n++] = copied;
  }
  out[n] = 0;
  cursor->pos = i;
  return 1;
}

}  // namespace

int ReadTextLine(TextCursor* cursor, char* out, DWORD outSize, int stripCr) {
  return ReadLine(cursor, out, outSize, stripCr, false);
}

int ReadTextLineNoComment(TextCursor* cursor, char* out, DWORD outSize, int stripCr) {
  return ReadLine(cursor, out, outSize, stripCr, true);
}

}  // namespace zel
