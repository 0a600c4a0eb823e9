#include "engine/select_commands.h"

#include <vector>

#include "engine/object_deletion.h"
#include "engine/picking.h"
#include "engine/selection.h"
#include "engine/tools.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "engine/text_references.h"
#include "engine/text_search.h"
#include "shell/command_router.h"
#include "shell/engine_dialogs.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/status_line.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr int16_t kLabelTool = 138;
constexpr uint16_t kIdSelectOnePrompt = 178;
constexpr uint16_t kIdCannotUpdateHistory = 104;
constexpr int16_t kPickKinds = 28;  // nodes, connectors and regions

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}

void SelectOne() {
  shell::ShowStatusText(kIdSelectOnePrompt);
  constexpr uint32_t kMasks = (static_cast<uint32_t>(kPick2No1000000) << 16) | kPickClick;
  ObjectId picked = PickObject(kPickKinds, GetCurrentPage(), kMasks);
  shell::ClearStatusText();
  if (!picked) return;
  SetCurrentObject(picked, kCurrentNoScroll);
  if (!PushRecentObject(store::GetParent(picked), picked))
    store::ShowErrorMessage(kIdCannotUpdateHistory);
}

// Makes an object current on its own page, showing that page's window when
// it is not the current page.
void MakeCurrentOnItsPage(ObjectId object) {
  ObjectId page = store::GetPageOfObject(object);
  if (page && page != GetCurrentPage()) MakePageCurrent(page, 1);
  SetCurrentObject(object, 0);
}

// While a text is edited: the text parent becomes current with the
// reference to the child selected in its text.
void SelectTextParent() {
  ObjectId child = GetCurrentObject();
  auto parent = static_cast<ObjectId>(store::GetObjectField(child, ObjectField::TextParent));
  if (!store::IsValidObject(parent)) return;
  MakeCurrentOnItsPage(parent);
  auto block = static_cast<store::BlockHandle>(store::GetObjectField(parent, ObjectField::Text));
  if (!block) return;
  SetTextBlockSelection(0, 0, block);
  int16_t start = 0, end = 0;
  if (!FindReferenceTo(block, child, 0, &start, &end)) return;
  SetTextBlockSelection(start, end, block);
  ScrollToCaret(parent, block);
}

// Outside a text edit: a region's container, else the node that the
// current page refines, with its page.
void SelectParent() {
  if (GetActiveTextBlock()) {
    SelectTextParent();
    return;
  }
  ObjectId current = GetCurrentObject();
  if (store::IsRegion(current)) {
    if (FlagsOf(current) & store::ObjectFlag::GROUPMEMBER) return;
    ObjectId container = store::GetParent(store::GetParent(current));
    if (container > 1 && !store::IsPage(container)) SetCurrentObject(container, 0);
    return;
  }
  ObjectId page = GetCurrentPage();
  auto coarse = static_cast<ObjectId>(store::GetObjectField(page, ObjectField::ParentCoarseNode));
  if (!store::IsNode(coarse)) return;
  ObjectId coarsePage = store::GetPageOfObject(coarse);
  if (!coarsePage) return;
  MakePageCurrent(coarsePage, 1);
  SetCurrentObject(coarse, 0);
}

// Outside a text edit: a coarse or attached node's page, else the current
// object's first region.
void SelectChild() {
  if (GetActiveTextBlock()) {
    GoToReferencedObject(GetActiveTextBlock());
    return;
  }
  ObjectId current = GetCurrentObject();
  if (!current) return;
  ObjectId page = 0;
  if (store::IsCoarseNode(current))
    page = static_cast<ObjectId>(store::GetObjectField(current, ObjectField::RefineId));
  else if (store::IsAttachedNode(current))
    page = static_cast<ObjectId>(store::GetObjectField(current, ObjectField::AttachId));
  if (store::IsPage(page)) {
    MakePageCurrent(page, 1);
    SetCurrentObject(0, kCurrentEvenIfCurrent);
    return;
  }
  if (FlagsOf(current) & store::ObjectFlag::GROUP) return;
  ObjectId head = store::GetFirstChild(current);
  if (!head || (FlagsOf(head) & store::ObjectFlag::OMIT)) return;
  if (ObjectId region = store::GetFirstChild(head)) SetCurrentObject(region, 0);
}

// In the text in edit, or in every selected object's text: the selection
// runs from the bracket at its start to the one that closes it.
void SelectToMatchingBrackets() {
  if (store::BlockHandle block = GetActiveTextBlock()) {
    HideTextSelection(block);
    SelectToMatchingBracket(block);
    ShowTextSelection(block);
    return;
  }
  const ObjectId* list = GetSelectionList();
  for (int16_t i = 0; i < GetSelectionCount(); ++i)
    SelectToMatchingBracket(GetTextBlock(list[i]));
}

// The whole text of the block in edit, or of every selected object's.
void SelectAllText() {
  if (store::BlockHandle block = GetActiveTextBlock()) {
    SetTextBlockSelection(0, GetTextBlockField(block, TextBlockField::Length), block);
    return;
  }
  const ObjectId* list = GetSelectionList();
  for (int16_t i = 0; i < GetSelectionCount(); ++i) {
    auto block = static_cast<store::BlockHandle>(store::GetObjectField(list[i], ObjectField::Text));
    if (block) SetTextBlockSelection(0, GetTextBlockField(block, TextBlockField::Length), block);
  }
}

// Asks for a text and extends the selection in every selected object's
// text from its start to the end of the next occurrence.
void SelectTo() {
  const int16_t count = GetSelectionCount();
  if (count <= 0) return;
  char text[shell::kDialogStringMax + 1] = {};
  if (!shell::PromptSelectTo(text, sizeof text) || !text[0]) return;
  std::vector<int16_t> starts;
  const ObjectId* list = GetSelectionList();
  for (int16_t i = 0; i < count; ++i) {
    store::BlockHandle block = GetTextBlock(list[i]);
    starts.push_back(block ? GetTextBlockField(block, TextBlockField::SelStart) : 0);
  }
  store::BlockHandle active = GetActiveTextBlock();
  if (active) HideTextSelection(active);
  FindInObjectTexts(count, list, text, 1);
  // The search selects the occurrence alone; its start goes back to where
  // the selection began (a text without one keeps its selection as it was).
  for (int16_t i = 0; i < count; ++i) {
    store::BlockHandle block = GetTextBlock(list[i]);
    if (block) SetTextBlockSelection(starts[static_cast<size_t>(i)],
                                     GetTextBlockField(block, TextBlockField::SelEnd), block);
  }
  if (active) ShowTextSelection(active);
}

void SelectPage() {
  constexpr uint16_t kIdClickOnDesiredPage = 191;
  ObjectId page = shell::PickPage(1, kIdClickOnDesiredPage);
  if (store::IsPage(page)) shell::ShowPageWindow(page);
}

}  // namespace

int16_t TurnOnTextCommand(uint16_t) {
  if (GetCurrentTool() == kLabelTool) CancelCurrentMode();
  else SetTextMode(IsTextMode() ? 0 : 1);
  return 1;
}

int16_t SelectCommand(uint16_t command) {
  switch (static_cast<int16_t>(command)) {
    case kCommandTurnOnText:
      return TurnOnTextCommand(command);
    case kCommandSelectAll:
      SelectAllOnPage();
      return 1;
    case kCommandSelectOne:
      SelectOne();
      return 1;
    case kCommandFormMultipleSelection:
      shell::SetCurrentTool(kCommandFormMultipleSelection);
      return 1;
    case kCommandRestorePreviousSelection:
      RestorePreviousSelection();
      return 1;
    case kCommandSelectParent:
      SelectParent();
      return 1;
    case kCommandSelectChild:
      SelectChild();
      return 1;
    case kCommandSelectPage:
      SelectPage();
      return 1;
    case kCommandSelectAllText:
      SelectAllText();
      return 1;
    case kCommandSetSelectability:
      return shell::SetSelectability();
    case kCommandSetSelectionDomain:
      return shell::SetSelectionDomain();
    case kCommandSelectTo:
      SelectTo();
      return 1;
    case kCommandSelectToMatchingBracket:
      SelectToMatchingBrackets();
      return 1;
    default:
      return 0;
  }
}

}  // namespace engine
