/*
 * Keeps window hooks in a doubly linked list and offers each message to them until one answers.
 * Removal marks nodes, and the outermost dispatch frees them when it ends, because a running loop
 * still reads the next pointer of its current node.
 */
#include "app/WinHookList.h"

namespace zel {

CWinHookList::~CWinHookList() {
  for (Node* n = m_pHead; n;) {
    Node* next = n->next;
    delete n;
    n = next;
  }
}

void CWinHookList::Add(IWinHook* hook) {
  CAutoLock lock(&m_Lock);
  Node* n = new Node{hook, false, m_pTail, nullptr};
  if (m_pTail)
    m_pTail->next = n;
  else
    m_pHead = n;
  m_pTail = n;
}

void CWinHookList::Remove(IWinHook* hook) {
  CAutoLock lock(&m_Lock);
  for (Node* n = m_pHead; n; n = n->next)
    if (n->hook == hook) n->dead = true;
  // Within a dispatch the depth is at least 1, so the node stays linked until Dispatch purges it.
  if (m_nDepth == 0) Purge();
}

void CWinHookList::Clear() {
  CAutoLock lock(&m_Lock);
  for (Node* n = m_pHead; n; n = n->next) n->dead = true;
  if (m_nDepth == 0) Purge();
}

DWORD CWinHookList::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CAutoLock lock(&m_Lock);
  ++m_nDepth;
  DWORD result = 0;
  for (Node* n = m_pHead; n; n = n->next) {
    if (n->dead) continue;
    result = n->hook->OnWindowMessage(window, message, wParam, lParam);
    if (result) break;
  }
  // A nested dispatch going from 2 to 1 frees nothing, as the outer loop may stand on a dead node.
  if (--m_nDepth == 0) Purge();
  return result;
}

int CWinHookList::GetCount() {
  CAutoLock lock(&m_Lock);
  int count = 0;
  for (Node* n = m_pHead; n; n = n->next)
    if (!n->dead) ++count;
  return count;
}

void CWinHookList::Unlink(Node* n) {
  if (n->prev)
    n->prev->next = n->next;
  else
    m_pHead = n->next;
  if (n->next)
    n->next->prev = n->prev;
  else
    m_pTail = n->prev;
  delete n;
}

void CWinHookList::Purge() {
  for (Node* n = m_pHead; n;) {
    Node* next = n->next;
    if (n->dead) Unlink(n);
    n = next;
  }
}

}  // namespace zel
