// The pictures behind the name window and the text cells: reading a file of
// the picture folder whole, the view onto the screen they are drawn into, and
// the 32-bit picture a file's headers give the size of.
#pragma once

#include <vector>

#include "app/common.h"
#include "platform/gdi.h"

namespace zel {

class CBuffer;

// Name-window and cell pictures are small; larger headers are refused.
constexpr int kMaxCellPictureSide = 4096;

// The loose file "ProgramDir\grp\name" whole. False when it is missing, empty,
// over 64 MiB or cannot be read.
bool ReadLooseGrpFile(const char* name, std::vector<BYTE>* out);
// The entry of that name in the picture archive whole, with the same bounds.
bool ReadArchivedGrpFile(const char* name, std::vector<BYTE>* out);
// Reads a picture of the picture folder whole: the loose file
// "ProgramDir\grp\name", else the entry of that name in the picture archive.
// False when neither exists or a read fails.
bool ReadGrpFileWhole(const char* name, std::vector<BYTE>* out);

// Attaches the view to the screen's pixels, with the application's MMX flag.
void AttachCellTarget(CBuffer* target, BYTE* pixels, int width, int height, int bitCount);
// Takes the file and information headers from the start of file and makes the
// 32-bit heap picture of their size in place of *picture. False when the file
// is shorter than the headers (nothing is taken), or when the size is refused
// or the picture cannot be made: then surfaceFailed is shown (owned by window)
// and the old picture stays.
bool MakeCellPicture(HWND window, const std::vector<BYTE>& file, const char* surfaceFailed,
                     BITMAPFILEHEADER* fileHeader, BITMAPINFOHEADER* infoHeader, CBuffer** picture);
// Destroys and frees a picture made by MakeCellPicture (null: nothing).
void FreeCellPicture(CBuffer* picture);

}  // namespace zel
