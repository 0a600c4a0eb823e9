// The least bodies of what the page windows use from parts still to come
// (see page_window_seams.h): no tool is selected, a resize handle sizes nothing,
// the page picker is cancelled, pages are one letter-sized sheet, and no
// bar or message strip exists.
#include "shell/command_router.h"
#include "shell/page_window_seams.h"

#include <algorithm>

#include "engine/object_creation.h"
#include "engine/picking.h"
#include "shell/printer_setup.h"
#include "store/selection_rect.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

int16_t GetCurrentTool() { return shell::GetCurrentTool(); }
int16_t GetActiveTool() { return shell::GetActiveTool(); }
int16_t IsTextModeOn() { return IsTextMode(); }
void PickPaletteObject(win::HWND, win::POINT) {}
int16_t HasPickedPaletteObject() { return 0; }

store::ObjectId FindObjectAtPoint(store::ObjectId page, store::Point point, uint16_t kindMask,
                                  uint32_t flagMask, uint32_t flagMask2) {
  store::ObjectId found = 0;
  FindObjectAtPoint(page, static_cast<int16_t>(kindMask), point.h, point.v, &found,
                    static_cast<uint16_t>(flagMask), static_cast<uint16_t>(flagMask2));
  return found;
}
int16_t ResizeGeometry(store::ObjectId, store::VisualAttributes*, int16_t, int16_t, int16_t, int16_t) {
  return 0;
}
int16_t ResizeNode(store::ObjectId, const store::VisualAttributes*) { return 0; }
int16_t GetHandlesLocked() { return 0; }
void KeepSelectionCopy() { SavePreviousSelection(); }
void DiscardSelectionCopy() { ForgetPreviousSelection(); }
void RubberBandSelect(int16_t toggle) {
  if (toggle) ToggleInDraggedRect();
  else SelectInDraggedRect();
}
int16_t CopySelectionList(store::ObjectId* out, int16_t capacity) {
  int16_t n = std::min(capacity, GetSelectionCount());
  std::copy(GetSelectionList(), GetSelectionList() + (n > 0 ? n : 0), out);
  return n > 0 ? n : 0;
}
int16_t TrackSelectionRect(store::Rect* out) { return store::TrackSelectionRect(out); }


store::ObjectId CreatePage(store::ObjectId root, const store::ObjectGeometry* geometry,
                           const void* pageData) {
  // The page windows' new pages: a box of the page's extent with a solid
  // hairline border (hidden by NOBOUND), made by object creation.
  store::VisualAttributes visuals{};
  if (geometry) visuals.geometry = *geometry;
  visuals.shape = store::ShapeCode::Box;
  visuals.lineType = 1;
  visuals.thickness = 0x4000;
  return CreatePage(root, &visuals, static_cast<const store::PageData*>(pageData));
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

store::ObjectId GetDefaultMasterPage() { return 0; }
win::HWND GetMessageStripWindow() { return 0; }

}  // namespace shell
