// Whole-file reads and safe whole-file writes of the save folder's files.
//
// A write goes to a temporary file beside the target, is flushed, and only a
// complete write is renamed over the old file: a failed or interrupted save
// never loses the previous one.
#pragma once

#include <string>
#include <vector>

#include "app/common.h"

namespace zel {

enum SaveReadResult {
  SAVE_READ_OK = 0,
  SAVE_READ_MISSING = 1,  // no such file
  SAVE_READ_FAILED = 2,   // it exists but cannot be opened, locked or read
};

// "%s\save\%s": a file of the save folder of the program folder.
std::string SaveFolderFile(const char* programDir, const char* name);

// Reads the file's first min(size, maxBytes) bytes into `out`; `fileSize`
// (when given) receives the file's whole size.
SaveReadResult ReadSaveFile(const char* path, size_t maxBytes, std::vector<BYTE>* out,
                            DWORD* fileSize = nullptr);
// The load of a whole file that its owner decodes: a readable file of at most
// maxBytes goes to take (true: its content was taken); a missing file is
// created holding the freshSize bytes of fresh. 1 on success; 0 when the file
// cannot be read, is larger, is refused by take or cannot be created (the
// owner then shows its message).
int LoadWholeSaveFile(const char* path, size_t maxBytes, bool (*take)(const BYTE* data, size_t size),
                      const void* fresh, size_t freshSize);
// True when the file exists (opens for reading).
bool SaveFileExists(const char* path);
// Writes `size` bytes as the whole new content of the file. 1 on success.
int WriteSaveFile(const char* path, const void* data, size_t size);

// Shows a save-data message box over the main window.
void SaveDataMessage(const char* text, const char* caption);

}  // namespace zel
