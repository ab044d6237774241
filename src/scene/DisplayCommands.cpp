// btn, spr, ch, bg and gg: the set buttons, sprites, background and gauges.
#include "scene/DisplayCommands.h"

#include <cstring>

#include "graphics/ImageLoader.h"
#include "graphics/ImageRecord.h"
#include "scene/DisplayTables.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"
#include "script/ScriptText.h"

namespace zel {

namespace {

const char kBtnNumberMessage[] = "btn コマンドのボタン番号指定が間違っています。";
const char kChNumberMessage[] = "ch コマンドのスプライト指定が間違っています。";
const char kGgNumberMessage[] = "gg コマンドのゲージ番号指定が間違っています。";

constexpr int SUB_SIZE = 1;
constexpr int SUB_POS = 2;

// Runs fn on object n of the table, or on every object from `first` on for -1.
// false when n is not in the table.
template <class T, class Fn>
bool ForObjects(T** table, int n, int first, Fn fn) {
  // With no table the count is 0, so -1 runs fn on nothing and still returns true: no number fault
  // follows. A plain number ignores `first`, which is how ch 0 reaches the background.
  if (n == -1) {
    int count = TableCount(table);
    for (int i = first; i < count; ++i) fn(table[i]);
    return true;
  }
  T* rec = TableEntry(table, n);
  if (!rec) return false;
  fn(rec);
  return true;
}

void SizeFault(const char* command) {
  ScriptFaultF(kCapDebug, "%s コマンドのサイズ指定が間違っています。", command);
}

}  // namespace

int BoundTableCount(const char* command, int n) {
  // Only the upper limit is handled here; a negative n comes back unchanged, so callers test for
  // it beforehand.
  if (n <= kMaxTableCount) return n;
  ScriptFaultF(kCapDebug, "%s コマンドの数指定 %d は大きすぎます。%d 個まで作られます。", command, n,
               kMaxTableCount);
  return kMaxTableCount;
}

void BoundPictureName(const char* name, char* out) {
  if (!CopyTextBounded(out, kImageNameSize, name))
    ScriptFaultF(kCapDebug, "画像名 %s は長すぎます。先頭の%dバイトだけが使われます。", name,
                 kImageNameSize - 1);
}

bool ReplaceImageBlocks(CImageRecord* rec, int w, int h, bool alpha) {
  // The sides are stored as SHORT, hence the 0x7FFF limit. A zero side is accepted.
  if (w < 0 || h < 0 || w > 0x7FFF || h > 0x7FFF) return false;
  // Computed in 64 bits because 32767 x 32767 x 4 is 4294705156, more than a signed int holds. The
  // byte limit is tested before the value is narrowed to DWORD.
  uint64_t pixels = uint64_t(w) * uint64_t(h);
  if (pixels * 4 > kMaxImageBytes) return false;
  BYTE* block = AllocImageBlock(DWORD(pixels * 4));
  BYTE* palette = AllocImageBlock(kPaletteBlockSize);
  BYTE* plane = alpha ? AllocImageBlock(DWORD(pixels)) : nullptr;
  // Every new block is obtained before an old one is freed, so running out of memory leaves the
  // record with its former picture.
  if (!block || !palette || (alpha && !plane)) {
    FreeImageBlock(block);
    FreeImageBlock(palette);
    FreeImageBlock(plane);
    return false;
  }
  FreeImageBlock(rec->pPixels);
  FreeImageBlock(rec->pPalette);
  rec->pPixels = block;
  rec->dwPixelBytes = DWORD(pixels * 4);
  rec->pPalette = palette;
  // Without alpha the record keeps its old plane and byte count, which the format test below takes
  // into account.
  if (alpha) {
    FreeImageBlock(rec->pAlpha);
    rec->pAlpha = plane;
    rec->dwAlphaBytes = DWORD(pixels);
  }
  rec->sWidth = static_cast<SHORT>(w);
  rec->sHeight = static_cast<SHORT>(h);
  // The blocks hold a still picture of the new size; an animation's tables or
  // an alpha plane of the old size no longer match it.
  bool stillFits = rec->cFormat == IMG_INDEXED || rec->cFormat == IMG_RGB || rec->cFormat == IMG_RGBA ||
                   (rec->cFormat == IMG_PALETTE_ALPHA && rec->pAlpha && rec->dwAlphaBytes >= pixels);
  // For example, a palette-alpha picture with a 10000-byte plane resized to 200 x 100 without
  // alpha needs 20000 bytes, so its format is cleared.
  if (!stillFits) rec->cFormat = 0;
  return true;
}

// btn A0 A1 A2 A3.
void CmdBtn() {
  const int a0 = ArgInt(0), a1 = ArgInt(1), a2 = ArgInt(2), a3 = ArgInt(3);
  // A1 decides what A0 means: an object number for size and position, otherwise the count for a
  // new table. A count of 0 is valid and makes an empty table.
  if (a1 != SUB_SIZE && a1 != SUB_POS) {
    if (a0 < 0) {
      ScriptFault(kCapDebug, kBtnNumberMessage);
      return;
    }
    CreateButtonTable(BoundTableCount("btn", a0));
    return;
  }
  // Failures are gathered over the whole walk, so btn -1 tries each button and reports a bad size
  // once.
  bool bad = false;
  bool found = ForObjects(ButtonTable, a0, 0, [&](CButtonRecord* b) {
    if (a1 == SUB_SIZE)
      bad |= !ReplaceImageBlocks(&b->image, a2, a3, false);
    else
      SetImageRecordPos(&b->image, a2, a3, b->image.cStripFrames);
  });
  if (!found) ScriptFault(kCapDebug, kBtnNumberMessage);
  if (bad) SizeFault("btn");
}

// spr A0.
void CmdSpr() {
  const int a0 = ArgInt(0);
  // A count of 0 or less is ignored without a message and the present sprites stay.
  if (a0 > 0) CreateSpriteTable(BoundTableCount("spr", a0));
}

// ch A0 A1 A2 A3: 0 the background, -1 every sprite from 1 on.
void CmdCh() {
  const int a0 = ArgInt(0), a1 = ArgInt(1), a2 = ArgInt(2), a3 = ArgInt(3);
  // Sprite 0 is the background, so at least one more entry must exist; until then even ch 0 is
  // refused.
  if (TableCount(SpriteTable) < 2) {
    ScriptFault(kCapDebug, kChNumberMessage);
    return;
  }
  bool bad = false;
  bool found = ForObjects(SpriteTable, a0, 1, [&](CImageRecord* r) {
    switch (a1) {
      case SUB_SIZE:
        bad |= !ReplaceImageBlocks(r, a2, a3, true);
        break;
      case SUB_POS:
        SetImageRecordPos(r, a2, a3, r->cStripFrames);
        break;
      case 4:
        // A value outside 0 to 3 selects 0 instead of being refused; the next two sub-commands
        // fall back to 0 in the same way.
        r->cKind = static_cast<signed char>(a2 >= 0 && a2 <= 3 ? a2 : 0);
        break;
      case 5:
        r->cDrawMode = static_cast<signed char>(a2 >= 0 && a2 <= 3 ? a2 : 0);
        break;
      case 6:
        r->bAnchor = BYTE(a2 == 1 || a2 == 2 ? a2 : 0);
        break;
      default:
        break;
    }
  });
  if (!found) ScriptFault(kCapDebug, kChNumberMessage);
  if (bad) SizeFault("ch");
}

// bg A0 A1 A2 A3: sprite 0; A0 is not read.
void CmdBg() {
  const int a1 = ArgInt(1), a2 = ArgInt(2), a3 = ArgInt(3);
  CImageRecord* bg = GetSpriteRecord(0);
  // Before spr has made a table there is no background, and the command ends without a message.
  if (!bg) return;
  if (a1 == SUB_SIZE) {
    if (!ReplaceImageBlocks(bg, a2, a3, false)) SizeFault("bg");
  } else if (a1 == SUB_POS) {
    SetImageRecordPos(bg, a2, a3, bg->cStripFrames);
  }
}

// gg A0 A1 A2 A3: arguments that are not integers count as 0.
void CmdGg() {
  // The type is tested before the value is read, so a missing size or position argument acts as 0.
  auto arg = [](int k) { return ArgType(k) == ARG_INT ? ArgInt(k) : 0; };
  const int a0 = arg(0), a1 = arg(1), a2 = arg(2), a3 = arg(3);
  // Only 1 to 8 address existing gauges; any other A1 replaces the whole table with A0 new ones.
  if (a1 < 1 || a1 > 8) {
    if (a0 < 0) {
      ScriptFault(kCapDebug, kGgNumberMessage);
      return;
    }
    CreateGaugeTable(BoundTableCount("gg", a0));
    return;
  }
  bool found = ForObjects(GaugeTable, a0, 0, [&](CGaugeRecord* g) {
    switch (a1) {
      case 1:
        g->sWidth = static_cast<SHORT>(a2);
        g->sHeight = static_cast<SHORT>(a3);
        break;
      case 2:
        g->sX = static_cast<SHORT>(a2);
        g->sY = static_cast<SHORT>(a3);
        break;
      case 3:
        g->cPercent = static_cast<signed char>(a2);
        break;
      case 4:
        g->sMaximum = static_cast<SHORT>(a2);
        break;
      case 5:
        g->sDirection = static_cast<SHORT>(a2);
        break;
      case 6:
        // The colour is packed as 0xRRGGBB: 0xFF8040 gives red 255, green 128 and blue 64.
        g->bRed = BYTE(uint32_t(a2) >> 16);
        g->bGreen = BYTE(uint32_t(a2) >> 8);
        g->bBlue = BYTE(a2);
        break;
      case 7:
        g->sValue = static_cast<SHORT>(a2);
        break;
      case 8:
        // A2 is a percentage of the maximum held now, so sub-command 4 has to come first. With
        // maximum 150, 33 percent gives 49, the fraction being dropped. A later change of maximum
        // does not recompute the value.
        g->sValue = static_cast<SHORT>(int64_t(g->sMaximum) * a2 / 100);
        break;
    }
  });
  if (!found) ScriptFault(kCapDebug, kGgNumberMessage);
}

}  // namespace zel
