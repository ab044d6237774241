// The main window's ordered, locked list of message hooks.
#pragma once

#include "app/CriticalSection.h"
#include "app/WinHook.h"
#include "app/common.h"

namespace zel {

class IWinHookList {
 public:
  virtual ~IWinHookList() = default;
  virtual void Add(IWinHook* hook) = 0;
  virtual void Remove(IWinHook* hook) = 0;
  virtual void Clear() = 0;
  virtual DWORD Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Hooks are called in insertion order under the list's recursive lock, held for
// the whole dispatch, so a hook that pumps messages re-enters the dispatch on
// the same thread. Hooks may add and remove hooks (themselves included) during
// a dispatch: a removed entry is only marked and is skipped, and it is unlinked
// once no dispatch is running; an entry appended meanwhile is still reached.
class CWinHookList : public IWinHookList {
 public:
  CWinHookList() = default;
  ~CWinHookList() override;
  CWinHookList(const CWinHookList&) = delete;
  CWinHookList& operator=(const CWinHookList&) = delete;

  void Add(IWinHook* hook) override;
  void Remove(IWinHook* hook) override;
  void Clear() override;
  // The first non-zero answer, or 0 when no hook answers.
  DWORD Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetCount();

 private:
  struct Node {
    IWinHook* hook;
    bool dead;
    Node* prev;
    Node* next;
  };
  void Unlink(Node* n);
  void Purge();

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  int m_nDepth = 0;  // dispatches under way
  CCriticalSection m_Lock;
};

}  // namespace zel
