// global.dat reader: any bytes give either a refusal with no list, or a list
// that writes back and reads again as the same records.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "savedata/GlobalVars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::CScriptNode* list = nullptr;
  if (!zel::DecodeGlobalVars(data, size, &list)) {
    if (list) std::abort();
    return 0;
  }
  std::vector<uint8_t> again = zel::EncodeGlobalVars(list);
  zel::CScriptNode* back = nullptr;
  if (!zel::DecodeGlobalVars(again.data(), again.size(), &back)) std::abort();
  for (const zel::CScriptNode *a = list, *b = back; a || b; a = a->m_pNext, b = b->m_pNext) {
    if (!a || !b || std::strcmp(a->m_szName, b->m_szName) != 0 || a->m_cType != b->m_cType) std::abort();
    if (a->m_cType == '$' ? std::strcmp(zel::NodeText(a), zel::NodeText(b)) != 0
                          : zel::NodeWord(a) != zel::NodeWord(b))
      std::abort();
  }
  zel::FreeNodeList(&list);
  zel::FreeNodeList(&back);
  return 0;
}
