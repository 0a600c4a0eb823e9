/*
 * Turns one menu-state snapshot into the enabled states of commands and popups, the changing item
 * texts and the bars. ApplyMenuState walks a fixed list of ids through ComputeCommandEnabled, then
 * lets three rule functions settle the paired items, where one menu place shows either of two ids.
 * The popups follow, then the method layer's hook, which therefore sees the finished state and can
 * still change it. The menu bar is redrawn when the hook or a popup reports a change, and the bars
 * are refreshed last so that they follow the final states.
 */
#include "shell/command_enabling.h"

#include "engine/selection.h"
#include "shell/frame_window.h"
#include "shell/menu_bar.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "shell/bars.h"
#include "shell/menu_tables.h"
#include "store/hook_table.h"
#include "platform/user/user.h"
#include "store/object_table.h"

namespace shell {

namespace {

// The short names of the enabling table.
struct Terms {
  bool page, one, any, several, three, connector, edit, group, node;
};

Terms TermsOf(const MenuStateRecord& s) {
  Terms t{};
  t.page = s.hasPage != 0;
  // The count terms overlap: three selected objects set any, several and three together, while one
  // holds for exactly one object.
  t.one = s.selectionCount == 1;
  t.any = s.selectionCount >= 1;
  t.several = s.selectionCount >= 2;
  t.three = s.selectionCount >= 3;
  // This looks at the kind in the snapshot, not at every selected object, so a rule with
  // !t.connector tests a single kind even when several objects are selected.
  t.connector = s.objectKind == store::ObjectKind::Connector;
  t.edit = s.textEdit != 0;
  t.group = s.isGroup != 0;
  // The node fields of the snapshot keep the values of the last node; they
  // count only while the current object is a node.
  t.node = s.objectKind == store::ObjectKind::Node;
  return t;
}

bool InRange(uint16_t id, uint16_t first, uint16_t last) { return id >= first && id <= last; }

void Enable(uint16_t id, bool enabled) { SetCommandEnabled(id, enabled ? 1 : 0); }

// The item with the old id takes the new id and the string's text; when it
// already carries the new id it still takes the text, so that its label
// always says what the command will do (Attach Text while a text is
// edited, Attach otherwise).
void Relabel(uint16_t oldId, uint16_t newId, uint16_t stringId) {
  win::HMENU bar = GetFrameMenu();
  // GetMenuState gives 0xFFFF when the bar has no item with the id, so the swap is tried only
  // while the old id is still there.
  if (bar && win::GetMenuState(bar, oldId, win::MF_BYCOMMAND) != 0xFFFF)
    SwapMenuItem(oldId, newId, stringId);
  else
    SetMenuItemTextById(newId, stringId);
}

// Items 162 to 165 and 242 while a text is edited or otherwise.
void ApplyTextAndNodeRules(const MenuStateRecord& s, const Terms& t) {
  bool subPage = t.node && s.hasSubPage;
  bool coarse = t.node && s.isCoarse;
  // Text editing takes over these five items completely: the early return keeps the node rules
  // below from overwriting what is set here.
  if (t.edit) {
    Enable(242, false);
    SetMenuItemTextById(162, kTextCoarsenText);
    SetMenuItemTextById(163, kTextRefineText);
    // With the caret in a reference 163 and 165 are on; elsewhere 162 and 164 are, provided
    // exactly one object is selected. One id of each pair is always off.
    if (s.caretInReference) {
      Relabel(164, 165, kTextDetachText);
      Enable(162, false);
      Enable(163, true);
      Enable(164, false);
      Enable(165, true);
    } else {
      Relabel(165, 164, kTextAttachText);
      Enable(162, t.one);
      Enable(164, t.one);
      Enable(163, false);
      Enable(165, false);
    }
    return;
  }
  SetMenuItemTextById(162, kTextDecompose);
  SetMenuItemTextById(163, kTextRefine);
  // A node that already has a sub page cannot be decomposed. With two objects selected and a
  // current node without a sub page, 162 and 242 are both on; with one, only 162.
  bool decomposable = t.node && !subPage;
  Enable(162, decomposable);
  Enable(242, decomposable && t.several);
  Enable(163, t.one && coarse);
  // A single node with a sub page that is not coarse shows 165. A coarse node with a sub page
  // falls to the other branch, where the item reads Attach but 164 stays off because of the sub
  // page.
  if (t.one && t.node && subPage && !coarse) {
    Relabel(164, 165, kTextDetach);
    Enable(165, true);
    Enable(164, false);
  } else {
    Relabel(165, 164, kTextAttach);
    Enable(164, t.one && t.node && !subPage);
    Enable(165, false);
  }
}

void ApplyGroupRules(const Terms& t) {
  // Only a single selected group, with no text being edited, offers 167. One plain object shows
  // 166 disabled, since making a group needs at least two.
  if (t.one && t.group && !t.edit) {
    Relabel(166, 167, kTextUnmakeGroup);
    Enable(167, true);
    Enable(166, false);
  } else {
    Relabel(167, 166, kTextMakeGroup);
    Enable(166, t.several && !t.connector && !t.edit);
    Enable(167, false);
  }
}

void ApplyRegionRules(const MenuStateRecord& s, const Terms& t) {
  // A group never gets the Show text: it takes the other branch, where !t.group keeps 171 off as
  // well, so both ids are disabled for it.
  bool hidden = s.hasRegions && !s.regionsShown;
  if (hidden && !t.group) {
    Relabel(171, 172, kTextShowRegions);
    Enable(171, false);
    Enable(172, !t.edit);
  } else {
    Relabel(172, 171, kTextHideRegions);
    Enable(171, s.regionsShown && !t.edit && !t.group);
    Enable(172, false);
  }
}

}  // namespace

// Besides the snapshot this asks the engine for 186 and 243, so those two answers can differ for
// equal snapshots. Ids without a case or range count as enabled.
bool ComputeCommandEnabled(const MenuStateRecord& s, uint16_t id) {
  Terms t = TermsOf(s);
  switch (id) {
    case 103: case 105: case 106: case 107: case 109: case 110: case 265: case 127:
      return t.page;
    case 104: return s.changed != 0;
    case 120: return s.canUndo != 0;
    case 121: return s.canRedo != 0;
    case 122: case 123: case 125: return t.any;
    case 124: return s.canPaste != 0;
    // A lone connector turns 126 off, but two or more objects turn it on whatever the current kind
    // is.
    case 126: return (t.one && !t.connector) || t.several;
    case 248: case 249: case 250: return t.page;
    case 140: return t.page;
    case 141: return t.any;
    case 142: case 240: case 154: return t.several && !t.connector;
    case 152: case 153: return t.any && !t.connector;
    case 155: case 156: case 233: return t.three && !t.connector;
    case 158: case 159: return t.any && !t.connector && !t.edit;
    case 157: return t.one && !t.connector && !t.edit;
    case 234: case 235: case 236: case 239: return t.several && !t.connector;
    case 160: return t.any && !t.connector && !t.edit;
    case 161: return t.page;
    // With a selection the answer depends on the current object, which may be neither a group nor
    // a label; with nothing selected an open page is enough.
    case 243:
      if (t.edit) return false;
      if (s.selectionCount > 0) return !t.group && !engine::IsLabelObject(s.objectId);
      return t.page;
    case 168: return t.several && !t.edit;
    case 169: return s.objectKind == store::ObjectKind::Region && !t.edit;
    case 170: return s.hasRegions && !t.edit && !t.group;
    case 173: return t.several && !t.edit;
    case 174: case 175: return t.any && !t.edit;
    case 244: case 246: return t.page;
    case 182: case 183: case 184: case 185: return t.page && !t.edit;
    case 186: return t.page && !t.edit && engine::HasPreviousSelection();
    case 187: return t.page;
    // While text is edited 188 depends on there being text; otherwise it needs a parent page or a
    // current region.
    case 188:
      if (t.edit) return t.page && s.hasText;
      return t.page && (s.pageHasParent || s.objectKind == store::ObjectKind::Region);
    case 189:
      if (t.edit) return t.one && s.caretInReference;
      return t.one && ((t.node && s.hasSubPage) || (s.regionsShown && !t.group));
    case 190: return t.page;
    case 191: return (t.one && s.hasNextSibling) || t.edit;
    case 192: return (t.one && s.notFirstChild) || t.edit;
    case 193: return t.page && t.edit;
    case 194: return t.page && t.edit && s.findDone;
    case 241: return t.any;
    case 195: case 196: return t.one && t.edit;
    case 197: return t.page;
    case 198: return t.page && !s.zoomAtMaximum;
    case 199: return t.page && !s.zoomAtMinimum;
    case 245: case 216: case 217: case 255: case 218: case 219: case 220: case 251: case 252:
    case 247:
      return t.page;
    default:
      break;
  }
  if (InRange(id, 128, 139)) return t.page;
  if (InRange(id, 143, 151)) return t.several && !t.connector;
  if (InRange(id, 176, 181)) return t.page;
  if (InRange(id, 200, 211)) return t.page;
  // The rule-driven items (162-167, 171, 172, 242) and the method layer's
  // commands keep what their rules or the method layer set.
  return true;
}

// Reads the engine's active text block directly, so the label can be put right without a new
// snapshot.
void RefreshTextItemLabel() {
  SetMenuItemTextById(140, engine::GetActiveTextBlock() != 0 ? kTextTurnOffText : kTextTurnOnText);
}

void RecomputeMenuState() { ApplyMenuState(GetStoredMenuState()); }

void ApplyMenuState(const MenuStateRecord& s) {
  Terms t = TermsOf(s);
  // Ids 162 to 167, 171, 172 and 242 are left out because the rule functions below set them. An id
  // added here without a case or range in ComputeCommandEnabled would simply be enabled.
  static const uint16_t kTableIds[] = {
      103, 105, 106, 107, 109, 110, 265, 127, 104, 120, 121, 122, 123, 125, 124, 126,
      128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 248, 249, 250, 140, 141,
      142, 240, 143, 144, 145, 146, 147, 148, 149, 150, 151, 154, 152, 153, 155, 156, 233,
      158, 159, 157, 234, 235, 236, 239, 160, 161, 243, 168, 169, 170, 173, 174, 175, 176,
      177, 178, 179, 180, 181, 244, 246, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191,
      192, 193, 194, 241, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
      208, 209, 210, 211, 245, 216, 217, 255, 218, 219, 220, 251, 252, 247};
  for (uint16_t id : kTableIds) {
    Enable(id, ComputeCommandEnabled(s, id));
    if (id == 140)
      SetMenuItemTextById(140, s.textEdit ? kTextTurnOffText : kTextTurnOnText);
    // The Align and Same Size popups are updated when the loop meets 153 and 236; taking either id
    // off the list would leave its popup's state stale.
    if (id == 153) SetPopupEnabled(kPopupAlign, t.any && !t.connector);
    if (id == 236) SetPopupEnabled(kPopupSameSize, t.several && !t.connector);
  }
  ApplyTextAndNodeRules(s, t);
  ApplyGroupRules(t);
  ApplyRegionRules(s, t);
  SetPopupEnabled(kPopupFile, 1);
  SetPopupEnabled(kPopupHelp, 1);
  for (uint16_t popup = kPopupEdit; popup <= kPopupWindow; ++popup)
    SetPopupEnabled(popup, t.page ? 1 : 0);

  SetMenuItemTextById(112, GetMethodLayerFlag() ? kTextDetachApplication : kTextAttachApplication);

  int16_t barChanged = 0;
  store::CallUpdateMenuStateHook(&barChanged);
  // Windows does not repaint a changed menu bar by itself, so DrawMenuBar is needed, but only when
  // something on the bar changed.
  if (barChanged || PopupsChanged()) {
    ClearPopupsChanged();
    if (win::HWND frame = GetMenuFrameWindow()) win::DrawMenuBar(frame);
  }
  RefreshBarStates();
}

void UpdateMenuStateNow() { RecomputeMenuState(); }

}  // namespace shell
