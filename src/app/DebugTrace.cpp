/*
 * Empty bodies for the trace hooks; the two that return a value answer 0.
 */
#include "app/DebugTrace.h"

namespace zel {

int DebugTraceText(const char*) { return 0; }
void DebugLogInit() {}
void DebugLog(const char*) {}
void DebugLogNameValue(const char*, int) {}
void DebugRefreshVarList(int) {}
void DebugAddFileHistory(const char*, int) {}
int DebugGetFlag() { return 0; }

}  // namespace zel
