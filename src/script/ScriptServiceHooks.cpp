/*
 * Service calls go through one table pointer, which starts at recorder functions that only store
 * or count what they are given in a shared record, until another table is installed.
 */
#include "script/ScriptServiceHooks.h"

namespace zel {

namespace {

ScriptServiceRecord g_record;

void RecSetFrameRepeat(int flag) { g_record.frameRepeat = flag; }
void RecDisableSaveMenu() { ++g_record.disableSaveCount; }
void RecDisableLoadMenu() { ++g_record.disableLoadCount; }
void RecMarkCurrentLineRead() { ++g_record.markReadCount; }
void RecSaveGlobalVars() { ++g_record.saveGlobalsCount; }
void RecPostMainWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // The whole log is dropped at 4096 entries to bound its memory, so message 4097 becomes its
  // first entry.
  if (g_record.posted.size() >= 4096) g_record.posted.clear();
  g_record.posted.push_back({message, wparam, lparam});
}

const ScriptServiceHooks kRecorderHooks = {
    RecSetFrameRepeat,      RecDisableSaveMenu, RecDisableLoadMenu,
    RecMarkCurrentLineRead, RecSaveGlobalVars,  RecPostMainWindowMessage,
};

const ScriptServiceHooks* g_hooks = &kRecorderHooks;

}  // namespace

const ScriptServiceHooks& ScriptServices() { return *g_hooks; }

// Only the address is kept, so an installed table must live as long as it is in use.
void SetScriptServiceHooks(const ScriptServiceHooks* hooks) { g_hooks = hooks ? hooks : &kRecorderHooks; }

ScriptServiceRecord& ScriptServiceRecorder() { return g_record; }

void ResetScriptServiceRecorder() { g_record = ScriptServiceRecord(); }

}  // namespace zel
