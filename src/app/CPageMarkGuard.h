// Scope guard of the backlog keys and wheel: while the backlog is browsed, the
// newest backlog entry's text ends with a page mark; it gets its own text back
// when the guard restores (or goes out of scope).
#pragma once

#include "app/common.h"

namespace zel {

struct CScriptNode;

// The backlog does the work: AppendPageBreakToLastLog(void** savedText,
// CScriptNode** entry) gives the newest entry a new text block ending in "\f"
// when its text has no page break yet and answers 1 with the entry and its old
// block (0 when nothing changed); RestoreLastLogText(entry, savedText) frees
// the new block and puts the old one back.
class CPageMarkGuard {
 public:
  CPageMarkGuard() = default;
  ~CPageMarkGuard() { Restore(); }
  CPageMarkGuard(const CPageMarkGuard&) = delete;
  CPageMarkGuard& operator=(const CPageMarkGuard&) = delete;

  // 1 when the newest entry was changed; 0 when already applied or unchanged.
  int Apply();
  // Puts the old text back when applied.
  void Restore();

 private:
  CScriptNode* m_pNode = nullptr;
  void* m_pSavedText = nullptr;
  BOOL m_bApplied = 0;
};

}  // namespace zel
