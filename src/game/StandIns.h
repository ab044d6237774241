// Stand-ins for the parts of the engine that the game object and the story
// screen call and that do not exist yet: the sound player, the movie player,
// the backlog and the program modes. Each keeps the name its real part will
// have, in namespace standin so that nothing clashes when that part arrives;
// each does the least that keeps start-up, the story, the main loop and
// shut-down sound. When a part lands, its callers drop the "standin::" and its
// entry here goes. The game's start-up points the tables of the other parts at
// them (SceneLinkInstall.cpp).
#pragma once

#include "app/common.h"

namespace zel {

class CZelBase;

namespace standin {

// ---- Sound and movie -----------------------------------------------------------
// The sound player: 1 when sound is available (never, until it exists).
int InitSoundPlayer(HWND window);
void ShutdownSoundPlayer();
void CloseAviMovie();
void InitMoviePlayer(HWND window);
// No channel plays: stopping and fading do nothing, the voice channel is idle
// and no voice was started.
void StopSound(int channel);
void UpdateSoundFades();
int IsVoiceChannelIdle();
void ClearCurrentVoiceName();

// ---- Backlog ------------------------------------------------------------------------
// Nothing is logged, the wheel opens nothing, and as the backlog never opens
// its buttons take no click and it has no page to draw.
void AddBacklogText(const char* text);
void DrawBacklogPage(int present);
void OnEventWheel(WPARAM wheel);
int OnBacklogButtonClick(int press);
void OnBacklogVoiceClick();
void CloseBacklog();

// ---- Program modes and the game object's dialogs ------------------------------
// The brand-logo screen: returns at once.
void RunBrandLogo(CZelBase* game);
// The yes/no screen: -1, it cannot run (callers fall back to a message box).
int RunMsgDialog(CZelBase* game, int kind);
// The save screen's comment box.
void CreateCommentBox(HWND window);

}  // namespace standin
}  // namespace zel
