// The queue's tick. Event mode relies on the window clears; the transitions,
// motions, fades and the default frame join here with the queue's processor.
#include "scene/GraphicCommandQueue.h"
#include "scene/PageClear.h"

namespace zel {

int UpdateGraphicCommand() {
  const int32_t code = GraphicCommandCode();
  // The window clear reports no change: code 1 presented the window itself.
  if (code == GC_CLEAR_WINDOW || code == GC_CLEAR_WINDOW_QUIET) RunWindowClear(code);
  return 0;
}

}  // namespace zel
