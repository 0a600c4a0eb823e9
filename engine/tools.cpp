#include "engine/tools.h"

#include "engine/connector_geometry.h"
#include "engine/connector_links.h"
#include "engine/connector_settings.h"
#include "engine/connector_tool.h"
#include "engine/copy_buffer_placement.h"
#include "engine/frame_picture.h"
#include "engine/handle_dragging.h"
#include "engine/node_creation.h"
#include "engine/object_moving.h"
#include "engine/palette_pick.h"
#include "engine/node_resize.h"
#include "engine/rendering.h"
#include "engine/text_box_tool.h"
#include "engine/text_editing.h"
#include "engine/view_helpers.h"
#include "shell/settings_values.h"
#include "shell/zoom.h"
#include "store/utility.h"
#include "platform/user/user_types.h"
#include "engine/selection_state.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"  // FindObjectAtPoint by page point
#include "store/hook_table.h"
#include "store/object_tree.h"
#include "store/undo.h"

namespace engine {

void CancelCurrentMode() {
  ShowSelectionMarks(0);
  if (shell::GetCurrentTool() == kToolLabel && GetTextUndoOpen()) {
    // The label's typing is one undo step; it ends with the label as typed.
    store::RecordUndoSnapshot(GetCurrentObject(), 1);
    store::CloseUndoStep();
    SetTextUndoOpen(0);
  }
  SetTextMode(0);
  shell::ClearTools(1);
  DropPalettePick();
  if (GetSelectionCount() > 0) {
    if (GetSelectionCount() > 1) SavePreviousSelection();
    SetCurrentObject(GetCurrentObject(), kCurrentEvenIfCurrent);
  }
  shell::UpdateHoverCursor(0, 0, 0);
  store::CallOnToolResetHook();
}

namespace {

bool ShiftDown() { return (store::IsKeyOrButtonDown(win::VK_SHIFT) & 0x8000) != 0; }

// A regular polygon with the side count in force; interactive, its size
// handle is dragged out at once.
store::ObjectId MakeRegularPolygon(store::ObjectId page, int16_t interactive) {
  store::ObjectId node = CreatePolygon(page, interactive, 1);
  if (node && interactive) DragObjectHandle(node, -2, 0);
  return node;
}

// A label at the snapped cursor (or placed by the page's recent objects),
// current and in text mode, ready for typing.
store::ObjectId MakeLabel(int16_t interactive) {
  store::Point at{};
  shell::GetCursorPagePoint(&at, 1, 1);
  const store::ObjectId label = CreateLabel(at, interactive);
  if (label) {
    SetCurrentObject(label, kCurrentEvenIfCurrent);
    SetTextMode(1);
    store::CallAfterCreateLabelHook(label);
  }
  return label;
}

store::ObjectId MakeToolObject(int16_t tool, int16_t interactive) {
  const store::ObjectId page = GetCurrentPage();
  switch (tool) {
    case kToolLabel:
      return MakeLabel(interactive);
    case kToolPlaceCopyBuffer:
      // The palette's pick stays in the buffer for the next placement.
      return PlaceCopyBuffer(page, 1);
    case kToolLine:
    case kToolSegmentedLine:
      // A line is always drawn with the mouse, Shift or not.
      return CreateLineObject(page, tool == kToolSegmentedLine ? 1 : 0);
    case kToolBox:
      return CreateBox(page, interactive);
    case kToolRoundedBox:
      return CreateRoundedBox(page, interactive);
    case kToolEllipse:
      return CreateEllipse(page, interactive);
    case kToolWedge:
      return CreateWedge(page, interactive);
    case kToolPolygon:
      return CreatePolygon(page, 1, 0);
    case kToolRegularPolygon:
      return MakeRegularPolygon(page, interactive);
    case kToolDiamond: {
      // The diamond is the four-sided regular polygon; the user's own side
      // count comes back afterwards.
      int16_t& sides = shell::GetDocumentSettings().RegPolySides;
      const int16_t saved = sides;
      sides = 4;
      store::ObjectId node = MakeRegularPolygon(page, interactive);
      sides = saved;
      return node;
    }
    case kToolArrow:
    case kToolCurvedTopArrow:
    case kToolCurvedSideArrow: {
      // The curved tools draw with their shape for the duration; the
      // connector settings keep the user's own shape.
      int16_t& shape = EditCurrentConnectorSettings()->shape;
      const int16_t saved = shape;
      if (tool != kToolArrow) shape = static_cast<int16_t>(tool == kToolCurvedTopArrow ? 21 : 22);
      const store::ObjectId connector =
          interactive ? DrawConnectorInteractively(page) : ConnectByPicking(page, 0);
      shape = saved;
      return connector;
    }
    case kToolPicture:
      // Always framed with the mouse, Shift or not.
      return CreatePictureOfFrame(page);
    default:
      return 0;
  }
}

}  // namespace

int16_t ToolCommand(uint16_t command) {
  const auto tool = static_cast<int16_t>(command);
  if (shell::GetCurrentTool() == kToolLabel) CancelCurrentMode();
  switch (tool) {
    case kToolLine:
    case kToolSegmentedLine:
    case kToolPolygon:
    case kToolPicture:
      // Tools drawn only with the mouse: Shift does not make them at once.
      shell::ClearTools(0);
      shell::SetCurrentTool(tool);
      ClearSelection();
      return 1;
    default:
      break;
  }
  if (ShiftDown()) {
    dispatch_tool_create(tool, 0);
  } else {
    shell::ClearTools(0);
    shell::SetCurrentTool(tool);
  }
  return 1;
}

int16_t CreateObjectForTool(int16_t tool, int16_t interactive) {
  EndTextEdit();
  store::OpenUndoStep(0);
  const store::ObjectId object = MakeToolObject(tool, interactive);
  if (object) {
    // A label is current already, with its text mode on for typing.
    if (tool != kToolLabel) SetCurrentObject(object, 0);
    store::CallAfterCreateObjectHook(tool);
    if (!interactive) ScrollToObject(object);
  }
  store::CloseUndoStep();
  return 1;
}

int16_t dispatch_tool_create(int16_t tool, int16_t interactive) {
  if (tool == kToolPlaceCopyBuffer || (tool >= kToolArrow && tool <= kToolLabel) ||
      (tool >= kToolCurvedTopArrow && tool <= kToolDiamond))
    return CreateObjectForTool(tool, interactive);
  if (tool == kToolDrag) return DragSelectionAction();
  if (tool == kToolModifyPolygon) return ModifyPolygonClick();
  if (tool == kToolModifyTextBox) return ModifyTextBoxClick(tool, interactive);
  if (tool == kToolZoomToArea) {
    shell::ZoomToAreaAction();
    return 1;
  }
  return 0;
}

void PrepareForCommand() {
  if (IsTextInEdit()) {
    SelectTextFontAndColors();
    if (GetTextUndoOpen()) store::RecordUndoSnapshot(GetCurrentObject(), 1);
    return;
  }
  if (shell::GetCurrentTool() == kToolLabel && GetTextUndoOpen()) {
    store::RecordUndoSnapshot(GetCurrentObject(), 1);
    store::CloseUndoStep();
    SetTextUndoOpen(0);
  }
  shell::ClearTools(1);
  DropPalettePick();
}

int16_t PickOrPutToolDown(store::Point at, uint16_t kindMask, bool (*accept)(store::ObjectId)) {
  const store::ObjectId found = FindObjectAtPoint(GetCurrentPage(), at, kindMask, 0x1002, 0);
  if (found && (accept == nullptr || accept(found))) {
    PushRecentObject(store::GetParent(found), found);
    SetCurrentObject(found, 0);
    return 1;
  }
  shell::ClearTools(1);
  return 1;
}

}  // namespace engine
