// The method layer's answers to the engine's object, tool and page events,
// and the operations on boxes, pages and texts other code calls. The arrow
// end rules live in object_hooks_arrows.cpp.
#include "method/object_hooks.h"

#include "dictionary/dictionary_hooks.h"
#include "idef0/frame_variables.h"
#include <string>
#include <vector>

#include "engine/text_variables.h"
#include "idef0/arrow_labels.h"
#include "idef0/ports.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/deferred_task.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/method_layer_seams.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/object_hooks_internal.h"
#include "method/page_modes.h"
#include "method/style_record.h"
#include "method/undo_groups.h"
#include "shell/method_services.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/geometry.h"
#include "store/object_table.h"

namespace method {

namespace {

constexpr int16_t kToolConnector = 128;
constexpr int16_t kToolBox = 131;
constexpr int16_t kToolIdef1x = 113;
constexpr int16_t kToolLabel = 138;
// The command less this number is the variable's index: 11014 gives 13, kVariableUsedAt.
constexpr int16_t kFirstVariableCommand = 11001;
constexpr int16_t kVariableCount = 23;
// The index is added to this to get the id of the variable's name, so commands, names and the
// index constants below must keep the same order.
constexpr uint16_t kFirstVariableName = 61953;
constexpr uint16_t kSectionIdefOptions = 61697;
constexpr uint16_t kKeyAllowUnboundedArrows = 62258;
constexpr int16_t kVariableContext = 0;
constexpr int16_t kVariableUsedAt = 13;
constexpr int16_t kVariableWork = 18;
// Not an index for PlaceTextVariable, which stops at 22; it goes to UpdatePageVariableFields.
constexpr int16_t kVariableTitle = 258;
constexpr int16_t kAlignBottoms = 150;
constexpr int16_t kAlignRights = 146;
constexpr int16_t kUnboundedLabelPoints = 12;
constexpr FixedCoord kStandardThickness = 0x4000;
constexpr FixedCoord kOnePointThickness = 0x8000;
// A hit on any of these kinds means the place is not empty, and an arrow started there gets no
// blank label.
constexpr int16_t kHitKinds = store::ObjectKind::Node | store::ObjectKind::Connector |
                              store::ObjectKind::Region;
constexpr int16_t kMethodologyIdef1x = 1;
constexpr int16_t kMethodologyDraw = 5;
constexpr int16_t kGrammarFree = 3;
constexpr int16_t kOpenFileType32Bit = 16;
// Characters without the terminator; the buffer in PropagateObjectText is one byte larger.
constexpr int16_t kMaxPropagatedText = 254;

// Where the connector tool went down, for the new arrow's start (points).
store::Point g_down{};

FixedCoord Points(int32_t points) { return api::IntToFixed(points); }


int16_t Methodology() { return GetMethodSettings().Methodology; }

}  // namespace

// ---- shared with the arrow rules ----

std::vector<ObjectId> RegionsWithCode(ObjectId box, uint32_t code) {
  // The ids are copied and the engine's list is freed, so a caller may delete the regions while
  // walking the result, as HandleMergeNodes does.
  std::vector<ObjectId> out;
  api::IdList parts;
  api::ListSubObjects(box, &parts);
  for (int16_t i = 0; i < parts.count; ++i) {
    uint32_t id = 0;
    if (api::GetRegionId(parts.ids[i], &id) && id == code) out.push_back(parts.ids[i]);
  }
  api::FreeIdList(&parts);
  return out;
}

void LastMousePoint(FixedCoord* x, FixedCoord* y) {
  // The engine snaps its own mouse-up to the grid; the method's points
  // follow, so arrows end where the engine drew them.
  store::Point p{};
  shell::GetCursorPagePoint(&p, 1, 1);
  *x = Points(store::QuarterUnitsToInt(p.h));
  *y = Points(store::QuarterUnitsToInt(p.v));
}

// ---- tools ----

int16_t HandleObjectCreated(int16_t tool_command) {
  MethodSettings& settings = GetMethodSettings();
  const ObjectId object = api::GetCurrentObjectId();
  switch (tool_command) {
    case kToolConnector: {
      // The engine snaps its own mouse-up to the grid; the arrow's end
      // follows, so it ends where the engine drew it.
      store::Point up{};
      shell::GetCursorPagePoint(&up, 1, 1);
      // The cursor point comes in quarter units and g_down holds whole points, vertical first;
      // ConnectArrow must get both in the same form.
      up = {store::QuarterUnitsToInt(up.v), store::QuarterUnitsToInt(up.h)};
      // Names the new arrow just for the length of the ConnectArrow call. It has to be cleared
      // afterwards, or it would still name a finished arrow.
      settings.ArrowInProgress = object;
      idef0::ConnectArrow(object, &g_down, &up);
      settings.ArrowInProgress = 0;
      break;
    }
    case kToolBox:
      // When the box tool is not armed, the new box gets no further treatment here.
      if (settings.BoxToolArmed) idef0::OnBoxToolCreated(object);
      break;
    case kToolIdef1x:
      idef1x::SetUpNewIdef1xObject(object);
      break;
    case kToolLabel:
      // On a master page the text gets no label code and so is not treated as an arrow label
      // later, but it still takes the default style.
      if (GetPageType(api::GetCurrentPage()) != kPageMaster) SetMethodObjectCode(object, kCodeLabelNode);
      ApplyDefaultStyle(object);
      break;
    default:
      break;
  }
  return 1;
}

int16_t HandleToolMouseDown(int32_t point, store::ModifierRecord*) {
  MethodScratch& scratch = GetMethodScratch();
  // The message stays until the next press of the mouse, whichever tool is active.
  if (scratch.StatusMessageShown) {
    api::ClearStatusMessage();
    scratch.StatusMessageShown = 0;
  }
  // The packed point is in points: vertical in the low word.
  const FixedCoord x = Points(static_cast<int16_t>(static_cast<uint32_t>(point) >> 16));
  // The casts to int16_t keep the sign of each half: 0x0064FFF6 gives x 100 and y -10.
  const FixedCoord y = Points(static_cast<int16_t>(point & 0xFFFF));
  const int16_t tool = api::GetCurrentToolId();
  if (tool == kToolConnector) {
    // Recorded on each press of the connector tool, with or without a blank label, because
    // HandleObjectCreated needs it once the arrow exists.
    g_down = {static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>(static_cast<uint32_t>(point) >> 16)};
    // All three must hold: the IDEF0 methodology, the option switched on (a missing key counts as
    // off) and nothing under the mouse.
    if (Methodology() == kMethodologyIdef0 &&
        shell::FetchSettingInt(kSectionIdefOptions, kKeyAllowUnboundedArrows, 0) != 0 &&
        api::FindObjectAtPagePoint(x, y, kHitKinds) == 0) {
      // An arrow may start in empty space: it starts on a blank label node
      // that the job after the drawing turns round or removes.
      BeginUndoGroup();
      const ObjectId label = api::CreateNodeWithText(api::GetCurrentPage(), x, y,
                                                     Points(kUnboundedLabelPoints),
                                                     Points(kUnboundedLabelPoints), " ");
      // On success the undo group is still open when this function returns, and the deferred task
      // is scheduled with the label noted in the scratch record. On failure no task is scheduled,
      // so the group is closed at once.
      if (label) {
        api::SetObjectFillPattern(label, 0);
        SetMethodObjectCode(label, kCodeLabelNode);
        scratch.UnboundedArrowLabel = label;
        ScheduleDeferredTask();
      } else {
        EndUndoGroup();
      }
    }
  } else if (tool == kToolLabel && scratch.PendingVariableCommand != 0) {
    BeginUndoGroup();
    const ObjectId node =
        PlaceTextVariable(static_cast<int16_t>(scratch.PendingVariableCommand - kFirstVariableCommand), x, y);
    // Cleared even when no node could be made, so one menu choice serves one press and the next
    // press of the label tool makes an ordinary label.
    scratch.PendingVariableCommand = 0;
    api::ResetToSelectionTool();
    if (node) engine::RecreateMasterObjectCopies(node);
    EndUndoGroup();
    ScheduleDeferredTask();
  }
  return 0;
}

ObjectId PlaceTextVariable(int16_t index, FixedCoord x, FixedCoord y) {
  // The index chooses the name as well as the look, so one outside 0 to 22 is refused before
  // either is used.
  if (index < 0 || index >= kVariableCount) return 0;
  const ObjectId page = api::GetCurrentPage();
  if (api::QueryObjectKind(page) != store::ObjectKind::Page) return 0;
  char* made = idef0::MakeVariableTag(static_cast<uint16_t>(kFirstVariableName + index));
  if (made == nullptr) return 0;
  // The tag is copied so that the engine's buffer can be freed here, before any of the paths below
  // returns.
  const std::string tag = made;
  api::FreeFarBuffer(made);
  ObjectId node = 0;
  // Makes a framed node and leaves it in the node variable outside; if the engine makes none, that
  // stays 0 and the function returns 0.
  auto box = [&](int16_t w, int16_t h, int32_t lineType, FixedCoord thickness) {
    node = api::CreateNode(page, x, y, Points(w), Points(h), 1);
    if (!node) return;
    api::SetObjectText(node, tag.c_str());
    api::SetObjectLineType(node, lineType);
    api::SetObjectLineThickness(node, thickness);
    api::SetObjectFillPattern(node, 0);
  };
  switch (index) {
    case kVariableContext:
      box(60, 40, 1, kStandardThickness);
      if (node) api::SetObjectFlagAndRedraw(node, store::ObjectFlag::NOBOUND, 1);
      break;
    case kVariableUsedAt:
      box(60, 40, 0, kOnePointThickness);
      break;
    case kVariableWork:
      box(50, 30, 1, kOnePointThickness);
      break;
    default:
      // Made 60 x 40; as every free label it then takes the size of its
      // text, and the centring below puts that on the point.
      node = api::CreateNodeWithText(page, x, y, Points(60), Points(40), tag.c_str());
      break;
  }
  if (node) api::MoveObjectTo(node, x, y);
  return node;
}

// ---- moves and sizes ----

// A label attached to an arrow: its squiggle is laid again between it and
// its attach point. 0 for any other object.
int16_t ReshapeLabelSquiggle(ObjectId label) {
  ObjectId anchor = 0;
  if (!idef0::GetLabelAnchor(label, &anchor)) return 0;
  // Even when the anchor has no line the result is 1, because the object is still an attached
  // label and the caller must not treat it as a box.
  idef0::AnchorLinks links{};
  if (idef0::GetAnchorLinks(anchor, &links) && links.line)
    idef0::ShapeSquiggle(links.line, label, anchor);
  return 1;
}

int16_t HandleObjectMoved(ObjectId object) {
  // An attached label needs only its squiggle laid again; rerouting and the network rebuild are
  // for the other objects.
  if (ReshapeLabelSquiggle(object)) return 1;
  idef0::RerouteArrowsOfNode(object);
  idef0::QueueNetworkRebuild(object);
  if (idef1x::IsIdef1xObject(object)) idef1x::HandleIdef1xMove(object);
  return 1;
}

int16_t HandleObjectResized(ObjectId object, FixedCoord, FixedCoord, FixedCoord, FixedCoord) {
  // The method code decides first and the methodology only for objects with neither code. The new
  // edges passed in are not used, since the parts are laid out from the object itself.
  const int32_t code = GetMethodObjectCode(object);
  if (code == kCodeActivityBox) {
    AlignBoxNumberLabel(object);
    RepositionBoxPorts(object);
  } else if (code == kCodeLabelNode) {
    RepositionBoxPorts(object);
  } else if (Methodology() == kMethodologyIdef1x) {
    RepositionBoxPorts(object);
    idef1x::UpdateEntityDivider(object);
  }
  return 1;
}

void RepositionBoxPorts(ObjectId box) {
  // SyncPageConnectorDefaults overwrites this option from the style, so its value here depends on
  // the type of the page last synchronised.
  const int16_t spread = static_cast<int16_t>(GetOption(18));
  for (ObjectId port : RegionsWithCode(box, kRegionPort)) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(port, &x, &y);
    // The port's present centre is the starting point, so it goes to the side of the resized box
    // from where it stands.
    idef0::SnapPortToSide(port, x, y);
    // With the option on, the ports are snapped but their arrows are not rerouted here.
    if (!spread) idef0::RerouteArrowsAtPort(port);
  }
}

void AlignBoxNumberLabel(ObjectId box) {
  for (ObjectId label : RegionsWithCode(box, kRegionBoxNumber)) {
    // Each call settles one direction; together they put the number into the lower right corner of
    // the box.
    api::AlignObjects(label, kAlignBottoms, box, 0);
    api::AlignObjects(label, kAlignRights, box, 0);
  }
}

void RelayoutBoxParts(ObjectId node) {
  // For a label node the arrows are rerouted only when it is free. One attached to an arrow
  // through an anchor is left alone, and so is any object with another code.
  const int32_t code = GetMethodObjectCode(node);
  if (code == kCodeActivityBox)
    AlignBoxNumberLabel(node);
  else if (code == kCodeLabelNode && !idef0::GetLabelAnchor(node, nullptr))
    idef0::RerouteAttachedArrows(node, 1, 10);
}

// ---- selection and hits ----

int16_t FilterSelectableObject(ObjectId object) { return idef0::IsSquiggleLine(object) ? 0 : 1; }

int16_t FilterHitTextEdit(ObjectId object, store::Point*, store::ModifierRecord*) {
  // Outside text editing each hit is accepted; the rules below limit only which texts can be
  // edited.
  if (!api::IsTextEditMode()) return 1;
  switch (Methodology()) {
    case kMethodologyIdef1x:
      return idef1x::IsIdef1xObject(object) ? 0 : 1;
    case kMethodologyDraw:
      return 1;
    default:
      break;
  }
  // Reached for methodologies other than IDEF1X and Draw. Unless the grammar is free, a connector
  // accepts the hit only while the label tool is active.
  if (GetOption(11) == kGrammarFree || api::QueryObjectKind(object) != store::ObjectKind::Connector)
    return 1;
  return api::GetCurrentToolId() == kToolLabel ? 1 : 0;
}

// ---- pages ----

int16_t HandlePageActivated(ObjectId page) {
  // While a page is being refreshed the default curvature is left as it is; the lock and option 18
  // are still brought into line below.
  if (GetMethodScratch().RefreshedPage == 0)
    // The defaults take the length alone; bit 31 only marks a stored length.
    api::SetConnectorCurvature(0, static_cast<FixedCoord>(static_cast<uint32_t>(idef0::GetPageArrowCurvature(page)) &
                                                          0x7FFFFFFFu));
  SyncPageConnectorDefaults(page);
  // Set before the task is scheduled, so that the task finds the request when it runs.
  GetMethodSettings().PageModeRefreshPending = 1;
  ScheduleDeferredTask();
  return 1;
}

void SyncPageConnectorDefaults(ObjectId page) {
  // IDEF1X pages take the lock from option 14 and the style attribute 124, all others option 12
  // and attribute 94. Option 18 is replaced each time, so a value set elsewhere lasts only until
  // the next call.
  if (GetPageType(page) == kPageIdef1x) {
    api::SetConnectorLocked(0, static_cast<int16_t>(GetOption(14)));
    SetOption(18, GetStyleAttribute(124));
  } else {
    api::SetConnectorLocked(0, static_cast<int16_t>(GetOption(12)));
    SetOption(18, GetStyleAttribute(94));
  }
}

void ReshapePageSquiggles(ObjectId page) {
  const int16_t type = GetPageType(page);
  // Squiggles are looked for on "A" and "B" pages and on FEO pages; for other types the connectors
  // are not even listed.
  if (type != kPagePlain && type != kPageDotted && type != kPageFeo) return;
  for (ObjectId line : ListConnectorsOfPage(page)) {
    if (!idef0::IsSquiggleLine(line)) continue;
    api::SetConnectorLocked(line, 0);
    // The label may sit at either end of the line, so both are tried; an end that is no attached
    // label is left untouched.
    for (ObjectId end : {GetArrowSource(line), GetArrowTarget(line)})
      ReshapeLabelSquiggle(end);
  }
}

int16_t HandleRegionUnmade(ObjectId region, int16_t, ObjectId*) {
  if (Methodology() == kMethodologyIdef0 && api::HasStandardLook(region)) {
    // The region is noted before the job is requested, because the request itself carries only the
    // kind of job.
    GetMethodScratch().UnmadeRegion = region;
    RequestDirectJob(DirectJob::RegionToLabel);
  }
  return 1;
}

// ---- files ----

int16_t HandleFileVersionAccepted(win::HFILE, int16_t, int16_t load_mode) {
  // Only mode 0 starts the entity and attribute numbers again at 1; in any other mode the counters
  // run on.
  if (load_mode == 0) {
    MethodSettings& settings = GetMethodSettings();
    settings.NextEntityNumber = 1;
    settings.NextAttributeNumber = 1;
  }
  return 1;
}

int16_t HandleFontsRemapped(ObjectId*, int16_t, int16_t pages_only, int16_t) {
  MethodScratch& scratch = GetMethodScratch();
  scratch.FontsRemapped = 1;
  if (!pages_only) {
    // In a document that is already open, only the fonts of the style in use change. While one is
    // being opened, the settings and the style have to be loaded first.
    if (!scratch.OpenInProgress) {
      RemapStyleFonts();
    } else {
      ResetModeBars();
      idef0::LoadDocumentSettings();
      LoadStyleFromDocument(api::GetDiagramObject());
      // A document of the current version keeps the style just loaded, with its fonts remapped.
      // For any other version the style is built from the document settings, which is why those
      // are loaded first.
      if (GetMethodSettings().LoadedMethodVersion == kCurrentMethodVersion)
        RemapStyleFonts();
      else
        StyleFromDocumentSettings();
    }
  }
  // The new fonts change text sizes, so the box parts are laid out again at once, unless an open
  // or a page refresh is under way; then the flag leaves it for later.
  if (!scratch.OpenInProgress && scratch.RefreshedPage == 0) {
    for (ObjectId page : ListDocumentPages())
      for (ObjectId node : ListNodesOfPage(page)) RelayoutBoxParts(node);
  } else {
    scratch.EntityRelayoutPending = 1;
  }
  return 1;
}

int16_t GetMethodOpenFileTypes(uint32_t* offered, uint32_t* preselected) {
  *offered = kOpenFileType32Bit;
  *preselected = kOpenFileType32Bit;
  return kOpenFileType32Bit;
}

int16_t HandleOldFileVersion(int16_t, int16_t) { return 1; }
int16_t HandleBeforePrintPage(ObjectId, int16_t) { return 1; }

// ---- merge ----

int16_t HandleMergeNodes(ObjectId kept, int16_t merged_count, ObjectId* merged, int16_t, ObjectId*,
                         int16_t, ObjectId*, ObjectId*, ObjectId*, ObjectId*) {
  // The hook takes itself out first, whatever the answer, so it serves one merge and must be set
  // again for the next.
  api::SetBeforeMergeNodesHook(nullptr);
  int16_t boxes = 0, others = 0;
  // A null list counts as empty, and the kept object is skipped because it may be in its own list.
  for (int16_t i = 0; merged && i < merged_count; ++i) {
    if (merged[i] == kept) continue;
    if (IsActivityBox(merged[i]))
      ++boxes;
    else
      ++others;
  }
  // Activity boxes merge only with activity boxes.
  if (boxes && others) return 0;
  // Without activity boxes on either side the answer is 1 and nothing else is done; a kept object
  // of another kind refuses to take in activity boxes.
  if (!IsActivityBox(kept)) return boxes ? 0 : 1;
  // The kept box needs at least one other activity box. Past this point boxes is above 0, so the
  // list cannot be null in the loop below.
  if (others || !boxes) return 0;
  for (int16_t i = 0; i < merged_count; ++i) {
    if (merged[i] == kept) continue;
    // The boxes merged away lose their number labels, while the kept box keeps its own.
    for (ObjectId label : RegionsWithCode(merged[i], kRegionBoxNumber)) api::DeleteDiagramObject(label);
  }
  // Stored before the request, since the merge job is not told its target in the call.
  GetMethodScratch().MergeTargetBox = kept;
  RequestDirectJob(DirectJob::Merge);
  return 1;
}

// ---- texts ----

int16_t ConfirmReplaceInIdef1x(ObjectId object, const char*, int16_t, const char*) {
  return idef1x::IsIdef1xObject(object) ? 0 : 1;
}

int16_t HandleTextReplaced(ObjectId object, int16_t) {
  PropagateObjectText(object);
  return 1;
}

// Carries an edited text to everything that repeats it: objects sharing the text, the linked
// dictionary record, the glossary entry and, for an activity box, the title fields of the page
// that refines it.
void PropagateObjectText(ObjectId object) {
  idef0::PropagateText(object, 0, idef0::kPropagateFromEdit);
  char text[kMaxPropagatedText + 1] = {};
  int16_t length = kMaxPropagatedText;
  // The record is renamed only when the text could be copied; otherwise the empty buffer would
  // become its name.
  if (api::CopyObjectText(object, text, sizeof text, &length)) dictionary::RenameLinkedRecord(object, text, 0);
  idef0::SyncObjectGlossaryEntry(object);
  if (IsActivityBox(object)) {
    // A box may have no child page, so the kind of the refining object is tested before its fields
    // are updated.
    const ObjectId child = api::GetObjectRefineId(object);
    if (api::QueryObjectKind(child) == store::ObjectKind::Page) idef0::UpdatePageVariableFields(child, kVariableTitle);
  }
}

}  // namespace method
