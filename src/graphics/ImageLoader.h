// The image loader: finds a picture as a loose file in the grp folder or in the
// picture archive, reads it whole, unpacks .dat files and decodes it into an
// image record. Pictures are outside data: every size, count and offset is
// checked; a damaged picture gives the read message and leaves the record
// showing nothing.
#pragma once

#include "app/common.h"
#include "graphics/ImageRecord.h"

namespace zel {

class CArc;

// Capacities of the start-up's shared buffers and the largest picture block.
constexpr DWORD kLoadBufferSize = 800 * 600 * 4 * 32 + 2048;  // receives a whole picture file
constexpr DWORD kPackedBufferSize = 0x400000;                 // receives a .dat before unpacking
constexpr DWORD kMaxImageBytes = 800 * 600 * 4 * 32;          // pixel blocks of one record

// What the loader takes from the game start-up, set once there.
struct CImageLoaderEnv {
  // The whole-file work buffer and the packed buffer with their capacities.
  // Null: the loader makes blocks of the file's size itself, within the
  // capacities above.
  BYTE* pLoadBuffer = nullptr;
  DWORD dwLoadBufferSize = 0;
  BYTE* pPackedBuffer = nullptr;
  DWORD dwPackedBufferSize = 0;
  // ProgramDir (CP932, no trailing '\'); null or empty: the game folder.
  const char* pszProgramDir = nullptr;
  // The colour filter in force (MonoMode), 0 none; null: none.
  const int* pnColorFilter = nullptr;
  // The game object's BMP writer for ExportImageAsBmp: 1 when the file exists.
  int (*pfnWriteBmpFile)(const char* fileName, const BYTE* bytes, DWORD size) = nullptr;
};
void SetImageLoaderEnv(const CImageLoaderEnv& env);
const CImageLoaderEnv& GetImageLoaderEnv();

// Record modes of the callers: 0 windows, 1 sprites, 3 buttons; 6 makes the
// picture an 800 x 600 rule plane.
constexpr int kImageModeRule = 6;

// Loads picture `name` into the record. Candidates NAME.abm, NAME.bmp, NAME.dat
// (a name with '.' only itself), first as loose files "ProgramDir\GRP\...",
// then, when none exists, as archive entries. filter 1 applies the colour
// filter in force; promote 1 turns an 8-bit .bmp into 32-bit pixels.
// 1 when loaded. A missing picture shows the open message and leaves the record
// as it was; an unreadable or damaged one the read message and empties its name.
int LoadImageRecord(CImageRecord* rec, const char* name, int mode, CArc* archive, int filter, int promote);

// The decoding steps on a whole file image in memory: 1, or 0 for a picture
// that is damaged or not of a kind the mode takes (the record's name is then
// emptied; its blocks stay consistent with its format and size).
int DecodeImageFile(CImageRecord* rec, const BYTE* file, size_t size, int mode, int promote);

// Finds the picture as the loader does (.abm then .bmp, loose then archive, no
// .dat) and hands its bytes unchanged to the BMP writer under the candidate's
// name. The writer's answer, or 0.
int ExportImageAsBmp(const char* name, CArc* archive);

}  // namespace zel
