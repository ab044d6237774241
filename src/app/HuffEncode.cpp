/*
 * Counts how often each byte occurs, builds a Huffman tree from the counts, writes the length and
 * the tree, then replaces each input byte by its path from the root. Nodes refer to each other by
 * index, so their vector can grow while the tree is built. Tree and codes go through the same
 * BitWriter, which carries part bytes from one to the other, so its Finish comes once, after the
 * last code.
 */
#include "app/HuffEncode.h"

#include <queue>

namespace zel {
namespace {

struct BitWriter {
  std::vector<uint8_t>* out;
  uint64_t acc = 0;  // pending bits in the low end
  int cnt = 0;

  // At most 7 bits wait between calls, so 7 + 32 fit in acc. Bits already written stay above the
  // low cnt bits and are ignored.
  void Put(uint64_t value, int len) {  // len <= 32
    acc = (acc << len) | (value & ((uint64_t(1) << len) - 1));
    cnt += len;
    while (cnt >= 8) {
      cnt -= 8;
      out->push_back(uint8_t(acc >> cnt));
    }
  }
  void Finish() {
    // Moves the last bits to the top of the byte and fills with zeros: pending 101 becomes
    // 10100000.
    if (cnt > 0) out->push_back(uint8_t(acc << (8 - cnt)));
    cnt = 0;
  }
};

struct Node {
  uint64_t freq;
  int left = -1, right = -1;  // 0-branch, 1-branch
  int symbol = -1;            // leaves only
};

struct Code {
  std::vector<uint8_t> bits;  // 0/1, root first
};

void WriteTree(const std::vector<Node>& nodes, int i, BitWriter* w) {
  const Node& n = nodes[size_t(i)];
  if (n.symbol >= 0) {
    w->Put(0, 1);
    w->Put(uint64_t(n.symbol), 8);
    return;
  }
  w->Put(1, 1);
  WriteTree(nodes, n.left, w);
  WriteTree(nodes, n.right, w);
}

void AssignCodes(const std::vector<Node>& nodes, int i, std::vector<uint8_t>* path, Code* codes) {
  const Node& n = nodes[size_t(i)];
  if (n.symbol >= 0) {
    codes[n.symbol].bits = *path;
    return;
  }
  path->push_back(0);
  AssignCodes(nodes, n.left, path, codes);
  // Reuses the slot pushed for the 0-branch, so one pop restores the caller's path.
  path->back() = 1;
  AssignCodes(nodes, n.right, path, codes);
  path->pop_back();
}

}  // namespace

std::vector<uint8_t> HuffEncode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  const uint32_t n = uint32_t(size);
  out.reserve(size / 2 + 64);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  BitWriter w{&out};

  uint64_t freq[256] = {};
  for (size_t i = 0; i < size; ++i) ++freq[data[i]];
  std::vector<Node> nodes;
  for (int s = 0; s < 256; ++s)
    if (freq[s]) nodes.push_back(Node{freq[s], -1, -1, s});

  if (nodes.size() < 2) {  // one leaf; every code is empty
    w.Put(0, 1);
    w.Put(nodes.empty() ? 0 : uint64_t(nodes[0].symbol), 8);
    w.Finish();
    return out;
  }

  // Standard Huffman; ties go to the node made first, so the result is stable.
  using Item = std::pair<uint64_t, int>;  // (frequency, node index)
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
  for (int i = 0; i < int(nodes.size()); ++i) heap.push({nodes[size_t(i)].freq, i});
  while (heap.size() > 1) {
    Item a = heap.top();
    heap.pop();
    Item b = heap.top();
    heap.pop();
    // The first node popped becomes the 0-branch. Counts a 1, b 1, c 2 join a and b into index 3
    // with count 2; c has the lower index and pops first, giving c 0, a 10, b 11.
    nodes.push_back(Node{a.first + b.first, a.second, b.second, -1});
    heap.push({a.first + b.first, int(nodes.size()) - 1});
  }
  const int root = heap.top().second;
  WriteTree(nodes, root, &w);

  Code codes[256];
  std::vector<uint8_t> path;
  AssignCodes(nodes, root, &path, codes);
  // Codes up to 32 bits go out in one piece; longer ones bit by bit.
  uint32_t packed[256] = {};
  for (int s = 0; s < 256; ++s) {
    // A longer code would not fit in packed; its entry stays 0 and is not used below.
    if (codes[s].bits.size() > 32) continue;
    for (uint8_t b : codes[s].bits) packed[s] = (packed[s] << 1) | b;
  }
  for (size_t i = 0; i < size; ++i) {
    const Code& c = codes[data[i]];
    if (c.bits.size() <= 32) {
      w.Put(packed[data[i]], int(c.bits.size()));
    } else {
      for (uint8_t b : c.bits) w.Put(b, 1);
    }
  }
  w.Finish();
  return out;
}

}  // namespace zel
