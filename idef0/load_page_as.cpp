// Load Page As: an inserted IDEF0 page taken into the hierarchy under a
// node number, replacing the page of that number or refining the box of
// that number, or left as a hierarchy of its own.
#include "idef0/load_page_as.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_open.h"
#include "idef0/activity_boxes.h"
#include "idef0/arrow_labels.h"
#include "idef0/icom_codes.h"
#include "idef0/idef0.h"
#include "idef0/page_hierarchy.h"
#include "idef0/page_setup.h"
#include "idef0/text_links.h"
#include "idef0/tunnels.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr uint16_t kReplaceQuestionId = 64001;
constexpr uint16_t kNotIntegratedId = 63776;
constexpr int16_t kMasterPageNumber = 10000;
// The compared text of a label or port node: 127 characters.
constexpr size_t kMatchTextSize = 128;

// Option 18 (spread ports evenly) is off while a page is taken in, and
// comes back however the taking in ends.
class SpreadingOff {
 public:
  SpreadingOff() : spread_(method::GetOption(18)) { method::SetOption(18, 0); }
  ~SpreadingOff() { method::SetOption(18, spread_); }
  // A copy would put the option back a second time, when its own life ends.
  SpreadingOff(const SpreadingOff&) = delete;
  SpreadingOff& operator=(const SpreadingOff&) = delete;

 private:
  int32_t spread_;
};

// The connector-delete hooks stay out while a replaced page is deleted, and
// are back afterwards on every way out.
class DeleteHooksOff {
 public:
  // Both hooks are saved in the initialiser list, before the body clears them; in the other order
  // the destructor would put back null.
  DeleteHooksOff()
      : before_(store::GetHookTable().BeforeDeleteConnector), after_(store::GetHookTable().AfterDeleteConnector) {
    api::SetBeforeDeleteConnectorHook(nullptr);
    api::SetAfterDeleteConnectorHook(nullptr);
  }
  ~DeleteHooksOff() {
    api::SetBeforeDeleteConnectorHook(before_);
    api::SetAfterDeleteConnectorHook(after_);
  }
  DeleteHooksOff(const DeleteHooksOff&) = delete;
  DeleteHooksOff& operator=(const DeleteHooksOff&) = delete;

 private:
  store::BeforeDeleteConnectorHook before_;
  store::AfterDeleteConnectorHook after_;
};

std::vector<ObjectId> TakeList(api::IdList* list) {
  // The callers walk this copy, so they can move and delete objects without disturbing the list
  // they are in.
  std::vector<ObjectId> ids(list->ids, list->ids + list->count);
  api::FreeIdList(list);
  return ids;
}

std::vector<ObjectId> PagesOf(api::Result (*lister)(api::IdList*)) {
  api::IdList list;
  lister(&list);
  return TakeList(&list);
}

std::vector<ObjectId> NodesOf(ObjectId page) {
  api::IdList list;
  api::ListPageNodes(page, &list);
  return TakeList(&list);
}

// The page and every page below it, each once.
std::vector<ObjectId> Subtree(ObjectId page) {
  int32_t count = 0;
  ObjectId* ids = nullptr;
  std::vector<ObjectId> pages;
  // A failed listing gives an empty vector, without even the page itself, and loops over it then
  // do nothing.
  if (method::ListPageSubtree(page, &count, &ids) && ids) pages.assign(ids, ids + count);
  if (ids) api::FreeFarBuffer(ids);
  return pages;
}

bool Contains(const std::vector<ObjectId>& list, ObjectId id) {
  for (ObjectId x : list)
    if (x == id) return true;
  return false;
}

std::string TextOf(ObjectId object) {
  char text[kMatchTextSize] = {};
  int16_t length = static_cast<int16_t>(kMatchTextSize - 1);
  api::CopyObjectText(object, text, sizeof text, &length);
  return text;
}

// What a boundary label or port node is matched by: its ICOM code label's
// text when it has one, else its own.
std::string MatchText(ObjectId object) {
  // Both sides of the comparison in ReplacePage go through here, so a code label on one side can
  // match plain text on the other.
  const ObjectId code = GetIcomCodeLabel(object);
  return TextOf(code ? code : object);
}

// The number of the label's last component: after the last '.' of a
// dotted label, else its last digit.
int16_t LastComponent(const std::string& label) {
  // A1.12 gives 12, while A12 without a dot gives 2, so undotted labels reach only the digits 0 to
  // 9. Nothing numeric after the dot gives 0; an empty undotted label or one ending in another
  // character gives -1.
  const size_t dot = label.rfind('.');
  if (dot != std::string::npos) return static_cast<int16_t>(std::atoi(label.c_str() + dot + 1));
  if (label.empty() || !std::isdigit(static_cast<unsigned char>(label.back()))) return -1;
  return static_cast<int16_t>(label.back() - '0');
}

ObjectId MasterPage() {
  // The first page with the reserved number is taken. Without one the result is 0, which
  // LoadPageAs passes on as the master.
  for (ObjectId page : PagesOf(api::ListDiagramPages)) {
    int16_t number = 0;
    if (api::GetPageNumber(page, &number) && number == kMasterPageNumber) return page;
  }
  return 0;
}

// Every object of the pages loses its text link.
void DropTextLinks(const std::vector<ObjectId>& pages) {
  for (ObjectId page : pages) {
    // Nodes and connectors share one list, so a single pass clears each object and then its parts.
    std::vector<ObjectId> objects = NodesOf(page);
    api::IdList connectors;
    api::ListPageConnectors(page, &connectors);
    for (ObjectId c : TakeList(&connectors)) objects.push_back(c);
    for (size_t i = 0; i < objects.size(); ++i) {
      store::DeleteAttributeItem(objects[i], kItemTextLink);
      api::IdList parts;
      if (api::QueryObjectKind(objects[i]) != store::ObjectKind::Region) api::ListSubObjects(objects[i], &parts);
      for (ObjectId part : TakeList(&parts)) store::DeleteAttributeItem(part, kItemTextLink);
    }
  }
}

// ---- dialog 511 ----

struct LoadPageAsState {
  std::string label;       // the page's label, shown at the start
  uint16_t choice = 0;     // the radio button checked on OK
  std::string number;      // field 7 read on OK
};
// Carries data between LoadPageAs and the dialog handler: the label goes in before the dialog
// runs, the choice and number come out after OK. Only one such dialog can use it at a time.
LoadPageAsState g_dialog;

int16_t LoadPageAsHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  switch (code) {
    case shell::kDialogInit:
      shell::CheckRadioControl(kLoadPageAsIntegrate, kLoadPageAsSeparate, kLoadPageAsIntegrate);
      shell::SetControlText(kLoadPageAsNumber, g_dialog.label.c_str());
      shell::FocusControl(kLoadPageAsNumber);
      // The range reaches far past the text, so the whole label is selected and typing replaces
      // it.
      shell::SelectControlText(kLoadPageAsNumber, 0, 32767);
      return 0;
    case shell::kDialogItemUsed:
      if (item == win::IDOK) {
        char text[256] = {};
        shell::GetControlString(kLoadPageAsNumber, text);
        // Stops at the end mark or at kLoadPageAsNumberLength characters, whichever comes first.
        g_dialog.number.assign(text, strnlen(text, kLoadPageAsNumberLength));
        // Like the text above, the choice is read while the dialog's controls still exist, before
        // the dialog is ended.
        g_dialog.choice = shell::FindCheckedControl(kLoadPageAsIntegrate, kLoadPageAsSeparate);
        shell::EndCurrentDialog(win::IDOK);
        return 1;
      }
      if (item == win::IDCANCEL) {
        shell::EndCurrentDialog(win::IDCANCEL);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

ObjectId FindPageByNodeLabel(const char* text) {
  if (!text) return 0;
  // The comparison is exact, case included, and the first page with the label wins.
  for (ObjectId page : PagesOf(api::ListDiagramPages))
    if (method::GetPageNodeLabel(page) == text) return page;
  return 0;
}

ObjectId FindBoxForNodeNumber(ObjectId page) {
  std::string parent;
  if (!method::GetParentPageLabel(page, &parent) || parent.empty()) return 0;
  const ObjectId parentPage = FindPageByNodeLabel(parent.c_str());
  // A page that came out as its own parent would end up below one of its own boxes.
  if (!parentPage || parentPage == page) return 0;
  // For a page labelled A12 whose parent label is A1, this looks for box 2 on page A1.
  const int16_t n = LastComponent(method::GetPageNodeLabel(page));
  return n < 0 ? 0 : FindBoxByNumber(parentPage, n);
}

int16_t ConfirmReplacePage(ObjectId page) {
  bool boxes = false;
  for (ObjectId node : NodesOf(page))
    if (method::IsActivityBox(node)) boxes = true;
  // A page without activity boxes is replaced without asking.
  if (!boxes) return 1;
  char question[256];
  std::snprintf(question, sizeof question, api::GetStringResource(kReplaceQuestionId),
                method::GetPageNodeLabel(page).c_str());
  return api::ConfirmYesNo(question) ? 1 : 0;
}

void ReplacePage(ObjectId old_page, ObjectId new_page) {
  if (old_page == new_page || api::QueryObjectKind(old_page) != store::ObjectKind::Page ||
      api::QueryObjectKind(new_page) != store::ObjectKind::Page)
    return;
  // Collected before the old page's port nodes are moved over, so the list holds the new page's
  // own label nodes and none of the arrivals.
  std::vector<ObjectId> labels;
  for (ObjectId node : NodesOf(new_page))
    if (method::GetMethodObjectCode(node) == method::kCodeLabelNode) labels.push_back(node);
  api::IdList portList;
  api::ListConnectorsWithRepId(old_page, &portList);
  std::vector<ObjectId> ports = TakeList(&portList);
  // The port nodes leave the old page before it is deleted; otherwise they would be lost with it,
  // and the matching below would have nothing to work on.
  if (!ports.empty()) api::MoveObjectsToPage(ports.data(), static_cast<int16_t>(ports.size()), new_page);

  if (const ObjectId box = api::GetPageParentNode(old_page)) {
    // The box's refine id and the page's parent node are two ends of one link, so the old page is
    // let go and both ends are set to the new one. An old page without a parent box leaves the new
    // page's link as it was.
    api::SetPageParentNode(old_page, 0);
    api::SetObjectRefineId(box, new_page);
    api::SetPageParentNode(new_page, box);
    store::DeleteAttributeItem(box, kItemTextLink);
  }

  // Boundary labels of the new page take the place of the old page's port
  // nodes of the same text; the others become tunnels.
  for (ObjectId label : labels) {
    ObjectId anchor = 0;
    // A label with an anchor is attached to something already and is not treated as a boundary
    // label.
    if (GetLabelAnchor(label, &anchor) && anchor) continue;
    const std::string text = MatchText(label);
    ObjectId match = 0;
    for (ObjectId port : ports)
      if (port && MatchText(port) == text) {
        match = port;
        break;
      }
    if (match) {
      // The represented object, the arrow and the end are read before the matched node is deleted,
      // as the label takes over all three.
      ObjectId rep = 0;
      api::GetObjectRepId(match, &rep);
      const ObjectId arrow = api::GetNodeOwnedId(match);
      const int16_t end = api::GetPortNodeOwnedEnd(match);
      method::SetupPortNode(label, rep, arrow);
      api::SetPortNodeOwnedEnd(label, end);
      // A used port is struck out, so it serves one label only and its text is not read after
      // deletion. With two labels I1 and two ports I1, the second label gets the second port.
      for (ObjectId& port : ports)
        if (port == match) port = 0;
      api::DeleteDiagramObject(match);
      continue;
    }
    // With no port node to stand for, the label has no code to show.
    store::DeleteAttributeItem(label, kItemIcomCodeMark);
    api::IdList arrows;
    api::ListNodeConnectors(label, &arrows);
    for (ObjectId arrow : TakeList(&arrows)) {
      ObjectId source = 0, destination = 0;
      api::GetConnectorEndObjects(arrow, 1, &source, &destination);
      // 1 means the label sits at the arrow's destination, 0 at its source. The region test below
      // then drops ends that are not on a port.
      const int16_t end = api::GetOwningNode(destination) == label ? 1 : 0;
      uint32_t region = 0;
      if (!api::GetRegionId(end ? destination : source, &region) || region != method::kRegionPort) continue;
      // An end that has a tunnel already does not get a second one.
      if (!ArrowHasTunnel(arrow, end)) AddArrowTunnel(arrow, end, 0);
    }
  }

  {
    // The old page goes with the child pages below it; a damaged file
    // whose refinements loop still deletes each page once.
    DeleteHooksOff hooks;
    // The list is complete before the first deletion. Pages also found below the new page are
    // spared: if the old subtree is P, Q and the new one N, Q, only P is deleted.
    const std::vector<ObjectId> doomed = Subtree(old_page);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
      if (*it != new_page && !Contains(Subtree(new_page), *it)) api::DeletePageObject(*it, 0);
  }
  DropTextLinks(Subtree(new_page));
}

int16_t IntegrateAsChild(ObjectId page, const char*) {
  // The box follows from the page's present label, so the caller must have set the new node number
  // first. Without a box nothing has been changed yet.
  const ObjectId box = FindBoxForNodeNumber(page);
  if (!box) return 0;
  const ObjectId boxPage = api::GetContainer(box);
  api::ShowPage(boxPage);
  api::MakeCurrentObject(box);
  if (const ObjectId refinement = api::GetObjectRefineId(box)) {
    // A page that refined the box until now is detached, not deleted, and stays in the document
    // without this parent.
    if (api::QueryObjectKind(refinement) == store::ObjectKind::Page) api::SetPageParentNode(refinement, 0);
    api::SetObjectRefineId(box, 0);
  }
  // This fresh child page exists to supply port nodes for the box's arrows: ReplacePage moves them
  // onto the inserted page and then deletes the child.
  const ObjectId child = api::DecomposeNode(boxPage, 0, nullptr, box);
  if (!child) return 0;
  // SetUpChildPage takes no argument, so the box is made current again after the decomposition.
  api::MakeCurrentObject(box);
  SetUpChildPage();
  api::ShowPage(page);
  ReplacePage(child, page);
  return 1;
}

void LoadPageAs(ObjectId page) {
  if (api::QueryObjectKind(page) != store::ObjectKind::Page) return;
  SpreadingOff spreading;
  const std::string oldLabel = method::GetPageNodeLabel(page);
  g_dialog = LoadPageAsState{oldLabel, 0, {}};
  if (shell::RunModalDialog(kDialogLoadPageAs, LoadPageAsHandler, 0) != win::IDOK) return;
  // A page left separate, or an empty number, keeps its label and place. The test also guarantees
  // the first character used below.
  if (g_dialog.choice != kLoadPageAsIntegrate || g_dialog.number.empty()) return;

  std::string number = g_dialog.number;
  // Labels are compared exactly, so a typed a12 has to become A12 to find its page.
  number[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(number[0])));
  method::SetPageNodeLabel(page, number.c_str());

  // The inserted page carries the number by now, so it and its child pages are left out of the
  // search, or the page could be found as its own replacement.
  const std::vector<ObjectId> loaded = Subtree(page);
  ObjectId found = 0;
  for (ObjectId other : PagesOf(api::ListDiagramPages))
    if (!Contains(loaded, other) && method::GetPageNodeLabel(other) == number) {
      found = other;
      break;
    }
  bool integrated = true;
  if (found) {
    if (ConfirmReplacePage(found)) ReplacePage(found, page);
  } else if (!IntegrateAsChild(page, number.c_str())) {
    api::ShowWarningBox(api::GetStringResource(kNotIntegratedId));
    // No box was found to take the page, so it gets back the label it came with.
    method::SetPageNodeLabel(page, oldLabel.c_str());
    integrated = false;
  }
  if (integrated) {
    // Labels and names are derived from a parent box, so a page that has none keeps its own.
    if (const ObjectId box = api::GetPageParentNode(page)) {
      RelabelChildPages(box);
      for (ObjectId p : Subtree(page)) RefreshPageNameFromParent(p);
    }
    const ObjectId master = MasterPage();
    for (ObjectId p : Subtree(page)) shell::AssignMasterPage(p, master);
  }
  api::ShowPage(page);
  api::MakeCurrentObject(0);
}

void UpdateInsertedDictionaryLinks(ObjectId page) {
  dictionary::DocumentDictionaryLink link;
  // Three cases: without an attached dictionary the objects lose their links, with one that opens
  // the links are recorded in it, and with one that cannot be opened they stay untouched.
  const bool attached = dictionary::GetDocumentDictionaryLink(&link) != 0;
  if (attached && !dictionary::EnsureDictionaryOpen()) return;
  for (ObjectId p : Subtree(page)) {
    std::vector<ObjectId> objects = NodesOf(p);
    api::IdList connectors;
    api::ListPageConnectors(p, &connectors);
    for (ObjectId c : TakeList(&connectors)) objects.push_back(c);
    // The length is fixed before parts are appended, so parts are not asked for parts in turn.
    // Three objects with two parts each make a list of nine, of which the first three are
    // expanded.
    const size_t whole = objects.size();
    for (size_t i = 0; i < whole; ++i) {
      api::IdList parts;
      api::ListSubObjects(objects[i], &parts);
      for (ObjectId part : TakeList(&parts)) objects.push_back(part);
    }
    for (ObjectId object : objects) {
      if (!dictionary::HasDictionaryLink(object)) continue;
      if (!attached) {
        dictionary::DeleteObjectLink(object);
        continue;
      }
      int16_t type = 0;
      int32_t counter = 0;
      char name[dictionary::kLinkTextSize] = {};
      // A link that cannot be read is passed over. Otherwise the back reference is stored under
      // the object's present id in this document.
      if (dictionary::ReadObjectLink(object, &type, name, &counter))
        dictionary::SetDocumentBackReference(type, name, dictionary::GetCurrentDocumentNumber(),
                                             static_cast<int32_t>(object),
                                             dictionary::GetActiveLinkCounter());
    }
  }
}

}  // namespace idef0
