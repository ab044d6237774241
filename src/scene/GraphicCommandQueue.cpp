// The queue and the runners' counters: the process-wide state of the graphic
// commands, all in one place.
#include "scene/GraphicCommandQueue.h"

#include <cstring>

namespace zel {

CGraphicCommand GraphicCommandQueue[kGraphicCommandCount];

int32_t TransitionProgress = kTransitionProgressInit;
int32_t StripeOffset = kStripeOffsetInit;
int32_t StripeStep = 0;
int32_t FadeLevel = 0;
int32_t MotionStep = 0;
int32_t WipeRadius = 0;
int32_t ZoomRect[4] = {0, 0, 0, 0};

namespace {

void WriteEntry(CGraphicCommand* entry, int32_t code, const int32_t (&w)[kGraphicCommandWords]) {
  entry->nCode = code;
  std::memcpy(entry->nWord, w, sizeof(entry->nWord));
}

}  // namespace

void SetGraphicCommand(int32_t code, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6,
                       int32_t w7, int32_t w8, int32_t w9, int32_t w10) {
  // Only the codes are reset here; the argument words of entries 1 to 7 keep old values, so a
  // search has to test nCode before it looks at nWord[0], as both lookups below do.
  for (CGraphicCommand& entry : GraphicCommandQueue) entry.nCode = GC_NONE;
  WriteEntry(&GraphicCommandQueue[0], code, {w1, w2, w3, w4, w5, w6, w7, w8, w9, w10});
}

void AddGraphicCommand(int32_t code, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6,
                       int32_t w7, int32_t w8, int32_t w9, int32_t w10) {
  // Codes from 71 up also fail this test and would land among entries 1 to 7; SetGraphicCommand is
  // the call that puts any code into entry 0.
  if (code < GC_GROUP_MEMBER_FIRST) {
    WriteEntry(&GraphicCommandQueue[0], code, {w1, w2, w3, w4, w5, w6, w7, w8, w9, w10});
    return;
  }
  for (int i = 1; i < kGraphicCommandCount; ++i) {
    if (GraphicCommandQueue[i].nCode != GC_NONE) continue;
    WriteEntry(&GraphicCommandQueue[i], code, {w1, w2, w3, w4, w5, w6, w7, w8, w9, w10});
    return;
  }
}

void RemoveGraphicCommand(int i) {
  // The unsigned cast turns a negative index into a huge one, so the -1 of a failed lookup is
  // ignored as well.
  if ((unsigned)i >= (unsigned)kGraphicCommandCount) return;
  // Removing entry 2 copies entries 3 to 7 into 2 to 6. Indexes above i are stale afterwards, and
  // a loop that removes entries must look at i again. Removing entry 0 brings entry 1 into its
  // place.
  for (int k = i; k + 1 < kGraphicCommandCount; ++k) GraphicCommandQueue[k] = GraphicCommandQueue[k + 1];
  GraphicCommandQueue[kGraphicCommandCount - 1] = CGraphicCommand{};
}

int FindGraphicCommand(int32_t sprite) {
  for (int i = 0; i < kGraphicCommandCount; ++i)
    if (GraphicCommandQueue[i].nCode != GC_NONE && GraphicCommandQueue[i].nWord[0] == sprite) return i;
  return -1;
}

int FindGroupMember(int32_t sprite) {
  for (int i = 1; i < kGraphicCommandCount; ++i)
    if (GraphicCommandQueue[i].nCode != GC_NONE && GraphicCommandQueue[i].nWord[0] == sprite) return i;
  return -1;
}

void ClearGraphicCommands() {
  for (CGraphicCommand& entry : GraphicCommandQueue) entry = CGraphicCommand{};
}

void ResetGraphicCommands() { ClearGraphicCommands(); }

}  // namespace zel
