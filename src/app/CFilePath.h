// A path kept whole and split into drive, directory, name and extension,
// rebuilt from its parts within the 260-character limit of Windows paths.
// Paths are CP932 byte strings; a trail byte 0x5C is not a separator.
#pragma once

#include <string>

#include "app/common.h"

namespace zel {

class CFilePath {
 public:
  CFilePath();
  // The full path set, not split.
  explicit CFilePath(LPCSTR text);
  static CFilePath CFilePathFromString(LPCSTR text) { return CFilePath(text); }

  // Full path = text, then Split.
  void Set(LPCSTR text);
  void Assign(const CFilePath& other);
  void AssignString(const std::string& text);
  // Splits the full path into its four parts (the rules of _splitpath).
  void Split();

  const char* c_str() const { return m_strPath.c_str(); }
  // The part, splitting first when it is empty.
  const char* GetDrive();
  const char* GetExtension();
  // Name without extension, splitting first when it is empty.
  const char* GetNamePart();
  // Drive + directory (split first when the drive is empty).
  const char* GetDir();
  // Name + extension (split first when the name is empty).
  const char* GetFileName();

  // Appends a sub-folder to the directory, then Rebuild.
  BOOL AppendDir(LPCSTR subFolder);
  // Replaces name and extension by those of fileName, then Rebuild.
  BOOL SetFileName(LPCSTR fileName);
  // Replaces the extension ("dat" and ".dat" alike), then Rebuild.
  BOOL SetExtension(LPCSTR extension);
  // The parts become the full path when they make fewer than 261 characters
  // (1); otherwise the full path stays and the parts are split again (0).
  BOOL Rebuild();

  // The split of any path by the same rules (drive, dir, name, ext).
  static void SplitPath(const std::string& path, std::string* drive, std::string* dir, std::string* name,
                        std::string* ext);

 private:
  std::string m_strPath;
  std::string m_strDrive;
  std::string m_strDir;
  std::string m_strName;
  std::string m_strExt;
  std::string m_strResult;
};

}  // namespace zel
