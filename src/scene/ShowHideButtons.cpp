// btnset, btnreset, btnon, btnoff, btnenable, btndisable and rbtn: the set
// buttons of a button wait and the right-click button.
#include "graphics/ImageLoader.h"
#include "graphics/ImageRecord.h"
#include "scene/DisplayCommands.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/ShowHide.h"
#include "scene/ShowHideLinks.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"
#include "script/ScriptText.h"

namespace zel {

namespace {

// The texts as the scripts' authors know them: x and y share the message that
// names the third argument.
const char kBtnsetNumber[] = "btnsetコマンドの第1引数に不正な値が渡されました。";
const char kBtnsetName[] = "btnsetコマンドの第2引数に不正な値が渡されました。";
const char kBtnsetPos[] = "btnsetコマンドの第3引数に不正な値が渡されました。";
const char kBtnsetLabel[] = "btnsetコマンドの第4引数に不正な値が渡されました。";
const char kBtnsetLabelX[] = "btnsetコマンドの第5引数に不正な値が渡されました。";
const char kBtnsetLabelY[] = "btnsetコマンドの第6引数に不正な値が渡されました。";
const char kBtnresetMessage[] = "btnresetコマンドに不正な値が渡されました。";

constexpr BYTE kButtonNormal = 0;
constexpr BYTE kButtonReset = 3;       // ignored by clicks, hover and the redraw
constexpr int kButtonStripFrames = 2;  // normal, hover, pressed

// A slot's integer, or 0 after the message when it holds something else.
int IntArgOr0(int k, const char* message) {
  if (ArgType(k) == ARG_INT) return ArgInt(k);
  ScriptFault(kCapDebug, message);
  return 0;
}
// A slot's text, or the empty text after the message.
const char* TextArgOrEmpty(int k, const char* message) {
  if (ArgType(k) == ARG_STRING) return ArgText(k);
  ScriptFault(kCapDebug, message);
  return "";
}

void ClearButton(CButtonRecord* b) {
  b->image.szName[0] = 0;
  b->szLabel[0] = 0;
  b->image.bState = kButtonReset;
}

template <class Fn>
void ForEachButton(Fn fn) {
  const int count = TableCount(ButtonTable);
  for (int i = 0; i < count; ++i)
    if (ButtonTable[i]) fn(ButtonTable[i]);
}

}  // namespace

// btnset A0 button, A1 picture, A2 x, A3 y, A4 label, A5, A6 label offset.
void CmdBtnset() {
  if (ArgType(0) != ARG_INT) {
    ScriptFault(kCapDebug, kBtnsetNumber);
    return;
  }
  // A number outside the table is as wrong a first argument as a text.
  CButtonRecord* b = GetButtonRecord(ArgInt(0));
  if (!b) {
    ScriptFault(kCapDebug, kBtnsetNumber);
    return;
  }
  // A wrong argument goes on as the empty name or 0, never as a value that was
  // not given; an empty name loads nothing.
  const char* name = TextArgOrEmpty(1, kBtnsetName);
  const int x = IntArgOr0(2, kBtnsetPos);
  const int y = IntArgOr0(3, kBtnsetPos);
  if (name[0]) {
    char bounded[kImageNameSize];
    BoundPictureName(name, bounded);
    LoadImageRecord(&b->image, bounded, 3, ShowHideServices().GetGrpArchive(), 0, 0);
  }
  SetImageRecordPos(&b->image, x, y, kButtonStripFrames);
  b->image.bState = kButtonNormal;

  if (ArgInt(4) == 0) return;  // the first word of A4: no label given
  const char* label = TextArgOrEmpty(4, kBtnsetLabel);
  const int labelX = IntArgOr0(5, kBtnsetLabelX);
  const int labelY = IntArgOr0(6, kBtnsetLabelY);
  if (!label[0]) return;
  CopyTextBounded(b->szLabel, sizeof b->szLabel, label);
  b->sLabelX = static_cast<SHORT>(labelX);
  b->sLabelY = static_cast<SHORT>(labelY);
}

void CmdBtnreset() {
  int n = 0;
  if (ArgType(0) == ARG_INT)
    n = ArgInt(0);
  else
    ScriptFault(kCapDebug, kBtnresetMessage);
  if (n == -1) {
    ForEachButton(ClearButton);
    ShowHideServices().ResetCancelButton();
    return;
  }
  if (CButtonRecord* b = GetButtonRecord(n))
    ClearButton(b);
  else
    ScriptFault(kCapDebug, kBtnresetMessage);
}

void CmdBtnon() {
  auto show = [](CButtonRecord* b) {
    if (b->image.szName[0]) b->image.bState = kButtonNormal;
  };
  const int n = ArgInt(0);
  if (n == -1)
    ForEachButton(show);
  else if (CButtonRecord* b = GetButtonRecord(n))
    show(b);
}

void CmdBtnoff() {
  // The sprites drawn again into ComposeScreen take the buttons off the composition.
  const ShowHideLinks& links = ShowHideServices();
  const int count = TableCount(SpriteTable);
  for (int i = 0; i < count; ++i) {
    CImageRecord* rec = SpriteTable[i];
    if (!rec || !rec->szName[0]) continue;
    if (i == 0)
      links.DrawImageRecord(rec, rec->sX, rec->sY, 1, 0, 0, 255, 1, 1);
    else
      links.DrawImageRecord(rec, rec->sX, rec->sY, 1, rec->cStripFrame, rec->cStripFrames, 255, 1, 1);
  }
  const int n = ArgInt(0);
  if (n == -1)
    ForEachButton(ClearButton);
  else if (CButtonRecord* b = GetButtonRecord(n))
    ClearButton(b);
}

void CmdBtnenable() {
  if (ArgInt(0) != 0) return;
  PendingState = PND_BUTTON;
  if (SkipMode == SKIP_FORBIDDEN) return;
  ChangeSkipMode(SKIP_NORMAL, ShowHideServices().UncheckSkipToChoiceMenu);
}

void CmdBtndisable() { PendingState = PND_NONE; }

void CmdRbtn() { ShowHideServices().SetCancelButton(ArgInt(0)); }

}  // namespace zel
