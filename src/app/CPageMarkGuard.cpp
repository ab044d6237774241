/*
 * Changes the newest backlog entry at most once and remembers what is needed to undo it, so
 * repeated calls of Apply or Restore have no further effect.
 */
#include "app/CPageMarkGuard.h"

namespace zel {

// The backlog's page mark (defined with the backlog).
int AppendPageBreakToLastLog(void** savedText, CScriptNode** entry);
void RestoreLastLogText(CScriptNode* entry, void* savedText);

int CPageMarkGuard::Apply() {
  if (m_bApplied) return 0;
  void* saved = nullptr;
  CScriptNode* node = nullptr;
  // Nothing is stored on this exit, so a later Restore leaves the backlog alone.
  if (!AppendPageBreakToLastLog(&saved, &node)) return 0;
  m_pNode = node;
  m_pSavedText = saved;
  m_bApplied = 1;
  return 1;
}

void CPageMarkGuard::Restore() {
  if (!m_bApplied) return;
  RestoreLastLogText(m_pNode, m_pSavedText);
  m_pNode = nullptr;
  m_pSavedText = nullptr;
  m_bApplied = 0;
}

}  // namespace zel
