#include "engine/select_commands.h"

#include "engine/object_deletion.h"
#include "engine/picking.h"
#include "engine/selection.h"
#include "shell/page_window_seams.h"
#include "engine/selection_state.h"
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

// Outside a text edit: a region's container, else the node that the
// current page refines, with its page.
void SelectParent() {
  if (GetActiveTextBlock()) return;  // following text parents belongs to the text editor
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
  if (GetActiveTextBlock()) return;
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

}  // namespace

int16_t SelectCommand(int16_t command) {
  switch (command) {
    case kCommandTurnOnText:
      if (GetCurrentTool() == kLabelTool) SelectTool(0);
      else SetTextMode(IsTextMode() ? 0 : 1);
      return 1;
    case kCommandSelectAll:
      SelectAllOnPage();
      return 1;
    case kCommandSelectOne:
      SelectOne();
      return 1;
    case kCommandFormMultipleSelection:
      SelectTool(kCommandFormMultipleSelection);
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
    case 184:  // Set Selectability...: the dialog layer's
    case 187:  // Set Selection Domain...: the dialog layer's
    case 190:  // Page: the page picker's
    case 195:  // Select To...: the text editor's
    case 196:  // Select to Matching Bracket: the text editor's
    case 241:  // Select All Text: the text editor's
      return 1;
    default:
      return 0;
  }
}

}  // namespace engine
