/*
 * Keeps a full path beside its four parts. Setters replace the path and split it; editors change
 * the parts and let Rebuild join them, or restore them from the old path when the result is too
 * long. Getters split on demand, because the text constructor stores only the path.
 */
#include "app/CFilePath.h"

#include "platform/text.h"

namespace zel {
namespace {

constexpr size_t kMaxPathChars = 260;

bool IsSep(char c) { return c == '\\' || c == '/'; }

// True when the string's last character (not a trail byte) is a separator.
bool EndsWithSep(const std::string& s) {
  bool sep = false;
  for (size_t i = 0; i < s.size(); ++i) {
    sep = IsSep(s[i]);
    // The trail byte is skipped without updating sep, so a final double-byte character counts as
    // no separator.
    if (plat::IsSjisLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
  }
  return sep;
}

}  // namespace

CFilePath::CFilePath() { m_strPath.reserve(kMaxPathChars); }

CFilePath::CFilePath(LPCSTR text) : CFilePath() { m_strPath = text ? text : ""; }

void CFilePath::SplitPath(const std::string& path, std::string* drive, std::string* dir, std::string* name,
                          std::string* ext) {
  size_t start = 0;
  if (path.size() >= 2 && path[1] == ':') start = 2;
  // The last separator and the last dot, walking whole characters so that a
  // trail byte 0x5C (as in 0x95 0x5C) is not taken for a backslash.
  size_t lastSep = std::string::npos, lastDot = std::string::npos;
  for (size_t i = start; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (plat::IsSjisLead(c) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (IsSep(char(c))) {
      lastSep = i;
      // A dot before a separator belongs to a directory: "a.b\c" has the name "c" and no
      // extension.
      lastDot = std::string::npos;
    } else if (c == '.') {
      lastDot = i;
    }
  }
  size_t nameStart = lastSep == std::string::npos ? start : lastSep + 1;
  // "C:\data\voice.dat" splits into "C:", "\data\", "voice" and ".dat"; joined in that order the
  // parts give the path again.
  if (drive) *drive = path.substr(0, start);
  if (dir) *dir = path.substr(start, nameStart - start);
  if (lastDot == std::string::npos) {
    if (name) *name = path.substr(nameStart);
    if (ext) ext->clear();
  } else {
    if (name) *name = path.substr(nameStart, lastDot - nameStart);
    if (ext) *ext = path.substr(lastDot);
  }
}

void CFilePath::Set(LPCSTR text) {
  m_strPath = text ? text : "";
  Split();
}

void CFilePath::Assign(const CFilePath& other) {
  m_strPath = other.m_strPath;
  Split();
}

void CFilePath::AssignString(const std::string& text) {
  m_strPath = text;
  Split();
}

void CFilePath::Split() { SplitPath(m_strPath, &m_strDrive, &m_strDir, &m_strName, &m_strExt); }

const char* CFilePath::GetDrive() {
  // A path without a drive is split again on each call, which changes nothing as long as path and
  // parts agree.
  if (m_strDrive.empty()) Split();
  return m_strDrive.c_str();
}

const char* CFilePath::GetExtension() {
  if (m_strExt.empty()) Split();
  return m_strExt.c_str();
}

const char* CFilePath::GetNamePart() {
  if (m_strName.empty()) Split();
  return m_strName.c_str();
}

const char* CFilePath::GetDir() {
  if (m_strDrive.empty()) Split();
  // GetDir and GetFileName share m_strResult, so a call to either one overwrites the text that an
  // earlier pointer refers to.
  m_strResult = m_strDrive + m_strDir;
  return m_strResult.c_str();
}

const char* CFilePath::GetFileName() {
  if (m_strName.empty()) Split();
  m_strResult = m_strName + m_strExt;
  return m_strResult.c_str();
}

// With "save", "C:\game\a.dat" becomes "C:\game\save\a.dat".
BOOL CFilePath::AppendDir(LPCSTR subFolder) {
  if (m_strDir.empty()) Split();
  // An empty directory stays relative rather than gaining a leading backslash.
  if (!m_strDir.empty() && !EndsWithSep(m_strDir)) m_strDir += '\\';
  std::string sub = subFolder ? subFolder : "";
  m_strDir += sub;
  if (!sub.empty() && !EndsWithSep(sub)) m_strDir += '\\';
  return Rebuild();
}

BOOL CFilePath::SetFileName(LPCSTR fileName) {
  // An object not yet split needs its drive and directory filled in here, or Rebuild would join
  // the new name to empty parts.
  if (m_strName.empty()) Split();
  // The null arguments discard any folder in fileName: "sub\x.dat" yields only "x" and ".dat".
  SplitPath(fileName ? fileName : "", nullptr, nullptr, &m_strName, &m_strExt);
  if (!m_strExt.empty() && m_strExt[0] != '.') m_strExt.insert(0, 1, '.');
  return Rebuild();
}

BOOL CFilePath::SetExtension(LPCSTR extension) {
  if (m_strExt.empty()) Split();
  // Null or empty text removes the extension together with its dot.
  m_strExt = extension ? extension : "";
  if (!m_strExt.empty() && m_strExt[0] != '.') m_strExt.insert(0, 1, '.');
  return Rebuild();
}

BOOL CFilePath::Rebuild() {
  std::string s = m_strDrive + m_strDir + m_strName + m_strExt;
  if (s.size() <= kMaxPathChars) {
    m_strPath = s;
    return 1;
  }
  // m_strPath still holds the old path, so splitting it undoes the rejected edit.
  Split();
  return 0;
}

}  // namespace zel
