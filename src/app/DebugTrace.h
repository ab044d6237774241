// Trace hooks: the engine keeps no log, so these accept their texts and do nothing.
#pragma once

namespace zel {

int DebugTraceText(const char* text);
void DebugLogInit();
void DebugLog(const char* text);
void DebugLogNameValue(const char* name, int value);
void DebugRefreshVarList(int kind);
void DebugAddFileHistory(const char* name, int kind);
int DebugGetFlag();

}  // namespace zel
