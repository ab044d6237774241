/*
 * Turns a picture name into a decoded image record, or into raw bytes for the BMP writer. Both
 * entry points check the name, build candidate names and read the first one that exists whole into
 * memory; a load then unpacks the third candidate if that was the one found, and decodes. The
 * buffers, program folder, filter value and writer come from one shared environment, which has to
 * be set before the first load that needs them. The bytes read live in a shared buffer or in the
 * call's own LoadBuffers, so pointers to them must not be kept after the call.
 */
#include "graphics/ImageLoader.h"

#include <string>
#include <vector>

#include "app/CArc.h"
#include "app/CFileHandle.h"
#include "app/HuffDecode.h"
#include "graphics/ImageRecordFilter.h"
#include "platform/msgbox.h"
#include "platform/text.h"

namespace zel {

namespace {

CImageLoaderEnv g_env;  // set by the game start-up

const char kBadPicture[] = "不正なグラフィック指定：";
const char kReadErrorCaption[] = "ファイルリードエラー";
const char kOpenErrorCaption[] = "ファイルオープンエラー";

void ShowPictureMessage(const std::string& what, const char* caption) {
  std::string text = kBadPicture + what;
  plat::MessageBoxA(nullptr, text.c_str(), caption, MB_OK);
}

// Script names stay inside the picture folder: no separators, no "..".
// Trail bytes of double-byte characters (which may be 0x5C) are skipped.
bool IsSafePictureName(const char* name) {
  for (size_t i = 0; name[i]; i++) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // A lead byte that ends the string is not skipped as a pair, or the loop would step over the
    // terminating zero.
    if (plat::IsSjisLead(c) && name[i + 1]) {
      i++;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':' || (c == '.' && name[i + 1] == '.')) return false;
  }
  return true;
}

// The load and packed buffers of the start-up, or blocks of the file's size.
struct LoadBuffers {
  std::vector<BYTE> ownLoad, ownPacked;
  // Null means refused, so an empty file still gets one byte of memory. The packed and the load
  // block are separate, which lets a .dat be unpacked from one into the other. A second call for
  // the same kind hands out the same memory again or moves it, so earlier pointers of that kind
  // are then stale.
  BYTE* Get(bool packed, DWORD size) {
    BYTE* shared = packed ? g_env.pPackedBuffer : g_env.pLoadBuffer;
    if (shared)
      return size <= (packed ? g_env.dwPackedBufferSize : g_env.dwLoadBufferSize) ? shared : nullptr;
    if (size > (packed ? kPackedBufferSize : kLoadBufferSize)) return nullptr;
    std::vector<BYTE>& own = packed ? ownPacked : ownLoad;
    own.resize(size ? size : 1);
    return own.data();
  }
  DWORD LoadCapacity() const { return g_env.pLoadBuffer ? g_env.dwLoadBufferSize : kLoadBufferSize; }
};

enum ReadResult { READ_OK, READ_MISSING, READ_FAILED };

std::string LoosePath(const std::string& candidate) {
  std::string dir = g_env.pszProgramDir ? g_env.pszProgramDir : "";
  return dir.empty() ? "GRP\\" + candidate : dir + "\\GRP\\" + candidate;
}

ReadResult ReadLoose(const std::string& path, bool packed, LoadBuffers& bufs, BYTE** data, DWORD* size) {
  CFileHandle file;
  // Only a failed open counts as missing and lets the search go on; later failures end it.
  if (!file.Open(path.c_str(), FILE_MODE_READ)) return READ_MISSING;
  DWORD n = file.GetSize();
  // A full size that does not fit in a DWORD differs from n, so such a file is refused instead of
  // being read in part.
  if (n == 0xFFFFFFFF || file.GetFullSize() != n) return READ_FAILED;
  BYTE* buf = bufs.Get(packed, n);
  if (!buf || file.Read(buf, n) != n) return READ_FAILED;
  *data = buf;
  *size = n;
  return READ_OK;
}

ReadResult ReadEntry(CArc* arc, const std::string& entry, bool packed, LoadBuffers& bufs, BYTE** data,
                     DWORD* size) {
  // Without an archive the entry counts as missing, so loose files alone can serve a load.
  int n = arc ? arc->GetEntrySize(entry.c_str()) : -1;
  if (n < 0) return READ_MISSING;
  BYTE* buf = bufs.Get(packed, static_cast<DWORD>(n));
  if (!buf || arc->ReadEntry(entry.c_str(), buf, static_cast<DWORD>(n)) != n) return READ_FAILED;
  *data = buf;
  *size = static_cast<DWORD>(n);
  return READ_OK;
}

// Finds and reads the first of `count` candidates: the loose files in order,
// then (only when none exists) the archive entries. *slot receives the
// candidate's index; *where what the messages name (the path or the entry).
ReadResult FindAndRead(const std::string* cands, int count, CArc* arc, LoadBuffers& bufs, BYTE** data,
                       DWORD* size, int* slot, std::string* where) {
  for (int i = 0; i < count; i++) {
    if (i && cands[i] == cands[i - 1]) continue;  // a name with '.' is one candidate
    *where = LoosePath(cands[i]);
    // Slot 2 is the .dat candidate and goes to the packed buffer. A name with its own dot is tried
    // as slot 0, so its bytes reach the decoder as they were read.
    ReadResult r = ReadLoose(*where, i == 2, bufs, data, size);
    *slot = i;
    // A candidate that exists but cannot be read ends the search; no later candidate or archive
    // entry replaces it.
    if (r != READ_MISSING) return r;
  }
  // Since the loose files are all tried first, a loose a.dat wins over an archived a.abm.
  for (int i = 0; i < count; i++) {
    if (i && cands[i] == cands[i - 1]) continue;
    *where = cands[i];
    ReadResult r = ReadEntry(arc, cands[i], i == 2, bufs, data, size);
    *slot = i;
    if (r != READ_MISSING) return r;
  }
  return READ_MISSING;
}

void MakeCandidates(const char* name, std::string cands[3]) {
  std::string base = name;
  // A plain byte search is enough: '.' is 0x2E, below the range of Shift-JIS trail bytes.
  if (base.find('.') != std::string::npos) {
    cands[0] = cands[1] = cands[2] = base;
  } else {
    cands[0] = base + ".abm";
    cands[1] = base + ".bmp";
    cands[2] = base + ".dat";
  }
}

}  // namespace

// The struct is copied, but what its pointers lead to stays with the caller and must outlive the
// loads.
void SetImageLoaderEnv(const CImageLoaderEnv& env) { g_env = env; }
const CImageLoaderEnv& GetImageLoaderEnv() { return g_env; }

int LoadImageRecord(CImageRecord* rec, const char* name, int mode, CArc* archive, int filter, int promote) {
  if (!rec || !name) return 0;
  if (!IsSafePictureName(name)) {
    ShowPictureMessage(name, kOpenErrorCaption);
    return 0;
  }
  std::string cands[3];
  MakeCandidates(name, cands);
  LoadBuffers bufs;
  BYTE* data = nullptr;
  DWORD size = 0;
  int slot = 0;
  std::string where;
  ReadResult r = FindAndRead(cands, 3, archive, bufs, &data, &size, &slot, &where);
  if (r == READ_MISSING) {
    ShowPictureMessage(name, kOpenErrorCaption);
    return 0;
  }
  if (r == READ_OK && slot == 2) {  // packed: unpack into the load buffer
    int n = HuffDecodedSize(data, size);
    BYTE* out = n >= 0 ? bufs.Get(false, static_cast<DWORD>(n)) : nullptr;
    n = out ? HuffDecode(out, static_cast<DWORD>(n), data, size) : -1;
    // A refused size or a failed unpack leaves n negative. The data and size set below are then
    // meaningless, but the failed result keeps them from the decoder.
    if (n < 0) r = READ_FAILED;
    data = out;
    size = static_cast<DWORD>(n);
  }
  if (r == READ_OK && !DecodeImageFile(rec, data, size, mode, promote)) r = READ_FAILED;
  if (r != READ_OK) {
    // DecodeImageFile empties the name itself; this also covers read and unpack failures, which do
    // not get that far.
    rec->szName[0] = 0;
    ShowPictureMessage(where, kReadErrorCaption);
    return 0;
  }
  SetImageRecordName(rec, name);
  // The filter value is read anew at each load, so a change affects pictures loaded afterwards.
  int colorFilter = g_env.pnColorFilter ? *g_env.pnColorFilter : 0;
  if (filter == 1 && colorFilter != 0) ApplyColorFilter(rec, colorFilter);
  return 1;
}

int ExportImageAsBmp(const char* name, CArc* archive) {
  if (!name) return 0;
  if (!IsSafePictureName(name)) {
    ShowPictureMessage(name, kOpenErrorCaption);
    return 0;
  }
  std::string cands[3];
  MakeCandidates(name, cands);
  LoadBuffers bufs;
  BYTE* data = nullptr;
  DWORD size = 0;
  int slot = 0;
  std::string where;
  // A count of 2 leaves .dat out, so the bytes need no unpacking.
  ReadResult r = FindAndRead(cands, 2, archive, bufs, &data, &size, &slot, &where);
  if (r == READ_MISSING) {
    ShowPictureMessage(name, kOpenErrorCaption);
    return 0;
  }
  if (r == READ_FAILED) {
    ShowPictureMessage(where, kReadErrorCaption);
    return 0;
  }
  return g_env.pfnWriteBmpFile ? g_env.pfnWriteBmpFile(cands[slot].c_str(), data, size) : 0;
}

}  // namespace zel
