// Threads, events, waits and critical sections, Win32-shaped.
//
// Waits follow the active clock: on the desktop they are real waits; under the
// headless virtual clock a thread other than the main thread waits until the
// object is signalled or virtual time reaches its deadline, and the main thread
// advances virtual time while it waits (see clock.h).
#pragma once

#include "platform/handle.h"
#include "platform/wintypes.h"

namespace plat {

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

DWORD GetCurrentThreadId();
// True on the thread that installed the backend (the thread that runs windows).
bool IsMainThread();

// Events. Names are accepted and ignored (no cross-process events).
HANDLE CreateEventA(void* security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Threads: the entry runs on a new thread with the given stack size (0: 1 MB).
// The handle becomes signalled when the entry returns.
using ThreadEntry = unsigned (*)(void* arg);
HANDLE BeginThreadEx(SIZE_T stackSize, ThreadEntry entry, void* arg, DWORD* threadId);
BOOL GetExitCodeThread(HANDLE thread, DWORD* code);

// Waits on events and threads. An auto-reset event is reset by the wait it ends.
DWORD WaitForSingleObject(HANDLE object, DWORD ms);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD ms);
// CloseHandle (handle.h) ends events and threads too; closing a thread handle
// does not stop the thread.

// Recursive critical sections.
struct CRITICAL_SECTION {
  void* impl;
};
void InitializeCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);

}  // namespace plat
