// readal.dat reader: any bytes give either a refusal with no list, or a list
// that writes back and reads again as the same marks.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "savedata/ReadMarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::CScriptNode* list = nullptr;
  if (!zel::DecodeReadMarks(data, size, &list)) {
    if (list) std::abort();
    return 0;
  }
  std::vector<uint8_t> again = zel::EncodeReadMarks(list);
  zel::CScriptNode* back = nullptr;
  if (!zel::DecodeReadMarks(again.data(), again.size(), &back)) std::abort();
  for (const zel::CScriptNode *a = list, *b = back; a || b; a = a->m_pNext, b = b->m_pNext)
    if (!a || !b || std::strcmp(a->m_szName, b->m_szName) != 0 || zel::NodeInt(a) != zel::NodeInt(b))
      std::abort();
  zel::FreeNodeList(&list);
  zel::FreeNodeList(&back);
  return 0;
}
