#pragma once
// The kernel services the application calls: code-page conversion for the
// active code page (always 949), sleeping and threads.

#include "platform/kernel/BaseTypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
// MultiByteToWideChar fails (gives 0) on an invalid sequence instead of
// writing U+FFFD.
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

// Converts `count` UTF-16 units of `source` (-1: up to and including the
// terminating zero) to the code page (CP_ACP means 949). With `bytes` 0
// gives the size needed; otherwise writes at most `bytes` bytes and gives
// the bytes written, 0 when they do not fit. A character the code page
// lacks becomes '?' (or `defaultChar`); `usedDefault`, when given, says
// whether that happened. For CP_UTF8 both must be null, and a lone
// surrogate becomes U+FFFD. A count of 0, a null source or an unknown code
// page gives 0.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* source, int count, LPSTR target, int bytes,
                        LPCSTR defaultChar, BOOL* usedDefault);
// The reverse: `count` bytes of code-page text (-1: up to and including the
// zero) to UTF-16 units, sized and checked the same way; each byte that
// starts no valid sequence becomes U+FFFD (or fails the call with
// MB_ERR_INVALID_CHARS).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int count, WCHAR* target, int units);

void Sleep(DWORD milliseconds);

// Threads: a thread runs `start(argument)` at once (creation flags and the
// stack size are ignored). WaitForSingleObject waits for it to end;
// CloseHandle gives the handle back, and a thread still running then goes
// on by itself. A closed or unknown handle is refused (the call fails).
struct ThreadHandle;
using HANDLE = ThreadHandle*;
using LPTHREAD_START_ROUTINE = DWORD (*)(void* argument);
HANDLE CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE start, void* argument,
                    DWORD creationFlags, DWORD* threadId);
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD STILL_ACTIVE = 259;  // the exit code of a running thread
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode);
BOOL CloseHandle(HANDLE handle);
