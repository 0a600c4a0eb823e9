// Basic types of the Windows-3.1-style platform layer.
//
// Handles are 16-bit, WPARAM is 16-bit and LPARAM 32-bit, as the program's
// stored data and message packing expect. Pointers are native pointers: the
// program never does segment arithmetic on them except through the helpers
// the kernel offers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win {

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;  // 16-bit, as on Windows 3.1
using BOOL = int16_t;
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using HANDLE = uint16_t;
using HGLOBAL = uint16_t;
using HLOCAL = uint16_t;
using HINSTANCE = uint16_t;
using HMODULE = uint16_t;
using HRSRC = uint16_t;
using HFILE = int16_t;
using HWND = uint16_t;
using HMENU = uint16_t;
using HACCEL = uint16_t;
using HCURSOR = uint16_t;
using HICON = uint16_t;
using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HPEN = uint16_t;
using HBRUSH = uint16_t;
using HFONT = uint16_t;
using HBITMAP = uint16_t;
using HRGN = uint16_t;
using HPALETTE = uint16_t;
using HMETAFILE = uint16_t;
using HDWP = uint16_t;
using HTASK = uint16_t;
using ATOM = uint16_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using COLORREF = uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr HFILE HFILE_ERROR = -1;

struct POINT {
  int16_t x;
  int16_t y;
};

struct RECT {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

struct SIZE {
  int16_t cx;
  int16_t cy;
};

constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr LONG MAKELONG(WORD lo, WORD hi) {
  return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) {
  return static_cast<WORD>(lo | (static_cast<WORD>(hi) << 8));
}

}  // namespace win

// Resource names: a small integer or a string, as on Windows.
namespace win {
inline LPCSTR MAKEINTRESOURCE(WORD id) {
  return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
  return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}
}  // namespace win
