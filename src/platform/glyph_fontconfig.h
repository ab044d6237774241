// Face lookup behind the font calls of glyph.h: fontconfig with our own alias
// rules (glyph_aliases.cpp), private to the platform layer.
#pragma once

#include <string>
#include <vector>

namespace plat::glyphcfg {

struct FaceFile {
  std::string path;  // UTF-8
  int index = 0;
  bool bold = false;        // the face itself is bold
  bool italic = false;      // the face itself is slanted
  bool fixedPitch = false;  // fontconfig spacing mono, dual or cell
  bool japanese = false;    // the face covers Japanese
};

// Finds the font file for a CP932 face name (empty: the default face).
// Unknown names fall back to a Japanese face; when no Japanese face is installed
// the best face fontconfig has is taken and a message goes to stderr once.
// False when fontconfig knows no font at all.
bool FindFaceFile(const std::string& faceCp932, int weight, bool italic, FaceFile* out);

struct FaceEntry {
  std::string name;  // CP932, at most 31 bytes
  bool fixedPitch;
};
// The Japanese faces for the font menu, in a stable order.
std::vector<FaceEntry> ListFaces();

// Our fontconfig rules (UTF-8 XML) and the Windows names they resolve, which
// the face list offers beside the installed faces.
const char* AliasRules();
struct AliasName {
  const char* utf8;
  bool fixedPitch;
};
const std::vector<AliasName>& AliasNames();

}  // namespace plat::glyphcfg
