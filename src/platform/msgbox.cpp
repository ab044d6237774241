/*
 * Shows message boxes through an installed backend function or, when there is none, answers them
 * without a display. MessageBoxA counts the box and picks the route. The headless route takes a
 * queued answer if it suits the buttons, else the default button, then logs the box and tells the
 * observer. One mutex guards the log, the answers and the observer.
 */
#include "platform/msgbox.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace plat {
namespace {

struct HeadlessBoxes {
  std::mutex lock;
  std::vector<BoxRecord> log;
  std::deque<int> answers;
  BoxObserver observer = nullptr;
};

HeadlessBoxes& Boxes() {
  static HeadlessBoxes* b = new HeadlessBoxes;
  return *b;
}

std::atomic<MessageBoxFn> g_impl{nullptr};
std::atomic<unsigned> g_count{0};

// Answers a button set can give; a queued answer outside the set is ignored.
bool AnswerFits(UINT flags, int answer) {
  switch (flags & 0x0F) {
    case MB_OK:
      return answer == IDOK;
    case MB_OKCANCEL:
      return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
      return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
      return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
      return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
      return answer == IDRETRY || answer == IDCANCEL;
  }
  return false;
}

int HeadlessBox(HWND, LPCSTR text, LPCSTR caption, UINT flags) {
  HeadlessBoxes& b = Boxes();
  BoxObserver observer;
  // Starts with the default answer, which stands if no queued one fits.
  BoxRecord rec{caption ? caption : "", text ? text : "", flags, DefaultMessageBoxAnswer(flags)};
  {
    std::lock_guard<std::mutex> guard(b.lock);
    if (!b.answers.empty()) {
      int a = b.answers.front();
      // Popped whether or not it fits, so an unsuitable answer is used up by this box and does not
      // reach the next.
      b.answers.pop_front();
      if (AnswerFits(flags, a)) rec.answer = a;
    }
    b.log.push_back(rec);
    observer = b.observer;
  }
  // Called on a copy after the lock is released, because an observer that reads HeadlessBoxLog
  // would otherwise deadlock on the same mutex.
  if (observer) observer(rec);
  return rec.answer;
}

}  // namespace

int DefaultMessageBoxAnswer(UINT flags) {
  // Rows are button sets, columns the default button; sets with fewer buttons repeat their last.
  // MB_YESNO with MB_DEFBUTTON2 is 0x104: row 4, column 1, IDNO.
  static const int kButtons[6][3] = {
      {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
  };
  UINT set = flags & 0x0F;
  if (set > 5) set = 0;
  UINT def = (flags >> 8) & 0x0F;
  if (def > 2) def = 0;
  return kButtons[set][def];
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  g_count.fetch_add(1);
  MessageBoxFn fn = g_impl.load();
  if (fn) return fn(owner, text, caption, flags);
  return HeadlessBox(owner, text, caption, flags);
}

void SetMessageBoxImpl(MessageBoxFn fn) { g_impl.store(fn); }

unsigned MessageBoxCount() { return g_count.load(); }

std::vector<BoxRecord> HeadlessBoxLog() {
  std::lock_guard<std::mutex> guard(Boxes().lock);
  return Boxes().log;
}

// Also drops answers still queued, while the observer stays installed.
void ClearHeadlessBoxLog() {
  std::lock_guard<std::mutex> guard(Boxes().lock);
  Boxes().log.clear();
  Boxes().answers.clear();
}

void QueueHeadlessBoxAnswer(int answer) {
  std::lock_guard<std::mutex> guard(Boxes().lock);
  Boxes().answers.push_back(answer);
}

void SetHeadlessBoxObserver(BoxObserver fn) {
  std::lock_guard<std::mutex> guard(Boxes().lock);
  Boxes().observer = fn;
}

}  // namespace plat
