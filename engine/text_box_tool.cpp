#include "engine/text_box_tool.h"

#include "engine/hit_testing.h"
#include "engine/object_moving.h"
#include "engine/picking.h"
#include "engine/resize_tracking.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/tools.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
using store::Point;
using store::Rect;

namespace {

// Nodes, connectors and regions: every object that carries a text.
constexpr uint16_t kTextOwnerKinds = 4 | 8 | 16;

bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom;
}

void InvalidateBox(const Rect& r) {
  shell::InvalidatePageWindow(shell::GetActivePageWindow(), &r);
}

// The text area takes the rectangle; placing the block in it re-wraps the
// lines or keeps them. The object's record and block are snapshotted first,
// so the step's Undo gives both back.
void GiveTextBox(ObjectId object, const Rect& box, int16_t rewrap, bool clearOffset) {
  GetTextBlockForEdit(object);
  SetTextGeometryFromRect(object, box);
  if (clearOffset) store::SetObjectField(object, ObjectField::TextOffset, 0);
  PlaceTextBlock(object, box, rewrap);
}

}  // namespace

int16_t ModifyTextBoxCommand(uint16_t) {
  shell::ClearTools(0);
  shell::SetCurrentTool(kToolModifyTextBox);
  return 1;
}

int16_t ModifyTextBoxClick(int16_t, int16_t snap) {
  Point at{};
  shell::GetCursorPagePoint(&at, 1, 0);
  const ObjectId object = GetCurrentObject();
  const uint32_t flags =
      object ? static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags)) : 0;
  if (GetSelectionCount() == 1 && object && !(flags & store::ObjectFlag::NOSIZING)) {
    const Rect box = TextRectFromGeometry(object);
    // While this tool is active the selection marks are the text box's
    // eight handles, so the handle list names them.
    int16_t handle = -1;
    if (FindSelectionHandle(at, &handle, 1) && handle >= 0 && handle < 8) {
      Rect sized = box;
      if (TrackFrameResize(&sized, &handle, snap)) {
        store::OpenUndoStep(0);
        GiveTextBox(object, sized, 1, true);
        store::CloseUndoStep();
        InvalidateBox(sized);
      }
      InvalidateBox(box);
      return 1;
    }
    if (Inside(box, at)) {
      Point start = at, end = at;
      if (DragTextBoxOutline(object, box, &start, &end) && (end.h != start.h || end.v != start.v)) {
        const int16_t dh = static_cast<int16_t>(end.h - start.h);
        const int16_t dv = static_cast<int16_t>(end.v - start.v);
        const Rect moved{static_cast<int16_t>(box.top + dv), static_cast<int16_t>(box.left + dh),
                         static_cast<int16_t>(box.bottom + dv),
                         static_cast<int16_t>(box.right + dh)};
        store::OpenUndoStep(0);
        InvalidateBox(box);
        GiveTextBox(object, moved, 0, false);
        store::CloseUndoStep();
        InvalidateBox(moved);
      }
      InvalidateBox(box);
      return 1;
    }
  }
  return PickOrPutToolDown(at, kTextOwnerKinds, [](ObjectId o) { return !IsLabelObject(o); });
}

}  // namespace engine
