// Modal message boxes. The desktop backend shows a GTK dialog; the headless
// backend logs each box and answers from a queue or with the default button.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace plat {

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// The answer a box gives when nobody chooses: its default button.
int DefaultMessageBoxAnswer(UINT flags);

// How many boxes have been shown (any backend); start-up tells from it
// whether a failure was reported.
unsigned MessageBoxCount();

// Backends install the function that shows a box; null restores the headless log.
using MessageBoxFn = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
void SetMessageBoxImpl(MessageBoxFn fn);

// The headless log: every box shown (texts in CP932, as the engine passed them).
struct BoxRecord {
  std::string caption;
  std::string text;
  UINT flags;
  int answer;
};
std::vector<BoxRecord> HeadlessBoxLog();
void ClearHeadlessBoxLog();
// The next box returns this answer (IDOK, IDYES, ...), in queue order.
void QueueHeadlessBoxAnswer(int answer);
// Called for each box as it is logged (the harness writes boxes.txt from it).
using BoxObserver = void (*)(const BoxRecord& rec);
void SetHeadlessBoxObserver(BoxObserver fn);

}  // namespace plat
