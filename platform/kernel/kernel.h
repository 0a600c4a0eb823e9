// KERNEL: memory, files, profile strings, resources, modules, time.
//
// The calls keep Windows 3.1's names, argument orders and result codes so
// that the program's code reads as it was designed; underneath they run on
// POSIX and the C++ library.
#pragma once

#include "platform/win_types.h"

namespace win {

// ---- Global memory (16-bit handles; sizes are the sizes asked for) ----
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_NOTIFY = 0x4000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT GMEM_DISCARDED = 0x4000;  // GlobalFlags
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;  // GlobalFlags

// Handles are 1-65535, freed ones handed out again. New bytes always read as
// zero. A moveable block of 0 bytes starts discarded; a fixed one of 0
// bytes, or one above 16 MB - 64 KB, is refused (0).
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// GMEM_MODIFY changes only the attributes. Size 0 discards an unlocked
// moveable block. Otherwise a fixed or locked block resizes in place unless
// GMEM_MOVEABLE is passed; an unlocked moveable block may move. 0 on
// failure, the block then unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
// The block's bytes (null when discarded); counts a lock on moveable
// blocks only. A fixed block always gives the same pointer.
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);   // nonzero while still locked
DWORD GlobalSize(HGLOBAL mem);    // the size asked for; 0 for an invalid handle
HGLOBAL GlobalFree(HGLOBAL mem);  // 0 on success, the handle on failure (locked too)
UINT GlobalFlags(HGLOBAL mem);    // lock count, GMEM_DISCARDABLE/DISCARDED/DDESHARE
// The block holding any address inside it: low word the handle, high word
// the selector (the same value); 0 if none.
DWORD GlobalHandle(const void* ptr);
DWORD GlobalCompact(DWORD minFree);  // the largest block that could be had
DWORD GetFreeSpace(UINT flags);      // see memory_testing.h to set it
void hmemcpy(void* dest, const void* src, LONG bytes);  // overlap allowed

// ---- Local heaps ----
// A local heap lives inside a global segment. The local calls act on the
// heap of the current data segment, which SetDataSegment selects (0 is the
// program's own default heap) and which returns the previous one.
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_NOCOMPACT = 0x0010;
constexpr UINT LMEM_NODISCARD = 0x0020;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LMEM_MODIFY = 0x0080;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Fixed local handles are the offsets of their bytes in the segment
// (LocalLock gives segment + handle); moveable ones are offsets of handle-
// table entries plus 2. Sizes are the sizes asked for. Fixed blocks move
// only when LocalReAlloc is passed LMEM_MOVEABLE (the handle then changes);
// unlocked moveable blocks move on LocalReAlloc and LocalCompact.
HGLOBAL SetDataSegment(HGLOBAL segment);
// `end` is the heap's last byte offset; a start of 0 leaves the first 16
// bytes of the segment out, as Windows does.
BOOL LocalInit(HGLOBAL segment, UINT start, UINT end);
HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
HLOCAL LocalFree(HLOCAL mem);
void* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
UINT LocalSize(HLOCAL mem);
UINT LocalCompact(UINT minFree);  // the largest free block after compaction

// ---- Files ----
constexpr int OFS_MAXPATHNAME = 128;
struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  UINT nErrCode;
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];
};
constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_VERIFY = 0x0400;
constexpr UINT OF_CANCEL = 0x0800;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_PROMPT = 0x2000;
constexpr UINT OF_EXIST = 0x4000;
constexpr UINT OF_REOPEN = 0x8000;
constexpr int READ = 0;
constexpr int WRITE = 1;
constexpr int READ_WRITE = 2;
constexpr UINT HFILE_ERROR_UINT = 0xFFFF;

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style);
HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);
UINT _lread(HFILE file, void* buffer, UINT bytes);    // 0xFFFF on error
LONG _hread(HFILE file, void* buffer, LONG bytes);    // -1 on error
UINT _lwrite(HFILE file, const void* buffer, UINT bytes);
LONG _hwrite(HFILE file, const void* buffer, LONG bytes);
LONG _llseek(HFILE file, LONG offset, int origin);    // -1 on error
HFILE _lclose(HFILE file);                            // 0 on success

// DOS-level file services that Windows 3.1 programs reach through the C
// runtime: 0 on success, a negative DOS-style error otherwise (-2 file not
// found, -3 path not found, -5 access denied: renaming over an existing
// file, deleting a directory or a read-only file). OpenFile reports the same
// codes, positive, in OFSTRUCT.nErrCode.
constexpr int FA_READONLY = 0x01;
constexpr int FA_HIDDEN = 0x02;
constexpr int FA_SYSTEM = 0x04;
constexpr int FA_DIRECTORY = 0x10;
constexpr int FA_ARCHIVE = 0x20;
int RenameFile(LPCSTR from, LPCSTR to);
// Gives `from` the name `to` in one step, replacing the file of that name
// (RenameFile never does): at no instant does `to` name no file, and it
// names either the old file or the whole new one. The new file takes the
// old one's permissions; the folder is flushed so the name survives a
// crash. Both names should be in one folder. 0, or -5 when either is a
// folder, or another negative DOS error.
int ReplaceFileAtomically(LPCSTR from, LPCSTR to);
// Marks a file as in use by this process until ReleaseFileHold: a shared
// lock on it that DeleteFileUnlessHeld respects in every process. The hold
// is taken only when the name still names the file locked; -1 when the
// file is gone or another process is deleting it.
int HoldFileInUse(LPCSTR path);
void ReleaseFileHold(int hold);
// Deletes a file unless a process holds it (HoldFileInUse); -32 (sharing
// violation) when one does, else as DeleteFile.
int DeleteFileUnlessHeld(LPCSTR path);
int DeleteFile(LPCSTR path);
int GetFileAttributes(LPCSTR path);  // FA_ bits, -1 when it does not exist
int SetFileAttributes(LPCSTR path, int attributes);
int GetCurrentDrive();               // 0 = A:, 2 = C:
int SetCurrentDrive(int drive);
// "C:\\..." form; the length copied, or when the buffer is too small the
// size needed (with the zero) and an empty buffer.
int GetCurrentDirectory(LPSTR buffer, UINT size);
int SetCurrentDirectory(LPCSTR path);
BYTE GetTempDrive(char driveLetter);
constexpr BYTE TF_FORCEDRIVE = 0x80;
UINT GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName);
// The POSIX path a program path names ("\\" and drive letters mapped,
// case-insensitive matching of names; see file_paths.h): its length, 0 when
// the path is empty or the buffer too small.
int ToHostPath(LPCSTR path, LPSTR buffer, UINT size);

// ---- Profile strings ----
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                            LPSTR buffer, int size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                     int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// ---- Modules and resources ----
inline LPCSTR const RT_CURSOR = MAKEINTRESOURCE(1);
inline LPCSTR const RT_BITMAP = MAKEINTRESOURCE(2);
inline LPCSTR const RT_ICON = MAKEINTRESOURCE(3);
inline LPCSTR const RT_MENU = MAKEINTRESOURCE(4);
inline LPCSTR const RT_DIALOG = MAKEINTRESOURCE(5);
inline LPCSTR const RT_STRING = MAKEINTRESOURCE(6);
inline LPCSTR const RT_ACCELERATOR = MAKEINTRESOURCE(9);
inline LPCSTR const RT_RCDATA = MAKEINTRESOURCE(10);

// A module's resources, as tables in the program's sources. A resource is
// named by a number or by a case-insensitive name.
struct StringResource {
  UINT id;
  const char* text;  // Windows-1252 bytes
};
struct DataResource {
  LPCSTR type;        // RT_ value or a type name
  LPCSTR name;        // MAKEINTRESOURCE(id) or a name
  const void* bytes;
  DWORD size;
};
struct ResourceTable {
  const StringResource* strings;
  size_t stringCount;
  const DataResource* data;
  size_t dataCount;
};

// Registers a module (the program, or a library) and its resources; the
// result is its instance handle. Later tables for the same module add to it.
HINSTANCE RegisterModule(LPCSTR moduleName, LPCSTR fileName);
void AddModuleResources(HINSTANCE module, const ResourceTable& table);
HMODULE GetModuleHandle(LPCSTR moduleName);
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);

// At most size-1 bytes and a zero; the count copied, 0 when absent.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size);
// Names and types are numbers (MAKEINTRESOURCE, or "#123") or names, which
// match case-insensitively. String resources are reached by LoadString only.
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
// A moveable global block holding a copy of the bytes; loading it again
// gives the same block and counts one more use.
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
void* LockResource(HGLOBAL resource);   // GlobalLock; UnlockResource unlocks
inline BOOL UnlockResource(HGLOBAL resource) { return GlobalUnlock(resource); }
// Counts one use off and frees the block after the last: 0 on success,
// nonzero for a handle LoadResource did not give.
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);

// ---- System ----
// $QUORVEL_WINDIR, else $XDG_CONFIG_HOME/quorvel, else ~/.config/quorvel
// (read at every call), made when missing, in DOS form. The system
// directory is its folder "system". Both return the length copied, or the
// size needed when the buffer is too small.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);
DWORD GetVersion();        // reads as Windows 3.10
DWORD GetTickCount();      // milliseconds, from the platform clock
DWORD GetCurrentTime();    // the same clock

// The time of day from the platform clock.
struct LocalTime {
  int year, month, day;        // month 1-12
  int hour, minute, second;
  int dayOfWeek;               // 0 = Sunday
};
LocalTime GetLocalTime();

// Waits for the given number of milliseconds of the platform clock. With a
// stepped clock (tests) it advances the clock instead of sleeping, so busy
// waits never hang a test.
void WaitTicks(DWORD milliseconds);

// GetFileTitle: the file name part of a path (after the last "\\", "/" or
// ":"); 0 on success, the size needed when the buffer is too small,
// negative for an invalid path (empty, ending in a separator, or holding a
// character no file name may hold: * ? " < > |).
int GetFileTitle(LPCSTR path, LPSTR buffer, UINT size);

}  // namespace win
