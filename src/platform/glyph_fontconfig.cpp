// fontconfig behind the font calls: the program's own configuration (the
// system's rules and fonts plus our alias rules), face matching and the list of
// Japanese faces.
#include "platform/glyph_fontconfig.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/text.h"

namespace plat::glyphcfg {
namespace {

// The configuration is built once and kept for the whole process; it is not
// made fontconfig's current one, so toolkits keep theirs.
struct Config {
  std::mutex lock;
  FcConfig* config = nullptr;
  bool tried = false;
  bool warnedNoJapanese = false;
};

Config& TheConfig() {
  static Config* c = new Config;  // lives for the whole process
  return *c;
}

FcConfig* GetConfigLocked(Config& c) {
  if (c.tried) return c.config;
  c.tried = true;
  FcConfig* config = FcInitLoadConfig();
  if (!config) {
    std::fprintf(stderr, "zel: fontconfig could not load its configuration; no text can be drawn\n");
    return nullptr;
  }
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(AliasRules()), FcTrue))
    std::fprintf(
        stderr,
        "zel: our font alias rules were refused; Windows face names fall back to any Japanese font\n");
  if (!FcConfigBuildFonts(config)) {
    std::fprintf(stderr, "zel: fontconfig could not list the fonts; no text can be drawn\n");
    FcConfigDestroy(config);
    return nullptr;
  }
  c.config = config;
  return config;
}

bool IsJapanese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch || !langs) return false;
  return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

bool IsFixedPitch(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) != FcResultMatch) return false;
  return spacing >= FC_DUAL;
}

// A canonical path, so that links to the same file (the distribution's
// fonts-japanese-gothic.ttf) give the same face.
std::string CanonicalPath(const char* path) {
  char buf[PATH_MAX];
  if (realpath(path, buf)) return buf;
  return path;
}

// Matches a pattern; null when fontconfig has no font for it.
FcPattern* Match(FcConfig* config, const char* familyUtf8, int weight, bool italic) {
  FcPattern* pat = FcPatternCreate();
  if (!pat) return nullptr;
  if (familyUtf8 && *familyUtf8)
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8));
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight >= 600 ? 700 : 400));
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  if (font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) {
      FcPatternDestroy(font);
      font = nullptr;
    }
  }
  return font;
}

void Fill(FcPattern* font, FaceFile* out) {
  FcChar8* file = nullptr;
  FcPatternGetString(font, FC_FILE, 0, &file);
  out->path = CanonicalPath(reinterpret_cast<const char*>(file));
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  out->index = index;
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  out->bold = weight >= FC_WEIGHT_DEMIBOLD;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  out->italic = slant != FC_SLANT_ROMAN;
  out->fixedPitch = IsFixedPitch(font);
  out->japanese = IsJapanese(font);
}

// The name a face is offered under: its Japanese family name where it has one.
std::string OfferedName(FcPattern* font) {
  FcChar8* first = nullptr;
  for (int i = 0;; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, i, &family) != FcResultMatch) break;
    if (!first) first = family;
    FcChar8* lang = nullptr;
    if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(lang), "ja") == 0)
      return reinterpret_cast<const char*>(family);
  }
  return first ? reinterpret_cast<const char*>(first) : "";
}

// A name usable as a LOGFONT face: converts losslessly and fits 31 bytes.
bool FitsFaceField(const std::string& utf8, std::string* cp932) {
  bool lossless = true;
  *cp932 = Utf8ToCp932(utf8, &lossless);
  return lossless && !cp932->empty() && cp932->size() < 32;
}

}  // namespace

bool FindFaceFile(const std::string& faceCp932, int weight, bool italic, FaceFile* out) {
  Config& c = TheConfig();
  std::lock_guard<std::mutex> guard(c.lock);
  FcConfig* config = GetConfigLocked(c);
  if (!config) return false;
  std::string family = Cp932ToUtf8(faceCp932);
  FcPattern* font = Match(config, family.c_str(), weight, italic);
  if (font && !IsJapanese(font)) {
    // The name was matched by a face without Japanese: take a Japanese one.
    FcPattern* japanese = Match(config, "", weight, italic);
    if (japanese && IsJapanese(japanese)) {
      FcPatternDestroy(font);
      font = japanese;
    } else if (japanese) {
      FcPatternDestroy(japanese);
    }
  }
  if (!font) return false;
  Fill(font, out);
  FcPatternDestroy(font);
  if (!out->japanese && !c.warnedNoJapanese) {
    c.warnedNoJapanese = true;
    std::fprintf(stderr,
                 "zel: no Japanese font is installed; Japanese text will not be drawn "
                 "(install fonts-ipafont-gothic)\n");
  }
  return true;
}

std::vector<FaceEntry> ListFaces() {
  std::vector<FaceEntry> faces;
  Config& c = TheConfig();
  std::lock_guard<std::mutex> guard(c.lock);
  FcConfig* config = GetConfigLocked(c);
  if (!config) return faces;

  // The Windows names first, when they resolve to a Japanese face.
  for (const AliasName& alias : AliasNames()) {
    FcPattern* font = Match(config, alias.utf8, 400, false);
    if (!font) continue;
    bool japanese = IsJapanese(font);
    FcPatternDestroy(font);
    std::string name;
    if (japanese && FitsFaceField(alias.utf8, &name)) faces.push_back({name, alias.fixedPitch});
  }

  // Then every installed Japanese face, by name.
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, FC_LANG, nullptr);
  FcFontSet* set = FcFontList(config, pat, objects);
  std::vector<FaceEntry> installed;
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      if (!IsJapanese(font)) continue;
      std::string name;
      if (!FitsFaceField(OfferedName(font), &name) || name[0] == '@') continue;
      bool fixed = IsFixedPitch(font);
      auto same = [&](const FaceEntry& e) { return e.name == name; };
      auto it = std::find_if(installed.begin(), installed.end(), same);
      if (it == installed.end())
        installed.push_back({name, fixed});
      else
        it->fixedPitch = it->fixedPitch || fixed;
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pat);
  std::sort(installed.begin(), installed.end(),
            [](const FaceEntry& a, const FaceEntry& b) { return a.name < b.name; });
  for (const FaceEntry& e : installed) {
    bool dup = std::any_of(faces.begin(), faces.end(), [&](const FaceEntry& f) { return f.name == e.name; });
    if (!dup) faces.push_back(e);
  }
  return faces;
}

}  // namespace plat::glyphcfg
