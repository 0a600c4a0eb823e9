// The meeting point of the window layer and the drawing layer.
//
// Every window has a surface: the image of its client area, in device
// pixels, that its device contexts draw into. The window layer owns windows,
// their sizes, update regions and class styles; the drawing layer owns the
// surfaces and the device contexts. The window layer calls only these
// functions of the drawing layer's internals; everything else it draws goes
// through the public GDI calls on the DCs these give it.
#pragma once

#include <vector>

#include "platform/win_types.h"

namespace win::surface {

// Creates the window's surface on first use and keeps its contents on a
// resize (new area white). A size of 0 is allowed.
void SetWindowSurfaceSize(HWND hwnd, int width, int height);
void DestroyWindowSurface(HWND hwnd);

// How a window's DCs behave: a class or own DC keeps its state (mapping
// mode, origins, selected objects) from one use to the next.
enum class DcKind { Common, Class, Own };

// A DC on the window's surface: client coordinates, origin at the client
// area's top left, clipped to `clip` (client coordinates) when given, else
// to the whole client area. For Own and Class kinds the same DC and its
// state are returned every time (only the clip is reset).
HDC AcquireWindowDC(HWND hwnd, DcKind kind, const RECT* clip);
// A common DC is freed; an own or class DC keeps its state and is no longer
// limited to the clip it was acquired with (a program keeps drawing on it
// after EndPaint).
void ReleaseWindowDC(HWND hwnd, HDC dc);

// The window a DC draws into, 0 for other DCs.
HWND WindowFromDC(HDC dc);

// Moves the pixels of `scroll` (or the whole client area) by dx, dy, clipped
// to `clip` (or the client area); the uncovered area keeps its old pixels
// until it is repainted.
void ScrollWindowSurface(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// The surface's pixels as 32-bit 0xAARRGGBB values, row after row; false
// when the window has no surface.
bool ReadWindowSurface(HWND hwnd, int* width, int* height, const uint32_t** pixels);

// The windows whose surfaces a DC drew into since the last take, oldest
// first. Drawing on an own or class DC between paints (selection marks, XOR
// feedback) reaches a screen only when the presenter hears of it; the queue
// tells it of these windows whenever it is read.
std::vector<HWND> TakeDrawnWindows();
// The window's drawing has been presented already.
void ForgetDrawnWindow(HWND hwnd);

// Writes the surface as a PNG file; false on failure.
bool SaveWindowSurfacePng(HWND hwnd, const char* path);

}  // namespace win::surface
