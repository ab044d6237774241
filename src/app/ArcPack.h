// Writer of resource archives (.PKA) for our tools and tests.
//
// Layout: a 273-byte header (reserved word 0, data base, index size, zeros),
// the index of 40-byte entries (32-byte NUL-terminated name, offset from the
// data base, size), then the entry data back to back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

struct ArcPackEntry {
  std::string name;           // at most 31 bytes, unique without regard to ASCII case
  std::vector<uint8_t> data;  // at least one byte
};

// Builds the archive bytes. False (with the reason in *error) for no entries,
// an empty or over-long name, a duplicate name, an empty entry or a file that
// would reach 2 GiB.
bool PackArchive(const std::vector<ArcPackEntry>& entries, std::vector<uint8_t>* out, std::string* error);

}  // namespace zel
