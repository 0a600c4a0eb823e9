// The paste rules: objects that a Paste, Duplicate or Move To Page placed
// lose the links of the objects they were copied from, their ports and
// labels are tied to what came along, and the boxes are numbered for the
// page they landed on.
#include "idef0/activity_boxes.h"
#include "method/paste_rules.h"

#include "idef0/frame_variables.h"
#include <algorithm>
#include <vector>

#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/deferred_task.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/method_layer_seams.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "store/engine_interface.h"

namespace method {

namespace {

constexpr store::AttributeTag kItemTextLink = 63488;
constexpr int16_t kMethodologyIdef1x = 1;
constexpr int16_t kNumberVariable = 257;

using IdVector = std::vector<ObjectId>;

// A null list or a count of 0 or less gives an empty vector, so callers can loop over the result
// without checking their arguments first.
IdVector Ids(const ObjectId* list, int16_t count) {
  return list && count > 0 ? IdVector(list, list + count) : IdVector{};
}

bool Contains(const IdVector& list, ObjectId id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes the items from each listed object and from all its parts.
void StripItems(const IdVector& objects, std::initializer_list<store::AttributeTag> tags) {
  struct Context {
    std::initializer_list<store::AttributeTag> tags;
  } context{tags};
  const ObjectVisitor strip = [](ObjectId object, void* data) -> int16_t {
    for (store::AttributeTag tag : static_cast<Context*>(data)->tags) store::DeleteAttributeItem(object, tag);
    return 1;
  };
  for (ObjectId object : objects) {
    strip(object, &context);
    VisitSubObjects(object, strip, &context);
  }
}

}  // namespace

// The new boxes go behind those already waiting, and the total is held at 32767, the most
// RefineListCount can store: with 32760 waiting and 10 new boxes, the first 7 are copied. Boxes
// already on the list are not looked for, so one can be listed twice.
void QueueForRenumbering(const std::vector<ObjectId>& boxes) {
  if (boxes.empty()) return;
  MethodSettings& settings = GetMethodSettings();
  const int32_t count = settings.RefineListCount;
  const auto total = static_cast<int32_t>(std::min<size_t>(count + boxes.size(), INT16_MAX));
  auto* grown = static_cast<ObjectId*>(
      settings.RefineList ? api::ReallocFarBuffer(settings.RefineList, static_cast<uint32_t>(total) * 4)
                          : api::AllocFarBuffer(static_cast<uint32_t>(total) * 4));
  // Without memory the old list and its count stay as they were and the new boxes are not queued.
  if (!grown) return;
  std::copy(boxes.begin(), boxes.begin() + (total - count), grown + count);
  settings.RefineList = grown;
  settings.RefineListCount = static_cast<int16_t>(total);
}

namespace {

void TrimRefineList() {
  MethodSettings& settings = GetMethodSettings();
  if (!settings.RefineList) return;
  if (settings.RefineListCount <= 0) {
    api::FreeFarBuffer(settings.RefineList);
    settings.RefineList = nullptr;
    settings.RefineListCount = 0;
    return;
  }
  if (void* trimmed = api::ReallocFarBuffer(settings.RefineList,
                                            static_cast<uint32_t>(settings.RefineListCount) * 4))
    settings.RefineList = static_cast<ObjectId*>(trimmed);
}

// The ports of the node: its regions with the port code.
void CollectPorts(ObjectId node, IdVector* ports) {
  api::IdList parts;
  api::ListSubObjects(node, &parts);
  for (int16_t i = 0; i < parts.count; ++i) {
    uint32_t code = 0;
    if (api::GetRegionId(parts.ids[i], &code) && code == kRegionPort) ports->push_back(parts.ids[i]);
  }
  api::FreeIdList(&parts);
}

IdVector ArrowsAt(ObjectId object) {
  api::IdList arrows;
  api::ListNodeConnectors(object, &arrows);
  IdVector out = Ids(arrows.ids, arrows.count);
  api::FreeIdList(&arrows);
  return out;
}

// Each port that kept arrows joins them to the network found for it.
void RebuildPortNetworks(const IdVector& ports) {
  for (ObjectId port : ports) {
    // FixPlacedObjects has just called DeletePortIfUnused on these ports, so an id may no longer
    // name an object; kind 0 tells that.
    if (api::QueryObjectKind(port) == 0) continue;
    const IdVector arrows = ArrowsAt(port);
    if (arrows.empty()) continue;
    const ObjectId root =
        idef0::FindArrowNetworkRoot(port, static_cast<int16_t>(arrows.size()), arrows.data());
    // The root is looked up from all arrows at the port, but only those without a root are joined
    // to it. FixPlacedObjects removes the root link of the placed arrows beforehand for this
    // reason.
    for (ObjectId arrow : arrows)
      if (!idef0::GetNetworkRoot(arrow, nullptr)) idef0::AddArrowToNetwork(root, arrow, 0);
  }
}

// The three objects of a label that came along whole are tied to each
// other again, by their new ids.
void TieLabel(ObjectId label, ObjectId anchor, ObjectId line) {
  // The root read from the anchor is written back unchanged, and only the label and line ids are
  // replaced. The same anchor id then goes onto the label and the line, so the three can be found
  // from each other.
  idef0::AnchorLinks links{};
  idef0::GetAnchorLinks(anchor, &links);
  links.label = label;
  links.line = line;
  const ObjectId fields[3] = {links.root, links.label, links.line};
  store::SetAttributeItem(anchor, idef0::kItemAnchorLinks, fields, sizeof fields);
  store::SetAttributeItem(label, idef0::kItemLabelAnchor, &anchor, sizeof anchor);
  store::SetAttributeItem(line, idef0::kItemSquiggleAnchor, &anchor, sizeof anchor);
}

void ReattachLabels(const IdVector& labels, const IdVector& anchors, const IdVector& squiggles,
                    const IdVector& others) {
  // The squiggle line decides: its two ends must be a label and an anchor that were both placed,
  // and the anchor must find a network among the placed arrows. Such a trio is tied again;
  // otherwise the line and the anchor are deleted, and the label stays without its anchor link.
  IdVector tied;
  for (ObjectId line : squiggles) {
    ObjectId label = 0;
    ObjectId anchor = 0;
    if (!api::GetConnectorEndObjects(line, 0, &label, &anchor) || !Contains(labels, label) ||
        !Contains(anchors, anchor))
      continue;
    if (!idef0::ReattachLabelToNetwork(anchor, others.data(), static_cast<int16_t>(others.size())))
      continue;
    TieLabel(label, anchor, line);
    tied.insert(tied.end(), {label, anchor, line});
  }
  for (ObjectId line : squiggles) {
    if (Contains(tied, line) || api::QueryObjectKind(line) == 0) continue;
    store::DeleteAttributeItem(line, idef0::kItemSquiggleAnchor);
    api::DeleteDiagramObject(line);
  }
  for (ObjectId anchor : anchors) {
    if (Contains(tied, anchor) || api::QueryObjectKind(anchor) == 0) continue;
    store::DeleteAttributeItem(anchor, idef0::kItemAnchorLinks);
    api::DeleteDiagramObject(anchor);
  }
  // A label whose arrow stayed behind is a free label.
  for (ObjectId label : labels)
    if (!Contains(tied, label) && api::QueryObjectKind(label) != 0)
      store::DeleteAttributeItem(label, idef0::kItemLabelAnchor);
}

}  // namespace

int16_t HandleAfterPaste(ObjectId* nodes, int16_t count, ObjectId* connectors, int16_t connector_count) {
  // Clearing the hook makes the callback serve one paste; a later one has to set it again. The
  // IDEF1X fixups come before the shared rules, and the id map is released only when both are
  // done.
  api::SetAfterPasteHook(nullptr);
  if (GetMethodSettings().Methodology == kMethodologyIdef1x)
    idef1x::Idef1xPasteFixups(nodes, count, connectors, connector_count);
  RunPasteRules(nodes, count, connectors, connector_count);
  // Arrows pasted alone: the first becomes an arrow of the page's network.
  if (count <= 0 && connector_count > 0 && connectors && api::QueryObjectKind(connectors[0]) != 0)
    idef0::ConnectArrow(connectors[0], nullptr, nullptr);
  idef0::ReleaseIdMap();
  return 1;
}

int16_t HandleAfterDuplicate(ObjectId* nodes, int16_t count, ObjectId* connectors,
                             int16_t connector_count, ObjectId* more_connectors, int16_t more_count) {
  api::SetAfterDuplicateHook(nullptr);
  if (GetMethodSettings().Methodology == kMethodologyIdef1x) {
    idef1x::Idef1xDuplicateFixups(nodes, count, connectors, connector_count, more_connectors, more_count);
    // With the count at 0 the additional connectors stay out of the joined list, so after the
    // IDEF1X fixups the shared rules see only the first list.
    more_count = 0;
  }
  IdVector joined = Ids(connectors, connector_count);
  const IdVector more = Ids(more_connectors, more_count);
  joined.insert(joined.end(), more.begin(), more.end());
  RunPasteRules(nodes, count, joined.data(), static_cast<int16_t>(joined.size()));
  idef0::ReleaseIdMap();
  return 1;
}

int16_t HandleAfterMoveToPage(ObjectId* nodes, int16_t count, ObjectId* connectors,
                              int16_t connector_count) {
  api::SetAfterMoveToPageHook(nullptr);
  // Moved objects are still the same objects, so only their text links go; the dictionary and
  // glossary links that RunPasteRules takes from copies are kept.
  StripItems(Ids(nodes, count), {kItemTextLink});
  StripItems(Ids(connectors, connector_count), {kItemTextLink});
  FixPlacedObjects(nodes, count, connectors, connector_count, 1);
  idef0::CleanUpPastedLabels(api::GetCurrentPage());
  // Boxes waiting in the refine list can get new numbers, so the child pages are brought in line
  // as well. The container of the first node stands for all the moved nodes.
  if (GetMethodSettings().RefineListCount > 0 && count > 0)
    idef0::ResyncAllChildPages(api::GetContainer(nodes[0]));
  return 1;
}

int16_t RunPasteRules(ObjectId* nodes, int16_t count, ObjectId* connectors, int16_t connector_count) {
  // The order matters: stripping after SyncObjectGlossaryEntry would take away whatever glossary
  // link a box or label node has by then. FixPlacedObjects can delete anchors, which is why the
  // last loop asks for the kind of each node again.
  const IdVector placedNodes = Ids(nodes, count);
  const IdVector placedConnectors = Ids(connectors, connector_count);
  // Links of the originals: dictionary records and text links everywhere,
  // glossary entries on the nodes.
  StripItems(placedNodes, {kItemDictionaryLink, kItemTextLink, idef0::kItemGlossaryLink});
  StripItems(placedConnectors, {kItemDictionaryLink, kItemTextLink});
  const auto referenceStyle = static_cast<int16_t>(GetOption(44));
  for (ObjectId node : placedNodes)
    if (IsActivityBox(node)) idef0::UpdateBoxReferenceLabel(node, referenceStyle);
  for (ObjectId node : placedNodes) {
    const int32_t code = GetMethodObjectCode(node);
    if (code == kCodeActivityBox || code == kCodeLabelNode) idef0::SyncObjectGlossaryEntry(node);
  }
  FixPlacedObjects(nodes, count, connectors, connector_count, 0);
  for (ObjectId node : placedNodes) {
    if (api::QueryObjectKind(node) == 0 || !api::HasStandardLook(node)) continue;
    // A node with the standard look becomes a label node, except on a master page, where it
    // carries code 0.
    SetMethodObjectCode(node, GetPageType(GetObjectPage(node)) == kPageMaster ? 0 : kCodeLabelNode);
  }
  return 1;
}

int16_t FixPlacedObjects(ObjectId* nodes, int16_t count, ObjectId* connectors, int16_t connector_count,
                         int16_t /*moved*/) {
  const IdVector placedNodes = Ids(nodes, count);
  IdVector boxes;
  IdVector labels;
  IdVector anchors;
  IdVector ports;
  for (ObjectId node : placedNodes) {
    // A node joins one group at most, the first whose test it passes, while its ports are
    // collected whichever group that is.
    if (IsActivityBox(node))
      boxes.push_back(node);
    else if (idef0::GetLabelAnchor(node, nullptr))
      labels.push_back(node);
    else if (idef0::GetAnchorLinks(node, nullptr))
      anchors.push_back(node);
    CollectPorts(node, &ports);
  }
  // Boxes on FEO and Text pages keep the numbers they came with.
  const int16_t type = placedNodes.empty() ? int16_t{kPagePlain} : GetPageType(GetObjectPage(placedNodes.front()));
  if (type != kPageFeo && type != kPageText) {
    QueueForRenumbering(boxes);
    for (ObjectId box : boxes) ApplyDefaultStyle(box);
  }
  IdVector squiggles;
  IdVector others;
  for (ObjectId connector : Ids(connectors, connector_count))
    (idef0::IsSquiggleLine(connector) ? squiggles : others).push_back(connector);
  // Copied arrows and ports still carry the network links of their source. These must be gone
  // before RebuildPortNetworks, which leaves an arrow alone if it has a root; unused ports are
  // dropped on the way.
  for (ObjectId arrow : others) store::DeleteAttributeItem(arrow, idef0::kItemNetworkRootLink);
  for (ObjectId port : ports) {
    store::DeleteAttributeItem(port, idef0::kItemArrowNetwork);
    idef0::DeletePortIfUnused(port);
  }
  RebuildPortNetworks(ports);
  ReattachLabels(labels, anchors, squiggles, others);
  TrimRefineList();
  MethodSettings& settings = GetMethodSettings();
  if (settings.ArrowRebuildQueue) api::FreeHandle(settings.ArrowRebuildQueue);
  settings.ArrowRebuildQueue = 0;
  ScheduleDeferredTask();
  return 1;
}

void RenumberAllBoxes() {
  // The number texts are built from each page and the number its box already has, so box numbers
  // themselves do not change here. A child page gets its number field refreshed in the same pass,
  // and sorting waits until the texts are set. The cursor mode returned here is restored at the
  // end.
  const int16_t cursor = api::SetCursorMode(4);
  for (ObjectId page : ListDocumentPages()) {
    if (GetPageType(page) == kPageMaster) continue;
    for (ObjectId node : ListNodesOfPage(page)) {
      if (!IsActivityBox(node)) continue;
      char text[48] = {};
      idef0::BoxNumberText(page, idef0::GetBoxNumber(node), text, sizeof text);
      idef0::SetBoxNumberText(node, text);
      if (const ObjectId child = GetChildPage(node)) idef0::UpdatePageVariableFields(child, kNumberVariable);
    }
  }
  idef0::SortPagesByNodeNumber();
  api::SetCursorMode(cursor);
}

}  // namespace method
