// The script commands that make and set up the display tables: wnd (160),
// btn (161), spr (162), ch (163), bg (164), anm (165) and ss (166), which do
// nothing, and gg (167). They read the parsed arguments A0, A1, ... of the
// running command; A1 selects a sub-command (the constants NUM 0, SIZE 1, POS 2,
// TXT 4, FRM 6, FP 7, PP 8, BTN 9, ...), and an object number of -1 means every
// object of the table.
#pragma once

#include "app/common.h"

namespace zel {

struct CImageRecord;

void CmdWnd();
void CmdBtn();
void CmdSpr();
void CmdCh();
void CmdBg();
void CmdGg();

// Table counts from scripts: below 0 (or below 1 where the command needs one)
// is refused by the caller; above kMaxTableCount is cut with a message.
int BoundTableCount(const char* command, int n);
// A picture name for an image record: cut at a character boundary to the
// record's name field, with a message when it was longer.
void BoundPictureName(const char* name, char* out /* kImageNameSize */);
// The size sub-commands: new blocks of w x h x 4 pixel bytes and a palette
// (and an alpha plane of w x h bytes), the size stored in the record so that
// the picture loader reuses the block only for a picture that fits. False, with
// the record unchanged, for a negative or oversized size.
bool ReplaceImageBlocks(CImageRecord* rec, int w, int h, bool alpha);

}  // namespace zel
