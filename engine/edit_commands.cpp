/*
 * Carries out the editing commands: undo and redo, cut, copy, paste, delete and duplicate,
 * stepping to a neighbour, spreading objects and making them the same size. EditCommand sends cut,
 * copy, paste and delete to the text in edit when there is one, otherwise to the selected objects
 * or the page. Commands that change the diagram run inside one undo step, while undo and redo
 * first close any step left open by typing. The handlers share the current selection and the
 * active text block, and work on copied or filtered lists where the command may alter the
 * selection.
 */
#include "engine/edit_commands.h"

#include <algorithm>
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/connector_editing.h"
#include "engine/connector_geometry.h"
#include "engine/connector_links.h"
#include "engine/copy_buffer_placement.h"
#include "engine/text_variables.h"
#include "engine/groups.h"
#include "engine/node_resize.h"
#include "engine/object_geometry.h"
#include "engine/object_moving.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_clipboard.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "engine/text_references.h"
#include "platform/user/user.h"
#include "shell/clipboard_access.h"
#include "shell/command_router.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

using store::FixedCoord;
using store::ObjectId;
using F = TextBlockField;

namespace {

constexpr int16_t kModeWait = 4;
// Duplicate: nodes only (no connectors, no regions of nodes or connectors).
constexpr uint16_t kFilterNodesOnly = 0x1802;
// Delete: regions whose container is selected as well are left out.
constexpr uint16_t kFilterInnerRegions = 0x180;
constexpr uint16_t kFilterNoConnectors = 0x2;
constexpr uint8_t kCloseMark = 0xBB;
constexpr uint32_t kHiddenConnectorBits =
    store::ObjectFlag::INVISIBLE | store::ObjectFlag::MASK | store::ObjectFlag::OMIT;

// The wait cursor while a command runs, the current tool's cursor after.
struct WaitCursor {
  // Declared ahead of an UndoStep, this object is destroyed after it, so the step is closed before
  // the tool's cursor returns. The destructor also covers every early return.
  WaitCursor() { shell::SetToolCursor(kModeWait); }
  ~WaitCursor() { shell::SetToolCursor(shell::GetActiveTool()); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Ties the step to a scope, so that all changes made in it are undone together and no return path
// can leave the step open.
struct UndoStep {
  UndoStep() { store::OpenUndoStep(0); }
  ~UndoStep() { store::CloseUndoStep(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
};

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::Flags));
}

// The selection can change while its objects are deleted or duplicated, so callers walk this copy
// rather than the live list.
std::vector<ObjectId> SelectionCopy() {
  const ObjectId* list = GetSelectionList();
  return std::vector<ObjectId>(list, list + GetSelectionCount());
}

// ---- The text in edit ----

// The scrap onto the system clipboard after a text Cut or Copy.
void ExportScrapWhenFilled() {
  // An empty scrap is not exported, which leaves the system clipboard as it was.
  if (GetTextScrapLength() > 0) ExportClipboardText();
}

// Nothing happens when the selection touches a reference. Otherwise the snapshot must come before
// the cut, as undo needs the old text, and AfterTextChange must follow it.
void TextCut(store::BlockHandle block, ObjectId object) {
  if (TypingTouchesReference(block, object)) return;
  store::RecordUndoSnapshot(object, 1);
  CutToTextScrap(block);
  MarkTextTyped();
  AfterTextChange(object, block);
  ExportScrapWhenFilled();
}

void TextCopy(store::BlockHandle block, ObjectId object) {
  if (TypingTouchesReference(block, object)) return;
  store::RecordUndoSnapshot(object, 1);
  CopyToTextScrap(block);
  ExportScrapWhenFilled();
}

void TextPaste(store::BlockHandle block, ObjectId object) {
  // A nonzero result of the import ends the paste before any snapshot or change.
  if (ImportClipboardText() != 0) return;
  store::BlockHandle target = block;
  ObjectId receiver = object;
  const int16_t caret = GetTextBlockField(block, F::SelStart);
  if (ReferenceEnclosingOffset(block, caret) != 0) {
    // Pasting into a reference would split it: the text it stands for
    // receives the paste instead, at its start.
    receiver = ReferenceAtCaret(block);
    // Without a receiver or its text block the paste is dropped, rather than falling back to the
    // text in edit and splitting the reference.
    if (receiver == 0) return;
    target = TextBlockAtReference(block);
    if (target == 0) return;
  }
  // The snapshot is of the receiver, which may be another object than the one in edit, because it
  // is the receiver's text that changes.
  store::RecordUndoSnapshot(receiver, 1);
  PasteTextScrap(target);
  MarkTextTyped();
  AfterTextChange(receiver, target);
}

// Deletes the selection or, when it is empty, one character beside the caret. With the caret at 5,
// the Delete key held down takes 5 to 6; otherwise 4 to 5 goes. At the matching end of the text
// there is nothing to take and the command stops.
void TextDelete(store::BlockHandle block, ObjectId object) {
  if (TypingTouchesReference(block, object)) return;
  const int16_t oldStart = GetTextBlockField(block, F::SelStart);
  const int16_t oldEnd = GetTextBlockField(block, F::SelEnd);
  int16_t start = oldStart, end = oldEnd;
  if (start == end) {
    if (store::IsKeyOrButtonDown(win::VK_DELETE)) {
      if (end >= GetTextBlockField(block, F::Length)) return;
      ++end;
    } else {
      if (start <= 0) return;
      --start;
    }
    // The widened selection must not take a character of a reference.
    SetTextBlockFields(block, {{F::SelStart, start}, {F::SelEnd, end}});
    const bool touches = TypingTouchesReference(block, object);
    SetTextBlockFields(block, {{F::SelStart, oldStart}, {F::SelEnd, oldEnd}});
    if (touches) return;
  }
  // The highlight is hidden while the fields still hold the old range; after the next line they
  // describe the widened one.
  HideTextSelection(block);
  SetTextBlockFields(block, {{F::SelStart, start}, {F::SelEnd, end}});
  store::RecordUndoSnapshot(object, 1);
  DeleteTextSelection(block);
  MarkTextTyped();
  AfterTextChange(object, block);
}

// ---- The selection ----

void ObjectCut(ObjectId page) {
  if (GetSelectionCount() <= 0) return;
  std::vector<ObjectId> list = SelectionCopy();
  // The objects are deleted only once the clipboard has taken them, so a failed copy loses
  // nothing. The selection is cleared in either case.
  if (shell::CopySelectionToClipboard(page, list.data(), static_cast<int16_t>(list.size())))
    DeleteObjectList(list.data(), static_cast<int32_t>(list.size()), 1);
  ClearSelection();
}

void ObjectDelete(ObjectId page) {
  if (page == 0 || GetSelectionCount() <= 0) return;
  std::vector<ObjectId> list = SelectionCopy();
  if (list.size() > 1) {
    // A node deleted takes its regions with it: a selected region of a
    // selected node must not be deleted a second time.
    std::vector<ObjectId> outer;
    FilterObjectList(&outer, list.data(), static_cast<int32_t>(list.size()), kFilterInnerRegions);
    list = std::move(outer);
  }
  if (!list.empty()) DeleteObjectList(list.data(), static_cast<int32_t>(list.size()), 1);
  ClearSelection();
}

void ObjectDuplicate(ObjectId page) {
  if (GetSelectionCount() <= 0) return;
  std::vector<ObjectId> nodes;
  const ObjectId* selection = GetSelectionList();
  FilterObjectList(&nodes, selection, GetSelectionCount(), kFilterNodesOnly);
  if (nodes.empty()) return;
  // The copies are offset by the grid size times 4, in fixed coordinates of 8192 to the unit: grid
  // size 5 gives 20, then 163840. The product is formed in 64 bits and saturated, so that a large
  // grid cannot wrap.
  const int32_t pitch = int32_t{shell::GetDocumentSettings().GridSize} * 4;
  const FixedCoord step = SaturateFixed(int64_t{pitch} * 8192);
  // Displacements are kept as start minus end: right and down is negative.
  SetLastDisplacement(-step, -step);
  if (!DuplicateObjectList(page, static_cast<int16_t>(nodes.size()), nodes.data(), 0)) return;
  // Relies on the duplication leaving the copies selected: the selection now names the new
  // objects, not the originals.
  std::vector<ObjectId> copies = SelectionCopy();
  RefreshMasterCopiesOf(page, static_cast<int16_t>(copies.size()), copies.data());
}

// ---- Spread ----

struct Span {
  // The centre and extent run along the axis being spread; other is the centre across it, carried
  // along so that the move leaves it unchanged.
  ObjectId object;
  int64_t centre, other, extent;
  int64_t Low() const { return centre - extent / 2; }
  int64_t High() const { return centre + extent / 2; }
};

}  // namespace

// Opens no undo step of its own, since it moves through the recorded ones. The result is that of
// Undo or Redo.
int16_t UndoRedoCommand(uint16_t command) {
  WaitCursor wait;
  // A typing step still open closes first, so that what was typed is the
  // step Undo takes back.
  if (shell::GetTypingUndoMark()) {
    // The snapshot has to be taken before the step closes, so that it belongs to the typing step.
    if (ObjectId typed = ActiveTextObject()) store::RecordUndoSnapshot(typed, 1);
    store::CloseUndoStep();
    shell::ClearTypingUndoMark();
  }
  // Text editing ends first because the step may replace or remove the edited object. Afterwards
  // the selection is checked for objects that no longer exist, and only then is the text of the
  // current object opened again.
  CancelTextEdit();
  const int16_t done = command == kCommandUndo ? store::Undo() : store::Redo();
  ValidateSelection();
  if (IsTextMode() && GetCurrentObject() != 0) ActivateObjectText(GetCurrentObject());
  RequestMenuRefresh();
  return done;
}

// Returns 1 for a command it knows, even if there was nothing to act on, and 0 for any other.
int16_t EditCommand(uint16_t command) {
  WaitCursor wait;
  UndoStep step;
  const ObjectId page = GetCurrentPage();
  const store::BlockHandle block = IsTextInEdit() ? ActiveTextBlock() : 0;
  const ObjectId edited = block ? ActiveTextObject() : 0;
  switch (command) {
    case kCommandCut:
      if (block)
        TextCut(block, edited);
      else
        ObjectCut(page);
      break;
    case kCommandCopy:
      if (block)
        TextCopy(block, edited);
      else if (GetCurrentObject() != 0 && page != 0 && GetSelectionCount() > 0)
        shell::CopySelectionToClipboard(page, GetSelectionList(), GetSelectionCount());
      break;
    case kCommandCopyPage:
      if (page != 0) shell::CopyPageToClipboard(page);
      break;
    case kCommandPaste:
      if (block) {
        TextPaste(block, edited);
      } else if (page != 0) {
        shell::PasteFromClipboard();
        // The clipboard is read first, and the copy buffer is then placed on the page.
        // UpdateWindow paints the result at once instead of waiting for the next paint message.
        PlaceCopyBuffer(page, 0);
        if (win::HWND window = shell::FindPageWindow(page)) win::UpdateWindow(window);
      }
      break;
    case kCommandDelete:
      if (block)
        TextDelete(block, edited);
      else
        ObjectDelete(page);
      break;
    case kCommandDuplicate:
      if (page != 0) ObjectDuplicate(page);
      break;
    default:
      return 0;
  }
  return 1;
}

// Direction 0 goes back, anything else forward. Outside text mode it moves the selection to a
// sibling object; in text mode it moves to another group member or, for an object outside a group,
// to the next pair of 0xBB bytes in the text.
void StepToNeighbour(int16_t direction) {
  if (!IsTextMode()) {
    EndActiveTextEdit();
    if (GetSelectionCount() != 1) return;
    ObjectId object = GetCurrentObject();
    if (object == 0) return;
    // Only connectors carrying all three hidden flags are skipped; one with just one or two of
    // them is still a stop. When the siblings run out, the selection stays where it is.
    do {
      object = direction ? store::GetNextSibling(object) : store::GetPreviousSibling(object);
    } while (object != 0 && store::IsConnector(object) &&
             (FlagsOf(object) & kHiddenConnectorBits) == kHiddenConnectorBits);
    if (object != 0) SetCurrentObject(object, 0);
    return;
  }
  const store::BlockHandle block = IsTextInEdit() ? ActiveTextBlock() : 0;
  if (block == 0) return;
  const ObjectId current = GetCurrentObject();
  if (current != 0 && (FlagsOf(current) & store::ObjectFlag::GROUPMEMBER) != 0) {
    if (direction)
      NextGroupMember();
    else
      PreviousGroupMember();
    return;
  }
  const uint8_t* chars = TextChars(block);
  const int32_t length = GetTextBlockField(block, F::Length);
  const int16_t selStart = GetTextBlockField(block, F::SelStart);
  const int16_t selEnd = GetTextBlockField(block, F::SelEnd);
  // Needs two bytes inside the text, so a single mark byte at the very end does not count.
  auto isMark = [&](int32_t i) {
    return i >= 0 && i + 1 < length && chars[i] == kCloseMark && chars[i + 1] == kCloseMark;
  };
  int32_t found = -1;
  if (direction) {
    // Going forward, the selection collapses to its end even if no mark follows; going back
    // without a hit leaves it alone.
    SetTextBlockSelection(selEnd, selEnd, block);
    for (int32_t i = selEnd; i + 1 < length && found < 0; ++i)
      if (isMark(i)) found = i;
  } else {
    // On a selected mark the search starts before it, so that Previous goes
    // on to the one before.
    const bool onMark = selEnd - selStart == 2 && isMark(selStart);
    // Stepping one further back avoids an overlapping pair. With four mark bytes at 0 to 3 and the
    // pair at 2 selected, the search starts at 0 and finds that pair, not the one straddling 1 and
    // 2.
    const int32_t from = onMark ? selStart - 1 : selStart;
    for (int32_t i = from - 1; i >= 0 && found < 0; --i)
      if (isMark(i)) found = i;
  }
  if (found >= 0)
    SetTextBlockSelection(static_cast<int16_t>(found), static_cast<int16_t>(found + 2), block);
  ScrollToCaret(current, block);
}

int16_t NextPreviousCommand(uint16_t command) {
  StepToNeighbour(command == kCommandNext ? 1 : 0);
  return 1;
}

// Moves the objects between the first and the last, which stay in place, so that the gaps are
// equal or, when there is too little room, the centres are evenly spaced. Axis 0 is horizontal,
// otherwise vertical. Fewer than three objects give 0.
int16_t SpreadObjects(int16_t count, ObjectId* list, int16_t axis) {
  if (count < 3 || list == nullptr) return 0;
  std::vector<Span> spans;
  spans.reserve(static_cast<size_t>(count));
  for (int16_t i = 0; i < count; ++i) {
    FixedCoord x = 0, y = 0, w = 0, h = 0;
    GetObjectCenterPoint(list[i], &x, &y);
    GetObjectDimensions(list[i], &w, &h);
    spans.push_back(axis ? Span{list[i], y, x, h} : Span{list[i], x, y, w});
  }
  // Equal edges keep the selection's order.
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.Low() < b.Low(); });
  // The caller's list comes back in sorted order, so the second pass of a diagonal spread settles
  // equal edges by the order of the first.
  for (int16_t i = 0; i < count; ++i) list[i] = spans[static_cast<size_t>(i)].object;

  // Extents of many large objects pass the 32-bit range: 64-bit sums.
  int64_t extents = 0;
  for (const Span& s : spans) extents += s.extent;
  // Objects at 0 to 10, 10 to 30 and 90 to 100 leave 100 - 40 = 60 free, a gap of 30, and the
  // middle one moves to 40 to 60. Three objects 40 wide within 0 to 100 give -20, so centres 20
  // and 80 put the middle one at 50.
  const int64_t free = spans.back().High() - spans.front().Low() - extents;
  const int64_t divisions = count - 1;
  const int64_t step = (spans.back().centre - spans.front().centre) / divisions;
  const int64_t gap = free / divisions;
  for (size_t i = 1; i + 1 < spans.size(); ++i) {
    Span& s = spans[i];
    // This is the neighbour's new position, already updated by the previous round, so the objects
    // have to be handled in sorted order.
    const Span& before = spans[i - 1];
    s.centre = free < 0 ? before.centre + step : before.High() + gap + s.extent / 2;
    const FixedCoord c = SaturateFixed(s.centre);
    const auto other = static_cast<FixedCoord>(s.other);
    if (axis)
      MoveNodeTo(s.object, other, c);
    else
      MoveNodeTo(s.object, c, other);
    // The saturated centre is kept, so the next object is placed from where this one was actually
    // sent.
    s.centre = c;
  }
  return 1;
}

int16_t SpreadCommand(uint16_t command) {
  if (GetSelectionCount() < 3) return 0;
  std::vector<ObjectId> objects;
  FilterObjectList(&objects, GetSelectionList(), GetSelectionCount(), kFilterNoConnectors);
  // Counted again because connectors do not take part. The undo step opens only after this test,
  // and a diagonal spread makes both passes within it.
  if (objects.size() < 3) return 0;
  UndoStep step;
  const auto n = static_cast<int16_t>(objects.size());
  if (command == kCommandSpreadHorizontal || command == kCommandSpreadDiagonal)
    SpreadObjects(n, objects.data(), 0);
  if (command == kCommandSpreadVertical || command == kCommandSpreadDiagonal)
    SpreadObjects(n, objects.data(), 1);
  return 1;
}

// Each object is resized about its own centre, and a dimension not asked for keeps its own value.
// The reference is measured once before the loop, as it may be in the list too.
void MakeSameSize(ObjectId reference, int16_t count, const ObjectId* list, int16_t setWidth,
                  int16_t setHeight) {
  FixedCoord refWidth = 0, refHeight = 0;
  GetObjectDimensions(reference, &refWidth, &refHeight);
  for (int16_t i = 0; i < count; ++i) {
    const ObjectId object = list[i];
    FixedCoord x = 0, y = 0, w = 0, h = 0;
    GetObjectCenterPoint(object, &x, &y);
    GetObjectDimensions(object, &w, &h);
    if (setWidth) w = refWidth;
    if (setHeight) h = refHeight;
    ResizeNode(object, x, y, w, h, 1);
    store::CallAfterObjectResizedHook(object, x, y, w, h);
  }
}

int16_t SameSizeCommand(uint16_t command) {
  // The current object sets the size, so it must be a node or region itself; connectors elsewhere
  // in the selection are merely filtered out.
  const ObjectId reference = GetCurrentObject();
  if (GetSelectionCount() <= 1 || !(store::IsNode(reference) || store::IsRegion(reference)))
    return 0;
  std::vector<ObjectId> objects;
  FilterObjectList(&objects, GetSelectionList(), GetSelectionCount(), kFilterNoConnectors);
  if (objects.empty()) return 0;
  WaitCursor wait;
  UndoStep step;
  MakeSameSize(reference, static_cast<int16_t>(objects.size()), objects.data(),
               command == kCommandSameWidth || command == kCommandSameSize,
               command == kCommandSameHeight || command == kCommandSameSize);
  return 1;
}

// Does nothing unless the page is a master page, so callers need not test that first.
void RefreshMasterCopiesOf(ObjectId page, int16_t count, const ObjectId* objects) {
  if (!shell::IsMasterPage(page)) return;
  for (int16_t i = 0; i < count; ++i) RecreateMasterObjectCopies(objects[i]);
}

}  // namespace engine
