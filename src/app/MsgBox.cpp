/*
 * Shows a system message box over the stored owner and returns its answer.
 */
#include "app/MsgBox.h"

#include "platform/msgbox.h"

namespace zel {

int CMsgBox::Show(const char* text, const char* caption, UINT flags) {
  return MessageBoxA(m_hOwner, text, caption ? caption : "メッセージ", flags);
}

}  // namespace zel
