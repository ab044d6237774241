// mono, readal, chon, choff, bgon, bgoff, cgon, cgoff and bmp: the colour
// filter, the read-text colour, the character sprites, the background and the
// event pictures, and the BMP export.
#include <cstring>

#include "graphics/ImageLoader.h"
#include "graphics/ImageRecord.h"
#include "graphics/ImageRecordFilter.h"
#include "graphics/VirtualScreen.h"
#include "scene/DisplayCommands.h"
#include "scene/DisplayTables.h"
#include "scene/ShowHide.h"
#include "scene/ShowHideLinks.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptText.h"

namespace zel {

int32_t MonoMode = 0;
uint32_t FillColor = 0;

namespace {

const char kChonMessage[] = "chonコマンドに不正な引数が渡されました。";
const char kBgonMessage[] = "bgonコマンドに不正な引数が渡されました。";
const char kCgonMessage[] = "cgonコマンドに不正な引数が渡されました。";
const char kBmpMessage[] = "bmpコマンドに不正な引数が渡されました。";

// The scene as last composed becomes the old side of the next transition.
void SettleComposedScene() { vsCopyRect(0, 799, 0, 599, 0, 0, ComposeScreen, SettledScreen); }

// Step 1 of every hide: a shown format-1 or format-3 animation keeps moving in
// ComposeScreen, so the transition must start from that picture.
void SettleBeforeHide() {
  const ShowHideLinks& links = ShowHideServices();
  if (links.HasVisibleSprite(-3) || links.HasVisibleSprite(-4)) SettleComposedScene();
}

// A sprite or background picture: at its own size, with the colour filter in
// force and 8-bit pictures made 32-bit.
void LoadScenePicture(CImageRecord* rec, const char* name, int mode) {
  char bounded[kImageNameSize];
  BoundPictureName(name, bounded);
  LoadImageRecord(rec, bounded, mode, ShowHideServices().GetGrpArchive(), 1, 1);
}

// The CG gallery counts the picture as seen once the global integer named
// after it exists; global.dat is rewritten at once.
void MarkEventPictureSeen(const char* name) {
  const int32_t one = 1;
  if (CScriptNode* var = FindNode(name, &GlobalVarList))
    SetNodeValue(var, NODE_INT, &one);
  else
    AppendNode(&GlobalVarList, name, NODE_INT, &one, nullptr);
  ScriptServices().SaveGlobalVars();
}

// The rest of the interpreter's text line is not run after cgon's fault.
void SkipRestOfTextLine() {
  char* start = RootScriptFrame.m_pTextCursor;
  if (!start) return;
  const char* p = start;
  SkipToLineEnd(&p);
  RootScriptFrame.m_pTextCursor = start + (p - start);
}

void ShowBackground(bool eventPicture) {
  if (ShowHideServices().HasVisibleSprite(0)) SettleComposedScene();
  if (ArgType(0) != ARG_STRING) {
    ScriptFault(kCapDebug, eventPicture ? kCgonMessage : kBgonMessage);
    if (eventPicture) SkipRestOfTextLine();
    return;
  }
  CImageRecord* bg = GetSpriteRecord(0);
  if (bg) LoadScenePicture(bg, ArgText(0), 0);
  if (eventPicture) MarkEventPictureSeen(ArgText(0));
  if (bg) SetImageRecordPos(bg, ArgInt(1), ArgInt(2), bg->cStripFrames);
  FillColor = 0;
}

}  // namespace

int ResolveSpriteX(int x, int anchor, int width) {
  if (x == kPosLeft)
    x = 200;
  else if (x == kPosCenter)
    x = 400;
  else if (x == kPosRight)
    x = 599;
  if (anchor == 1)
    x -= width / 2;
  else if (anchor == 2)
    x -= width;
  return x;
}

void ShowCharacterSprite(int n, const char* name, int x, int y, int stripFrame, int stripFrames) {
  CImageRecord* rec = GetSpriteRecord(n);
  if (!rec) return;
  if (rec->cKind == 3) {
    HideCharacterSprite(n);
    return;
  }
  if (ShowHideServices().HasVisibleSprite(n)) SettleComposedScene();
  LoadScenePicture(rec, name, 1);
  SetImageRecordPos(rec, ResolveSpriteX(x, rec->bAnchor, rec->sWidth), y, stripFrames);
  rec->cStripFrame = static_cast<signed char>(stripFrame & 0xFF);
}

void HideCharacterSprite(int n) {
  SettleBeforeHide();
  if (n != -1) {
    if (CImageRecord* rec = GetSpriteRecord(n)) rec->szName[0] = 0;
    return;
  }
  const int count = TableCount(SpriteTable);
  for (int i = 1; i < count; ++i)
    if (SpriteTable[i] && SpriteTable[i]->cKind == 0) SpriteTable[i]->szName[0] = 0;
}

void HideBackground() {
  SettleBeforeHide();
  if (CImageRecord* bg = GetSpriteRecord(0)) bg->szName[0] = 0;
}

void ApplyColorFilterAll(int n) {
  const int count = TableCount(SpriteTable);
  for (int i = 0; i < count; ++i)
    if (SpriteTable[i]) ApplyColorFilter(SpriteTable[i], n);
}

void CmdMono() {
  // Wrapping arithmetic: the largest integer gives a filter number like any other.
  MonoMode = static_cast<int32_t>(static_cast<uint32_t>(ArgInt(0)) + 1u);
  if (MonoMode != 0) ApplyColorFilterAll(MonoMode);
}

void CmdReadal() { ShowHideServices().SetReadColorOption(ArgInt(0) != 0 ? 1 : 0); }

void CmdChon() {
  if (ArgType(1) != ARG_STRING || !GetSpriteRecord(ArgInt(0))) {
    ScriptFault(kCapDebug, kChonMessage);
    return;
  }
  ShowCharacterSprite(ArgInt(0), ArgText(1), ArgInt(2), ArgInt(3), ArgInt(4), ArgInt(5));
}

void CmdChoff() { HideCharacterSprite(ArgInt(0)); }
void CmdBgon() { ShowBackground(false); }
void CmdBgoff() { HideBackground(); }
void CmdCgon() { ShowBackground(true); }
void CmdCgoff() { HideBackground(); }

void CmdBmp() {
  if (ArgType(0) != ARG_STRING) {
    ScriptFault(kCapDebug, kBmpMessage);
    return;
  }
  ExportImageAsBmp(ArgText(0), ShowHideServices().GetGrpArchive());
}

}  // namespace zel
