// SHELL: dropped files and the registration database.
//
// Files dropped on a window that accepts them (WS_EX_ACCEPTFILES, or
// DragAcceptFiles) arrive as WM_DROPFILES with a drop handle in wParam; the
// host feeds them with DropFilesOnWindow, and so do tests.
//
// The registration database holds HKEY_CLASSES_ROOT only, kept in the file
// "reg.dat" of the Windows directory as text in REGEDIT's form (one
// "HKEY_CLASSES_ROOT\key\sub = value" line per key with a value). Key names
// ignore case.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user_types.h"

namespace win {

// ---- Dropped files ----
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFF: the number of files. buffer null: the length of the name.
// Otherwise the name copied (cut to size - 1) and its length.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Whether the drop was in the client area; the point in client coordinates.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
// Drops the files at a client point of the window: the window or its
// nearest ancestor that accepts files gets WM_DROPFILES (posted). False
// when no window there accepts files.
bool DropFilesOnWindow(HWND hwnd, const std::vector<std::string>& paths, POINT clientPoint);

// ---- Registration database ----
using HKEY = DWORD;
constexpr HKEY HKEY_CLASSES_ROOT = 1;
constexpr DWORD REG_SZ = 1;
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_BADDB = 1;
constexpr LONG ERROR_BADKEY = 2;
constexpr LONG ERROR_CANTOPEN = 3;
constexpr LONG ERROR_CANTREAD = 4;
constexpr LONG ERROR_CANTWRITE = 5;
constexpr LONG ERROR_OUTOFMEMORY = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 7;
constexpr LONG ERROR_ACCESS_DENIED = 8;

LONG RegOpenKey(HKEY key, LPCSTR subKey, HKEY* result);
LONG RegCreateKey(HKEY key, LPCSTR subKey, HKEY* result);
LONG RegCloseKey(HKEY key);
LONG RegDeleteKey(HKEY key, LPCSTR subKey);
// Sets the value of the sub-key (created when missing); type REG_SZ only.
LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR value, DWORD size);
// The value of the sub-key; ERROR_BADKEY when the key is missing or has no
// value. *size: the buffer size in, the length with its terminator out.
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, LONG* size);
LONG RegEnumKey(HKEY key, DWORD index, LPSTR buffer, DWORD size);

}  // namespace win
