// The player's persistent options and their file save\system.dat.
//
// system.dat is exactly 323 little-endian words (1292 bytes): words 0-12, the
// font face as a string field from word 13, then FontSize at word k, eleven
// more words, the two per-character arrays, and zero words to the end;
// k = 13 + (L + 4) / 4 for a face name of L bytes (17 for the default face).
#pragma once

#include "app/common.h"
#include "savedata/SaveWords.h"

namespace zel {

constexpr int CHARA_VOICE_SLOTS = 128;
constexpr size_t FONT_FACE_BYTES = 32;  // at most 31 bytes and the terminator
constexpr size_t SYSTEM_DAT_WORDS = 323;
constexpr size_t SYSTEM_DAT_BYTES = SYSTEM_DAT_WORDS * SAVE_WORD_BYTES;
constexpr int FONT_FACE_WORD = 13;

struct SystemSettingsWords {
  int32_t WindowMode;     // 1 windowed with the menu bar, 0 full screen
  int32_t WindowedWidth;  // desktop size to use while windowed
  int32_t WindowedHeight;
  int32_t MusicOn;  // sound switches (1 on)
  int32_t VoiceOn;
  int32_t EffectsOn;
  int32_t NoEffects;    // no screen effects
  int32_t MusicVolume;  // attenuations 0 (full) .. 100 (silent)
  int32_t VoiceVolume;
  int32_t EffectsVolume;
  int32_t TextSpeed;  // 0 slow, 1 normal, 2 fast, 3 instant, 4 page at a time
  int32_t AntiAlias;
  int32_t SkipReadOnly;  // 1 skip read text only
  char FontFace[FONT_FACE_BYTES];
  int32_t FontSize;
  int32_t FadeMusicOut;
  int32_t LowerMusicForVoice;
  int32_t StopVoiceOnClick;
  int32_t VoiceGroupBits;  // bit 0 group-A voices, bit 1 group-B voices
  int32_t AutoAdvance;
  int32_t AutoCharMs;      // 0..1000
  int32_t AutoAddSeconds;  // 0..10
  int32_t AutoMinSeconds;  // 0..100
  int32_t NoWaitWithoutVoice;
  int32_t FilterLevel;  // message-window darkness 0..100
  int32_t CursorMove;   // the cursor glides to buttons
  int32_t CharaVoiceVolume[CHARA_VOICE_SLOTS];
  int32_t CharaVoiceOn[CHARA_VOICE_SLOTS];
  // The text code's working glyph cell width; not kept in the file.
  int32_t TextFontSize;
};

// The process-wide settings, all 0 before the first load.
extern SystemSettingsWords SystemSettings;

// What the defaults take from other subsystems: the desktop size (display
// modes) and the glyph renderer's current cell width.
struct SystemSettingsEnv {
  int32_t desktopWidth;
  int32_t desktopHeight;
  int32_t cellWidth;
};

// The face a new settings file names.
extern const char DEFAULT_FONT_FACE[];

// Fills every word with its default (TextFontSize with the cell width).
void SetDefaultSystemSettings(SystemSettingsWords* s, const SystemSettingsEnv& env);
// The 1292 bytes of the file for these settings.
std::vector<BYTE> EncodeSystemSettings(const SystemSettingsWords& s);
// Reads settings from file bytes: at most 1292 are used, missing words read as
// 0, then every word is brought into its range (sizes outside theirs take the
// value in `defaults`). False, with `s` untouched, when the font face field has
// no terminator within its 32 bytes.
bool DecodeSystemSettings(const BYTE* data, size_t size, const SystemSettingsWords& defaults,
                          SystemSettingsWords* s);
// Brings every word into its range; see DecodeSystemSettings.
void ClampSystemSettings(SystemSettingsWords* s, const SystemSettingsWords& defaults);

// "%s\save\system.dat" with the program folder.
std::string SystemSettingsPath(const char* programDir);

// Start-up: sets the defaults, then reads the file over them, or creates the
// file with the defaults. 1 when the file was read or created; 0 after showing
// "システム情報のロードに失敗しました。" (the defaults stay).
int LoadSystemSettings(const char* programDir, const SystemSettingsEnv& env);
// Shut-down: writes the whole file. 0 after "システム情報のセーブに失敗しました。";
// the previous file is then kept.
int SaveSystemSettings(const char* programDir);
// Rewrites word 0 of the existing file with WindowMode and keeps the rest;
// silent. 0 when there is no file of at least one word or it cannot be written.
int WriteWindowModeSetting(const char* programDir);
// Word 0 of the file, or -1 when it cannot be read.
int ReadWindowModeSetting(const char* programDir);

}  // namespace zel
