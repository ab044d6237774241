// system.dat reader: any bytes give settings inside their ranges that write
// back and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "savedata/SystemSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::SystemSettingsWords defaults;
  zel::SetDefaultSystemSettings(&defaults, {1920, 1080, 10});
  // Starting s as a copy of defaults lets the check after a refusal compare the whole struct, so
  // even a partly applied file shows up.
  zel::SystemSettingsWords s = defaults;
  if (!zel::DecodeSystemSettings(data, size, defaults, &s)) {
    if (std::memcmp(&s, &defaults, sizeof s) != 0) std::abort();  // a refused file changes nothing
    return 0;
  }
  // VoiceGroupBits may hold only bits 0 and 1; the mask also catches negatives, as -1 & ~3 is -4.
  // The memchr requires a terminator inside FontFace itself.
  if (s.TextSpeed < 0 || s.TextSpeed > 4 || s.MusicVolume < 0 || s.MusicVolume > 100 || s.WindowMode < 0 ||
      s.WindowMode > 1 || s.FontSize < 8 || s.FontSize > 128 || (s.VoiceGroupBits & ~3) != 0 ||
      std::memchr(s.FontFace, 0, sizeof s.FontFace) == nullptr)
    std::abort();
  for (int i = 0; i < zel::CHARA_VOICE_SLOTS; ++i)
    if (s.CharaVoiceVolume[i] < 0 || s.CharaVoiceVolume[i] > 100 || s.CharaVoiceOn[i] < 0 ||
        s.CharaVoiceOn[i] > 1)
      std::abort();
  std::vector<uint8_t> again = zel::EncodeSystemSettings(s);
  if (again.size() != zel::SYSTEM_DAT_BYTES) std::abort();
  // t starts from the same defaults as s, so bytes the decoder leaves alone compare equal.
  zel::SystemSettingsWords t = defaults;
  if (!zel::DecodeSystemSettings(again.data(), again.size(), defaults, &t) ||
      std::memcmp(&s, &t, sizeof s) != 0)
    std::abort();
  return 0;
}
