// What the page windows use of other parts, under the names they call it
// by (see page_window_seams.h); handles are never locked yet.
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

store::ObjectId FindObjectAtPoint(store::ObjectId page, store::Point point, uint16_t kindMask,
                                  uint32_t flagMask, uint32_t flagMask2) {
  store::ObjectId found = 0;
  FindObjectAtPoint(page, static_cast<int16_t>(kindMask), point.h, point.v, &found,
                    static_cast<uint16_t>(flagMask), static_cast<uint16_t>(flagMask2));
  return found;
}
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

}  // namespace engine
