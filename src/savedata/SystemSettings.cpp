/*
 * Holds the live settings in SystemSettings and moves them to and from system.dat. Loading first
 * sets the defaults, then decodes the file into a copy, clamps each value and replaces the live
 * settings only if the decode succeeds; a missing file is created from the defaults. Encoding and
 * decoding walk the same two member tables, with the variable-length font face between them, so
 * the table order is the file format. Two further functions touch only the first word, the window
 * mode.
 */
#include "savedata/SystemSettings.h"

#include <cstring>

#include "savedata/SaveFile.h"

namespace zel {

namespace {
// Until the settings file is read, the program runs with the defaults
// (windowed, on an 800 x 600 desktop cell).
SystemSettingsWords StartSettings() {
  SystemSettingsWords s;
  SetDefaultSystemSettings(&s, SystemSettingsEnv{800, 600, 20});
  return s;
}
}  // namespace

// Filled during static initialisation, before any load. DEFAULT_FONT_FACE is defined further down
// but is constant data, so it already holds its text when StartSettings copies it.
SystemSettingsWords SystemSettings = StartSettings();

const char DEFAULT_FONT_FACE[] = "ＭＳ ゴシック";

namespace {

const char kSaveFailed[] = "システム情報のセーブに失敗しました。";
const char kLoadFailed[] = "システム情報のロードに失敗しました。";
const char kSaveCaption[] = "確認";
const char kLoadCaption[] = "エラー";

// Largest windowed desktop and font size taken from a file; anything outside
// falls back to the default, since no nearer value means the same.
constexpr int32_t kMaxDesktopSide = 16384;
// A size of 200 becomes the default size and not 128.
constexpr int32_t kMinFontSize = 8;
constexpr int32_t kMaxFontSize = 128;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Unlike Clamp, this does not move a bad value to the nearest limit: a stored width of 640 gives
// the default width, not 800.
int32_t InRangeOr(int32_t v, int32_t lo, int32_t hi, int32_t fallback) {
  return v < lo || v > hi ? fallback : v;
}

using Word = int32_t SystemSettingsWords::*;

// Words 0-12, in file order.
constexpr Word kHeadWords[13] = {&SystemSettingsWords::WindowMode,     &SystemSettingsWords::WindowedWidth,
                                 &SystemSettingsWords::WindowedHeight, &SystemSettingsWords::MusicOn,
                                 &SystemSettingsWords::VoiceOn,        &SystemSettingsWords::EffectsOn,
                                 &SystemSettingsWords::NoEffects,      &SystemSettingsWords::MusicVolume,
                                 &SystemSettingsWords::VoiceVolume,    &SystemSettingsWords::EffectsVolume,
                                 &SystemSettingsWords::TextSpeed,      &SystemSettingsWords::AntiAlias,
                                 &SystemSettingsWords::SkipReadOnly};

// FontSize and the eleven words after it (k .. k+11), in file order.
constexpr Word kTailWords[12] = {
    &SystemSettingsWords::FontSize,           &SystemSettingsWords::FadeMusicOut,
    &SystemSettingsWords::LowerMusicForVoice, &SystemSettingsWords::StopVoiceOnClick,
    &SystemSettingsWords::VoiceGroupBits,     &SystemSettingsWords::AutoAdvance,
    &SystemSettingsWords::AutoCharMs,         &SystemSettingsWords::AutoAddSeconds,
    &SystemSettingsWords::AutoMinSeconds,     &SystemSettingsWords::NoWaitWithoutVoice,
    &SystemSettingsWords::FilterLevel,        &SystemSettingsWords::CursorMove};

}  // namespace

// Sets every word, so it also works on an uninitialised struct. The values must pass
// ClampSystemSettings, since its fallbacks for the desktop sides and the font size are taken from
// here unchecked.
void SetDefaultSystemSettings(SystemSettingsWords* s, const SystemSettingsEnv& env) {
  std::memset(s, 0, sizeof *s);
  s->WindowMode = 1;
  s->WindowedWidth = env.desktopWidth;
  s->WindowedHeight = env.desktopHeight;
  s->MusicOn = 1;
  s->VoiceOn = 1;
  s->EffectsOn = 1;
  s->NoEffects = 0;
  s->MusicVolume = 55;
  s->VoiceVolume = 0;
  s->EffectsVolume = 50;
  s->TextSpeed = 3;
  s->AntiAlias = 1;
  s->SkipReadOnly = 0;
  // The size includes the terminator, and the memset above has zeroed the rest of the array.
  std::memcpy(s->FontFace, DEFAULT_FONT_FACE, sizeof DEFAULT_FONT_FACE);
  s->FontSize = 20;
  s->FadeMusicOut = 1;
  s->LowerMusicForVoice = 1;
  s->StopVoiceOnClick = 0;
  s->VoiceGroupBits = 3;
  s->AutoAdvance = 0;
  s->AutoCharMs = 50;
  s->AutoAddSeconds = 1;
  s->AutoMinSeconds = 0;
  s->NoWaitWithoutVoice = 0;
  s->FilterLevel = 70;
  s->CursorMove = 1;
  for (int i = 0; i < CHARA_VOICE_SLOTS; ++i) {
    s->CharaVoiceVolume[i] = 0;
    s->CharaVoiceOn[i] = 1;
  }
  // TextFontSize starts from the environment's cell width, whereas FontSize has a fixed default;
  // the two agree only after a file has been decoded.
  s->TextFontSize = env.cellWidth;
}

// The words after the face have no fixed place: a face of 12 bytes takes (12 + 4) / 4 = 4 words,
// so FontSize is word 13 + 4 = 17, while a face of 4 bytes takes 2 and puts it at word 15.
// TextFontSize is not written, because decoding derives it from FontSize.
std::vector<BYTE> EncodeSystemSettings(const SystemSettingsWords& s) {
  CSaveWordWriter w;
  for (Word word : kHeadWords) w.PutInt(s.*word);
  // The cut to FONT_FACE_BYTES - 1 keeps the field within what DecodeSystemSettings accepts, even
  // if the array has lost its terminator.
  w.PutString(s.FontFace, strnlen(s.FontFace, FONT_FACE_BYTES - 1));
  for (Word word : kTailWords) w.PutInt(s.*word);
  for (int i = 0; i < CHARA_VOICE_SLOTS; ++i) w.PutInt(s.CharaVoiceVolume[i]);
  for (int i = 0; i < CHARA_VOICE_SLOTS; ++i) w.PutInt(s.CharaVoiceOn[i]);
  // Fills the file up to its fixed length, whatever the length of the face.
  w.PadTo(SYSTEM_DAT_BYTES);
  return w.Bytes();
}

// Switches, volumes and times go to the nearest limit, while the desktop sides and the font size
// fall back to defaults. Each setting read from the file needs its line here, as the decoder
// stores raw words.
void ClampSystemSettings(SystemSettingsWords* s, const SystemSettingsWords& defaults) {
  s->WindowMode = Clamp(s->WindowMode, 0, 1);
  s->WindowedWidth = InRangeOr(s->WindowedWidth, 800, kMaxDesktopSide, defaults.WindowedWidth);
  s->WindowedHeight = InRangeOr(s->WindowedHeight, 600, kMaxDesktopSide, defaults.WindowedHeight);
  s->MusicOn = Clamp(s->MusicOn, 0, 1);
  s->VoiceOn = Clamp(s->VoiceOn, 0, 1);
  s->EffectsOn = Clamp(s->EffectsOn, 0, 1);
  s->NoEffects = Clamp(s->NoEffects, 0, 1);
  s->MusicVolume = Clamp(s->MusicVolume, 0, 100);
  s->VoiceVolume = Clamp(s->VoiceVolume, 0, 100);
  s->EffectsVolume = Clamp(s->EffectsVolume, 0, 100);
  s->TextSpeed = Clamp(s->TextSpeed, 0, 4);
  s->AntiAlias = Clamp(s->AntiAlias, 0, 1);
  s->SkipReadOnly = Clamp(s->SkipReadOnly, 0, 1);
  s->FontFace[FONT_FACE_BYTES - 1] = 0;
  s->FontSize = InRangeOr(s->FontSize, kMinFontSize, kMaxFontSize, defaults.FontSize);
  s->FadeMusicOut = Clamp(s->FadeMusicOut, 0, 1);
  s->LowerMusicForVoice = Clamp(s->LowerMusicForVoice, 0, 1);
  s->StopVoiceOnClick = Clamp(s->StopVoiceOnClick, 0, 1);
  // A mask and not a clamp, because the two low bits are separate flags: 6 becomes 2, where a
  // clamp to 0..3 would turn both on.
  s->VoiceGroupBits &= 3;
  s->AutoAdvance = Clamp(s->AutoAdvance, 0, 1);
  s->AutoCharMs = Clamp(s->AutoCharMs, 0, 1000);
  s->AutoAddSeconds = Clamp(s->AutoAddSeconds, 0, 10);
  s->AutoMinSeconds = Clamp(s->AutoMinSeconds, 0, 100);
  s->NoWaitWithoutVoice = Clamp(s->NoWaitWithoutVoice, 0, 1);
  s->FilterLevel = Clamp(s->FilterLevel, 0, 100);
  s->CursorMove = Clamp(s->CursorMove, 0, 1);
  for (int i = 0; i < CHARA_VOICE_SLOTS; ++i) {
    s->CharaVoiceVolume[i] = Clamp(s->CharaVoiceVolume[i], 0, 100);
    s->CharaVoiceOn[i] = Clamp(s->CharaVoiceOn[i], 0, 1);
  }
}

bool DecodeSystemSettings(const BYTE* data, size_t size, const SystemSettingsWords& defaults,
                          SystemSettingsWords* s) {
  // The file as a zero-filled block of its full length: missing words read 0.
  BYTE block[SYSTEM_DAT_BYTES] = {};
  // A longer file is cut and a shorter one is accepted. With 20 bytes only words 0 to 4 are real:
  // the volumes read 0, the face is empty, and FontSize reads 0, which is below 8 and so becomes
  // the default.
  if (size > SYSTEM_DAT_BYTES) size = SYSTEM_DAT_BYTES;
  if (size) std::memcpy(block, data, size);

  // Works on a copy so that the early return for a bad face leaves *s as the caller had it.
  SystemSettingsWords r = *s;
  CSaveWordReader in(block, sizeof block);
  DWORD w = 0;
  for (Word word : kHeadWords) {
    in.GetWord(&w);
    r.*word = int32_t(w);
  }
  // A face field longer than the settings hold is not one the program writes.
  if (!in.GetString(r.FontFace, FONT_FACE_BYTES)) return false;
  for (Word word : kTailWords) {
    in.GetWord(&w);
    r.*word = int32_t(w);
  }
  for (int i = 0; i < CHARA_VOICE_SLOTS; ++i) {
    in.GetWord(&w);
    r.CharaVoiceVolume[i] = int32_t(w);
  }
  for (int i = 0; i < CHARA_VOICE_SLOTS; ++i) {
    in.GetWord(&w);
    r.CharaVoiceOn[i] = int32_t(w);
  }
  ClampSystemSettings(&r, defaults);
  // Must follow the clamp, so that it takes the checked size and not the raw word.
  r.TextFontSize = r.FontSize;
  *s = r;
  return true;
}

std::string SystemSettingsPath(const char* programDir) { return SaveFolderFile(programDir, "system.dat"); }

int LoadSystemSettings(const char* programDir, const SystemSettingsEnv& env) {
  SystemSettingsWords defaults;
  SetDefaultSystemSettings(&defaults, env);
  // Set before reading, so that each failure below leaves the program running on complete
  // defaults.
  SystemSettings = defaults;

  std::string path = SystemSettingsPath(programDir);
  std::vector<BYTE> bytes;
  DWORD fileSize = 0;
  switch (ReadSaveFile(path.c_str(), SYSTEM_DAT_BYTES, &bytes, &fileSize)) {
    case SAVE_READ_OK:
      // A face that does not decode ends in the same message as an unreadable file, and the file
      // on disk stays as it is.
      if (DecodeSystemSettings(bytes.data(), bytes.size(), defaults, &SystemSettings)) return 1;
      break;
    // A first run is no error: the defaults are written out, and the message appears only if that
    // write fails.
    case SAVE_READ_MISSING: {
      SystemSettings.VoiceGroupBits |= 3;
      std::vector<BYTE> file = EncodeSystemSettings(SystemSettings);
      if (WriteSaveFile(path.c_str(), file.data(), file.size())) return 1;
      break;
    }
    case SAVE_READ_FAILED:
      break;
  }
  SaveDataMessage(kLoadFailed, kLoadCaption);
  return 0;
}

int SaveSystemSettings(const char* programDir) {
  std::string path = SystemSettingsPath(programDir);
  std::vector<BYTE> file = EncodeSystemSettings(SystemSettings);
  if (WriteSaveFile(path.c_str(), file.data(), file.size())) return 1;
  SaveDataMessage(kSaveFailed, kSaveCaption);
  return 0;
}

// Changes word 0 of the existing file and writes the other bytes back as they were, so settings
// changed in memory but not yet saved stay out of it. It returns 0 without a message and does not
// create a missing file.
int WriteWindowModeSetting(const char* programDir) {
  std::string path = SystemSettingsPath(programDir);
  // The program's own file is 1292 bytes; anything far larger is not one.
  constexpr size_t kMaxBytes = 1 << 20;
  std::vector<BYTE> bytes;
  DWORD fileSize = 0;
  if (ReadSaveFile(path.c_str(), kMaxBytes, &bytes, &fileSize) != SAVE_READ_OK) return 0;
  // Only the first kMaxBytes were read, so writing back a larger file would cut off its end; a
  // file under 4 bytes has no first word to replace.
  if (fileSize > kMaxBytes || bytes.size() < SAVE_WORD_BYTES) return 0;
  StoreLe32(bytes.data(), DWORD(SystemSettings.WindowMode));
  return WriteSaveFile(path.c_str(), bytes.data(), bytes.size());
}

// Reads just the first 4 bytes and leaves SystemSettings untouched. The word is returned as
// stored, not clamped to 0 or 1; -1 stands for a missing, unreadable or too short file.
int ReadWindowModeSetting(const char* programDir) {
  std::string path = SystemSettingsPath(programDir);
  std::vector<BYTE> bytes;
  if (ReadSaveFile(path.c_str(), SAVE_WORD_BYTES, &bytes) != SAVE_READ_OK || bytes.size() < SAVE_WORD_BYTES)
    return -1;
  return int(LoadLe32(bytes.data()));
}

}  // namespace zel
