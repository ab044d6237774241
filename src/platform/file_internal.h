// Shared by the file layer's sources: the objects behind file and find handles
// and the resolution of UTF-8 paths.
#pragma once

#include <string>
#include <vector>

#include "platform/file.h"

namespace plat::fileimpl {

struct FileObject : KernelObject {
  int fd = -1;
  bool canWrite = false;
  ~FileObject() override;
};

// The file object behind a handle, or null when it is not an open file.
FileObject* AsFile(HANDLE handle);

// Resolves an absolute or game-folder-relative UTF-8 path component by
// component without regard to ASCII letter case (see file.h).
bool ResolveUtf8(const std::string& utf8, bool forCreate, std::string* out);
// Splits a UTF-8 path at '/', dropping empty and "." components; false when a
// component is "..".
bool SplitComponents(const std::string& utf8, std::vector<std::string>* parts);
// ASCII letters fold; other bytes compare exactly.
bool FoldEqual(const std::string& a, const std::string& b);
// True for "X:" with an ASCII letter, alone or followed by a separator.
bool IsDriveRoot(const std::string& path);

}  // namespace plat::fileimpl
