// Kernel services: modules and resources, global memory, threads, events, waits, critical sections,
// thread-local storage, interlocked operations, last error and ticks.
#pragma once

#include "win32/types.h"

// Waits.
#define INFINITE 0xFFFFFFFFu
// WaitForMultipleObjects returns WAIT_OBJECT_0 plus the index of the signalled handle, so the
// third handle in the array yields 2. WAIT_ABANDONED is offset the same way.
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
// The count passed to WaitForMultipleObjects must not exceed this.
#define MAXIMUM_WAIT_OBJECTS 64

// Threads.
#define CREATE_SUSPENDED 0x00000004u
// GetExitCodeThread reports STILL_ACTIVE while a thread runs, so a thread that exits with 0x103
// looks like a running one; wait on the handle instead.
#define STILL_ACTIVE 0x00000103u

// Errors.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_NOT_SUPPORTED 50L

// Thread-local storage.
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu

// Global memory.
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
// GHND is 0x42 and GPTR is 0x40, because GMEM_FIXED is zero.
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Module handles.
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
// With FROM_ADDRESS, the string argument is read as an address inside the module rather than as a
// name.
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

// Resource types.
#define RT_CURSOR MAKEINTRESOURCEW(1)
// LoadBitmapW looks up RT_BITMAP resources, and LoadStringW looks up RT_STRING ones.
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_HTML MAKEINTRESOURCEW(23)
#define RT_MANIFEST MAKEINTRESOURCEW(24)

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID parameter);

// A recursive lock owned by the thread that entered it; the platform keeps the lock itself.
struct CRITICAL_SECTION {
    // Initialise with InitializeCriticalSection before the first enter, and call
    // DeleteCriticalSection once no thread holds it. Because the lock is recursive, a thread that
    // enters twice must leave twice.
    void* lock;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

// Errors.
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD error);

// Handles.
BOOL WINAPI CloseHandle(HANDLE handle);

// Threads.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD flags, LPDWORD threadId);
// The C runtime's thread start; the result is a HANDLE (0 on failure).
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(WINAPI* start)(void*), void* parameter,
                              unsigned flags, unsigned* threadId);
// ResumeThread returns the previous suspend count. A thread created with CREATE_SUSPENDED starts
// running when that count reaches zero.
DWORD WINAPI ResumeThread(HANDLE thread);
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
BOOL WINAPI TerminateThread(HANDLE thread, DWORD exitCode);
DWORD WINAPI GetCurrentThreadId();
DWORD WINAPI GetCurrentProcessId();
void WINAPI Sleep(DWORD milliseconds);
// GetTickCount wraps after 2^32 ms, about 49.7 days. Unsigned subtraction still measures a span
// across the wrap: 0x100 - 0xFFFFFF00 is 0x200, which is 512 ms.
DWORD WINAPI GetTickCount();
ULONGLONG WINAPI GetTickCount64();

// Events and waits.
HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL WINAPI SetEvent(HANDLE event);
BOOL WINAPI ResetEvent(HANDLE event);
HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name);
BOOL WINAPI ReleaseMutex(HANDLE mutex);
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// With waitAll FALSE the call returns as soon as one handle is signalled; with TRUE it waits for
// all of them.
DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Critical sections.
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);

// Thread-local storage.
DWORD WINAPI TlsAlloc();
BOOL WINAPI TlsFree(DWORD index);
LPVOID WINAPI TlsGetValue(DWORD index);
BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);

// Interlocked operations.
LONG WINAPI InterlockedIncrement(LONG volatile* value);
LONG WINAPI InterlockedDecrement(LONG volatile* value);
LONG WINAPI InterlockedExchange(LONG volatile* target, LONG value);
LONG WINAPI InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand);

// Modules.
HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);
BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR moduleNameOrAddress, HMODULE* module);
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// Resources embedded in a module at build time.
HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// A resource is read in steps: FindResourceW locates it by name and type, LoadResource gives a
// handle, LockResource gives the bytes and SizeofResource gives their length.
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL resourceData);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
BOOL WINAPI FreeResource(HGLOBAL resourceData);

// Global memory blocks.
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
// GlobalLock gives the pointer to a GMEM_MOVEABLE block; pair each lock with a GlobalUnlock.
LPVOID WINAPI GlobalLock(HGLOBAL memory);
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
SIZE_T WINAPI GlobalSize(HGLOBAL memory);
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);

// MulDiv multiplies, then divides, so MulDiv(9, 96, 72) is 864 / 72 = 12.
int WINAPI MulDiv(int number, int numerator, int denominator);
