#include "script/ScriptFault.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/msgbox.h"
#include "script/ScriptState.h"

namespace zel {

int ScriptFault(const char* caption, const char* text) {
  return plat::MessageBoxA(ScriptHost.hMainWindow, text, caption, MB_OK);
}

int ScriptFaultF(const char* caption, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return ScriptFault(caption, text.c_str());
}

}  // namespace zel
