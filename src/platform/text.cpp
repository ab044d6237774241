#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace plat {
namespace {

// iconv descriptors are not thread-safe; one pair guarded by a lock is plenty
// for the short texts that cross the layer.
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != (iconv_t)-1) iconv_close(cd);
  }
};

Converter& FromCp932() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& ToCp932() {
  static Converter c("CP932", "UTF-8");
  return c;
}

// Runs the conversion, calling onBad(in, left) at an invalid or incomplete
// sequence; onBad returns how many input bytes to skip and what to emit.
template <typename OnBad>
std::string Convert(Converter& conv, std::string_view in, OnBad onBad) {
  std::string out;
  if (conv.cd == (iconv_t)-1) return std::string(in);
  std::lock_guard<std::mutex> guard(conv.lock);
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[1024];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(conv.cd, &src, &left, &dst, &room);
    out.append(buf, size_t(dst - buf));
    if (r == (size_t)-1) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: a bad or cut-off sequence.
      std::string emit;
      size_t skip = onBad(reinterpret_cast<unsigned char*>(src), left, emit);
      out += emit;
      if (skip > left) skip = left;
      src += skip;
      left -= skip;
    }
  }
  char* dst = buf;
  size_t room = sizeof buf;
  iconv(conv.cd, nullptr, nullptr, &dst, &room);
  out.append(buf, size_t(dst - buf));
  return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  return Convert(FromCp932(), cp932, [](unsigned char* p, size_t left, std::string& emit) -> size_t {
    if (left == 1 && IsSjisLead(p[0])) return 1;  // dangling lead byte: drop it
    emit = "\xEF\xBF\xBD";
    return 1;
  });
}

std::string Utf8ToCp932(std::string_view utf8, bool* lossless) {
  if (lossless) *lossless = true;
  return Convert(ToCp932(), utf8, [lossless](unsigned char* p, size_t left, std::string& emit) -> size_t {
    if (lossless) *lossless = false;
    emit = "?";
    // Skip one whole UTF-8 sequence.
    size_t n = 1;
    if (p[0] >= 0xF0)
      n = 4;
    else if (p[0] >= 0xE0)
      n = 3;
    else if (p[0] >= 0xC0)
      n = 2;
    return n < left ? n : left;
  });
}

}  // namespace plat
