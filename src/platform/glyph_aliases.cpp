// Our fontconfig alias file: the Windows Japanese faces that scripts and the
// settings file name, resolved to Japanese fonts a Linux system has (the IPA
// fonts first, fonts-ipafont-gothic and fonts-ipafont-mincho). It is parsed into
// the program's own fontconfig configuration at start-up; the system's
// configuration is not changed. The text is UTF-8 (u8 literal), as fontconfig
// reads it, whatever the narrow execution character set.
#include "platform/glyph_fontconfig.h"

namespace plat::glyphcfg {
namespace {

const char8_t kRules[] =
    u8R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <!-- Rules run in order: the other names first become the four Windows
       faces, which then expand into installed fonts. -->
  <alias binding="strong">
    <family>MS Gothic</family>
    <prefer><family>ＭＳ ゴシック</family></prefer>
  </alias>
  <alias binding="strong">
    <family>MS PGothic</family>
    <prefer><family>ＭＳ Ｐゴシック</family></prefer>
  </alias>
  <alias binding="strong">
    <family>MS UI Gothic</family>
    <prefer><family>ＭＳ Ｐゴシック</family></prefer>
  </alias>
  <alias binding="strong">
    <family>ＭＳ ＵＩ Gothic</family>
    <prefer><family>ＭＳ Ｐゴシック</family></prefer>
  </alias>
  <alias binding="strong">
    <family>メイリオ</family>
    <prefer><family>ＭＳ Ｐゴシック</family></prefer>
  </alias>
  <alias binding="strong">
    <family>Meiryo</family>
    <prefer><family>ＭＳ Ｐゴシック</family></prefer>
  </alias>
  <alias binding="strong">
    <family>MS Mincho</family>
    <prefer><family>ＭＳ 明朝</family></prefer>
  </alias>
  <alias binding="strong">
    <family>MS PMincho</family>
    <prefer><family>ＭＳ Ｐ明朝</family></prefer>
  </alias>

  <!-- Mincho; gothic when no mincho is installed. -->
  <alias binding="strong">
    <family>ＭＳ 明朝</family>
    <prefer>
      <family>IPAMincho</family>
      <family>IPAexMincho</family>
      <family>Noto Serif CJK JP</family>
      <family>TakaoMincho</family>
    </prefer>
    <accept><family>ＭＳ ゴシック</family></accept>
  </alias>
  <alias binding="strong">
    <family>ＭＳ Ｐ明朝</family>
    <prefer>
      <family>IPAPMincho</family>
      <family>IPAexMincho</family>
      <family>Noto Serif CJK JP</family>
      <family>TakaoPMincho</family>
      <family>IPAMincho</family>
    </prefer>
    <accept><family>ＭＳ Ｐゴシック</family></accept>
  </alias>

  <!-- Gothic: the engine's default face is the fixed-pitch one. -->
  <alias binding="strong">
    <family>ＭＳ ゴシック</family>
    <prefer>
      <family>IPAGothic</family>
      <family>IPAexGothic</family>
      <family>Noto Sans Mono CJK JP</family>
      <family>TakaoGothic</family>
      <family>VL Gothic</family>
    </prefer>
  </alias>
  <alias binding="strong">
    <family>ＭＳ Ｐゴシック</family>
    <prefer>
      <family>IPAPGothic</family>
      <family>IPAexGothic</family>
      <family>Noto Sans CJK JP</family>
      <family>TakaoPGothic</family>
      <family>VL PGothic</family>
      <family>IPAGothic</family>
    </prefer>
  </alias>
</fontconfig>
)";

}  // namespace

const char* AliasRules() { return reinterpret_cast<const char*>(kRules); }

const std::vector<AliasName>& AliasNames() {
  // The Windows faces the font menu offers when they resolve to a Japanese face.
  static const std::vector<AliasName> names = {
      {reinterpret_cast<const char*>(u8"ＭＳ ゴシック"), true},
      {reinterpret_cast<const char*>(u8"ＭＳ 明朝"), true},
      {reinterpret_cast<const char*>(u8"ＭＳ Ｐゴシック"), false},
      {reinterpret_cast<const char*>(u8"ＭＳ Ｐ明朝"), false},
  };
  return names;
}

}  // namespace plat::glyphcfg
