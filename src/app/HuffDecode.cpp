// Decoding goes by table: the next kTableBits bits of the stream index a table
// that gives the one or two whole codes they begin with (their bytes and bit
// count), or, for a code longer than the table, the inner node reached after
// kTableBits bits, from where the walk goes on bit by bit. Short streams skip
// the table and walk the tree bit by bit.
#include "app/HuffDecode.h"

#include <climits>
#include <cstring>

namespace zel {
namespace {

constexpr int kTableBits = 12;           // 16 KiB of table: stays in the first-level cache
constexpr DWORD kTableMinOutput = 1024;  // below this, building the table costs more than it saves
constexpr int kFirstInner = 256;
constexpr int kNodeLimit = 511;  // inner nodes are 256..510

// Reads the bit stream most significant bit first. Past the end of the source
// it delivers zero bits and counts them, so that a stream that needed them can
// be refused.
struct BitReader {
  const BYTE* p;
  const BYTE* end;
  uint64_t buf = 0;  // unread bits, aligned to the top
  int cnt = 0;       // number of unread bits in buf
  uint64_t pad = 0;  // zero bits supplied past the end

  void Refill() {
    if (end - p >= 8) {
      uint64_t v = 0;
      for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
      buf |= v >> cnt;
      p += (63 - cnt) >> 3;
      cnt |= 56;
    } else {
      while (cnt <= 56) {
        uint64_t byte = 0;
        if (p < end) {
          byte = *p++;
        } else {
          pad += 8;
        }
        buf |= byte << (56 - cnt);
        cnt += 8;
      }
    }
  }
  // True when bits past the end of the source were consumed.
  bool Overrun() const { return pad > uint64_t(cnt); }
};

struct HuffDecoder {
  BitReader in;
  int next = kFirstInner;
  bool bad = false;
  uint16_t zero[kNodeLimit] = {};
  uint16_t one[kNodeLimit] = {};

  int HuffReadBit() {
    if (in.cnt == 0) in.Refill();
    int bit = int(in.buf >> 63);
    in.buf <<= 1;
    --in.cnt;
    return bit;
  }

  int HuffReadBits(int count) {
    int v = 0;
    while (count-- > 0) v = (v << 1) | HuffReadBit();
    return v;
  }

  // One node of the tree in preorder. More than 255 inner nodes cannot be
  // numbered: such a stream is damaged.
  int HuffReadTree() {
    if (bad) return 0;
    if (HuffReadBit()) {
      int node = next++;
      if (node >= kNodeLimit || in.Overrun()) {
        bad = true;
        return 0;
      }
      zero[node] = uint16_t(HuffReadTree());
      one[node] = uint16_t(HuffReadTree());
      return node;
    }
    return HuffReadBits(8);
  }

  int WalkFrom(int node) {
    while (node >= kFirstInner) node = HuffReadBit() ? one[node] : zero[node];
    return node;
  }

  // Single-code entry: node in the low 16 bits, bits consumed above.
  void FillTable(uint32_t* table, int node, uint32_t code, int depth) {
    if (node < kFirstInner || depth == kTableBits) {
      uint32_t e = uint32_t(node) | (uint32_t(depth) << 16);
      int span = 1 << (kTableBits - depth);
      uint32_t* t = table + (code << (kTableBits - depth));
      for (int i = 0; i < span; ++i) t[i] = e;
      return;
    }
    FillTable(table, zero[node], code << 1, depth + 1);
    FillTable(table, one[node], (code << 1) | 1, depth + 1);
  }
};

// Pair-table entry: first byte, second byte, total bits (bits 16..20), count
// of bytes (bit 21 set: two), bit 22 set: a long code whose inner node is in
// the low 16 bits.
constexpr uint32_t kPairTwo = 1u << 21;
constexpr uint32_t kPairLong = 1u << 22;

void BuildPairTable(const uint32_t* single, uint32_t* pairs) {
  const uint32_t mask = (1u << kTableBits) - 1;
  for (uint32_t i = 0; i <= mask; ++i) {
    const uint32_t e1 = single[i];
    const uint32_t len1 = e1 >> 16, node1 = e1 & 0xFFFF;
    if (node1 >= uint32_t(kFirstInner)) {
      pairs[i] = node1 | (len1 << 16) | kPairLong;
      continue;
    }
    const uint32_t e2 = single[(i << len1) & mask];
    const uint32_t len2 = e2 >> 16, node2 = e2 & 0xFFFF;
    if (node2 < uint32_t(kFirstInner) && len1 + len2 <= uint32_t(kTableBits)) {
      pairs[i] = node1 | (node2 << 8) | ((len1 + len2) << 16) | kPairTwo;
    } else {
      pairs[i] = node1 | (len1 << 16);
    }
  }
}

}  // namespace

int HuffDecodedSize(const BYTE* src, DWORD srcLen) {
  if (!src || srcLen < 4) return -1;
  uint32_t n =
      uint32_t(src[0]) | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16) | (uint32_t(src[3]) << 24);
  return n > uint32_t(INT_MAX) ? -1 : int(n);
}

int HuffDecode(BYTE* dst, DWORD dstCap, const BYTE* src, DWORD srcLen) {
  int size = HuffDecodedSize(src, srcLen);
  if (size < 0 || DWORD(size) > dstCap || (size > 0 && !dst)) return -1;
  const DWORD n = DWORD(size);

  HuffDecoder dec;
  dec.in.p = src + 4;
  dec.in.end = src + srcLen;
  const int root = dec.HuffReadTree();
  if (dec.bad || dec.in.Overrun()) return -1;

  if (root < kFirstInner) {  // a single leaf: every code is empty
    if (n) std::memset(dst, root, n);
    return size;
  }

  BYTE* d = dst;
  BYTE* const dEnd = dst + n;
  if (n < kTableMinOutput) {
    while (d < dEnd) *d++ = BYTE(dec.WalkFrom(root));
  } else {
    uint32_t single[1 << kTableBits];
    uint32_t pairs[1 << kTableBits];
    dec.FillTable(single, root, 0, 0);
    BuildPairTable(single, pairs);
    // The hot loop keeps the reader in locals: stores through the byte
    // pointer could alias the reader's fields and force reloads.
    BitReader& in = dec.in;
    uint64_t buf = in.buf;
    int cnt = in.cnt;
    const BYTE* p = in.p;
    const BYTE* const end = in.end;
    while (end - p >= 8 && dEnd - d >= 8) {
      // Eight source bytes at hand: refill without checks, then take four
      // lookups (4 x 12 bits <= 56), each writing one or two bytes.
      uint64_t v = 0;
      for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
      buf |= v >> cnt;
      p += (63 - cnt) >> 3;
      cnt |= 56;
      for (int k = 0; k < 4; ++k) {
        const uint32_t e = pairs[buf >> (64 - kTableBits)];
        const int len = int((e >> 16) & 31);
        buf <<= len;
        cnt -= len;
        if (e & kPairLong) {
          // A long code: finish it bit by bit through the shared reader.
          in.buf = buf;
          in.cnt = cnt;
          in.p = p;
          *d++ = BYTE(dec.WalkFrom(int(e & 0xFFFF)));
          buf = in.buf;
          cnt = in.cnt;
          p = in.p;
          break;
        }
        d[0] = BYTE(e);
        d[1] = BYTE(e >> 8);  // harmless when only one byte counts: at least 8 bytes remain
        d += (e & kPairTwo) ? 2 : 1;
      }
    }
    // The last bytes of the source or of the output: one code at a time.
    in.buf = buf;
    in.cnt = cnt;
    in.p = p;
    while (d < dEnd) {
      if (in.cnt < kTableBits) {
        in.Refill();
        if (in.pad > uint64_t(in.cnt) + 64) return -1;  // long past the end: stop early
      }
      const uint32_t e = single[in.buf >> (64 - kTableBits)];
      const int len = int(e >> 16);
      in.buf <<= len;
      in.cnt -= len;
      int node = int(e & 0xFFFF);
      if (node >= kFirstInner) node = dec.WalkFrom(node);
      *d++ = BYTE(node);
    }
  }
  if (dec.in.Overrun()) return -1;  // the codes ran past the end of the source
  return size;
}

}  // namespace zel
