// Line readers over a text buffer in memory.
#pragma once

#include "app/common.h"

namespace zel {

struct TextCursor {
  const char* buffer;
  DWORD size;
  DWORD pos;
};

// Copies the bytes from the position up to the next line feed or NUL into out,
// then that terminator (when one was found inside the buffer) and a NUL; with
// stripCr a carriage return just before the terminator is dropped. The
// position moves past the terminator. A line longer than the output is cut to
// outSize - 1 bytes (its rest is skipped). 0 when there is no buffer or output,
// or the position is at the end.
int ReadTextLine(TextCursor* cursor, char* out, DWORD outSize, int stripCr);
// The same, leaving out spaces and everything from '#' to the end of the line;
// a line-feed terminator becomes NUL.
int ReadTextLineNoComment(TextCursor* cursor, char* out, DWORD outSize, int stripCr);

}  // namespace zel
