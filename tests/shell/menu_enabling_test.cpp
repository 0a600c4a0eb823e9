// Command enabling: from document states to the enabled and grayed
// commands, the texts of items that change meaning, the popups' states,
// the snapshot's change detection and the method layer's hook.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/selection.h"
#include "engine/selection_state.h"
#include "resources/program_resources.h"
#include "shell/command_enabling.h"
#include "shell/diagram_changed.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell/menu_tables.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "tests/harness/harness.h"

using namespace win;
using store::ObjectField;
using store::ObjectId;

namespace {

// Hands an opening popup to the same shell::InitMenuPopup that PopupsFollowThePage calls directly.
// The menu handle travels in wp and the popup's position in the low word of lp; all other messages
// keep their default handling.
LRESULT FrameProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_INITMENUPOPUP) {
    shell::InitMenuPopup(static_cast<HMENU>(wp), static_cast<int16_t>(LOWORD(static_cast<DWORD>(lp))));
    return 0;
  }
  return DefWindowProc(hwnd, m, wp, lp);
}

// Runs the enabling code against a bare store, a registered window class and a loaded menu bar,
// without starting the program. The harness session is a member, so it exists before SetUp and
// outlives TearDown.
class MenuEnablingTest : public ::testing::Test {
 protected:
  // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs. The store
  // tables come first because ClearState and the tests work on objects, and the class must be
  // registered before CreateWindow can name it.
  void SetUp() override {
    HINSTANCE instance = resources::InstallProgramResources();
    store::InitHandleLayer();
    ASSERT_EQ(store::CreateObjectTable(), 1);
    ASSERT_EQ(store::InitFreeIdBitmap(), 1);
    store::ClearHookTable();
    ClearState();
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    wc.lpszClassName = "Quorvel";
    wc.lpszMenuName = MAKEINTRESOURCE(256);
    ASSERT_NE(RegisterClass(&wc), 0);
    shell::ResetMenuBarState();
    shell::ResetMenuState();
    ASSERT_EQ(shell::LoadCommandStateTable(), 1);
    ASSERT_EQ(shell::LoadPopupLayoutTable(), 1);
    // The menu argument is 0, so the window starts with the class menu, resource 256.
    // SetMenuBar(256) then installs the same bar through the shell, which GetFrameMenu reports
    // afterwards.
    frame = CreateWindow("Quorvel", "Quorvel", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, 0, 0, instance,
                         nullptr);
    ASSERT_TRUE(frame);
    ASSERT_EQ(shell::SetMenuBar(256), 1);
  }
  void TearDown() override {
    ClearState();
    store::ClearHookTable();
    shell::FreeCommandStateTable();
    shell::FreePopupLayoutTable();
    shell::ResetMenuBarState();
    store::ResetFreeIdBitmap();
    store::DestroyObjectTable();
  }
  // Resets what the document contributes to the menus: current object, current page, selection and
  // changed mark. Objects made earlier stay in the table until TearDown, so cases are kept apart
  // by what is current and selected, not by deletion. The menus themselves follow only after a
  // Refresh.
  static void ClearState() {
    engine::SetCurrentObject(0, 0);
    engine::MakePageCurrent(0, -1);
    engine::ReplaceSelection(nullptr, 0);
    shell::SetDiagramChanged(0);
  }
  // Creates an object and, when a parent is given, appends it to the end of that parent's child
  // chain, so creation order is sibling order. The snapshot test relies on this: a connector made
  // after a node is not the first child. A parent of 0 leaves the object unlinked.
  static ObjectId Make(int32_t kind, ObjectId parent = 0, int32_t nodeState = 0, uint32_t flags = 0) {
    ObjectId id = store::NewObjectId();
    store::SetObjectField(id, ObjectField::Kind, kind);
    store::SetObjectField(id, ObjectField::NodeState, nodeState);
    store::SetObjectField(id, ObjectField::Flags, static_cast<int32_t>(flags));
    if (parent) {
      store::SetObjectField(id, ObjectField::Parent, static_cast<int32_t>(parent));
      ObjectId first = static_cast<ObjectId>(store::GetObjectField(parent, ObjectField::Child));
      if (!first) {
        store::SetObjectField(parent, ObjectField::Child, static_cast<int32_t>(id));
      } else {
        // Stops with first on the last sibling, the one whose Next is 0. With children A and B the
        // new id goes into B's Next; writing it to A would cut B off the chain.
        while (ObjectId next = static_cast<ObjectId>(store::GetObjectField(first, ObjectField::Next)))
          first = next;
        store::SetObjectField(first, ObjectField::Next, static_cast<int32_t>(id));
      }
    }
    return id;
  }
  // The default zoom of 100 lies between the two limits the cases use, 10 and 400, so neither zoom
  // command is grayed because of it. The page becomes current but is not linked to a page list.
  static ObjectId Page(int32_t zoom = 100) {
    ObjectId page = Make(store::ObjectKind::Page);
    store::SetObjectField(page, ObjectField::Zoom, zoom);
    engine::MakePageCurrent(page, -1);
    return page;
  }
  // The first id also becomes the current object, whose kind and state decide many commands. An
  // empty list clears both the selection and the current object.
  static void Select(std::vector<ObjectId> ids) {
    engine::ReplaceSelection(ids.data(), static_cast<int16_t>(ids.size()));
    engine::SetCurrentObject(ids.empty() ? 0 : ids.front(), 0);
  }
  // Gives the object a region list whose head hides its regions or not.
  static void GiveRegions(ObjectId object, bool hidden) {
    // The regions hang below a head object, not directly below the node, and the head's two flags
    // together mark them hidden. The region itself carries no flag.
    ObjectId head = Make(store::ObjectKind::RegionHead, object, 0,
                         hidden ? store::ObjectFlag::OMIT | store::ObjectFlag::MASK : 0);
    Make(store::ObjectKind::Region, head);
  }
  // Forcing the rebuild makes CheckMenuState return 1 even if the document equals the last
  // snapshot; without it the assertion would fail for two equal states in a row. The check fills
  // the stored record, and RecomputeMenuState then applies it.
  void Refresh() {
    shell::ForceMenuStateRebuild();
    ASSERT_EQ(shell::CheckMenuState(), 1);
    shell::RecomputeMenuState();
  }
  std::string Text(UINT id) { return harness::MenuText(shell::GetFrameMenu(), id); }

  harness::Session session;
  HWND frame = 0;
};

// One document state with the commands it must enable and gray. An id in neither list is not
// checked, so each case names only the commands it is about.
struct StateCase {
  const char* name;
  std::function<void()> setup;
  std::vector<uint16_t> enabled;
  std::vector<uint16_t> disabled;
};

// Neighbouring cases differ in one condition, which shows the limits: 142 is off for one node and
// on for two, 155 is off for two and on for three, and 198 and 199 swap between zoom 400 and zoom
// 10.
TEST_F(MenuEnablingTest, DocumentStatesGiveTheEnabledSets) {
  const std::vector<StateCase> cases = {
      {"no page", [] {},
       {101, 102, 108, 212, 215, 10762},
       {103, 104, 105, 125, 128, 139, 161, 182, 197, 198, 199, 200, 243}},
      {"page at the largest zoom",
       [] { Page(400); },
       {103, 105, 128, 139, 161, 182, 187, 197, 199, 200, 243},
       {104, 122, 125, 126, 141, 162, 164, 166, 174, 198}},
      {"page at the smallest zoom, changed",
       [] { Page(10); shell::SetDiagramChanged(1); },
       {104, 198}, {199}},
      {"one plain node",
       [] { ObjectId p = Page(); Select({Make(store::ObjectKind::Node, p)}); },
       {122, 125, 126, 141, 152, 157, 158, 160, 162, 164, 174, 243},
       {142, 155, 191, 192, 163, 165, 166, 167, 168, 173, 189}},
      {"one coarse node",
       [] { ObjectId p = Page(); Select({Make(store::ObjectKind::Node, p, store::NodeState::Coarse)}); },
       {163, 189}, {162, 164, 165, 242}},
      {"two nodes",
       [] {
         ObjectId p = Page();
         Select({Make(store::ObjectKind::Node, p), Make(store::ObjectKind::Node, p)});
       },
       {126, 142, 143, 152, 162, 166, 168, 173, 234, 239, 242},
       {155, 157, 163, 164, 167, 189}},
      {"three nodes",
       [] {
         ObjectId p = Page();
         Select({Make(store::ObjectKind::Node, p), Make(store::ObjectKind::Node, p),
                 Make(store::ObjectKind::Node, p)});
       },
       {155, 156, 233}, {}},
      {"one connector",
       [] { ObjectId p = Page(); Select({Make(store::ObjectKind::Connector, p)}); },
       {122, 125, 174}, {126, 142, 152, 157, 158, 160, 162, 164}},
      {"a region",
       [] { ObjectId p = Page(); Select({Make(store::ObjectKind::Region, p)}); },
       {169, 188}, {162, 170}},
      {"a node with shown regions",
       [] {
         ObjectId p = Page();
         ObjectId n = Make(store::ObjectKind::Node, p);
         GiveRegions(n, false);
         Select({n});
       },
       {170, 171, 189}, {172}},
  };
  for (const StateCase& c : cases) {
    // Without this the selection, page or changed mark of the previous case would leak into the
    // next; the "no page" case has an empty setup and depends on it entirely.
    ClearState();
    c.setup();
    Refresh();
    for (uint16_t id : c.enabled) EXPECT_EQ(shell::IsCommandEnabled(id), 1) << c.name << ": " << id;
    for (uint16_t id : c.disabled) EXPECT_EQ(shell::IsCommandEnabled(id), 0) << c.name << ": " << id;
  }
}

TEST_F(MenuEnablingTest, ItemsChangeMeaningWithTheCurrentObject) {
  ObjectId page = Page();
  ObjectId attached = Make(store::ObjectKind::Node, page, store::NodeState::Attached);
  Select({attached});
  Refresh();
  EXPECT_EQ(Text(165), "De&tach");
  // 0xFFFF is the answer for an item that is not in the menu. Attach and Detach share one place,
  // so while 165 is shown, 164 is absent and not merely grayed.
  EXPECT_EQ(harness::MenuState(shell::GetFrameMenu(), 164), 0xFFFFu);
  EXPECT_EQ(shell::IsCommandEnabled(165), 1);
  EXPECT_EQ(shell::IsCommandEnabled(164), 0);

  ObjectId group = Make(store::ObjectKind::Node, page, 0, store::ObjectFlag::GROUP);
  Select({group});
  Refresh();
  EXPECT_EQ(Text(164), "A&ttach");
  // The literal is split after \x08 because a hex escape takes in every hex digit that follows,
  // and the C of Ctrl is one. "Shift" needs no split, since S is not a hex digit.
  EXPECT_EQ(Text(167), "Unmake &Group\x08" "Ctrl+G");
  EXPECT_EQ(shell::IsCommandEnabled(167), 1);
  EXPECT_EQ(shell::IsCommandEnabled(166), 0);
  EXPECT_EQ(shell::IsCommandEnabled(243), 0);

  ObjectId hidden = Make(store::ObjectKind::Node, page);
  GiveRegions(hidden, true);
  Select({hidden});
  Refresh();
  EXPECT_EQ(Text(166), "Make &Group");
  EXPECT_EQ(Text(172), "Show Regi&ons");
  EXPECT_EQ(shell::IsCommandEnabled(172), 1);
  EXPECT_EQ(shell::IsCommandEnabled(171), 0);
  EXPECT_EQ(shell::IsCommandEnabled(189), 0);  // the regions are hidden

  // With nothing selected the swapped items must return to their default texts; a text left over
  // from the hidden node would still read Show Regions.
  Select({});
  Refresh();
  EXPECT_EQ(Text(171), "Hide Regi&ons");
  EXPECT_EQ(Text(140), "&Turn On Text\x08" "F2");
  EXPECT_EQ(Text(162), "&Decompose\x08Shift+PgDn");
}

TEST_F(MenuEnablingTest, WhileATextIsEditedTheHierarchyItemsActOnTexts) {
  // The record is filled by hand and given straight to ApplyMenuState, so no text editor has to
  // run. Fields not named here stay 0, including caretInReference.
  shell::MenuStateRecord s{};
  s.hasPage = 1;
  s.zoom = 100;
  s.textEdit = 1;
  s.selectionCount = 1;
  s.objectKind = store::ObjectKind::Node;
  shell::ApplyMenuState(s);
  EXPECT_EQ(Text(140), "&Turn Off Text\x08" "F2");
  EXPECT_EQ(Text(162), "Co&arsen Text\x08Shift+PgDn");
  EXPECT_EQ(Text(163), "Re&fine Text\x08Shift+PgUp");
  EXPECT_EQ(Text(164), "A&ttach Text");
  for (uint16_t id : {162, 164}) EXPECT_EQ(shell::IsCommandEnabled(id), 1) << id;
  for (uint16_t id : {163, 165, 242, 166, 171}) EXPECT_EQ(shell::IsCommandEnabled(id), 0) << id;

  // The caret inside a text reference: Detach Text and Refine Text.
  s.caretInReference = 1;
  // The caret flag alone reverses the pairs: 162 and 164 go off while 163 and 165 come on, with
  // page, selection and object kind unchanged.
  shell::ApplyMenuState(s);
  EXPECT_EQ(Text(165), "De&tach Text");
  EXPECT_EQ(harness::MenuState(shell::GetFrameMenu(), 164), 0xFFFFu);
  for (uint16_t id : {163, 165, 189}) EXPECT_EQ(shell::IsCommandEnabled(id), 1) << id;
  for (uint16_t id : {162, 164}) EXPECT_EQ(shell::IsCommandEnabled(id), 0) << id;

  // Leaving the edit gives the items back their node meanings.
  s.textEdit = 0;
  s.caretInReference = 0;
  shell::ApplyMenuState(s);
  EXPECT_EQ(Text(140), "&Turn On Text\x08" "F2");
  EXPECT_EQ(Text(162), "&Decompose\x08Shift+PgDn");
  EXPECT_EQ(Text(164), "A&ttach");
  EXPECT_EQ(shell::IsCommandEnabled(164), 1);
}

TEST_F(MenuEnablingTest, PopupsFollowThePage) {
  // Positions count from 0 within the bar that is installed. Changing the bar changes what
  // GetFrameMenu returns, so the handle is fetched after each SetMenuBar.
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  HMENU bar = shell::GetFrameMenu();
  Refresh();
  // No page: File and Help stay, the other recorded popups are grayed.
  EXPECT_FALSE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(bar, 9, MF_BYPOSITION) & MF_GRAYED);
  for (int position : {1, 2, 4, 5, 6, 8})
    EXPECT_TRUE(GetMenuState(bar, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) << position;
  EXPECT_EQ(shell::IsPopupEnabled(shell::kPopupAlign), 0);

  ObjectId page = Page();
  Select({Make(store::ObjectKind::Node, page), Make(store::ObjectKind::Node, page)});
  Refresh();
  for (int position : {1, 2, 4, 5, 6, 8})
    EXPECT_FALSE(GetMenuState(bar, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) << position;
  EXPECT_EQ(shell::IsPopupEnabled(shell::kPopupAlign), 1);
  EXPECT_EQ(shell::IsPopupEnabled(shell::kPopupSameSize), 1);
  // Opening Modify applies the cascades' states to their own items.
  Select({Make(store::ObjectKind::Node, page)});
  Refresh();
  HMENU modify = GetSubMenu(bar, 4);
  shell::InitMenuPopup(modify, 4);
  EXPECT_FALSE(GetMenuState(modify, 4, MF_BYPOSITION) & MF_GRAYED);  // Align: any
  EXPECT_TRUE(GetMenuState(modify, 9, MF_BYPOSITION) & MF_GRAYED);   // Same Size: several
  // In the generic bar only File and Window are recorded.
  ASSERT_EQ(shell::SetMenuBar(256), 1);
  ClearState();
  Refresh();
  bar = shell::GetFrameMenu();
  EXPECT_TRUE(GetMenuState(bar, 7, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
}

// CheckMenuState compares the document with the stored record and keeps the new one, so each
// change is reported by a single 1 and the following call gives 0.
TEST_F(MenuEnablingTest, TheSnapshotReportsOnlyChanges) {
  shell::ForceMenuStateRebuild();
  EXPECT_EQ(shell::CheckMenuState(), 1);
  EXPECT_EQ(shell::CheckMenuState(), 0);
  ObjectId page = Page();
  EXPECT_EQ(shell::CheckMenuState(), 1);
  EXPECT_EQ(shell::GetStoredMenuState().pageId, page);
  EXPECT_EQ(shell::CheckMenuState(), 0);
  shell::SetMenuStateStale(1);
  EXPECT_EQ(shell::CheckMenuState(), 1);
  EXPECT_EQ(shell::GetStoredMenuState().stale, 0);
  EXPECT_EQ(shell::CheckMenuState(), 0);
  // The engine's request reports one change, as the stale mark does.
  engine::RequestMenuRefresh();
  EXPECT_EQ(shell::CheckMenuState(), 1);
  EXPECT_EQ(shell::CheckMenuState(), 0);
  // A node's fields stay when a connector becomes current.
  Select({Make(store::ObjectKind::Node, page, store::NodeState::Coarse)});
  EXPECT_EQ(shell::CheckMenuState(), 1);
  EXPECT_EQ(shell::GetStoredMenuState().isCoarse, 1);
  ObjectId connector = Make(store::ObjectKind::Connector, page);
  Select({connector});
  EXPECT_EQ(shell::CheckMenuState(), 1);
  const shell::MenuStateRecord& s = shell::GetStoredMenuState();
  EXPECT_EQ(s.isCoarse, 1);
  EXPECT_EQ(s.objectKind, store::ObjectKind::Connector);
  // The connector was appended after the coarse node, so it has an earlier sibling. This field is
  // renewed for the connector while isCoarse keeps the node's value.
  EXPECT_EQ(s.notFirstChild, 1);
  // ...but do not enable Child for the connector.
  shell::RecomputeMenuState();
  EXPECT_EQ(shell::IsCommandEnabled(189), 0);
  // An empty selection, unlike a connector, does clear the node fields: isCoarse falls from 1 to 0
  // and the kind becomes -1.
  Select({});
  EXPECT_EQ(shell::CheckMenuState(), 1);
  EXPECT_EQ(shell::GetStoredMenuState().objectKind, -1);
  EXPECT_EQ(shell::GetStoredMenuState().isCoarse, 0);
}

int g_hookCalls = 0;
// Disables 10001, which is enabled by default, as the table test below shows, so a 0 can only come
// from this hook. The count is a global because a plain function pointer cannot capture anything.
int16_t MethodMenuHook(void* word) {
  ++g_hookCalls;
  shell::SetMenuItemState(10001, shell::kMenuStateDisable);
  *static_cast<int16_t*>(word) = 1;
  return 1;
}

TEST_F(MenuEnablingTest, TheMethodLayerSetsItsOwnStates) {
  g_hookCalls = 0;
  store::SetUpdateMenuStateHook(MethodMenuHook);
  Refresh();
  EXPECT_EQ(g_hookCalls, 1);
  EXPECT_EQ(shell::IsCommandEnabled(10001), 0);
  // The document has not changed since Refresh, yet the hook runs a second time: this call does
  // not wait for a difference in the snapshot.
  shell::UpdateMenuStateNow();
  EXPECT_EQ(g_hookCalls, 2);
}

// A plain TEST without the fixture: ComputeCommandEnabled takes its answer from the record passed
// in, so no objects, window or menu are set up. A kind of -1 stands for no object, as the snapshot
// stores it for an empty selection.
TEST(MenuEnablingTable, CommandsOutsideTheTableKeepWhatTheirRulesSet) {
  shell::MenuStateRecord none{};
  none.objectKind = -1;
  EXPECT_TRUE(shell::ComputeCommandEnabled(none, 10001));
  EXPECT_TRUE(shell::ComputeCommandEnabled(none, 212));
  EXPECT_FALSE(shell::ComputeCommandEnabled(none, 211));
  shell::MenuStateRecord editing = none;
  editing.hasPage = 1;
  editing.textEdit = 1;
  editing.selectionCount = 1;
  editing.findDone = 1;
  editing.caretInReference = 1;
  for (uint16_t id : {191, 192, 193, 194, 195, 196, 189})
    EXPECT_TRUE(shell::ComputeCommandEnabled(editing, id)) << id;
  // Editing turns off commands that a page or a selected node would otherwise enable: 182 is on
  // for a bare page and 157, 158, 160, 174 and 243 for one plain node.
  for (uint16_t id : {158, 159, 157, 160, 168, 174, 182, 243})
    EXPECT_FALSE(shell::ComputeCommandEnabled(editing, id)) << id;
}

}  // namespace
