// The least bodies of what the page windows use from parts still to come
// (see page_window_seams.h): no tool is selected, nothing lies under the
// mouse, no text is edited, the page picker is cancelled, pages are one
// letter-sized sheet, and no bar or message strip exists.
#include "shell/page_window_seams.h"

#include <algorithm>

#include "shell/printer_setup.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

int16_t GetCurrentTool() { return 0; }
int16_t GetActiveTool() { return 0; }
int16_t IsTextModeOn() { return 0; }
void CancelCurrentMode() {}
void ResetTools(int16_t) {}
void SelectTool(int16_t) {}
int16_t dispatch_tool_create(int16_t, int16_t) { return 0; }
void PickPaletteObject(win::HWND, win::POINT) {}
int16_t HasPickedPaletteObject() { return 0; }

store::ObjectId FindObjectAtPoint(store::ObjectId, store::Point, uint16_t, uint32_t, uint32_t) {
  return 0;
}
int16_t FindSelectionHandle(store::Point, int16_t) { return 0; }
int16_t DragObjectHandle(store::ObjectId, int16_t, int16_t) { return 0; }
int16_t GetHandlesLocked() { return 0; }
int16_t IsObjectSelected(store::ObjectId) { return 0; }
void AddToSelection(store::ObjectId) {}
void RemoveFromSelection(store::ObjectId) {}
void ClearSelection() {}
void KeepSelectionCopy() {}
void DiscardSelectionCopy() {}
void RubberBandSelect(int16_t) {}
void PushRecentObject(store::ObjectId, store::ObjectId) {}
int16_t CopySelectionList(store::ObjectId*, int16_t) { return 0; }
int16_t TrackSelectionRect(store::Rect*) { return 0; }

int16_t IsTextInEdit() { return 0; }
void EndTextEdit() {}
void ShowTextSelection(int16_t) {}
int16_t GetTextViewRect(store::Rect* view) {
  *view = store::Rect{0, 0, 0, 0};
  return 0;
}
void SelectTextFontAndColors() {}
void TextClick(store::Point, int16_t) {}
int16_t IsSelectionInReference() { return 0; }
int16_t IsSelectionStartInReference() { return 0; }
void MarkTextTyped() {}
int16_t IsLabelObject(store::ObjectId) { return 0; }
void FitLabelToText(store::ObjectId, store::BlockHandle, int16_t) {}
void ScrollToCaret() {}
void TypeCharacterIntoBlock(store::BlockHandle, int16_t) {}
void SelectWordAtPoint(store::Point) {}
void ResetTextBox(store::ObjectId) {}
void RewrapText(store::ObjectId) {}
void ScrollTextBlock(int16_t, int16_t) {}

store::ObjectId CreatePage(store::ObjectId root, const store::ObjectGeometry* geometry,
                           const void* pageData) {
  // A page under the diagram with its four list heads, as object creation
  // will make it.
  store::ObjectId diagram = store::GetPageListHeader(root);
  if (!diagram) return 0;
  store::ObjectId page = store::CreateChildObject(diagram, store::kInsertLast);
  if (!page) return 0;
  store::SetObjectField(page, store::ObjectField::Kind, store::ObjectKind::Page);
  store::SetObjectField(page, store::ObjectField::Shape, store::ShapeCode::Box);
  for (int i = 0; i < 4; ++i) {
    store::ObjectId head = store::CreateChildObject(page, store::kInsertLast);
    if (i == 3) store::SetObjectField(head, store::ObjectField::Kind, store::ObjectKind::RegionHead);
  }
  if (pageData) store::WritePageData(page, static_cast<const store::PageData*>(pageData));
  if (geometry) store::WriteShapeGeometry(page, geometry);
  return page;
}

void InstantiateMasterVariables(store::ObjectId) {}
void ClearMasterCopies(store::ObjectId) {}
void RefreshPageTextVariables(store::ObjectId) {}

}  // namespace engine

namespace shell {

store::ObjectId PickPage(int16_t, uint16_t) { return 0; }

void GetPageChartSize(store::ObjectId page, int16_t* across, int16_t* down) {
  // A page is a whole number of sheets; page 0 asks for the defaults.
  if (page == 0) {
    uint16_t d = 1, a = 1;
    if (!GetDefaultSheetCounts(&d, &a) || d == 0 || a == 0) d = a = 1;
    *across = static_cast<int16_t>(a);
    *down = static_cast<int16_t>(d);
    return;
  }
  int16_t sheetWidth = 0, sheetHeight = 0;
  GetPrinterSheetSize(&sheetWidth, &sheetHeight);
  store::ObjectGeometry g;
  store::ReadShapeGeometry(page, &g);
  const int32_t width = store::FixedCoordToInt(g.width), height = store::FixedCoordToInt(g.height);
  *across = static_cast<int16_t>(std::max<int32_t>(1, (width + sheetWidth - 1) / sheetWidth));
  *down = static_cast<int16_t>(std::max<int32_t>(1, (height + sheetHeight - 1) / sheetHeight));
}

void GetPrinterSheetSize(int16_t* width, int16_t* height) {
  // A letter sheet less half-inch margins, in page units.
  *width = 288 * 15 / 2;
  *height = 288 * 10;
}

void GetDefaultPageGeometry(store::ObjectGeometry* geometry) {
  uint16_t down = 1, across = 1;
  if (!GetDefaultSheetCounts(&down, &across) || down == 0 || across == 0) down = across = 1;
  int16_t w = 0, h = 0;
  GetPrinterSheetSize(&w, &h);
  int32_t width = w * across, height = h * down;
  if (width > 32767) width = 32767;
  if (height > 32767) height = 32767;
  store::MakeGeometry(geometry, store::IntToFixedCoord(static_cast<int16_t>(width / 2)),
                      store::IntToFixedCoord(static_cast<int16_t>(height / 2)),
                      store::IntToFixedCoord(static_cast<int16_t>(width)),
                      store::IntToFixedCoord(static_cast<int16_t>(height)));
}

store::ObjectId GetDefaultMasterPage() { return 0; }
win::HWND GetControlRibbonWindow() { return 0; }
int16_t GetControlRibbonHeight() { return 0; }
win::HWND GetIconBarWindow() { return 0; }
int16_t GetIconBarWidth() { return 0; }
win::HWND GetMessageStripWindow() { return 0; }
void ClearDiagramForEmptyDocument() {}

}  // namespace shell
