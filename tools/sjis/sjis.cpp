// zel-sjis IN OUT: converts a UTF-8 text to the engine's script text:
// Shift-JIS (code page 932) with CR LF line ends. A character that Shift-JIS
// lacks is an error naming its line, so a demo script never loses text.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zel-sjis IN.txt OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zel-sjis: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), {});
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark is not text
  std::string out;
  size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    ++line;
    size_t end = text.find('\n', start);
    std::string row = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!row.empty() && row.back() == '\r') row.pop_back();
    bool lossless = true;
    std::string converted = plat::Utf8ToCp932(row, &lossless);
    if (!lossless) {
      std::fprintf(stderr, "zel-sjis: %s:%d: a character has no Shift-JIS form\n", argv[1], line);
      return 1;
    }
    out += converted;
    if (end == std::string::npos) break;
    out += "\r\n";
    start = end + 1;
  }
  std::ofstream o(argv[2], std::ios::binary);
  o.write(out.data(), std::streamsize(out.size()));
  if (!o) {
    std::fprintf(stderr, "zel-sjis: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
