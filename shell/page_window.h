// Page windows: the MDI child windows of class "Page" that show the
// document's pages. Each carries PageWindowData in its extra bytes; one of
// them is the active page window, whose own device context the commands,
// the frame timer and the engine draw through.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

constexpr char kPageClassName[] = "Page";

// The window's 8 extra bytes: the page shown (0 once the window is detached
// at closing) and whether each scroll bar is shown.
struct PageWindowData {
  uint32_t ObjectId;
  uint16_t hScrollShown;
  uint16_t vScrollShown;
};
constexpr int kPageWindowExtraBytes = 8;
constexpr int kPageDataObjectId = 0;      // window long
constexpr int kPageDataHScrollShown = 4;  // window word
constexpr int kPageDataVScrollShown = 6;  // window word

// Class-specific bits of a page window's style.
constexpr uint32_t kPageStylePageBreaks = 0x1;
constexpr uint32_t kPageStyleGrid = 0x4;

// Handed to a new page window as the MDI creation parameter.
struct PageCreateRecord {
  uint32_t page;
  uint32_t scrollOrigin;  // a Point {v, h}: v in the low word
  uint16_t zoom;
  uint16_t layOutTexts;
};

// Messages a page window posts to itself or receives.
constexpr win::UINT kPageMsgActivated = 1024;    // clears the just-activated flag
constexpr win::UINT kPageMsgPalettePicked = 1030;  // a palette pick ended

// Page flag of palette pages, and the first master page number.
constexpr uint32_t kPageFlagTemplate = 0x200;
constexpr int16_t kFirstMasterPageNumber = 10000;

// ---- The frame the page windows live in ----
// The frame calls this once its MDI client exists (and with 0, 0 when it is
// destroyed).
void SetPageWindowParents(win::HWND frame, win::HWND mdiClient);
win::HWND GetPageWindowFrame();
win::HWND GetPageWindowMdiClient();
// Registers the class "Page": redraw on size changes, double clicks, an own
// device context; no background brush, no class cursor, icon "QuorvelPage".
int16_t RegisterPageWindowClass(win::HINSTANCE instance);
// The frame's drawing resources used by page windows (made by the frame at
// start-up; a missing one is made here from the system colours on first use).
void SetFrameDrawingObjects(win::HFONT frameFont, win::HPEN pageBreakPen,
                            win::HBRUSH pageBackground, win::HBRUSH outsidePage);
win::HBRUSH GetPageBackgroundBrush();
win::HBRUSH GetOutsidePageBrush();
win::HPEN GetPageBreakPen();
void DeleteFrameDrawingObjects();

// ---- Shell state ----
win::HWND GetActivePageWindow();
int16_t GetPageFocusFlag();
int16_t GetJustActivatedFlag();
int16_t GetSelectionHiddenFlag();
void SetSelectionHiddenFlag(int16_t hidden);
// 1 while the text being typed into holds an open undo step.
int16_t GetTypingUndoMark();
void ClearTypingUndoMark();
// The Windows 3.1 flag of the start-up: chooses GetDC or GetDCEx for a page
// window's own context.
void SetWindows31Flag(int16_t flag);
win::HDC TakePageWindowContext(win::HWND window);

// ---- Window procedure and its parts ----
win::LRESULT PageWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);
void PageMouseDown(win::WPARAM keyFlags, store::Point point);
void PageCharInput(win::HWND window, win::WPARAM character, win::LPARAM keyData);
win::LRESULT PageHitTest(win::HWND window, win::UINT message, win::WPARAM wParam,
                         win::LPARAM lParam);
void PaintPageWindow(win::HWND window);
void DrawPageBreaks(store::ObjectId page, win::HDC dc);
void SetupPageMapping(win::HWND window, win::HDC dc, store::ObjectId page, uint16_t zoom,
                      uint32_t scrollOrigin);
// The window extent of a zoom: 288000 / z, with 400 taken as 399.
int16_t ZoomWindowExtent(uint16_t zoom);
void ReleasePageWindow(win::HWND window);

// ---- Opening, finding and closing ----
store::ObjectId OpenPageWindow(const store::ObjectGeometry* geometry, const void* pageData,
                               store::ObjectId page, int16_t flags);
void ShowPageWindow(store::ObjectId page);
win::HWND ActivatePageWindow(store::ObjectId page);
void ClosePageWindow(store::ObjectId page);
store::ObjectId CloseBottomPageWindow();
using PageWindowCallback = int16_t (*)(win::HWND window, void* data);
int16_t EnumPageWindows(PageWindowCallback callback, void* data);
bool IsPageWindow(win::HWND window);
// Sets (on) or clears a style bit (kPageStylePageBreaks, kPageStyleGrid) of
// every page window but those of palette pages, which never have it, and
// redraws them.
void SetPageWindowsStyleBit(uint32_t bit, int16_t on);
// The grid bit of every page window from [Grid] ShowGrid.
void RefreshPageGrids();
store::ObjectId GetPageWindowPage(win::HWND window);
win::HWND FindPageWindow(store::ObjectId page);
win::HWND FindObjectPageWindow(store::ObjectId object);
int16_t CountPageWindows();
void ListOpenPages(store::ObjectId** list, int32_t* count);
void FreeOpenPageList(store::ObjectId** list, int32_t* count);
// The pages whose window was open when the document was saved, in the order
// their windows are to be opened (from the file's -k marks).
void ListPagesToReopen(store::ObjectId** list, int32_t* count);
int16_t SavePageWindowState(store::ObjectId page, int16_t mode, win::RECT* out);
void GetPageWindowPlacement(store::Rect* rect, win::HWND window);
void PlaceNewPageWindow(int16_t* x, int16_t* y, int16_t* width, int16_t* height, int16_t mode);
// Closing the document: every page window hidden in one pass, then each
// destroyed. The number destroyed.
int16_t CloseAllPageWindows();

// ---- Pages, titles and numbers ----
void SetPageNameAndNumber(store::ObjectId page, const char* name, int16_t number);
int16_t GetPageNameAndNumber(store::ObjectId page, char* buffer, int16_t* number);
void SetPageNameFromString(store::ObjectId page, uint16_t stringId);
int16_t IsPageNumberFree(store::ObjectId page, int16_t number);
int16_t LowestFreePageNumber();
void MakePageGeometry(store::ObjectGeometry* geometry, int16_t width, int16_t height);
void GetPageGeometrySize(const store::ObjectGeometry* geometry, int16_t* width, int16_t* height);
void ListSubPages(store::ObjectId page, int16_t* count, store::ObjectId* ids, int16_t* hasAttached);
void BindTextBlocks(store::ObjectId object, win::HWND window, win::HDC dc, int16_t rewrap);
int16_t SetObjectPointList(store::ObjectId object, int16_t count, const store::RoutePoint* points);

// ---- Coordinates, invalidation and the mouse cursor ----
void GetCursorPagePoint(store::Point* point, int16_t fromMessage, int16_t snap);
void SetCursorPagePoint(store::Point point);
void ClipCursorToPageRect(const store::Rect* rect);
int16_t InvalidatePageRect(win::HWND window, win::HDC dc, const store::Rect* rect);
void InvalidatePageWindow(win::HWND window, const store::Rect* pageRect);
void InvalidateAllPageWindows(const store::Rect* pageRect);
void InvalidateMasterPageViews(const store::Rect* pageRect);
int16_t ApplyToolCursor(int16_t mode, int16_t force);
int16_t ForceToolCursor(int16_t mode);
int16_t SetToolCursor(int16_t mode);
int16_t GetCursorMode();
void UpdateHoverCursor(win::HWND window, int16_t hitCode, win::UINT mouseMessage);

// ---- Frame and commands ----
void LayoutFrameChildren(int16_t width, int16_t height);
void RedrawPageCommand(int16_t command);
void ArrangePageWindows(int16_t command);
void ChooseActivePageAfterDelete();

}  // namespace shell
