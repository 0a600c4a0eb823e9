/*
 * Gives IDEF0 pages their label, name, form fields, master page and drawing area, and clears frame
 * fields left by older models. The two set-up routines drive the rest: they store the node label
 * first, because the box number, the page name and the page order are all taken from it, and they
 * sort the pages only at the end. Page names are built from the label and a title and are split
 * again at the first colon. The master page side works through the shared method settings, where
 * the drawing area is held as centre x, centre y, width and height. Pages numbered 10000 and above
 * count as master pages here, whatever their label says.
 */
#include "idef0/page_setup.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "idef0/activity_boxes.h"
#include "idef0/idef0.h"
#include "idef0/page_attributes.h"
#include "method/deferred_task.h"
#include "method/method_codes.h"
#include "method/method_layer_seams.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/model_versions.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "shell/dialog_runner.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

using store::FixedCoord;

namespace {

constexpr uint16_t kReplacingPageId = 64018;
constexpr uint16_t kNodeTreeWordId = 64034;
// A record of any other length is ignored and the current format is assumed.
constexpr uint32_t kMasterPageRecordSize = 6;
constexpr int16_t kMethodologyDraw = 5;

// A missing resource gives an empty string, so callers can compare or test the result without a
// null check.
std::string StringText(uint16_t id) {
  const char* text = api::GetStringResource(id);
  return text ? text : "";
}

// The ids are copied out before the engine's list is freed, so callers hold a snapshot that stays
// valid while they change pages.
std::vector<ObjectId> DiagramPages() {
  api::IdList list;
  api::ListDiagramPages(&list);
  std::vector<ObjectId> pages(list.ids, list.ids + list.count);
  api::FreeIdList(&list);
  return pages;
}

// Also a snapshot: RemoveOldFrameObjects deletes nodes while it walks this vector.
std::vector<ObjectId> NodesOf(ObjectId page) {
  api::IdList list;
  api::ListPageNodes(page, &list);
  std::vector<ObjectId> nodes(list.ids, list.ids + list.count);
  api::FreeIdList(&list);
  return nodes;
}

// The number starts at 0, which places a page well below the master numbers unless the engine
// fills it in.
int16_t PageNumberOf(ObjectId page) {
  int16_t number = 0;
  api::GetPageNumber(page, &number);
  return number;
}

// ---- the page set-up ----

// The node label of a new IDEF0 page; empty once the model has its top
// page, and for a typed number that is no node number (after saying so).
std::string Idef0PageLabel(int16_t pageType) {
  // The top page is looked for before the new page gets its label, so the new page cannot be found
  // as its own top page by that label.
  if (FindTopDiagramPage()) return {};
  if (pageType == kSetUpContext) return "A-0";
  std::string plain;
  if (method::ParseNodeNumber(method::TypedLeafNumber(), &plain)) return plain;
  api::ShowErrorBox(api::GetStringResource(method::kLeafNumberRefusedId));
  return {};
}

// The context page's one box, numbered for the page, at the centre of the
// page's work area, which becomes the drawing area.
void PlaceContextBox(ObjectId page) {
  // The work area is written straight into the settings, so the drawing area changes even if no
  // box can be made. The first two values are the centre the box is placed on.
  method::MethodSettings& settings = method::GetMethodSettings();
  FixedCoord* area = settings.DrawingArea;
  method::GetWorkArea(page, &area[0], &area[1], &area[2], &area[3]);
  char number[kBoxNumberTextCapacity] = {};
  BoxNumberPrefix(page, number, sizeof number);
  const ObjectId box = CreateActivityBox(area[0], area[1], number);
  if (box) api::ScrollObjectIntoView(box, 0);
}

// New pages and child pages draw their arrows with the default curvature.
void TakeDefaultCurvature(ObjectId page) {
  const int32_t curvature = method::GetOption(20);
  api::SetConnectorCurvature(0, curvature);
  SetPageArrowCurvature(page, curvature);
}

// The target is minus half the page size: a page of 800 by 600 scrolls to -400, -300, its top left
// corner when the origin is the page centre. An object without page information is left
// unscrolled.
void ScrollToTopLeft(ObjectId page) {
  char name[256] = {};
  int16_t number = 0, width = 0, height = 0, border = 0;
  if (!api::GetPageInfo(page, name, sizeof name, &number, &width, &height, &border)) return;
  api::ScrollPageTo(page, static_cast<int16_t>(-width / 2), static_cast<int16_t>(-height / 2));
}

// ---- dialog 502 ----

int16_t DecompositionMasterHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    method::FillDecompositionMasterCombo(dialog);
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  // The choice is applied while the dialog is still open, since it is read from the dialog's
  // controls. The end codes 1 and 2 become the result of ChooseDecompositionMasterPage.
  if (item == win::IDOK) {
    method::ApplyDecompositionMaster(dialog);
    shell::EndCurrentDialog(1);
  } else if (item == win::IDCANCEL) {
    shell::EndCurrentDialog(2);
  }
  // Browse (6) has no action here: a child page takes one of the model's
  // own master pages.
  return 1;
}

// ---- the drawing area ----

struct Box {
  // Whole-number edges with y growing downwards, so top is the smaller value. Brace initialisers
  // below depend on this order: top, left, bottom, right.
  int32_t top, left, bottom, right;
};

// The comparisons are strict, so boxes that merely touch do not overlap, and a box without width
// or height overlaps nothing.
bool Overlaps(const Box& a, const Box& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The engine gives centre and size; the halving is done in fixed point before the conversion, so
// an odd size does not lose its half unit too early.
Box BoxOf(ObjectId object) {
  FixedCoord x = 0, y = 0, w = 0, h = 0;
  api::GetObjectCenter(object, &x, &y);
  api::GetObjectSize(object, &w, &h);
  return {api::FixedToInt(y - h / 2), api::FixedToInt(x - w / 2), api::FixedToInt(y + h / 2),
          api::FixedToInt(x + w / 2)};
}

}  // namespace

// An unlisted page type still goes through the whole set-up, only with an empty label. The label
// must be stored before the box, the form fields and the sort.
int16_t SetUpNewPage(int16_t pageType) {
  method::MethodSettings& settings = method::GetMethodSettings();
  const ObjectId page = api::GetCurrentPage();
  if (page) {
    std::string label;
    switch (pageType) {
      case kSetUpContext:
      case kSetUpLeaf:
        label = Idef0PageLabel(pageType);
        break;
      case kSetUpFeo:
        label = method::NewPageFormatLabel(pageType);
        // Option 21 is changed only for these FEO and text pages; the other types leave it as it
        // was.
        method::SetOption(21, method::kMethodologyIdef0);
        break;
      case kSetUpText:
        label = method::NewPageFormatLabel(pageType);
        method::SetOption(21, kMethodologyDraw);
        break;
      case kSetUpMaster:
        label = method::NewPageFormatLabel(pageType);
        // A master page must not have another master drawn behind it, so the flag is set and its
        // own master assignment is cleared to 0.
        api::SetObjectFlagAndRedraw(page, kNoMasterBehindFlag, 1);
        shell::AssignMasterPage(page, 0);
        break;
      case kSetUpPalette:
        label = method::NewPageFormatLabel(pageType);
        api::SetPageTemplateFlag(page, 1);
        api::SetObjectFlagAndRedraw(page, kNoMasterBehindFlag, 1);
        shell::AssignMasterPage(page, 0);
        break;
      case kSetUpIdef1x:
      case kSetUpCpnSyntax:
      case kSetUpNodeTree:
      case kSetUpZraSyntax:
        label = method::NewPageFormatLabel(pageType);
        break;
      default:
        break;
    }
    method::SetPageNodeLabel(page, label.c_str());
    method::SetPageTitle(page, "");
    // The box is numbered from the label the page now has.
    if (pageType == kSetUpContext && label == "A-0") PlaceContextBox(page);
    CopyDefaultPageAttributes(page);
    UpdateCNumber(page);
    // A context page keeps its view, because PlaceContextBox has already scrolled its box into
    // sight.
    if (pageType != kSetUpContext) ScrollToTopLeft(page);
    settings.PageModeRefreshPending = 1;
    shell::RefreshMasterVariables(page);
    method::SetPageFlag(page, 0);
    TakeDefaultCurvature(page);
    // Sorting goes by node label, so it has to follow the storing of the new one.
    idef0::SortPagesByNodeNumber();
  }
  method::ScheduleDeferredTask();
  return 1;
}

int16_t SetUpChildPage() {
  const ObjectId box = api::GetCurrentObjectId();
  // Without a current box, or with a box that has no child page, the page steps are skipped but
  // the sort and the deferred task still run.
  const ObjectId child = box ? api::GetObjectRefineId(box) : 0;
  if (child) {
    method::DeriveChildPageLabel(child);
    CopyDefaultPageAttributes(child);
    UpdateCNumber(child);
    // The answer is not looked at: Cancel leaves the master page choice unapplied and the rest of
    // the set-up goes on.
    ChooseDecompositionMasterPage();
    // The port nodes Decompose made get their looks, labels and links, and
    // new ones their place on the edge of the work area.
    SyncChildPorts(child, box, 0, 0, 1, 0);
    // A child page takes its flag from option 19, whereas SetUpNewPage starts with 0.
    method::SetPageFlag(child, static_cast<int16_t>(method::GetOption(19)));
    TakeDefaultCurvature(child);
    UpdateBoxReferenceLabel(box, static_cast<int16_t>(method::GetOption(44)));
    method::ApplyBoxLineStyle(box);
  }
  idef0::SortPagesByNodeNumber();
  method::ScheduleDeferredTask();
  return 1;
}

// The fields are read from the diagram object into a temporary set, which must be freed after it
// has been applied. If the read fails, the page keeps the fields it has.
void CopyDefaultPageAttributes(ObjectId page) {
  PageAttributes fields{};
  if (!ReadPageAttributes(api::GetDiagramObject(), &fields)) return;
  ApplyPageAttributes(static_cast<int32_t>(page), &fields);
  FreePageAttributes(&fields);
}

ObjectId FindTopDiagramPage() {
  for (ObjectId page : DiagramPages()) {
    if (api::GetPageParentNode(page)) continue;
    const std::string label = method::GetPageNodeLabel(page);
    // Only the first letter is tested, so "A-0", "A0" and "B1" all qualify; the first match in the
    // engine's page order wins.
    if (!label.empty() && (label[0] == 'A' || label[0] == 'B')) return page;
  }
  return 0;
}

// ---- names and titles ----

int16_t GetPageName(ObjectId page, std::string* out) {
  out->clear();
  char name[256] = {};
  int16_t number = 0, width = 0, height = 0, border = 0;
  if (!api::GetPageInfo(page, name, sizeof name, &number, &width, &height, &border)) return 0;
  *out = name;
  return 1;
}

// The present information is read first because the engine sets name, number, size and border
// together; the last three are handed back unchanged. A null name is stored as an empty one.
int16_t SetPageName(ObjectId page, const char* name) {
  char present[256] = {};
  int16_t number = 0, width = 0, height = 0, border = 0;
  if (!api::GetPageInfo(page, present, sizeof present, &number, &width, &height, &border)) return 0;
  // Width goes in the low 16 bits and height in the high 16: 800 by 600 gives 0x02580320. The
  // casts through uint16_t keep a negative width from spreading its sign bits into the height.
  const uint32_t size =
      static_cast<uint16_t>(width) | (static_cast<uint32_t>(static_cast<uint16_t>(height)) << 16);
  return api::SetPageInfo(page, name ? name : "", number, size, border) ? 1 : 0;
}

void GetDisplayNodeLabel(ObjectId page, std::string* out) {
  *out = method::GetPageNodeLabel(page);
  std::string& label = *out;
  if (label.empty() || label == " ") return;
  // Value 2 of this option is the dotted style. Labels that begin with neither 'A' nor 'B' pass
  // through unchanged in either style.
  if (method::GetOption(2) == 2) {
    if (label[0] == 'A') {
      std::string rest = label.substr(1);
      // Labels above the top diagram lose only their letter: "A-0" becomes "-0", with no dot put
      // between the sign and the digit.
      if (rest.empty() || rest[0] == '-') {
        label = rest;
        return;
      }
      label.clear();
      // Each character counts as one level, so "A123" gives "1.2.3" and "A0" gives "0".
      for (char c : rest) {
        if (!label.empty()) label += '.';
        label += c;
      }
    } else if (label[0] == 'B') {
      label.erase(0, 1);
    }
  } else if (label[0] == 'B') {
    label = method::DottedLabelToPlain(label);
  }
}

// The title must not be a view into the output string, which is overwritten before the title is
// appended.
void ComposePageName(ObjectId page, std::string_view title, std::string* out) {
  std::string label;
  GetDisplayNodeLabel(page, &label);
  if (label.empty() || label == " ") {
    out->assign(title);
  } else {
    *out = label + ": ";
    out->append(title);
  }
}

void RetitlePage(ObjectId page, const char* title) {
  std::string name;
  ComposePageName(page, title ? title : "", &name);
  // The parent box's reference is refreshed only after the name has really been stored.
  if (SetPageName(page, name.c_str())) RefreshParentReferenceForPageNumber(page);
}

void GetPageTitle(ObjectId page, std::string* out) {
  GetPageName(page, out);
  const size_t colon = out->find(':');
  if (colon == std::string::npos) return;
  // "A0: Plan: Phase 1" gives "Plan: Phase 1", as only the first colon separates. When nothing but
  // blanks follows the colon, the whole text is erased and the title is empty.
  const size_t start = out->find_first_not_of(' ', colon + 1);
  out->erase(0, start == std::string::npos ? out->size() : start);
}

// ---- the master page ----

int16_t ReloadMasterPage() {
  method::MethodSettings& settings = method::GetMethodSettings();
  method::GetMethodScratch().OpenInProgress = 0;
  // Cleared before the scan, since the zero is what lets the first page numbered 10000 be taken
  // and later duplicates be passed over. With no such page it stays 0 and the drawing area is not
  // refitted.
  settings.DiagramMasterPage = 0;
  // Once this record is gone, ReadMasterPageFormatVersion on the diagram object falls back to the
  // current format, so any reading of it must come earlier.
  store::DeleteAttributeItem(api::GetDiagramObject(), method::kItemMasterPageRecord);
  for (ObjectId page : DiagramPages()) {
    const int16_t number = PageNumberOf(page);
    if (number == method::kFirstMasterPageNumber && !settings.DiagramMasterPage) {
      settings.DiagramMasterPage = page;
      FitDrawingAreaToMasterPage(page);
    }
    if (number >= method::kFirstMasterPageNumber) api::SetObjectFlagAndRedraw(page, kNoMasterBehindFlag, 1);
  }
  method::ScheduleDeferredTask();
  return 1;
}

// The form's fields stand along the edges of the page: a node in one of
// the four edge bands (between the quarter lines) pushes that edge of the
// drawing area inwards as far as the node reaches, while nodes that cross a
// quarter line (a frame, a wide title block) are left out. Nodes in the
// corners push the top or bottom edge, or the left edge when only the sides
// were pushed.
void FitDrawingAreaToMasterPage(ObjectId page) {
  method::MethodSettings& settings = method::GetMethodSettings();
  FixedCoord* area = settings.DrawingArea;
  if (!api::GetObjectCenter(page, &area[0], &area[1]) || !api::GetObjectSize(page, &area[2], &area[3]))
    return;
  const Box p = BoxOf(page);
  const int32_t width = p.right - p.left, height = p.bottom - p.top;
  // The quarter lines split the page into four edge bands, four corners and a centre. For a page
  // from -400 to 400 across and -300 to 300 down they lie at x -200 and 200, and y -150 and 150.
  const int32_t lq = p.left + width / 4, rq = p.right - width / 4;
  const int32_t tq = p.top + height / 4, bq = p.bottom - height / 4;
  const Box leftBand{tq, p.left, bq, lq}, topBand{p.top, lq, tq, rq};
  const Box rightBand{tq, rq, bq, p.right}, bottomBand{bq, lq, p.bottom, rq};

  // The limits start at the page edges and only move inwards. Every push must stop short of its
  // quarter line, so the area keeps at least half the page's width and height.
  int32_t newLeft = p.left, newTop = p.top, newRight = p.right, newBottom = p.bottom;
  bool sideHit = false, topHit = false, bottomHit = false;
  // How far the corner nodes reach. The left corners keep both directions because they may push
  // either edge; the right corners only ever push the top or bottom.
  int32_t tlRight = p.left, tlBottom = p.top, blRight = p.left, blTop = p.bottom;
  int32_t trBottom = p.top, brTop = p.bottom;
  for (ObjectId node : NodesOf(page)) {
    const Box n = BoxOf(node);
    // The first band a node overlaps decides, even when the inner test then rejects it. A
    // full-page frame meets the left band, reaches past its quarter line and is dropped without
    // being tried elsewhere. A node lying wholly in the centre matches no branch.
    if (Overlaps(n, leftBand)) {
      if (n.right < lq && n.right > newLeft) newLeft = n.right, sideHit = true;
    } else if (Overlaps(n, topBand)) {
      if (n.bottom < tq && n.bottom > newTop) newTop = n.bottom, topHit = true;
    } else if (Overlaps(n, rightBand)) {
      if (n.left > rq && n.left < newRight) newRight = n.left, sideHit = true;
    } else if (Overlaps(n, bottomBand)) {
      if (n.top > bq && n.top < newBottom) newBottom = n.top, bottomHit = true;
    } else if (n.right < lq && n.bottom < tq) {
      tlRight = std::max(tlRight, n.right);
      tlBottom = std::max(tlBottom, n.bottom);
    } else if (n.right < lq && n.top > bq) {
      blRight = std::max(blRight, n.right);
      blTop = std::min(blTop, n.top);
    } else if (n.left > rq && n.bottom < tq) {
      trBottom = std::max(trBottom, n.bottom);
    } else if (n.left > rq && n.top > bq) {
      brTop = std::min(brTop, n.top);
    }
  }
  // Settled after the loop, because the choice depends on all the nodes. If a top left node
  // reaches x -250 and y -240 and only side bands were hit, the left edge moves to -250; otherwise
  // the top edge moves to -240.
  if (topHit || !sideHit)
    newTop = std::max(newTop, tlBottom);
  else
    newLeft = std::max(newLeft, tlRight);
  if (bottomHit || !sideHit)
    newBottom = std::min(newBottom, blTop);
  else
    newLeft = std::max(newLeft, blRight);
  newTop = std::max(newTop, trBottom);
  newBottom = std::min(newBottom, brTop);

  // Edges are turned back into centre and size. On the 800 by 600 page, a title block in the
  // bottom band starting at y 250 leaves a height of 550 centred on y -25.
  const int32_t areaWidth = newRight - newLeft, areaHeight = newBottom - newTop;
  area[0] = api::IntToFixed(newLeft + areaWidth / 2);
  area[1] = api::IntToFixed(newTop + areaHeight / 2);
  area[2] = api::IntToFixed(areaWidth);
  area[3] = api::IntToFixed(areaHeight);
}

int16_t ChooseDecompositionMasterPage() {
  int masters = 0;
  for (ObjectId page : DiagramPages())
    if (PageNumberOf(page) >= method::kFirstMasterPageNumber) ++masters;
  // With one master page or none there is nothing to choose, so no dialog appears.
  if (masters <= 1) return 0;
  return shell::RunModalDialog(kDialogDecompositionMaster, DecompositionMasterHandler, 0);
}

void ReadMasterPageFormatVersion(ObjectId object) {
  int16_t version = method::kCurrentMasterPageFormat;
  uint32_t length = 0;
  if (store::GetAttributeItemSize(object, method::kItemMasterPageRecord, &length) &&
      length == kMasterPageRecordSize) {
    uint8_t bytes[kMasterPageRecordSize] = {};
    store::GetAttributeItem(object, method::kItemMasterPageRecord, bytes, sizeof bytes);
    // The version is the last two bytes, low byte first: 20 is stored as 0x14, 0x00. The first
    // four bytes are not used here.
    version = static_cast<int16_t>(bytes[4] | (bytes[5] << 8));
  }
  method::GetMethodSettings().MasterPageFormatVersion = version;
}

int16_t NextMasterPageNumber() {
  // Held in 32 bits so that adding one to 32767 cannot overflow before the limit is applied; -1
  // means no master page was found.
  int32_t highest = -1;
  for (ObjectId page : DiagramPages()) {
    const int16_t number = PageNumberOf(page);
    if (number >= method::kFirstMasterPageNumber) highest = std::max<int32_t>(highest, number);
  }
  if (highest < 0) return method::kFirstMasterPageNumber;
  // Page numbers are 16-bit: past the last one there is no next.
  return static_cast<int16_t>(std::min<int32_t>(highest + 1, INT16_MAX));
}

// ---- frame fields of older models ----

void RemoveOldFrameObjects() {
  const std::string nodeTree = StringText(kNodeTreeWordId);
  const std::string format = StringText(kReplacingPageId);
  for (ObjectId page : DiagramPages()) {
    // Master pages and node-tree pages keep their objects and their title data.
    if (method::GetPageType(page) == method::kPageMaster || method::GetPageNodeLabel(page) == nodeTree)
      continue;
    char status[64] = {};
    // The resource text serves as the format for the page number; a plain number is shown when it
    // is missing.
    std::snprintf(status, sizeof status, format.empty() ? "%d" : format.c_str(), PageNumberOf(page));
    api::ShowStatusMessage(status);
    for (ObjectId node : NodesOf(page)) {
      const int32_t code = method::GetMethodObjectCode(node);
      if (IsFrameFieldObject(node) || code == kOldFormTextCode) api::DeleteDiagramObject(node);
    }
    // The title data goes too, as its slots name the frame-field objects just deleted.
    DeletePageTitleData(page);
  }
  api::ClearStatusMessage();
}

int16_t IsFrameFieldObject(ObjectId node) {
  const int32_t code = method::GetMethodObjectCode(node);
  return code >= kFirstFrameFieldCode && code <= kLastFrameFieldCode ? 1 : 0;
}

// Codes 256 to 273 give slots 0 to 17. Frame-field codes run on to 299, which gives slots up to
// 43, so the result must be checked against kPageTitleSlots before it is used as an index.
int16_t FrameFieldSlot(ObjectId node) {
  return static_cast<int16_t>(method::GetMethodObjectCode(node) - kFirstFrameFieldCode);
}

int16_t ReadPageTitleData(ObjectId page, ObjectId slots[kPageTitleSlots]) {
  std::fill(slots, slots + kPageTitleSlots, 0);
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(page, kItemPageTitleData, &length)) return 0;
  uint8_t bytes[kPageTitleSlots * 4] = {};
  store::GetAttributeItem(page, kItemPageTitleData, bytes, sizeof bytes);
  // Each id is four bytes, low byte first: 0x34, 0x12, 0, 0 is 4660. The top byte is made unsigned
  // before the shift, since shifting a large value by 24 would overflow a signed int.
  for (int i = 0; i < kPageTitleSlots; ++i)
    slots[i] = static_cast<ObjectId>(bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
                                     (static_cast<uint32_t>(bytes[4 * i + 3]) << 24));
  return 1;
}

// Writes all 18 slots, 72 bytes, in the byte order ReadPageTitleData expects; the two must change
// together.
void WritePageTitleData(ObjectId page, const ObjectId slots[kPageTitleSlots]) {
  uint8_t bytes[kPageTitleSlots * 4] = {};
  for (int i = 0; i < kPageTitleSlots; ++i)
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(slots[i] >> (8 * b));
  store::SetAttributeItem(page, kItemPageTitleData, bytes, sizeof bytes);
}

void DeletePageTitleData(ObjectId page) { store::DeleteAttributeItem(page, kItemPageTitleData); }

// The whole label must match the resource word exactly, including case.
int16_t IsNodeTreePage(ObjectId page) {
  return method::GetPageNodeLabel(page) == StringText(kNodeTreeWordId) ? 1 : 0;
}

}  // namespace idef0
