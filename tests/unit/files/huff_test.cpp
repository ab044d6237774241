/*
 * Checks the Huffman packer and decoder against fixed byte strings, against each other and against
 * two helpers written here. A stream is a four-byte little-endian length, then the tree in
 * preorder, then the codes, with bits taken from the high end of each byte. RefDecoder reads the
 * packer's output on its own, so a mistake shared by packer and decoder does not pass as a good
 * round trip. StreamWriter feeds the decoder trees built by hand, and damaged streams must give -1
 * without a write past the stated capacity.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/HuffDecode.h"
#include "app/HuffEncode.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The decoder exactly as the format describes it, bit by bit down the tree,
// with a bounded source: the oracle for the table-driven one.
struct RefDecoder {
  // Held by reference, so the stream must outlive the decoder.
  const Bytes& src;
  size_t bit = 32;  // stream bits start after the length
  bool over = false;
  // Inner nodes are numbered from 256 up, so a number below 256 is a leaf and also its byte value.
  // At most 255 inner nodes fit, 256 to 510, which is what 256 leaves need.
  int next = 256;
  int zero[511] = {}, one[511] = {};

  explicit RefDecoder(const Bytes& s) : src(s) {}
  int ReadBit() {
    // Past the end every read gives 0 and sets the flag. A 0 means a leaf to Tree(), so its
    // recursion still ends on a cut stream.
    if (bit >= src.size() * 8) {
      over = true;
      return 0;
    }
    int b = (src[bit / 8] >> (7 - bit % 8)) & 1;
    ++bit;
    return b;
  }
  int Tree() {
    if (ReadBit()) {
      int node = next++;
      if (node < 511) {
        // The 0 branch comes first in the stream, so these two calls must stay in this order.
        zero[node] = Tree();
        one[node] = Tree();
        return node;
      }
      return 0;
    }
    int v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 1) | ReadBit();
    return v;
  }
  // Output, the tree's bits and the total bits read.
  Bytes Decode(size_t* treeBits, size_t* totalBits) {
    // Needs at least the four length bytes; they are read without a bounds check.
    uint32_t n = src[0] | (src[1] << 8) | (src[2] << 16) | (uint32_t(src[3]) << 24);
    int root = Tree();
    *treeBits = bit - 32;
    Bytes out;
    for (uint32_t i = 0; i < n && !over; ++i) {
      // When the root is itself a leaf the walk reads no bits: "AAA" is the length, nine tree bits
      // and no codes.
      int node = root;
      while (node >= 256) node = ReadBit() ? one[node] : zero[node];
      out.push_back(uint8_t(node));
    }
    *totalBits = bit - 32;
    return out;
  }
};

// Writes streams by hand, for trees the packer would not make.
struct StreamWriter {
  Bytes out;
  // 8 means the last byte is full, so the first bit opens a new byte and leaves the length bytes
  // alone. Opening bytes only when needed also avoids an empty byte at the end.
  int used = 8;
  explicit StreamWriter(uint32_t n) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  }
  void Bit(int b) {
    if (used == 8) {
      out.push_back(0);
      used = 0;
    }
    if (b) out.back() |= uint8_t(0x80 >> used);
    ++used;
  }
  void Bits(int v, int count) {
    for (int i = count - 1; i >= 0; --i) Bit((v >> i) & 1);
  }
};

// A comb: symbol k (k < 255) has the code 1^k 0, symbol 255 the code 1^255.
Bytes CombStream(const Bytes& data) {
  StreamWriter w(uint32_t(data.size()));
  // Each round writes an inner node whose 0 branch is leaf k; its 1 branch is whatever the next
  // round writes. The leaf for 255 closes the last one, giving 255 * 10 + 9 = 2559 tree bits.
  for (int k = 0; k < 255; ++k) {
    w.Bit(1);
    w.Bit(0);
    w.Bits(k, 8);
  }
  w.Bit(0);
  w.Bits(255, 8);
  for (uint8_t s : data) {
    // Symbol 3 becomes 1110. Symbol 255 has no closing 0, because no inner node is left below it.
    for (int i = 0; i < s; ++i) w.Bit(1);
    if (s < 255) w.Bit(0);
  }
  return w.out;
}

// Returns the decoder's result, the byte count or -1. The output keeps all of cap bytes,
// zero-filled, so a caller with spare capacity must shrink it before comparing.
int Decode(const Bytes& stream, Bytes* out, size_t cap) {
  out->assign(cap, 0);
  return zel::HuffDecode(out->data(), uint32_t(cap), stream.data(), uint32_t(stream.size()));
}

TEST(Huff, FixedVectors) {
  struct Case {
    const char* input;
    Bytes stream;
  };
  // In the ABAC stream the tree takes 29 bits and gives A = 0, B = 10, C = 11. The codes 0 10 0 11
  // follow, 35 bits in all, padded with zeros to five bytes. Empty input still gets a tree, a
  // single leaf of value 0.
  const Case cases[] = {
      {"", {0, 0, 0, 0, 0, 0}},
      {"AAA", {3, 0, 0, 0, 0x20, 0x80}},
      {"ABAC", {4, 0, 0, 0, 0x90, 0x64, 0x22, 0x1A, 0x60}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zel::HuffEncode(B(c.input)), c.stream) << c.input;
    Bytes out;
    EXPECT_EQ(Decode(c.stream, &out, 16), int(strlen(c.input))) << c.input;
    out.resize(strlen(c.input));
    EXPECT_EQ(out, B(c.input));
  }
}

Bytes Repeat(uint8_t v, size_t n) { return Bytes(n, v); }

// The generator's sequence is fixed by the standard, so a seed gives the same bytes on each run.
// Values lie in 0 to symbols - 1.
Bytes Random(size_t n, unsigned seed, int symbols) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = uint8_t(rng() % unsigned(symbols));
  return b;
}

Bytes AllValues(size_t rounds) {
  Bytes b;
  for (size_t r = 0; r < rounds; ++r)
    for (int v = 0; v < 256; ++v) b.push_back(uint8_t(v));
  return b;
}

// Symbol k occurs Fib(k+1) times: the rarest codes grow past 32 bits.
Bytes Fibonacci(int symbols, bool shuffle = true) {
  Bytes b;
  uint64_t a = 1, c = 1;
  for (int k = 0; k < symbols; ++k) {
    // 7 is odd, so k * 7 cut to a byte stays distinct for up to 256 symbols.
    b.insert(b.end(), size_t(a), uint8_t(k * 7));
    uint64_t t = a + c;
    a = c;
    c = t;
  }
  if (shuffle) std::shuffle(b.begin(), b.end(), std::mt19937(5));
  return b;
}

Bytes ScriptText() {
  std::string s;
  for (int i = 0; i < 200; ++i)
    s += "*label" + std::to_string(i) +
         "\r\n\x81\x79\x83\x41\x83\x8A\x83\x58\x81\x7A\x82\xb1\x82\xf1\x82\xc9\x82\xbf"
         "\x82\xcd\x81\x42\r\nbg \"ev01\",0\r\n";
  s += "::END\r\n";
  return B(s);
}

TEST(Huff, RoundTripsAndStreamLength) {
  struct Case {
    const char* what;
    Bytes data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x7F}},
      {"one repeated byte", Repeat('x', 5000)},
      {"two symbols", Random(3000, 1, 2)},
      {"all 256 values", AllValues(1)},
      {"all 256 values, many times", AllValues(40)},
      {"skewed", Fibonacci(20)},
      {"just below the table size", Random(1023, 2, 40)},
      {"at the table size", Random(1024, 3, 40)},
      {"random 1 MiB", Random(1 << 20, 4, 256)},
      {"script text", ScriptText()},
  };
  for (const auto& c : cases) {
    const Bytes stream = zel::HuffEncode(c.data);
    RefDecoder ref(stream);
    size_t treeBits = 0, totalBits = 0;
    // The reference reads the stream first, so a failure here points at the packer and one further
    // down at the decoder.
    EXPECT_EQ(ref.Decode(&treeBits, &totalBits), c.data) << c.what;
    EXPECT_FALSE(ref.over) << c.what;
    // 10 L - 1 tree bits for L leaves; the stream ends in the byte of its last bit.
    size_t distinct = 0;
    bool seen[256] = {};
    for (uint8_t v : c.data) distinct += !seen[v] ? (seen[v] = true, 1) : 0;
    // Empty input and a single repeated byte both get a one-leaf tree.
    const size_t leaves = distinct < 2 ? 1 : distinct;
    // L leaves take 9 bits each and the L - 1 inner nodes one bit each; three leaves give 27 + 2 =
    // 29.
    EXPECT_EQ(treeBits, 10 * leaves - 1) << c.what;
    EXPECT_EQ(stream.size(), 4 + (totalBits + 7) / 8) << c.what;

    Bytes out;
    EXPECT_EQ(Decode(stream, &out, c.data.size()), int(c.data.size())) << c.what;
    EXPECT_EQ(out, c.data) << c.what;
    // One byte too little must be refused. Empty data is left out because its size minus one would
    // wrap around.
    if (!c.data.empty()) {
      EXPECT_EQ(Decode(stream, &out, c.data.size() - 1), -1) << c.what;
    }
    // Extra bytes after the stream are harmless.
    Bytes longer = stream;
    longer.insert(longer.end(), 16, 0xAB);
    EXPECT_EQ(Decode(longer, &out, c.data.size() + 8), int(c.data.size())) << c.what;
    out.resize(c.data.size());
    EXPECT_EQ(out, c.data) << c.what;
  }
}

TEST(Huff, PackerWritesCodesOver32Bits) {
  // 34 symbols in a comb reach depth 33, so a code no longer fits a 32-bit word. The counts add up
  // to about 15 million bytes.
  const Bytes data = Fibonacci(34, false);  // the two rarest symbols get 33-bit codes
  const Bytes stream = zel::HuffEncode(data);
  Bytes out;
  EXPECT_EQ(Decode(stream, &out, data.size()), int(data.size()));
  EXPECT_TRUE(out == data);
}

TEST(Huff, LongCodesOfAHandMadeTree) {
  // Every symbol, the deepest (255 bits) included, through both the bit walk
  // (short output) and the table (long output).
  for (size_t n : {size_t(300), size_t(5000)}) {
    Bytes data = Random(n, unsigned(n), 256);
    // Random data need not contain the two deepest symbols, so they are put in by hand; both have
    // 255-bit codes.
    data[0] = 255;
    data[1] = 254;
    const Bytes stream = CombStream(data);
    Bytes out;
    EXPECT_EQ(Decode(stream, &out, n), int(n));
    EXPECT_EQ(out, data);
  }
}

TEST(Huff, DamagedStreamsFailWithinTheirBuffers) {
  const Bytes abac = {4, 0, 0, 0, 0x90, 0x64, 0x22, 0x1A, 0x60};
  const Bytes big = zel::HuffEncode(Random(100000, 9, 200));
  Bytes tooManyInner(4, 0);
  tooManyInner[0] = 1;
  tooManyInner.insert(tooManyInner.end(), 64, 0xFF);  // 512 '1' bits: more than 255 inner nodes
  Bytes lyingLength = abac;
  // The five padding bits of the last byte still decode as five more A, so 9 bytes come out before
  // the source ends.
  lyingLength[0] = 100;  // the codes run out long before 100 bytes
  // The length is 2147483647 and the tree a single leaf. Such codes take no bits, so the source
  // never runs out and only the capacity check can refuse it.
  Bytes hugeLength = {0xFF, 0xFF, 0xFF, 0x7F, 0x20, 0x80};
  Bytes cutBig(big.begin(), big.begin() + long(big.size() / 2));
  Bytes noTreeEnd = {200, 0, 0, 0, 0xC0};  // inner, inner, then the source ends
  struct Case {
    const char* what;
    Bytes stream;
    size_t cap;
  };
  // Except in the two length cases at the end, the capacity covers any length the stream states,
  // so the failure must come from the stream itself.
  const Case cases[] = {
      {"shorter than the length", {4, 0, 0}, 64},
      {"no tree", {4, 0, 0, 0}, 64},
      {"source ends inside the tree", Bytes(abac.begin(), abac.begin() + 6), 64},
      {"source ends inside the tree 2", noTreeEnd, 256},
      {"more than 255 inner nodes", tooManyInner, 64},
      {"codes run out", lyingLength, 100},
      {"codes run out in a long stream", cutBig, 100000},
      {"length beyond the buffer", abac, 3},
      {"huge length", hugeLength, 1 << 16},
  };
  for (const auto& c : cases) {
    // Guard bytes after the capacity must stay untouched.
    Bytes out(c.cap + 64, 0xEE);
    EXPECT_EQ(zel::HuffDecode(out.data(), uint32_t(c.cap), c.stream.data(), uint32_t(c.stream.size())), -1)
        << c.what;
    for (size_t i = c.cap; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << c.what;
  }
  EXPECT_EQ(zel::HuffDecode(nullptr, 0, nullptr, 0), -1);
  EXPECT_EQ(zel::HuffDecode(nullptr, 10, abac.data(), uint32_t(abac.size())), -1);
  EXPECT_EQ(zel::HuffDecodedSize(abac.data(), 3), -1);
  EXPECT_EQ(zel::HuffDecodedSize(abac.data(), uint32_t(abac.size())), 4);
}

TEST(Huff, NoStateLeaksBetweenCalls) {
  const Bytes a = Random(4000, 11, 30), b = Random(700, 12, 3);
  const Bytes sa = zel::HuffEncode(a), sb = zel::HuffEncode(b);
  Bytes out;
  const Bytes bad = {9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // the tree never ends
  // The second round also runs the first stream after the other one, so each follows a different
  // tree.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Decode(sa, &out, a.size()), int(a.size()));
    EXPECT_EQ(out, a);
    EXPECT_EQ(Decode(bad, &out, 9), -1);  // a failure in between changes nothing
    EXPECT_EQ(Decode(sb, &out, b.size()), int(b.size()));
    EXPECT_EQ(out, b);
  }
}

}  // namespace
