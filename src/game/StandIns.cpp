/*
 * Does no work and holds no state; the fixed answers steer the callers: 0 for no sound player or a
 * click not taken, -1 for a dialog that cannot run.
 */
#include "game/StandIns.h"

namespace zel::standin {

// ---- Sound and movie ---------------------------------------------------------------

int InitSoundPlayer(HWND) { return 0; }
void ShutdownSoundPlayer() {}
void CloseAviMovie() {}
void InitMoviePlayer(HWND) {}
void StopSound(int) {}
void UpdateSoundFades() {}
// 1 and not 0, since code that waits for a voice to finish would otherwise never see it end.
int IsVoiceChannelIdle() { return 1; }
void ClearCurrentVoiceName() {}

// ---- Backlog ---------------------------------------------------------------------------

void AddBacklogText(const char*) {}
void DrawBacklogPage(int) {}
void OnEventWheel(WPARAM) {}
int OnBacklogButtonClick(int) { return 0; }
void OnBacklogVoiceClick() {}
void CloseBacklog() {}

// ---- Program modes -------------------------------------------------------------------

void RunBrandLogo(CZelBase*) {}
int RunMsgDialog(CZelBase*, int) { return -1; }
void CreateCommentBox(HWND) {}

}  // namespace zel::standin
