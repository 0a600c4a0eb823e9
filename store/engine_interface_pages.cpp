// The engine call interface: pages, and creating, deleting and
// restructuring objects. Each member checks the kinds it is handed and then
// calls the engine's operation; the operations record the undo snapshots.
#include "store/engine_interface_pages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/align.h"
#include "engine/attribute_defaults.h"
#include "engine/connector_attributes.h"
#include "engine/connector_editing.h"
#include "engine/connector_geometry.h"
#include "engine/connector_links.h"
#include "engine/connector_tool.h"
#include "engine/edit_commands.h"
#include "engine/node_creation.h"
#include "engine/object_copy.h"
#include "engine/object_creation.h"
#include "engine/object_deletion.h"
#include "engine/object_moving.h"
#include "engine/object_utilities.h"
#include "engine/object_geometry.h"
#include "engine/page_extent.h"
#include "engine/picking.h"
#include "engine/regions.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/shape_primitives.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "platform/user/user.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/zoom.h"
#include "store/engine_interface_objects.h"
#include "store/engine_interface_pages_internal.h"
#include "store/engine_interface_services.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"

namespace api {

namespace {

using store::ObjectField;
namespace Kind = store::ObjectKind;

// Page numbers from this value up belong to master pages: SetPageInfo refreshes the master page
// texts and views when a number enters, leaves or moves within that range.
constexpr int16_t kMasterPageNumber = 10000;
constexpr int16_t kLargestPageUnits = 32767;
constexpr uint16_t kStatusPickSecondReference = 184;

using pages_internal::IsNodeOrRegion;
using pages_internal::IsPageId;
using pages_internal::KindOf;

// A size in points as page units, kept to what a page can hold: the page
// record stores 16-bit units, so a size past that or not above 0 would
// wrap or collapse the page.
int16_t PointsToPageUnits(int16_t points) {
  // Multiplied in 32 bits so the product cannot wrap before it is clamped: 612 points give 2448
  // units, 9000 points give 36,000 and are cut to 32,767, and -5 points give -20 and become 1.
  const int32_t units = int32_t{points} * 4;
  return static_cast<int16_t>(std::clamp<int32_t>(units, 1, kLargestPageUnits));
}

// Width and height of a page geometry in whole points, rounded as the
// callers expect (units rounded, then quarter units rounded).
void GeometryInPoints(const store::ObjectGeometry& g, int16_t* width, int16_t* height) {
  *width = store::QuarterUnitsToInt(store::FixedCoordToInt(g.width));
  *height = store::QuarterUnitsToInt(store::FixedCoordToInt(g.height));
}

uint32_t FlagsOf(ObjectId id) {
  return static_cast<uint32_t>(store::GetObjectField(id, ObjectField::Flags));
}

// A change of page number that involves master pages rebuilds their texts
// and the views that show them.
void RefreshMasterPagesAfterRenumber() {
  shell::RefreshMasterPageTexts();
  shell::InvalidateMasterPageViews(nullptr);
}

// The window field is read as a signed 16-bit value, and just a value above 0 counts as an open
// window; 0 and negative values do not.
bool HasOpenWindow(ObjectId page) {
  return static_cast<int16_t>(store::GetObjectField(page, ObjectField::Window)) > 0;
}

}  // namespace

// ---- Pages ----

Result GetPageInfo(ObjectId page, char* name, size_t capacity, int16_t* number, int16_t* width,
                   int16_t* height, int16_t* borderVisible) {
  store::ObjectGeometry g{};
  if (page == 0) {
    shell::GetDefaultPageGeometry(&g);
    GeometryInPoints(g, width, height);
    *borderVisible = (shell::GetDefaultPageFlags() & store::ObjectFlag::NOBOUND) ? 0 : 1;
    return 1;
  }
  if (!IsPageId(page)) return 0;
  // The full name is fetched into a local buffer first and then cut to the caller's capacity, so a
  // short caller buffer never reaches the shell call.
  char full[256] = {};
  int16_t n = 0;
  shell::GetPageNameAndNumber(page, full, &n);
  CopyToCallerBuffer(name, capacity, full);
  *number = n;
  store::ReadShapeGeometry(page, &g);
  GeometryInPoints(g, width, height);
  *borderVisible = (FlagsOf(page) & store::ObjectFlag::NOBOUND) ? 0 : 1;
  return 1;
}

Result SetPageInfo(ObjectId page, const char* name, int16_t number, uint32_t size,
                   int16_t borderVisible) {
  // The two sizes travel in one 32-bit value: 0x03180264 has 0x0264 (612 points) in the low word
  // and 0x0318 (792 points) in the high word, giving 2448 by 3168 page units. A half of 0x8000 or
  // more reads as negative and ends up as 1 unit.
  const int16_t width = PointsToPageUnits(static_cast<int16_t>(size & 0xFFFF));
  const int16_t height = PointsToPageUnits(static_cast<int16_t>(size >> 16));
  if (page == 0) {
    store::ObjectGeometry g{};
    shell::MakePageGeometry(&g, width, height);
    shell::SetDefaultPageGeometry(&g);
    // The border of new pages goes through the same shell call with -1 in place of a page. Name
    // and number have no default and are ignored on this path.
    shell::SetPageBorderVisible(-1, borderVisible ? 1 : 0);
    return 1;
  }
  if (!IsPageId(page)) return 0;
  // Read before the shell call below overwrites it; the master page test further down compares the
  // old number with the new one.
  const int16_t oldNumber = static_cast<int16_t>(store::GetObjectField(page, ObjectField::PageNumber));
  // A null name is passed on as an empty one, not as a wish to keep the present name. A caller
  // that wants to change only the size or border has to hand the current name and number back in.
  shell::SetPageNameAndNumber(page, name ? name : "", number);
  // The whole set of visuals is read so that writing it back changes the size alone; centre, shape
  // and the other attributes return as they were read.
  store::VisualAttributes v{};
  store::ReadObjectVisuals(page, &v);
  const store::FixedCoord newWidth = store::IntToFixedCoord(width);
  const store::FixedCoord newHeight = store::IntToFixedCoord(height);
  // Both sides are compared as FixedCoord, the form the record holds, so a call that repeats the
  // present size neither writes the visuals nor causes a repaint.
  const bool resized = v.geometry.width != newWidth || v.geometry.height != newHeight;
  if (resized) {
    v.geometry.width = newWidth;
    v.geometry.height = newHeight;
    store::WriteObjectVisuals(page, &v);
  }
  // Has to be taken before the next line changes the flag, otherwise the repaint test below would
  // never see a border change.
  const bool hadBorder = (FlagsOf(page) & store::ObjectFlag::NOBOUND) == 0;
  // The flag means "no border", so the sense is turned round: a visible border clears NOBOUND.
  store::SetObjectFlags(page, store::ObjectFlag::NOBOUND, borderVisible ? 0 : 1);
  // Going from 3 to 10000 or from 10000 to 5 refreshes the master pages; going from 3 to 4 does
  // not, nor does a call that leaves the number alone.
  if (number != oldNumber && (oldNumber >= kMasterPageNumber || number >= kMasterPageNumber))
    RefreshMasterPagesAfterRenumber();
  // Only a new size or border repaints the window here. The erase flag is set because a smaller
  // page or a removed border leaves old pixels behind.
  if (resized || hadBorder != (borderVisible != 0)) {
    if (win::HWND window = shell::FindPageWindow(page)) win::InvalidateRect(window, nullptr, 1);
  }
  return 1;
}

Result GetPageNumber(ObjectId page, int16_t* number) {
  if (!IsPageId(page)) return 0;
  *number = static_cast<int16_t>(store::GetObjectField(page, ObjectField::PageNumber));
  return 1;
}

Result SetPageNumber(ObjectId page, int16_t number) {
  if (!IsPageId(page)) return 0;
  const int16_t oldNumber = static_cast<int16_t>(store::GetObjectField(page, ObjectField::PageNumber));
  // A page shown in a window is renumbered through the shell, whose call sets name and number
  // together, so the present name is read first and handed back unchanged. Without a window the
  // number goes straight into the record, and the rename hook is called from here.
  if (HasOpenWindow(page) && shell::FindPageWindow(page)) {
    char name[256] = {};
    int16_t ignored = 0;
    shell::GetPageNameAndNumber(page, name, &ignored);
    shell::SetPageNameAndNumber(page, name, number);
  } else {
    store::SetObjectField(page, ObjectField::PageNumber, number);
    store::CallAfterPageRenamedHook(page);
  }
  if (number != oldNumber && (oldNumber == kMasterPageNumber || number == kMasterPageNumber))
    RefreshMasterPagesAfterRenumber();
  return 1;
}

Result GetPageName(ObjectId page, char* buffer, size_t capacity) {
  if (!IsPageId(page)) return 0;
  char full[256] = {};
  int16_t ignored = 0;
  shell::GetPageNameAndNumber(page, full, &ignored);
  CopyToCallerBuffer(buffer, capacity, full);
  return 1;
}

Result GetPageScale(ObjectId page, int16_t* horizontal, int16_t* vertical) {
  if (!IsPageId(page) || !store::IsValidObject(page)) return 0;
  *horizontal = 100;
  *vertical = 100;
  return 1;
}

int32_t GetPageZoom(ObjectId page) {
  if (!IsPageId(page)) return 0;
  // The field is returned whole, not cut to 16 bits as the page number is, because both halves
  // carry the zoom. A result of 0 means the id is not a page.
  return store::GetObjectField(page, ObjectField::Zoom);
}

Result SetPageZoom(ObjectId page, int16_t percent) {
  if (!IsPageId(page)) return 0;
  // The window extent divides by the zoom: an unchecked one could divide by
  // zero or turn the page inside out.
  const int16_t zoom = std::clamp<int16_t>(percent, shell::kMinZoom, shell::kMaxZoom);
  shell::ApplyPageZoom(page, zoom);
  return 1;
}

Result MarkPageTextsStale(ObjectId page) {
  if (!IsPageId(page)) return 0;
  store::SetObjectField(page, ObjectField::TextsLaidOut, 0);
  return 1;
}

Result IsPageWindowOpen(ObjectId page, int16_t* open) {
  if (!IsPageId(page) || !store::IsValidObject(page)) return 0;
  *open = HasOpenWindow(page) ? 1 : 0;
  return 1;
}

Result ClosePageWindowOf(ObjectId page) {
  if (!IsPageId(page) || !store::IsValidObject(page)) return 0;
  // A page without a window already is in the wanted state, so the result is 1 either way.
  if (shell::FindPageWindow(page)) shell::ClosePageWindow(page);
  return 1;
}

Result GetNewPageMaskFlag() {
  return (shell::GetDefaultPageFlags() & store::ObjectFlag::MASK) ? 1 : 0;
}

void SetNewPageMaskFlag(int16_t on) {
  // The present flags are read and changed in one bit, so the other defaults survive, among them
  // the NOBOUND bit that GetPageInfo reports for id 0.
  const uint16_t flags = shell::GetDefaultPageFlags();
  shell::SetDefaultPageFlags(on ? static_cast<uint16_t>(flags | store::ObjectFlag::MASK)
                                : static_cast<uint16_t>(flags & ~store::ObjectFlag::MASK));
}

void UnscalePagePoint(FixedCoord* x, FixedCoord* y) {
  // Pages always have the scale 100 per cent: dividing by 1 keeps the point.
  (void)x;
  (void)y;
}

// ---- Creating ----

namespace {

// The node-creation operation with the default look: placed where the
// geometry says, its text area following its shape, offered to the page's
// automatic adjustment.
ObjectId MakeNodeAt(ObjectId page, uint16_t shape, const store::ObjectGeometry& geometry,
                    store::NodeData* data, int32_t pointCount, const store::RoutePoint* points) {
  store::VisualAttributes v{};
  // The defaults fill the whole structure, so shape and geometry must be set after this call or
  // they would be overwritten.
  engine::FillDefaultVisualAttributes(&v);
  v.shape = shape;
  v.geometry = geometry;
  // The narrowing of pointCount loses nothing: callers pass either 0 or a count that MakePointNode
  // has limited to 0x7FFE. For a shape without points the list is null.
  const ObjectId node = engine::AllocateNode(page, &v, data, 0, static_cast<int16_t>(pointCount),
                                             points, engine::kRedrawNewNode);
  if (node == 0) return 0;
  engine::ResetTextPlacement(node, static_cast<int16_t>(shape));
  // Runs last, when the node has its final geometry and the page can be measured against it.
  if (GetAutoAdjust()) engine::GrowPageToContain(&node, 1);
  return node;
}

ObjectId MakePointNode(ObjectId page, uint16_t shape, int32_t count,
                       const store::RoutePoint* points) {
  // A point list is kept in 16-bit counts; fewer than two points make no
  // outline.
  if (count < 2 || count > 0x7FFE || points == nullptr) return 0;
  store::ObjectGeometry g{};
  // Size and centre are derived from the points, so a point shape has no separate size that could
  // disagree with its outline.
  engine::ComputePointListBounds(count, points, &g.width, &g.height, &g.centerX, &g.centerY);
  return MakeNodeAt(page, shape, g, nullptr, count, points);
}

}  // namespace

ObjectId CreateNode(ObjectId page, FixedCoord x, FixedCoord y, FixedCoord width,
                    FixedCoord height, int16_t shape) {
  if (!IsPageId(page)) return 0;
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  store::ObjectGeometry g{};
  store::MakeGeometry(&g, x, y, width, height);
  store::NodeData data{};
  switch (shape) {
    case store::ShapeCode::Box:
    case store::ShapeCode::Ellipse:
      return MakeNodeAt(page, static_cast<uint16_t>(shape), g, &data, 0, nullptr);
    // The two shape slots mean different things by shape: for a rounded box they take the two oval
    // settings, for a wedge the start angle and the sweep. Box and ellipse leave both at 0.
    case store::ShapeCode::RoundedBox:
      data.shapeSlotA = d.OvalW;
      data.shapeSlotB = d.OvalH;
      return MakeNodeAt(page, store::ShapeCode::RoundedBox, g, &data, 0, nullptr);
    case store::ShapeCode::Wedge: {
      // The settings hold two end angles while the node stores start and sweep. A wedge across the
      // zero angle gives a negative difference: from 270 to 45 is -225, and adding 360 gives a
      // sweep of 135. Equal angles give 0.
      int32_t sweep = d.WedgeEnd - d.WedgeStart;
      if (sweep < 0) sweep += 360;
      data.shapeSlotA = d.WedgeStart;
      data.shapeSlotB = sweep;
      return MakeNodeAt(page, store::ShapeCode::Wedge, g, &data, 0, nullptr);
    }
    // Shape 9 is only a request code; the node is stored as an ordinary polygon. The corners are
    // computed first and then shifted by x and y, and the caller's width and height play no part
    // because MakePointNode takes the size from the corners.
    case 9: {
      store::RoutePoint points[engine::kMaxPolygonSides + 1];
      int16_t count = 0;
      engine::RegularPolygonPoints(d.RectH, &count, points, 0);
      for (int16_t i = 0; i < count; ++i) {
        points[i].x += x;
        points[i].y += y;
      }
      return MakePointNode(page, store::ShapeCode::Polygon, count, points);
    }
    // Polygon and polyline codes end here too: they need a point list, which this member has no
    // parameter for.
    default:
      return 0;
  }
}

ObjectId CreatePolygonNode(ObjectId page, int32_t count, const store::RoutePoint* points) {
  if (!IsPageId(page)) return 0;
  return MakePointNode(page, store::ShapeCode::Polygon, count, points);
}

ObjectId CreatePolylineNode(ObjectId page, int32_t count, const store::RoutePoint* points) {
  if (!IsPageId(page)) return 0;
  return MakePointNode(page, store::ShapeCode::Polyline, count, points);
}

ObjectId CreateNodeWithText(ObjectId page, FixedCoord x, FixedCoord y, FixedCoord width,
                            FixedCoord height, const char* text) {
  // Built as a plain box first, then given the standard look and the text. A null text is stored
  // as an empty one, and the node is returned whatever SetObjectText answers.
  const ObjectId node = CreateNode(page, x, y, width, height, store::ShapeCode::Box);
  if (node == 0) return 0;
  SetStandardNodeLook(node);
  SetObjectText(node, text ? text : "");
  return node;
}

ObjectId CreatePictureNode(ObjectId page, FixedCoord x, FixedCoord y, FixedCoord width,
                           FixedCoord height, win::HGLOBAL picture) {
  const ObjectId node = CreateNode(page, x, y, width, height, store::ShapeCode::Box);
  if (node == 0) return 0;
  // SetNodePicture reports nothing and leaves the node alone when the block cannot be converted;
  // the result is then an ordinary box.
  SetNodePicture(node, picture);
  return node;
}

void SetNodePicture(ObjectId id, win::HGLOBAL picture) {
  if (!IsNodeOrRegion(id) || picture == 0) return;
  // The conversion comes before any change, so a block that yields no picture leaves the object
  // with its old shape and picture.
  const store::BlockHandle made = store::PictureFromMetafilePictBlock(picture);
  if (made == 0) return;
  // Invalidated before and after the change, so that both the area of the old look and that of the
  // new one are repainted.
  engine::InvalidateObject(id);
  if (store::GetObjectField(id, ObjectField::Shape) == store::ShapeCode::Picture) {
    // The field is cleared before the old picture is deleted, so the record at no moment refers to
    // a deleted one. Shape, line, fill and thickness stay as they are when one picture replaces
    // another.
    const auto old = static_cast<store::BlockHandle>(store::GetObjectField(id, ObjectField::Picture));
    store::SetObjectField(id, ObjectField::Picture, 0);
    if (old) store::DeletePictureMetafile(old);
  } else {
    // Only an object that was not yet a picture gets the picture's line type, fill and thickness.
    // These writes discard its former values for those fields.
    store::SetObjectField(id, ObjectField::Shape, store::ShapeCode::Picture);
    store::SetObjectField(id, ObjectField::LineType, 0);
    store::SetObjectField(id, ObjectField::Fill, 2);
    store::SetObjectField(id, ObjectField::Thickness, 0x8000);
  }
  store::SetObjectField(id, ObjectField::Picture, static_cast<int32_t>(made));
  engine::InvalidateObject(id);
}

ObjectId CreateObjectInteractively(ObjectId page, int16_t shape) {
  if (!IsPageId(page)) return 0;
  // The first switch only validates, so an unknown shape returns before the window is touched; the
  // second one dispatches. A new shape has to be added to both, because the second one's default
  // starts the connector tool, meant for 20 to 22.
  switch (shape) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 9: case 20: case 21: case 22:
      break;
    default:
      return 0;
  }
  // Pending paint is carried out now, so the user starts placing the object on an up-to-date page.
  if (win::HWND window = shell::FindPageWindow(page)) win::UpdateWindow(window);
  switch (shape) {
    case 1: return engine::CreateBox(page, 1);
    case 2: return engine::CreateEllipse(page, 1);
    case 3: return engine::CreatePolygon(page, 1, 0);
    case 9: return engine::CreatePolygon(page, 1, 1);
    case 4: return engine::CreateRoundedBox(page, 1);
    case 5: return engine::CreateWedge(page, 1);
    case 7: return engine::CreateLineObject(page, 1);
    default: return engine::DrawConnectorInteractively(page);
  }
}

ObjectId ConnectNodes(ObjectId page, ObjectId from, ObjectId to) {
  if (!IsPageId(page) || !IsNodeOrRegion(from) || !IsNodeOrRegion(to)) return 0;
  // The connector starts out as a straight two-point route from centre to centre; ConnectObjects
  // receives it together with the two end objects.
  store::RoutePoint route[2]{};
  engine::GetObjectCenterPoint(from, &route[0].x, &route[0].y);
  engine::GetObjectCenterPoint(to, &route[1].x, &route[1].y);
  return engine::ConnectObjects(page, from, to, 2, route);
}

Result MakeIntoRegion(ObjectId object, ObjectId container) {
  if (object == 0 || container == 0 || object == container) return 0;
  if (engine::IsInsideContainer(container, object)) return 0;
  return engine::MakeRegion(object, container);
}

Result UnmakeRegion(ObjectId region) {
  if (KindOf(region) != Kind::Region) return 0;
  // The operation asks BeforeUnmakeRegion with the region's connectors.
  return engine::RegionToNode(region);
}

Result DeleteDiagramObject(ObjectId id) {
  const int32_t kind = KindOf(id);
  if (kind == Kind::Page) {
    // The answer for a page is 1 whatever the operation returns; DeletePageObject passes that
    // result on and also lets the caller include the subpages.
    engine::DeletePage(id, 0, 0);
    return 1;
  }
  if (kind != Kind::Node && kind != Kind::Region && kind != Kind::Connector) return 0;
  // Whether the object is current and which page it is on must be asked before the deletion, since
  // afterwards the id no longer names a live object.
  const bool wasCurrent = id == engine::GetCurrentObject();
  const ObjectId page = store::GetPageOfObject(id);
  // A running text edit may belong to this object, so it is ended while the text it works on still
  // exists.
  if (wasCurrent) engine::EndActiveTextEdit();
  int16_t result = 0;
  if (kind == Kind::Node)
    result = engine::DeleteNode(id, engine::kDeleteQuiet);
  else if (kind == Kind::Region)
    result = engine::DeleteRegion(id, 1);
  else
    result = engine::DeleteConnector(id, 1);
  // The current object must not remain a deleted id, so the page's default one takes over. The
  // flag makes the change go through even if that object already counts as current.
  if (wasCurrent) engine::SetCurrentObject(engine::GetDefaultCurrentObject(page, 0), engine::kCurrentEvenIfCurrent);
  return result;
}

Result DeletePageObject(ObjectId page, int16_t withSubPages) {
  if (!IsPageId(page)) return 0;
  return engine::DeletePage(page, 0, withSubPages ? 1 : 0);
}

ObjectId DuplicateObject(ObjectId id) {
  if (id == 0 || !store::IsValidObject(id)) return 0;
  const ObjectId parent = store::GetParent(id);
  // The copy is inserted beside the original, so an object without a parent has no place for one.
  if (parent == 0) return 0;
  const ObjectId copy = engine::CopyObjectTree(id, parent, store::kInsertLast);
  if (copy) engine::InvalidateObject(copy);
  return copy;
}

Result ReorderObject(ObjectId id, ObjectId after) {
  if (id == 0 || !store::IsValidObject(id)) return 0;
  if (id == after) return 1;
  const ObjectId parent = store::GetParent(id);
  if (parent == 0) return 0;
  // The sibling must have the same parent: this member changes the order only and never moves an
  // object to another parent.
  if (after != 0 && store::GetParent(after) != parent) return 0;
  const ObjectId before = store::GetPreviousSibling(id);
  // The object already is where it is wanted, so nothing is moved or repainted. With siblings A,
  // B, C, placing B after A or A first returns 1 here, while placing C first goes on to the move.
  if ((after == 0 && before == 0) || (after != 0 && before == after)) return 1;
  // One position argument carries either the insert-first code or the id of the sibling to follow,
  // hence the cast.
  if (!engine::MoveObjectInTree(id, parent, after == 0 ? store::kInsertFirst : static_cast<int32_t>(after)))
    return 0;
  engine::InvalidateObject(id);
  return 1;
}

ObjectId AddDiagramPage(int16_t pageType, int16_t windowFlags) {
  // The page type is only checked; it is not handed on, so 1 and 2 open the same kind of page.
  if (pageType != 1 && pageType != 2) return 0;
  return shell::OpenPageWindow(nullptr, nullptr, 0, windowFlags);
}

ObjectId NewPage(int16_t pageType) {
  const ObjectId page = AddDiagramPage(pageType, 0);
  if (page == 0) return 0;
  // What AddDiagramPage leaves out: the old selection is dropped, the new page becomes current,
  // and the current object is set to none in store-only mode.
  engine::ClearSelection();
  engine::MakePageCurrent(page, 1);
  engine::SetCurrentObject(0, engine::kCurrentStoreOnly);
  return page;
}

Result AttachNodeToPage(ObjectId node, ObjectId page, int16_t count, const ObjectId* targets,
                        const ObjectId* ports) {
  if (KindOf(node) != Kind::Node || !IsPageId(page)) return 0;
  // The attachment shares its slot with a refinement and a port's rep: only
  // a plain node can take one without losing what it stands for.
  if (store::GetNodeState(node) != store::NodeState::Plain) return 0;
  // A count of 0 is valid and needs no lists; with a count above 0 both lists are required,
  // because they are read in parallel by index.
  if (count < 0 || (count > 0 && (targets == nullptr || ports == nullptr))) return 0;
  return engine::AttachPageToNode(node, page, count, targets, ports);
}

Result MoveObjectsToPage(const ObjectId* list, int16_t count, ObjectId page) {
  // Tested before the list pointer, so an empty request succeeds even with a null list.
  if (count == 0) return 1;
  if (list == nullptr || count < 0 || KindOf(list[0]) != Kind::Node || !IsPageId(page)) return 0;
  // The page of the first entry is the source for the whole list, so a caller must pass nodes of
  // one page.
  const ObjectId source = store::GetPageOfObject(list[0]);
  if (source == 0) return 0;
  return engine::MoveNodesToPage(source, count, list, page, 1);
}

Result SpreadNodes(const ObjectId* list, int16_t count, int16_t vertically, int16_t horizontally) {
  if (list == nullptr || count < 3 || count > 199) return 0;
  for (int16_t i = 0; i < count; ++i)
    if (KindOf(list[i]) != Kind::Node) return 0;
  // The spread sorts the list it is given; the caller's stays as it was.
  std::vector<ObjectId> work(list, list + count);
  // With both flags set the passes run one after the other on the same working list, so the
  // horizontal pass starts from the order the vertical one left.
  if (vertically) engine::SpreadObjects(count, work.data(), 1);
  if (horizontally) engine::SpreadObjects(count, work.data(), 0);
  return 1;
}

int16_t AlignObjects(ObjectId object, int16_t command, ObjectId reference, ObjectId second) {
  const int32_t kind = KindOf(object);
  // A refused object is reported by its kind, 8 for a connector or 2 for a page, so callers must
  // compare with 1 and not just test for non-zero.
  if (kind == Kind::Connector || kind == Kind::Page) return static_cast<int16_t>(kind);
  // References 0 and 1 are codes and not objects, so only ids above 1 are looked up. For the
  // second reference, 1 asks for a pick.
  auto refusedReference = [](ObjectId r) { return r > 1 && KindOf(r) == Kind::Connector; };
  if (refusedReference(reference) || refusedReference(second)) return Kind::Connector;
  const auto c = static_cast<uint16_t>(command);
  switch (command) {
    case 142:
    case 240:
      engine::AlignCentreLine(object, reference, c);
      return 1;
    case 143: case 144: case 145: case 146:
      engine::AlignHorizontalSides(object, reference, c);
      return 1;
    case 147: case 148: case 149: case 150:
      engine::AlignVerticalSides(object, reference, c);
      return 1;
    case 151: case 152: case 153:
      // Command 151 is left out, so it never prompts and passes its second reference on as given.
      // For 152 and 153 the prompt is cleared before any return; picking nothing gives 0, and a
      // picked connector is refused like one passed in.
      if (command != 151 && second == 1) {
        shell::ShowStatusText(kStatusPickSecondReference);
        second = engine::PickObject(22, engine::GetCurrentPage(), 0);
        shell::ClearStatusText();
        if (second == 0) return 0;
        if (KindOf(second) == Kind::Connector) return Kind::Connector;
      }
      engine::AlignCentre(object, reference, second, c);
      return 1;
    default:
      return command;
  }
}

Result DuplicateNodesInPlace(ObjectId page, int16_t count, const ObjectId* list) {
  if (!IsPageId(page) || list == nullptr || count <= 0) return 0;
  std::vector<ObjectId> passing;
  // All or nothing: the filter collects the entries that qualify, and if four of five pass, the
  // sizes differ and nothing is duplicated.
  if (!engine::FilterObjectList(&passing, list, count, 0x1802)) return 0;
  if (passing.size() != static_cast<size_t>(count)) return 0;
  // The displacement left by an earlier operation is reset first, so the copies lie exactly on the
  // originals.
  engine::SetLastDisplacement(0, 0);
  return engine::DuplicateObjectList(page, count, passing.data(), 0);
}

ObjectId CopyNodeToPage(ObjectId node, ObjectId page) {
  if (KindOf(node) != Kind::Node || !IsPageId(page)) return 0;
  // Nodes hang below the page's node header and not below the page itself, so the header is the
  // parent for the copy. DuplicateObject needs no such step, as it reuses the original's parent.
  const ObjectId header = store::GetNodeHeader(page);
  if (header == 0) return 0;
  const ObjectId copy = engine::CopyObjectTree(node, header, store::kInsertLast);
  if (copy) engine::InvalidateObject(copy);
  return copy;
}

}  // namespace api
