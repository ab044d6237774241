/*
 * Builds a whole archive image in memory in two passes: the first checks the entries and adds up
 * their sizes, the second fills the buffer. *out is not touched until the checks have passed, so a
 * refused call leaves it as it was. Offsets are stored relative to the data base, as CArc reads
 * them.
 */
#include "app/ArcPack.h"

#include <cstring>

namespace zel {
namespace {

constexpr size_t kHeader = 273;
constexpr size_t kEntry = 40;
constexpr size_t kNameBytes = 32;
constexpr uint64_t kLimit = 0x80000000ull;  // positions and sizes stay below 2 GiB

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool SameFolded(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool PackArchive(const std::vector<ArcPackEntry>& entries, std::vector<uint8_t>* out, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (entries.empty()) return fail("an archive needs at least one entry");
  // Two entries put the data at 273 + 2 * 40 = 353; if the first holds 10 bytes, the second gets
  // offset 10 and lies at position 363.
  uint64_t dataBase = kHeader + kEntry * uint64_t(entries.size());
  uint64_t total = dataBase;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ArcPackEntry& e = entries[i];
    if (e.name.empty() || e.name.size() >= kNameBytes || e.name.find('\0') != std::string::npos)
      return fail("entry name must be 1 to 31 bytes: \"" + e.name + "\"");
    if (e.data.empty()) return fail("entry is empty: " + e.name);
    for (size_t j = 0; j < i; ++j)
      if (SameFolded(entries[j].name, e.name)) return fail("duplicate entry name: " + e.name);
    total += e.data.size();
    // Tested after each addition, so the 32-bit casts in the second pass lose nothing.
    if (total >= kLimit) return fail("archive would reach 2 GiB");
  }
  // The zero fill also supplies the reserved header bytes and each name's terminator and padding,
  // which the copies below do not write.
  out->assign(size_t(total), 0);
  uint8_t* p = out->data();
  Put32(p + 4, uint32_t(dataBase));
  Put32(p + 8, uint32_t(kEntry * entries.size()));
  uint64_t offset = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* rec = p + kHeader + kEntry * i;
    std::memcpy(rec, entries[i].name.data(), entries[i].name.size());
    Put32(rec + 32, uint32_t(offset));
    Put32(rec + 36, uint32_t(entries[i].data.size()));
    std::memcpy(p + dataBase + offset, entries[i].data.data(), entries[i].data.size());
    offset += entries[i].data.size();
  }
  return true;
}

}  // namespace zel
