// Kernel: handles, threads, synchronisation, time, modules, files and folders.
#pragma once

#include <windef.h>
#include <winerror.h>

// ---- Handles and errors ---------------------------------------------------

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

DWORD GetLastError();
void SetLastError(DWORD error);

// Closes a thread or event handle. The object lives on while other handles
// (or, for a thread, the running thread itself) still refer to it.
BOOL CloseHandle(HANDLE object);

// ---- Waiting --------------------------------------------------------------

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// Time-outs run on the stand-in's clock: under the virtual clock a wait ends
// by time-out only when a test has advanced the clock far enough.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// Under the virtual clock, sleeps until the clock has been advanced by the
// given time. Sleep(0) gives up the rest of the time slice.
void Sleep(DWORD milliseconds);

// ---- Time -----------------------------------------------------------------

typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

DWORD GetTickCount();
ULONGLONG GetTickCount64();
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// ---- Arithmetic -----------------------------------------------------------

// a * b / c in 64 bits, rounded to the nearest integer (halves away from
// zero); -1 when c is 0 or the result leaves 32 bits.
int MulDiv(int a, int b, int c);

// ---- Critical sections ----------------------------------------------------

// Re-entrant: the owner may enter again and leaves as often as it entered.
typedef struct _CRITICAL_SECTION {
  void* Lock;
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
// TRUE when the calling thread now holds the section, also when it held it already.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);

// ---- Events ---------------------------------------------------------------

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Unnamed events only: a name makes the call fail with ERROR_NOT_SUPPORTED.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// ---- Threads --------------------------------------------------------------

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define STILL_ACTIVE 259u

#define SYNCHRONIZE 0x00100000u
#define THREAD_TERMINATE 0x0001u
#define THREAD_SET_INFORMATION 0x0020u
#define THREAD_QUERY_INFORMATION 0x0040u
#define THREAD_ALL_ACCESS 0x001FFFFFu

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15

// Thread ids are the system's 32-bit thread ids; a thread handle is signalled
// once its start routine has returned. Only creation flags 0 are supported.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId);
// Opens any live thread of the process by id. A thread made by CreateThread can
// be waited on; another one (the main thread, say) only takes priorities.
HANDLE OpenThread(DWORD desiredAccess, BOOL inheritHandle, DWORD threadId);
DWORD GetCurrentThreadId();
// The one process: the id GetWindowThreadProcessId gives.
DWORD GetCurrentProcessId();
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Priorities map onto the thread's nice value. Raising one needs the right to
// (CAP_SYS_NICE or RLIMIT_NICE); without it the call fails with ERROR_ACCESS_DENIED.
BOOL SetThreadPriority(HANDLE thread, int priority);
// Killing a thread without its clean-up cannot be done safely here: always
// fails with ERROR_NOT_SUPPORTED.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);

// ---- Global memory and atoms ----------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A fixed block's handle is its memory; a movable block's handle is a serial
// number, never reused, that GlobalLock turns into its memory. Other flags
// fail with ERROR_INVALID_PARAMETER.
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID WINAPI GlobalLock(HGLOBAL memory);
// TRUE while a movable block is still locked; FALSE once unlocked (NO_ERROR),
// or with ERROR_NOT_LOCKED when it was not locked (fixed blocks never are).
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
SIZE_T WINAPI GlobalSize(HGLOBAL memory);
// NULL when freed; the handle itself when it names no block.
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);

// No global atom is ever added: deleting one answers 0, as a success does.
ATOM WINAPI GlobalDeleteAtom(ATOM atom);

// Local memory is global memory here, as on 32- and 64-bit Windows: the same
// flags and the same table of blocks.
typedef HANDLE HLOCAL;
#define LMEM_FIXED GMEM_FIXED
#define LMEM_MOVEABLE GMEM_MOVEABLE
#define LMEM_ZEROINIT GMEM_ZEROINIT
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
LPVOID WINAPI LocalLock(HLOCAL memory);
BOOL WINAPI LocalUnlock(HLOCAL memory);
HLOCAL WINAPI LocalFree(HLOCAL memory);

// ---- System version ---------------------------------------------------------

// 6.1 (build 7601, Windows 7 with its first service pack) unless the test
// driver reports another version (testdriver/Kernel.h). dwOSVersionInfoSize
// must be 148, sizeof(OSVERSIONINFOA); anything else fails with
// ERROR_INSUFFICIENT_BUFFER.
#define VER_PLATFORM_WIN32_NT 2
typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *POSVERSIONINFOA, *LPOSVERSIONINFOA;
BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info);

// ---- Modules --------------------------------------------------------------

// A module handle is the address at which the module's file is mapped.
typedef INT_PTR (*FARPROC)();

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// A module's entry, exported as "DllMain". LoadLibraryA calls it with
// DLL_PROCESS_ATTACH once the module is loaded (after its static
// initialisers); FreeLibrary calls it with DLL_PROCESS_DETACH before the
// module goes. Thread notifications are not sent.
typedef BOOL(WINAPI* PDLL_MAIN)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// Library names without a folder are looked up in the stand-in's library name
// map (the host's libraries) and among the loaded modules; a path loads that file.
HMODULE LoadLibraryA(LPCSTR fileName);
HMODULE GetModuleHandleA(LPCSTR moduleName);
// A name, or an ordinal given as MAKEINTRESOURCEA(n): ordinals are answered
// from the module's ordinal table (testdriver/Modules.h).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
// The module's file in Windows form (Z:\...); a null module is the program.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

#define MEM_COMMIT 0x1000u
#define MEM_FREE 0x10000u
#define MEM_IMAGE 0x1000000u

typedef struct _MEMORY_BASIC_INFORMATION {
  PVOID BaseAddress;
  PVOID AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
} MEMORY_BASIC_INFORMATION, *PMEMORY_BASIC_INFORMATION;

// Tells, for an address inside a loaded module, the module's handle as the
// allocation base (MEM_IMAGE); other addresses get a null allocation base.
SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length);

// ---- Files and folders ----------------------------------------------------

// Paths are Windows texts: drive Z: is the Linux root, a rooted path without
// a drive lies on Z:, and both '\' and '/' separate.

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

// Searches one folder for names matching the pattern's last component ('*'
// and '?', case-insensitive). Entries come in case-insensitive name order,
// "." and ".." first.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE find);

// Handles of files, for what can be asked of an open file without reading
// or writing it: a desired access of 0 (query only), OPEN_EXISTING, any
// share mode, no template. A folder opens only with
// FILE_FLAG_BACKUP_SEMANTICS (else ERROR_ACCESS_DENIED). Symbolic links are
// followed: the handle is the file a path leads to. Other requests fail with
// ERROR_NOT_SUPPORTED. CloseHandle closes the handle.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define OPEN_EXISTING 3u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// The path of the file a handle is open on, every link and "." or ".."
// resolved: "\\?\Z:\..." (FILE_NAME_NORMALIZED | VOLUME_NAME_DOS, 0, the one
// form supported; other flags fail with ERROR_INVALID_PARAMETER). Answers
// its length without the terminating zero; when the buffer is too small, the
// size it needs with the zero.
#define FILE_NAME_NORMALIZED 0x0u
#define VOLUME_NAME_DOS 0x0u
DWORD GetFinalPathNameByHandleA(HANDLE file, LPSTR filePath, DWORD filePathSize, DWORD flags);

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES attributes);
BOOL DeleteFileA(LPCSTR fileName);
// The temporary folder ($TMPDIR, else /tmp) in Windows form, ending with '\'.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// "<folder>\<prefix's first 3 characters><number in hex>.TMP" into buffer
// (MAX_PATH characters). With unique 0 a number whose file does not exist yet
// is chosen and the file is created empty; otherwise the name is only made.
// Returns the number, 0 on failure.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);

#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif

#define MOVEFILE_REPLACE_EXISTING 0x00000001u

// Moves or renames a file or folder in one step. An existing target file is
// replaced only with MOVEFILE_REPLACE_EXISTING (otherwise the call fails with
// ERROR_ALREADY_EXISTS); a folder is never replaced (ERROR_ACCESS_DENIED).
// A missing source fails with ERROR_FILE_NOT_FOUND, a move to another file
// system with ERROR_NOT_SAME_DEVICE. MOVEFILE_REPLACE_EXISTING is the one
// flag supported: others fail with ERROR_INVALID_PARAMETER, as does a null
// target.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);

// ---- Activation contexts ----------------------------------------------------
//
// A context is made from a manifest (the side-by-side assemblies a module
// depends on, such as the common controls of a version) and activated on
// one thread's stack of contexts around the calls that should see it. The
// stand-in has one look whatever a context names; which calls ran inside
// which context is what its test driver records
// (testdriver/ActivationContexts.h).

typedef struct tagACTCTXA {
  ULONG cbSize;
  DWORD dwFlags;
  LPCSTR lpSource;
  USHORT wProcessorArchitecture;
  LANGID wLangId;
  LPCSTR lpAssemblyDirectory;
  LPCSTR lpResourceName;
  LPCSTR lpApplicationName;
  HMODULE hModule;
} ACTCTXA, *PACTCTXA;
typedef const ACTCTXA* PCACTCTXA;

#define ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID 0x001u
#define ACTCTX_FLAG_LANGID_VALID 0x002u
#define ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID 0x004u
#define ACTCTX_FLAG_RESOURCE_NAME_VALID 0x008u
#define ACTCTX_FLAG_SET_PROCESS_DEFAULT 0x010u
#define ACTCTX_FLAG_APPLICATION_NAME_VALID 0x020u
#define ACTCTX_FLAG_HMODULE_VALID 0x080u

#define DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION 0x1u

// A new context (reference count 1) from the manifest named by the record:
// hModule's resource lpResourceName of type RT_MANIFEST
// (ACTCTX_FLAG_HMODULE_VALID with ACTCTX_FLAG_RESOURCE_NAME_VALID), the
// resource of the file lpSource, or without a resource name the manifest
// file lpSource. cbSize must reach every member a flag marks valid and not
// exceed the record; undefined flags fail (ERROR_INVALID_PARAMETER), as does
// ACTCTX_FLAG_SET_PROCESS_DEFAULT (ERROR_NOT_SUPPORTED). A missing resource
// or file fails with its own error, a manifest that is not one with
// ERROR_SXS_CANT_GEN_ACTCTX. INVALID_HANDLE_VALUE on failure.
HANDLE CreateActCtxA(PCACTCTXA actCtx);
// Pushes the context on the calling thread's stack (holding a reference
// while it is there) and gives the cookie that deactivates it.
BOOL ActivateActCtx(HANDLE actCtx, ULONG_PTR* cookie);
// Pops the context of the cookie, which must be the calling thread's top
// one: a cookie lower on the stack fails with ERROR_SXS_EARLY_DEACTIVATION,
// one not on it with ERROR_SXS_INVALID_DEACTIVATION, and the stack stays as
// it was. Flags other than 0 fail (ERROR_INVALID_PARAMETER).
BOOL DeactivateActCtx(DWORD flags, ULONG_PTR cookie);
// Gives up one reference; the context goes with the last.
void ReleaseActCtx(HANDLE actCtx);
// The calling thread's active context with a new reference, or NULL when
// none is active.
BOOL GetCurrentActCtx(HANDLE* actCtx);
