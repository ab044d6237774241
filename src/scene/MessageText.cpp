/*
 * Holds the current page in one heap block and appends to it without rescanning the text each
 * time. AppendMessageText creates the block on first use, asks MessageTextLength for the end,
 * copies what fits and writes a new terminator. The cached length and the overflow flag belong to
 * the page, so ClearMessageText resets both together with the text.
 */
#include "scene/MessageText.h"

#include <cstring>

#include "app/AppBase.h"
#include "platform/heap.h"
#include "script/ScriptFault.h"
#include "script/ScriptText.h"

namespace zel {

char* MessageTextBuffer = nullptr;
char NamePlateBuffer[kNamePlateSize] = {};
int32_t BracketDepth = 0;
int32_t ContinueFlag = 0;
uint32_t LastCharTime = 0;

namespace {

size_t g_length = 0;          // bytes of the page
bool g_fullReported = false;  // the page's overflow was reported

}  // namespace

int InitMessageTextBuffer() {
  if (!MessageTextBuffer)
    MessageTextBuffer =
        static_cast<char*>(plat::HeapAlloc(GetApp()->GetHeap(), plat::HEAP_ZERO_MEMORY, kMessageTextSize));
  // A block that already exists keeps its text; only the length is counted again.
  g_length = MessageTextBuffer ? std::strlen(MessageTextBuffer) : 0;
  return MessageTextBuffer ? 1 : 0;
}

void FreeMessageTextBuffer() {
  if (MessageTextBuffer) plat::HeapFree(GetApp()->GetHeap(), 0, MessageTextBuffer);
  MessageTextBuffer = nullptr;
  g_length = 0;
}

void ClearMessageText() {
  if (MessageTextBuffer) MessageTextBuffer[0] = 0;
  g_length = 0;
  g_fullReported = false;
}

size_t MessageTextLength() {
  // The page may have been written by a load; trust only its terminator.
  if (!MessageTextBuffer) return 0;
  // The cached length stands only while it points at a terminator. The bound on the recount keeps
  // the result at 65535 or less, so the subtraction for room in AppendMessageText cannot wrap
  // around.
  if (g_length >= kMessageTextSize || MessageTextBuffer[g_length] != 0)
    g_length = strnlen(MessageTextBuffer, kMessageTextSize - 1);
  return g_length;
}

int AppendMessageText(const char* text, size_t n) {
  if (!MessageTextBuffer && !InitMessageTextBuffer()) return 0;
  size_t have = MessageTextLength();
  size_t room = kMessageTextSize - 1 - have;
  size_t take = n;
  if (take > room) {
    // Whole characters only.
    take = 0;
    // With 5 bytes of room and three two-byte characters, take goes 0, 2, 4 and stops, because 4 +
    // 2 exceeds 5; the last byte stays unused.
    while (take < room) {
      unsigned char c = static_cast<unsigned char>(text[take]);
      size_t len = (IsSjisLeadByte(c) && take + 1 < n) ? 2 : 1;
      if (take + len > room) break;
      take += len;
    }
  }
  std::memcpy(MessageTextBuffer + have, text, take);
  g_length = have + take;
  MessageTextBuffer[g_length] = 0;
  if (take == n) return 1;
  // The flag stays set until ClearMessageText, so further appends to a full page return 0 without
  // another report.
  if (!g_fullReported) {
    g_fullReported = true;
    ScriptFaultF(kCapDebug, "1ページの表示文字列が%dバイトを超えました。以降はページに記録されません。",
                 int(kMessageTextSize - 1));
  }
  return 0;
}

int AppendMessageTextZ(const char* text) { return AppendMessageText(text, std::strlen(text)); }

void SetNamePlate(const char* name) { CopyTextBounded(NamePlateBuffer, sizeof NamePlateBuffer, name); }

}  // namespace zel
