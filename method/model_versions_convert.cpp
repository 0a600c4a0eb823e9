// The step-by-step conversion of the method data of older models.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/object_utilities.h"
#include "idef0/arrow_labels.h"
#include "idef0/cost_units.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/deferred_task.h"
#include "method/delete_rules.h"
#include "method/method_codes.h"
#include "method/method_layer_seams.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/model_versions.h"
#include "method/model_versions_internal.h"
#include "method/node_labels.h"
#include "method/notation_symbols.h"
#include "method/object_hooks.h"
#include "platform/user/user.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace method {

namespace {

using store::ObjectField;

constexpr uint16_t kTooOldId = 64274;
constexpr uint16_t kTooNewId = 64275;
// This text and the next are used as printf formats: the first receives a release name string, the
// second a 16-bit page number. The conversion in each resource string has to match its argument.
constexpr uint16_t kConvertingDiagramId = 64276;
constexpr uint16_t kConvertingPageId = 64277;
constexpr uint16_t kMasterLabelId = 64012;

constexpr uint32_t kRegionOldTunnelEnd = 108;
constexpr int16_t kBoxShape = 1;
// The old item is 32 bytes of text and a word for the unit; its last two bytes are not read.
constexpr uint32_t kActivityDurationOldSize = 36;
constexpr uint32_t kActivityDurationTextSize = 32;
constexpr uint32_t kCostSettingsSize = 16;
constexpr store::AttributeTag kItemTextLink = 63488;
constexpr store::AttributeTag kItemNetwork = 63499;
constexpr store::AttributeTag kItemActivityText = 63520;
constexpr int16_t kAlignBottomToBottom = 150;
constexpr int16_t kAlignVertical = 240;
// One point in fixed coordinates. Page units are a quarter of it, 8192.
constexpr FixedCoord kPoint = 32768;

// The page the timer step of the last conversion walks (0: all pages).
ObjectId g_timerTarget = 0;

int32_t Field(ObjectId id, ObjectField field) { return store::GetObjectField(id, field); }

// The code starts at 0, so a region whose id cannot be read compares as id 0.
uint32_t RegionIdOf(ObjectId region) {
  uint32_t code = 0;
  api::GetRegionId(region, &code);
  return code;
}

// Every region of the object, depth first.
std::vector<ObjectId> RegionsOf(ObjectId object) {
  // The parts are gathered into a list before a caller touches them, so callers may delete or
  // restyle regions inside their loops without disturbing the visitor.
  std::vector<ObjectId> out;
  VisitSubObjects(
      object,
      [](ObjectId part, void* context) -> int16_t {
        static_cast<std::vector<ObjectId>*>(context)->push_back(part);
        return 1;
      },
      &out);
  return out;
}

std::vector<ObjectId> PageNodes(ObjectId page) { return ListNodesOfPage(page); }
std::vector<ObjectId> PageArrows(ObjectId page) { return ListConnectorsOfPage(page); }
std::vector<ObjectId> AllPages() { return ListDocumentPages(); }

// Target 0 means the whole document; another id means that page and its descendants. The far
// buffer is copied and freed here, so callers own nothing but the vector. A failed listing gives
// an empty vector, and the steps then do nothing.
std::vector<ObjectId> PagesOf(ObjectId target) {
  if (!target) return AllPages();
  int32_t count = 0;
  ObjectId* pages = nullptr;
  std::vector<ObjectId> out;
  if (ListPageSubtree(target, &count, &pages) && pages) {
    out.assign(pages, pages + count);
    store::FreeFar(pages);
  }
  return out;
}

// SetCursor returns the cursor it replaces, so the initialiser both shows the hourglass and
// remembers what to put back. The destructor restores it on leaving the scope, whichever way that
// happens.
struct WaitCursor {
  win::HCURSOR previous = win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
  ~WaitCursor() { win::SetCursor(previous); }
};

// The pages the steps walk, each announced on the status line; a walk of
// the whole diagram stamps it current first and marks it changed after.
template <typename Step>
void WalkPages(ObjectId target, Step step) {
  if (!target) SetMethodVersion(api::GetDiagramObject());
  // The page list is built once before the first step, so a step may add or delete objects on its
  // page without changing the walk. A message longer than 127 characters is cut. With a nonzero
  // target neither the version stamp nor the changed mark is set.
  for (ObjectId page : PagesOf(target)) {
    char text[128];
    std::snprintf(text, sizeof text, api::GetStringResource(kConvertingPageId), ReadPageNumber(page));
    api::ShowStatusMessage(text);
    step(page);
  }
  if (!target) api::SetDiagramChanged(1);
}

// 1.92 seconds on the platform clock in 16-ms steps, painting on the way so
// the windows do not freeze under the status text.
void PauseWhilePainting() {
  for (int i = 0; i < 120; ++i) {
    api::DelayTicks(1);
    // The filter takes paint messages alone, so clicks and keys stay queued and cannot start a
    // command in a half-converted model.
    win::MSG msg{};
    while (win::PeekMessage(&msg, 0, win::WM_PAINT, win::WM_PAINT, win::PM_REMOVE))
      win::DispatchMessage(&msg);
  }
}

// The table starts at version 18, so version 20 reads entry 2, "1.5 Beta PC". Version 26 passes
// the checks of ConvertModel too but has no entry, and it gets an empty name instead of an index
// past the table.
const char* ReleaseName(int16_t version) {
  static const char* const kNames[8] = {"1.15", "1.5", "1.5 Beta PC", "1.7", "2.0", "2.5", "3.0 Beta", "3.1"};
  return version >= 18 && version <= 25 ? kNames[version - 18] : "";
}

// ---- below 19: looks and port links ----

void StandardLookFill(ObjectId object) {
  if (api::HasStandardLook(object)) api::SetObjectFillPattern(object, 0);
}

// Most regions lose their fill only if they have the standard look. The box number region is put
// back to the standard look and fill 0 whatever it had before.
void ConvertRegionLooks(ObjectId object) {
  for (ObjectId region : RegionsOf(object)) {
    StandardLookFill(region);
    if (RegionIdOf(region) == kRegionBoxNumber) {
      api::SetStandardNodeLook(region);
      api::SetObjectFillPattern(region, 0);
    }
  }
}

// True for an arrow whose two ends both lie in the pair of box and parent, in either direction.
// With box 5 and parent 9, arrows 5 to 9 and 9 to 5 pass and 5 to 7 fails. The test against 0
// matters when the page has no parent node: without it an open end would equal the missing parent
// and count as a match.
bool EndsAreBoxes(ObjectId arrow, ObjectId box, ObjectId parent) {
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return false;
  const ObjectId a = GetArrowSource(arrow), b = GetArrowTarget(arrow);
  auto inPair = [&](ObjectId o) { return o != 0 && (o == box || o == parent); };
  return inPair(a) && inPair(b);
}

std::vector<ObjectId> FilterBoxArrows(const std::vector<ObjectId>& arrows, ObjectId box, ObjectId parent) {
  std::vector<ObjectId> out;
  for (ObjectId arrow : arrows)
    if (EndsAreBoxes(arrow, box, parent)) out.push_back(arrow);
  return out;
}

// The master of the text link the node's ICOM code carries; 0 when none.
ObjectId TextLinkMaster(ObjectId node) {
  // A node without the ICOM mark carries the link itself. With the mark, the link is on its first
  // ICOM code region, and a marked node without such a region gives 0 rather than falling back to
  // the node.
  ObjectId holder = node;
  uint32_t length = 0;
  if (store::GetAttributeItemSize(node, kItemIcomMark, &length)) {
    holder = 0;
    for (ObjectId region : RegionsOf(node))
      if (RegionIdOf(region) == kRegionIcomCode) {
        holder = region;
        break;
      }
  }
  if (!holder || !store::GetAttributeItemSize(holder, kItemTextLink, &length) || length < 4) return 0;
  uint32_t master = 0;
  store::GetAttributeItem(holder, kItemTextLink, &master, 4);
  return master;
}

// What the port-node repair reads of a page once, not once per port: how
// many of its port nodes stand for a box (the engine's "connectors with a
// rep id"), and which arrows they claim (rep id and owned arrow together).
// A port repaired adds its claim, as a fresh listing would show it.
struct PortRepairLists {
  size_t withRep = 0;
  std::unordered_set<uint64_t> claims;
};

// Packs the pair into one key, the box in the high 32 bits and the arrow in the low 32. Box 2 with
// arrow 5 gives 0x200000005, which differs from box 5 with arrow 2.
uint64_t Claim(ObjectId box, ObjectId arrow) { return (static_cast<uint64_t>(box) << 32) | arrow; }

// The connectors attached to the node.
std::vector<ObjectId> ListNodeArrows(ObjectId node) {
  api::IdList list{};
  std::vector<ObjectId> out;
  if (api::ListNodeConnectors(node, &list) && list.ids) out.assign(list.ids, list.ids + list.count);
  api::FreeIdList(&list);
  return out;
}

// The count takes in each listed port node, even one that owns no arrow, because ChoosePortArrow
// needs to know whether several ports compete. The lists are read once per page, before the first
// repair.
PortRepairLists ReadPortRepairLists(ObjectId page) {
  api::IdList list{};
  PortRepairLists out;
  if (api::ListConnectorsWithRepId(page, &list) && list.ids) {
    out.withRep = static_cast<size_t>(list.count);
    for (int16_t i = 0; i < list.count; ++i)
      out.claims.insert(Claim(ReadRepId(list.ids[i]), api::GetNodeOwnedId(list.ids[i])));
  }
  api::FreeIdList(&list);
  return out;
}

// Which arrow a port node of an older model belongs to.
ObjectId ChoosePortArrow(ObjectId node, ObjectId box, ObjectId parent, const PortRepairLists& lists) {
  // Narrows the choice in stages and stops once at most one arrow is left: first the box's arrows
  // that join box and parent, then those in the label's network, then the first one no port has
  // claimed. With candidates 11, 12 and 13 and a claim on 11 the answer is 12; the caller records
  // that claim, so the next port with the same candidates gets 13. The answer is 0 when nothing
  // fits.
  std::vector<ObjectId> candidates;
  for (ObjectId arrow : ListNodeArrows(box))
    if (EndsAreBoxes(arrow, box, parent)) candidates.push_back(arrow);
  if (candidates.size() <= 1) return candidates.empty() ? 0 : candidates.front();
  const ObjectId master = TextLinkMaster(node);
  if (master != 0 && master != box) {
    // The members of the network at the master label's anchor.
    std::vector<ObjectId> members;
    ObjectId anchor = 0;
    idef0::AnchorLinks links{};
    uint32_t size = 0;
    if (idef0::GetLabelAnchor(master, &anchor) && idef0::GetAnchorLinks(anchor, &links) &&
        idef0::GetNetworkBlobSize(links.root, &size)) {
      // The member count is the little-endian word at byte 2 of the blob. The ids are copied out
      // before ReleaseNetworkBlob, since the table lies inside the blob.
      const uint8_t* blob = idef0::LoadNetworkBlob(size);
      const int count = blob ? (blob[2] | blob[3] << 8) : 0;
      members.resize(static_cast<size_t>(std::max(count, 0)));
      if (!members.empty())
        std::memcpy(members.data(), idef0::NetworkMemberTable(blob), members.size() * sizeof(ObjectId));
      idef0::ReleaseNetworkBlob();
    }
    // The network's members replace the earlier candidates. If the anchor, its links or the blob
    // could not be had, the members are empty and the answer is 0; the box's own arrows are not
    // tried again.
    candidates = FilterBoxArrows(members, box, parent);
    if (candidates.size() <= 1) return candidates.empty() ? 0 : candidates.front();
  }
  if (lists.withRep == 0) return 0;
  // A single port node on the page has no rival, so the first candidate will do without a look at
  // the claims.
  if (lists.withRep == 1) return candidates.front();
  for (ObjectId candidate : candidates)
    if (!lists.claims.count(Claim(box, candidate))) return candidate;
  return 0;
}

// Gives a port node the arrow that joins its box to the page's parent node. An owned arrow that
// already does so is kept; otherwise the new choice is written even when it is 0, so a wrong arrow
// does not stay behind. A stale claim of this node cannot block a candidate, because its arrow has
// just failed the test that every candidate passes.
void RepairPortNode(ObjectId node, ObjectId page, PortRepairLists& lists) {
  const ObjectId box = ReadRepId(node);
  if (!box) return;
  // The linked object's TextParent goes down by one as this node lets go of it, so the two changes
  // belong together. This comes before the arrow test, so ports whose arrow is right lose the link
  // as well.
  if (const ObjectId linked = api::GetObjectRefineId(node)) {
    store::SetObjectField(linked, ObjectField::TextParent, Field(linked, ObjectField::TextParent) - 1);
    api::SetObjectRefineId(node, 0);
  }
  const ObjectId parent = api::GetPageParentNode(page);
  if (EndsAreBoxes(api::GetNodeOwnedId(node), box, parent)) return;
  const ObjectId arrow = ChoosePortArrow(node, box, parent, lists);
  api::SetNodeOwnedId(node, arrow);
  if (arrow) lists.claims.insert(Claim(box, arrow));
}

void ConvertLooksAndPorts(ObjectId page) {
  PortRepairLists lists = ReadPortRepairLists(page);
  for (ObjectId node : PageNodes(page)) {
    StandardLookFill(node);
    ConvertRegionLooks(node);
    if (ReadRepId(node)) RepairPortNode(node, page, lists);
  }
  for (ObjectId arrow : PageArrows(page)) {
    // Hidden arrows go before the ends are collected below. Otherwise the ports they end at would
    // count as used and survive.
    if (IsHiddenArrow(arrow)) {
      DeleteObjectWithoutArrowHooks(arrow);
      continue;
    }
    store::SetObjectField(arrow, ObjectField::CRepId, 0);
    ConvertRegionLooks(arrow);
  }
  // Ports no arrow ends at any more.
  std::unordered_set<ObjectId> ends;
  // The arrows are listed afresh, because the loop above may have deleted some. An open end adds 0
  // to the set, which matches no region.
  for (ObjectId arrow : PageArrows(page)) {
    ends.insert(static_cast<ObjectId>(Field(arrow, ObjectField::SourceEnd)));
    ends.insert(static_cast<ObjectId>(Field(arrow, ObjectField::DestinationEnd)));
  }
  for (ObjectId node : PageNodes(page))
    for (ObjectId region : RegionsOf(node))
      if (RegionIdOf(region) == kRegionPort && !ends.count(region)) api::DeleteDiagramObject(region);
}

// ---- below 22, 23, 25 ----

void ClearContextPicture(ObjectId page) {
  // Works on the first node with this code and then stops, whether or not it holds a picture. The
  // stored picture is cleared before the miniature is drawn in its place.
  for (ObjectId node : PageNodes(page))
    if (GetMethodObjectCode(node) == kCodeFirstFrameField) {
      if (api::GetObjectShape(node) == store::ShapeCode::Picture) {
        api::ClearNodePicture(node);
        api::RedrawObject(node);
        DrawContextMiniature(node);
      }
      return;
    }
}

bool IsTunnelRegion(ObjectId region) {
  const uint32_t id = RegionIdOf(region);
  return id == kRegionTunnel || id == kRegionTunnelSecond;
}

void FixTunnelSizing(ObjectId page) {
  for (ObjectId node : PageNodes(page))
    for (ObjectId region : RegionsOf(node))
      if (IsTunnelRegion(region)) store::SetObjectFlags(region, store::ObjectFlag::NOSIZING, 1);
}

// What is done depends on the page type. IDEF1X pages get no glossary entries here; the name
// regions of their entities, if still of standard look, have NOBOUND and the line type reset. On
// plain and dotted pages, activity boxes and arrow labels without a glossary id receive an entry.
// The id test keeps a repeated run from making duplicates.
void AddGlossaryEntries(ObjectId page) {
  const int16_t type = GetPageType(page);
  if (type == kPageIdef1x) {
    for (ObjectId node : PageNodes(page)) {
      const int32_t code = GetMethodObjectCode(node);
      if (code != kCodeEntityBox && code != kCodeEntityBoxSecond) continue;
      for (ObjectId region : RegionsOf(node))
        if (RegionIdOf(region) == kRegionEntityName && api::HasStandardLook(region)) {
          store::SetObjectFlags(region, store::ObjectFlag::NOBOUND, 0);
          api::SetObjectLineType(region, 0);
        }
    }
    return;
  }
  if (type != kPagePlain && type != kPageDotted) return;
  for (ObjectId node : PageNodes(page)) {
    const int32_t code = GetMethodObjectCode(node);
    // A node that already has an entry is left as it is, and an activity box among them also keeps
    // its old text item.
    if (idef0::GetObjectGlossaryId(node) != 0) continue;
    uint32_t length = 0;
    if (code == kCodeActivityBox) {
      idef0::CreateObjectGlossaryEntry(node, idef0::kGlossaryActivity);
      if (store::GetAttributeItemSize(node, kItemActivityText, &length)) {
        // The item's length may include a terminator and bytes after it, so the text is cut at the
        // first zero byte. An item without a terminator is fine too, since the string supplies its
        // own. The old item is deleted once its text has become the definition.
        std::string text(length, '\0');
        store::GetAttributeItem(node, kItemActivityText, text.data(), length);
        text.resize(std::strlen(text.c_str()));
        idef0::SetActivityDefinition(node, text.c_str());
        store::DeleteAttributeItem(node, kItemActivityText);
      }
    } else if (code == kCodeLabelNode && api::HasStandardLook(node) &&
               (store::GetAttributeItemSize(node, idef0::kItemLabelAnchor, &length) ||
                CountAttachedArrows(node) > 0)) {
      idef0::CreateObjectGlossaryEntry(node, idef0::kGlossaryIcom);
    }
  }
}

// ---- below 26: the object step ----

void SetTunnelLook(ObjectId object) {
  store::SetObjectFlags(object, store::ObjectFlag::NOBOUND, 1);
  api::SetObjectLineStyle(object, 1, 0, 0, 1);
}

// The old duration: its value as text in the first 32 bytes, the unit as a
// word at byte 32. Only an item of exactly that form is rewritten.
void ConvertActivityDuration(ObjectId box) {
  // Turns the 36-byte item into 12 bytes: the seconds as a double in bytes 0 to 7, the unit in
  // bytes 8 and 9, then two zeros. The text "2.5" with a unit of 3600 seconds becomes 9000.0. The
  // exact length test also makes a second run harmless, as a converted item no longer has the old
  // size.
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(box, idef0::kItemActivityDuration, &length) ||
      length != kActivityDurationOldSize)
    return;
  uint8_t old[kActivityDurationOldSize] = {};
  store::GetAttributeItem(box, idef0::kItemActivityDuration, old, kActivityDurationOldSize);
  // One byte longer than the field, so strtod finds a terminator even when all 32 bytes are used.
  char text[kActivityDurationTextSize + 1] = {};
  std::memcpy(text, old, kActivityDurationTextSize);
  const int16_t unit = static_cast<int16_t>(old[32] | (old[33] << 8));
  const double seconds = std::strtod(text, nullptr) * idef0::SecondsPerTimeUnit(unit);
  uint8_t current[12] = {};
  std::memcpy(current, &seconds, 8);
  current[8] = static_cast<uint8_t>(unit & 0xFF);
  current[9] = static_cast<uint8_t>((unit >> 8) & 0xFF);
  store::SetAttributeItem(box, idef0::kItemActivityDuration, current, sizeof current);
  // Reached only for a box whose duration had the old form; other boxes keep their divider
  // regions.
  for (ObjectId region : RegionsOf(box))
    if (RegionIdOf(region) == kRegionDivider) api::SetRegionId(region, kRegionCost);
}

// Reads the first character of the destination label: a digit gives 5, 'P' gives 4, 'Z' gives 3. A
// missing label, an empty one or another letter, lower case included, gives 2. The two-byte buffer
// holds just that character and its terminator.
int16_t CardinalityFromLabel(ObjectId line) {
  const ObjectId label = idef1x::GetDestinationLabel(line, 1);
  char first[2] = {};
  int16_t length = 1;
  if (label) api::CopyObjectText(label, first, sizeof first, &length);
  if (first[0] >= '0' && first[0] <= '9') return 5;
  if (first[0] == 'P') return 4;
  if (first[0] == 'Z') return 3;
  return 2;
}

// A label squiggle is unlocked and laid again between its label and its
// attach point; 0 for any other line.
int16_t ReshapeSquiggleToAnchor(ObjectId line) {
  ObjectId anchor = 0;
  if (!idef0::GetSquiggleAnchor(line, &anchor)) return 0;
  api::SetConnectorLocked(line, 0);
  ObjectId source = 0, destination = 0;
  api::GetConnectorEndObjects(line, 0, &source, &destination);
  // The line may have been drawn from either side, so the end that is not the anchor is taken as
  // the label.
  idef0::ShapeSquiggle(line, source == anchor ? destination : source, anchor);
  return 1;
}

// Called once per object and part in the walk of ConvertBelow26, so it must choose by kind and
// leave alone what it does not know. Its answer is always 1.
int16_t ConvertObject(ObjectId object, void*) {
  const int32_t kind = api::QueryObjectKind(object);
  if (kind == store::ObjectKind::Region) {
    const uint32_t id = RegionIdOf(object);
    if (id == kRegionTunnel || id == kRegionTunnelSecond) SetTunnelLook(object);
    uint32_t length = 0;
    if (id == kRegionPort && store::GetAttributeItemSize(object, kItemNetwork, &length))
      idef0::QueueNetworkRebuild(object);
  } else if (kind == store::ObjectKind::Connector) {
    // A label squiggle is dealt with by the reshaping and skips the cardinality. Other lines are
    // given one only if their head at the destination is 2 to 5. The group flag below is cleared
    // for both sorts.
    if (!ReshapeSquiggleToAnchor(object)) {
      const int16_t head = api::GetConnectorHeadAtEnd(object, 1);
      if (head >= 2 && head <= 5)
        idef1x::SetRelationshipCardinality(object, CardinalityFromLabel(object), 0);
    }
    if (Field(object, ObjectField::Flags) & store::ObjectFlag::GROUPMEMBER)
      store::SetObjectFlags(object, store::ObjectFlag::GROUPMEMBER, 0);
  } else if (kind == store::ObjectKind::Node) {
    const int32_t code = GetMethodObjectCode(object);
    if (code == kCodeActivityBox) {
      ConvertActivityDuration(object);
    } else if (code == kCodeLabelNode && ReadRepId(object)) {
      // The centre is saved before the standard look is applied and restored after it, so the
      // label stays where it was even if the look changes its extent. The arrows are rerouted
      // last, against the final position.
      FixedCoord x = 0, y = 0;
      api::GetObjectCenter(object, &x, &y);
      api::SetStandardNodeLook(object);
      api::MoveObjectTo(object, x, y);
      idef0::RerouteAttachedArrows(object, 1, 0);
    } else if (code == kCodeCategorySymbol || code == kCodeCategorySymbolSecond) {
      SetTunnelLook(object);
    }
  }
  return 1;
}

// The cost settings' default time unit moved from 11-17 to 21-27.
void ConvertCostSettings(ObjectId diagram) {
  // Patches the item in place through the pointer the store returns, so no write call follows. The
  // unit is the 32-bit value at byte 12, hence the minimum of 16 bytes. Unit 12 becomes 22; values
  // outside 11 to 17 stay, so a converted 22 is not moved again.
  uint8_t* data = nullptr;
  uint32_t length = 0;
  if (!store::FindAttributeItem(diagram, idef0::kItemCostSettings, &data, &length) || length < kCostSettingsSize)
    return;
  int32_t unit = 0;
  std::memcpy(&unit, data + 12, 4);
  if (unit >= 11 && unit <= 17) unit += 10;
  std::memcpy(data + 12, &unit, 4);
}

void ConvertBelow26(ObjectId target) {
  MethodSettings& s = GetMethodSettings();
  const ObjectId diagram = api::GetDiagramObject();
  SetOption(12, 1);
  if (GetMethodScratch().RefreshedPage == 0) {
    SetOption(17, 1);
    SetOption(44, 0);
  }
  // Setting 1 becomes 0 and 0 becomes 3, each from the old value. This must not run twice: a
  // converted 0 would turn into 3. ConvertModel guards against that by raising the loaded version
  // at the end.
  ConvertWordItem(
      diagram, kItemArrowGrammarSetting,
      [](int16_t v, int16_t) -> int16_t { return v == 1 ? 0 : v == 0 ? 3 : v; }, 0);
  ConvertCostSettings(diagram);
  uint32_t length = 0;
  s.AbcDurations = store::GetAttributeItemSize(diagram, kItemAbcDurations, &length) ? 1 : 0;
  // This walk covers the whole model even for a nonzero target. The target decides only whether
  // the old glossary is converted.
  ForEachObjectInScope(kScopeModel, kVisitAll, 0, ConvertObject, nullptr);
  if (!target) idef0::ConvertOldGlossary();
  s.OldModelConverted = 1;
  GetMethodScratch().EntityRelayoutPending = 1;
}

// ---- the timer step ----

void ConvertOldCategories(ObjectId page) {
  // Runs from the timer step. It first replaces old tunnel-end regions by arrow tunnels, with end
  // 0 the source and 1 the destination, and then rebuilds the category symbols from a temporary
  // polyline node.
  MethodSettings& s = GetMethodSettings();
  for (ObjectId arrow : PageArrows(page)) {
    const ObjectId ends[2] = {static_cast<ObjectId>(Field(arrow, ObjectField::SourceEnd)),
                              static_cast<ObjectId>(Field(arrow, ObjectField::DestinationEnd))};
    for (int16_t end = 0; end < 2; ++end)
      for (ObjectId region : RegionsOf(ends[end] ? ends[end] : 0))
        if (RegionIdOf(region) == kRegionOldTunnelEnd) {
          api::DeleteDiagramObject(region);
          idef0::AddArrowTunnel(arrow, end, 0);
          break;
        }
  }
  std::vector<ObjectId> categories;
  for (ObjectId node : PageNodes(page))
    if (GetMethodObjectCode(node) == kCodeCategorySymbol) categories.push_back(node);
  if (categories.empty()) return;
  // The category symbol is drawn by the notation code over a plain
  // polyline outline; the engine makes a polyline only from its points.
  const store::RoutePoint outline[2] = {{0, 0}, {8 * kPoint, 8 * kPoint}};
  const ObjectId model = api::CreatePolylineNode(page, 2, outline);
  if (!model) return;
  for (ObjectId node : categories) {
    // The old outline data says which kind of category the symbol drew.
    int16_t first = 0;
    // The first word of the outline has to be read before ChangeShapesLike, which gives the node
    // the shape of the model. An outline shorter than two bytes leaves the word at 0.
    if (const store::BlockHandle points = api::GetObjectPolygon(node)) {
      if (store::GetHandleSize(points) >= 2) {
        const uint8_t* p = static_cast<const uint8_t*>(store::GetHandleData(points));
        if (p) first = static_cast<int16_t>(p[0] | (p[1] << 8));
      }
    }
    engine::ChangeShapesLike(&node, 1, model, 0);
    int32_t lineType = 0, fill = 0;
    int16_t thickness = 0, any = 0;
    // The old style is read so that the fill can be passed back unchanged; line type and thickness
    // are replaced.
    api::GetObjectLineStyle(node, &lineType, &thickness, &fill, &any);
    api::SetObjectLineStyle(node, 0, s.LegacyTextSettings[0], fill, 1);
    // A word other than 63 or 56 leaves the node its present code.
    if (first == 63) SetMethodObjectCode(node, kCodeCategorySymbol);
    else if (first == 56) SetMethodObjectCode(node, kCodeCategorySymbolSecond);
  }
  // The polyline served only as a pattern and must not stay on the page.
  api::DeleteDiagramObject(model);
}

// ---- the master page ----

bool LabelIs(ObjectId page, const char* label) { return GetPageNodeLabel(page) == label; }

// The tags of the older text variables of master-page nodes, tried in order.
void ConvertMasterTexts(ObjectId master) {
  // The first pair found wins and the tag replaces the node's whole text. "<curdate>" becomes
  // "<date>", and the break ends the search there. A second run would turn that "<date>" into
  // "<crdate>", so this step depends on the format version raised in ConvertMasterPage.
  static const std::pair<const char*, const char*> kTags[] = {
      {"<date>", "<crdate>"}, {"<curdate>", "<date>"}, {"<time>", "<crtime>"}, {"<curtime>", "<time>"}};
  for (ObjectId node : PageNodes(master)) {
    int16_t length = 0;
    api::GetObjectTextLength(node, &length);
    if (length <= 0) continue;
    // One extra character leaves room for the terminator that the copy writes; the resize below
    // drops it again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    api::CopyObjectText(node, text.data(), text.size(), &length);
    text.resize(static_cast<size_t>(std::max<int16_t>(length, 0)));
    const size_t context = text.find("<context>");
    // A "<context>" text is split in two. The node keeps what stood before the tag, and a separate
    // text variable is placed over it, as wide as the node, ten points lower and aligned to its
    // bottom. A node 40 points high gets a variable of 30; the height does not fall below one
    // point.
    if (context != std::string::npos) {
      api::SetObjectText(node, text.substr(0, context).c_str());
      FixedCoord x = 0, y = 0, w = 0, h = 0;
      api::GetObjectCenter(node, &x, &y);
      api::GetObjectSize(node, &w, &h);
      const ObjectId variable = PlaceTextVariable(0, x, y);
      if (variable) {
        api::SetObjectSize(variable, w, std::max<FixedCoord>(h - 10 * kPoint, kPoint));
        api::AlignObjects(variable, kAlignBottomToBottom, node, 0);
        api::AlignObjects(variable, kAlignVertical, node, 0);
        int16_t font = 0, size = 0, style = 0, justification = 0, lineHeight = 0;
        // The style is read first so that font, size and style go back unchanged and only the
        // justification is set.
        api::GetObjectTextStyle(variable, &font, &size, &style, &justification, &lineHeight);
        api::SetObjectTextStyle(variable, font, size, style, 1);
      }
      continue;
    }
    for (const auto& [old, tag] : kTags)
      if (text.find(old) != std::string::npos) {
        api::SetObjectText(node, tag);
        break;
      }
  }
}

// The item holds the id of the node that shows the date as text. The page's creation time is taken
// from it: "1/2/70" gives 86400 + 18000 = 104400 seconds. Text that is not a valid date stores 0,
// while a missing item or an empty node leaves the field alone.
void ConvertPageDate(ObjectId page) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(page, kItemOldDateObject, &length) || length < 4) return;
  ObjectId holder = 0;
  store::GetAttributeItem(page, kItemOldDateObject, &holder, 4);
  // Only a live object of this very page may give the date.
  if (!holder || api::QueryObjectKind(holder) != store::ObjectKind::Node || GetObjectPage(holder) != page)
    return;
  int16_t textLength = 0;
  if (!api::GetObjectTextLength(holder, &textLength) || textLength <= 0) return;
  std::string text(static_cast<size_t>(textLength) + 1, '\0');
  api::CopyObjectText(holder, text.data(), text.size(), &textLength);
  store::SetObjectField(page, ObjectField::PageCreated, static_cast<int32_t>(ConvertOldDate(text.c_str())));
}

void SetUpMasterPage(ObjectId master) {
  MethodSettings& s = GetMethodSettings();
  store::Rect bounds{};
  std::vector<ObjectId> all = PageNodes(master);
  // Nodes and arrows are measured together, before the mask and the work area are created, so the
  // new objects do not affect the bounds.
  for (ObjectId arrow : PageArrows(master)) all.push_back(arrow);
  store::GetObjectListBounds(all.data(), static_cast<int32_t>(all.size()), &bounds);
  // Page units are a quarter point.
  const FixedCoord width = static_cast<FixedCoord>(bounds.right - bounds.left) * (kPoint / 4);
  // Bounds count quarter points, so 2448 units across are 612 points, or 2448 * 8192 in fixed
  // coordinates.
  const FixedCoord height = static_cast<FixedCoord>(bounds.bottom - bounds.top) * (kPoint / 4);
  if (width > 0 && height > 0) {
    const ObjectId mask = api::CreateNode(master, width / 2, height / 2, width, height, kBoxShape);
    if (mask) store::SetObjectFlags(mask, store::ObjectFlag::MASK, 1);
    // Elements 0 and 1 of DrawingArea are the centre, 2 and 3 the width and height. The size is
    // only ever reduced here, while the centre moves to the middle of the page. With empty bounds
    // the area stays as it was.
    if (s.DrawingArea[2] > width) s.DrawingArea[2] = width;
    if (s.DrawingArea[3] > height) s.DrawingArea[3] = height;
    s.DrawingArea[0] = width / 2;
    s.DrawingArea[1] = height / 2;
  }
  // Created after the adjustment above because its place and size come from DrawingArea.
  api::CreateNodeWithText(master, s.DrawingArea[0], s.DrawingArea[1], s.DrawingArea[2], s.DrawingArea[3],
                          "<work>");
  ConvertMasterTexts(master);
  api::SetPageNumber(master, kFirstMasterPageNumber);
  // The master page is passed over so that it does not become its own master.
  for (ObjectId page : AllPages())
    if (page != master) AssignMasterToEachPage(page, master);
  s.DiagramMasterPage = master;
}

}  // namespace

// Brings a model of version 18 to 26 up to the current one; older and newer ones are refused with
// a message and left untouched. The steps run from old to new, each for models below its own
// version: version 18 goes through all of them, version 22 begins with the tunnel sizing, and
// version 26 shows the message and changes no page. The local copy of the version drives the
// tests, and the shared value is raised only after the last step.
void ConvertModel(ObjectId target) {
  MethodSettings& s = GetMethodSettings();
  const int16_t version = s.LoadedMethodVersion;
  if (version <= 17) {
    api::ShowErrorBox(api::GetStringResource(kTooOldId));
    return;
  }
  if (version > kCurrentMethodVersion) {
    api::ShowErrorBox(api::GetStringResource(kTooNewId));
    return;
  }
  WaitCursor wait;
  char text[160];
  std::snprintf(text, sizeof text, api::GetStringResource(kConvertingDiagramId), ReleaseName(version));
  api::ShowStatusMessage(text);
  PauseWhilePainting();

  if (version < 19) WalkPages(target, ConvertLooksAndPorts);
  // The category conversion is put off to RunConversionTimerStep. The target is kept in
  // g_timerTarget because the timer call carries no argument.
  if (version < 20) {
    s.ConversionPending = 1;
    g_timerTarget = target;
    ScheduleDeferredTask();
  }
  if (version < 22) WalkPages(target, ClearContextPicture);
  if (version < 23) WalkPages(target, FixTunnelSizing);
  if (version < 24) GetMethodScratch().Idef1xConversionPending = 1;
  if (version < 25) WalkPages(target, AddGlossaryEntries);
  if (version < kCurrentMethodVersion) ConvertBelow26(target);

  s.LoadedMethodVersion = kCurrentMethodVersion;
  api::ClearStatusMessage();
}

// The deferred half of ConvertModel. It lets go of the current object before pages are changed and
// brings the page shown back afterwards, if it still exists. The pending flag and the target are
// cleared before the deferred task is scheduled again, so the new round does not find this job
// still open.
int16_t RunConversionTimerStep() {
  MethodSettings& s = GetMethodSettings();
  const ObjectId shown = api::GetCurrentPage();
  api::MakeCurrentObject(0);
  WalkPages(g_timerTarget, ConvertOldCategories);
  api::ClearStatusMessage();
  if (store::IsPage(shown)) api::ShowPage(shown);
  s.ConversionPending = 0;
  g_timerTarget = 0;
  ScheduleDeferredTask();
  return 1;
}

void ConvertMasterPage(ObjectId target) {
  MethodSettings& s = GetMethodSettings();
  const ObjectId diagram = api::GetDiagramObject();
  const int16_t format = s.MasterPageFormatVersion;
  ObjectId master = 0;
  // Below format 19 the master page is known by its label alone. The first page labelled "master"
  // is relabelled, loses its title and is entered in the diagram's record: four bytes of page id,
  // low byte first, then the format version and a zero. Page 0x00010203 is stored as 03 02 01 00
  // 14 00.
  if (format < 19) {
    for (ObjectId page : PagesOf(target))
      if (LabelIs(page, "master")) {
        master = page;
        SetPageNodeLabel(page, api::GetStringResource(kMasterLabelId));
        idef0::FitDrawingAreaToMasterPage(page);
        SetPageTitle(page, "");
        const uint8_t record[6] = {static_cast<uint8_t>(page & 0xFF), static_cast<uint8_t>((page >> 8) & 0xFF),
                                   static_cast<uint8_t>((page >> 16) & 0xFF),
                                   static_cast<uint8_t>((page >> 24) & 0xFF), kCurrentMasterPageFormat, 0};
        store::SetAttributeItem(diagram, kItemMasterPageRecord, record, 6);
        break;
      }
  }
  if (format < 20) {
    if (!target) {
      uint32_t length = 0;
      // When no page was found by label, the id comes from the first four bytes of the record. An
      // id that is no longer a page is dropped below, and the set-up of the master is then
      // skipped.
      if (!master && store::GetAttributeItemSize(diagram, kItemMasterPageRecord, &length) && length >= 6)
        store::GetAttributeItem(diagram, kItemMasterPageRecord, &master, 4);
      if (!store::IsPage(master)) master = 0;
      if (master) idef0::FitDrawingAreaToMasterPage(master);
      for (ObjectId page : AllPages()) {
        store::SetObjectFlags(page, store::ObjectFlag::NOBOUND, 1);
        ConvertPageDate(page);
      }
      // Runs after the loop, so the page dates have been read from their nodes before old objects
      // are removed, and before SetUpMasterPage measures what is left.
      idef0::RemoveOldFrameObjects();
    } else {
      master = target;
    }
    if (master) SetUpMasterPage(master);
  }
  // Raised even when no master page was found, so the steps above are not repeated for this model.
  s.MasterPageFormatVersion = kCurrentMasterPageFormat;
}

}  // namespace method
