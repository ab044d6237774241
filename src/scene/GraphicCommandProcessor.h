// The per-tick processor of the graphic-command queue.
//
// Every event tick (every 33 ms) UpdateGraphicCommand wraps the four screens in
// 800 x 600 views and gives one frame to the sprite-motion runner, then to the
// transition runner; both look only at queue entry 0. When the queue holds no
// motion and the screen is not faded, the motion runner recomposes the scene
// (RecomposeScene), which keeps animated sprites, the overlays and the raster
// wave moving.
//
// The sprite motions (39 to 67) and the screen fades (71 to 74) are run by their
// own runners, which register here; until one is registered its codes stand in
// entry 0 doing nothing, as unknown codes do.
#pragma once

#include "app/common.h"
#include "graphics/Buffer.h"
#include "scene/GraphicCommandQueue.h"

namespace zel {

// One frame of entry 0 on the four views (display, settled, compose, scene);
// 1 when it drew.
using GraphicCommandRunner = int (*)(CBuffer& display, CBuffer& settled, CBuffer& compose, CBuffer& scene);

// Runner of codes 39 to 67 (ef and efex) and of codes 71 to 74 (bout, bin, wout,
// win); null removes it.
void SetSpriteMotionRunner(GraphicCommandRunner runner);
void SetScreenFadeRunner(GraphicCommandRunner runner);

// Wraps a layer's pixels as an 800 x 600 32-bit view with rows top-down and the
// application's MMX flag; a layer without pixels gives an empty view.
void AttachScreenView(CBuffer* view, int layer);

// The two runners of one tick (UpdateGraphicCommand calls them in this order).
int RunSpriteMotion(CBuffer& display, CBuffer& settled, CBuffer& compose, CBuffer& scene);
int RunScreenTransition(CBuffer& display, CBuffer& settled, CBuffer& compose, CBuffer& scene);

// The default frame: 1 when it recomposed the scene.
int RecomposeScene();

// SkipMode 4 or 8 (skipping) or the no-effects setting: every command that runs
// over time or over a count of ticks goes to its end in the tick that sees it.
bool IsGraphicSkip();

// Progress of a timed command from its start time and duration, on the 1/256
// scale (complete at 256) or, with halfScale, on the 1/512 scale that completes
// after half the duration (complete at 512). Skipping, and a duration of 0 or
// less, give the final value.
int32_t GraphicProgress(int32_t start, int32_t duration, bool halfScale);

// The end rule shared by every transition, motion and fade, after the command
// has copied its finished picture into place: PendingState back to PND_NONE
// (PND_BACKLOG stays), entry 0 removed, saving and loading allowed again,
// FramePhase 0. Returns 1 (the screen changed).
int EndGraphicCommand();

}  // namespace zel
