/*
 * Draws object trees into the current drawing context, marks changed areas for repainting, lays
 * texts out again and shows selection marks. Painting goes from PaintObject or MakeObjectPicture
 * through DrawObjectTree, which draws an object's own part and then its children, culled against
 * the update rectangle. Context, window and update rectangle are shared state of the shell, so
 * code that redirects them saves and restores them. Invalidation works on the current geometry, so
 * an object that changes must be invalidated before and after. Selection marks are erased by
 * drawing them a second time, which is why the drawn ones are remembered.
 */
#include "engine/rendering.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/connector_drawing.h"
#include "engine/drawing_resources.h"
#include "engine/hit_testing.h"
#include "engine/object_utilities.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "engine/text_variables.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/page_visibility.h"
#include "store/pictures.h"
#include "store/polygons.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
namespace ObjectFlag = store::ObjectFlag;
using store::ObjectId;
using store::Rect;

namespace {

constexpr FixedCoord kStandardThickness = 0x4000;
// Two independent bits of the object's flags: the first suppresses the object's own shape and
// text, the second stops the walk before its children.
constexpr uint32_t kFlagSkipOwnDrawing = 1u << 26;
constexpr uint32_t kFlagSkipChildren = 1u << 27;
constexpr int16_t kHighestFillStyle = 115;
constexpr int16_t kModifyTextBoxTool = 243;

// Nonzero while a master page is drawn behind another page; it leaves out the master's variable
// nodes, whose copies on the page are drawn instead.
int16_t g_masterDrawing = 0;
ObjectId g_pickTarget = 0;
// Enabled says whether marks may be shown at all; shown says that the marks in g_drawnMarks are on
// the screen now.
int16_t g_marksEnabled = 0;
int16_t g_marksShown = 0;

// The marks drawn last, so that erasing draws exactly them again whatever
// the selection has become meanwhile.
struct DrawnMark {
  store::Point point;
  int16_t solid;
};
std::vector<DrawnMark> g_drawnMarks;

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}
int16_t Field16(ObjectId object, ObjectField field) {
  return static_cast<int16_t>(store::GetObjectField(object, field));
}
bool IsEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }
// Strict comparisons: rectangles that only share an edge, such as 0 to 10 and 10 to 20, do not
// intersect.
bool Intersect(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Holds a sum to the 16-bit range of Rect; 32760 grown by 10 gives 32767 instead of wrapping to a
// negative edge.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }
Rect Grow(const Rect& r, int32_t by) {
  return Rect{Clamp16(r.top - by), Clamp16(r.left - by), Clamp16(r.bottom + by),
              Clamp16(r.right + by)};
}
// Coordinates carry 13 fraction bits, so 0x6000 is 3 and gives width 3. The standard thickness
// 0x4000 would be 2 but is passed on as 0.
int16_t PenWidthOf(ObjectId object) {
  FixedCoord t = store::GetObjectField(object, ObjectField::Thickness);
  return t == kStandardThickness ? 0 : static_cast<int16_t>(std::abs(store::FixedCoordToInt(t)));
}
void DrawChildren(ObjectId object) {
  // Only a page with the overlay setting swaps its two lists. With nodes stored before connectors,
  // the walk draws the connectors at the first place and the nodes at the second, so the nodes end
  // on top.
  const bool overlay = shell::GetDocumentSettings().NodesOverlay != 0 &&
                       store::GetObjectKind(object) == store::ObjectKind::Page;
  ObjectId nodes = overlay ? store::GetNodeHeader(object) : 0;
  ObjectId connectors = overlay ? store::GetConnectorHeader(object) : 0;
  // No list can hold more objects than the table, so this bound ends the walk even if the sibling
  // links form a ring. The other walks in the drawing and layout code use the same guard.
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId child = store::GetFirstChild(object); child != 0 && steps-- > 0;
       child = store::GetNextSibling(child)) {
    // Connectors where the nodes stand and nodes where the connectors
    // stand: connectors lie under nodes.
    if (overlay && child == nodes && connectors != 0) {
      DrawObjectTree(connectors);
    } else if (overlay && child == connectors && nodes != 0) {
      DrawObjectTree(nodes);
    } else {
      DrawObjectTree(child);
    }
  }
}

// `geometryRect` is the object's geometry rectangle, read once by the caller.
void DrawOwnPart(ObjectId object, win::HDC dc, const Rect& paint, const Rect& geometryRect) {
  const store::ObjectRecord* record = store::ReadableRecord(object);
  Rect shapeRect{};
  store::GetRecordShapeRect(record, &shapeRect);
  // The margin takes in what is drawn outside the shape rectangle, such as thick lines and the
  // extra reach of connectors.
  const bool visible = Intersect(Grow(shapeRect, 10 + ConnectorPaintMargin(object)), paint);
  const int32_t kind = store::GetRecordField(record, ObjectField::Kind);
  if (visible) {
    int16_t fill = Field16(object, ObjectField::Fill);
    // A fill number past the last known style is drawn as style 0.
    if (fill > kHighestFillStyle) fill = 0;
    const auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
    int16_t lineType = Field16(object, ObjectField::LineType);
    const int16_t realLineType = lineType;
    // Only straight connectors need the table of crossings; PaintObject and MakeObjectPicture free
    // it after the whole tree is drawn.
    if (shape == store::ShapeCode::StraightConnector) BuildCrossingTable(object, &paint);
    // While its text is being edited, a node or region is drawn with fill 0 in place of its own.
    store::BlockHandle edited = GetActiveTextBlock();
    if (edited != 0 && (kind == store::ObjectKind::Node || kind == store::ObjectKind::Region) &&
        GetObjectTextBlockHandle(object) == edited)
      fill = 0;
    const bool noBound = (FlagsOf(object) & ObjectFlag::NOBOUND) != 0;
    if (noBound) lineType = 0;
    const int16_t width = PenWidthOf(object);
    // The low byte is the transfer mode, bits 16 to 23 the fill color and bits 24 to 31 the line
    // color. A word of 0x05030001 gives mode 1, fill color 3 and line color 5.
    const auto word = static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Color));
    const auto lineColor = static_cast<int16_t>((word >> 24) & 0xFF);
    SetTransferMode(dc, static_cast<int16_t>(word & 0xFF));
    SelectPen(dc, lineType, lineColor, width);
    SelectFillBrush(dc, fill, static_cast<int16_t>((word >> 16) & 0xFF));
    win::SetBkMode(dc, win::OPAQUE);
    win::SetBkColor(dc, GetPaletteColor(-1));
    Rect geometry = geometryRect;
    int32_t a = 0, b = 0;
    store::GetNodeShapeParameters(object, &a, &b);
    store::DrawObjectShape(0, shape, &geometry, a, b, object);
    // Heads and decorations that follow use the real line.
    if (noBound) SelectPen(dc, realLineType, lineColor, width);
    // Copies of picture variables draw their picture themselves, so the hook for extras is called
    // only for other objects and during master drawing.
    if (!g_masterDrawing && IsPictureVariableCopy(object)) {
      DrawVariablePictureFor(object);
    } else {
      store::CallDrawObjectExtrasHook(object);
    }
  }
  // The text, culled by its own view.
  store::BlockHandle block = GetObjectTextBlockHandle(object);
  if (block != 0) {
    // Tested apart from the shape because a text may reach beyond it and still need painting when
    // the shape does not.
    Rect view = GetTextBlockView(block);
    if (Intersect(view, paint)) {
      // The text block draws through its own context and window fields. They are pointed at the
      // current target for this call and then put back, so that a block in use for editing keeps
      // its own.
      const int16_t savedDc = GetTextBlockField(block, TextBlockField::Dc);
      const int16_t savedWindow = GetTextBlockField(block, TextBlockField::Window);
      SetTextBlockField(block, TextBlockField::Dc, static_cast<int16_t>(dc));
      SetTextBlockField(block, TextBlockField::Window,
                        static_cast<int16_t>(shell::GetDrawingWindow()));
      ApplyTextColors(dc, object);
      DrawTextBlock(paint, block, object);
      SetTextBlockField(block, TextBlockField::Dc, savedDc);
      SetTextBlockField(block, TextBlockField::Window, savedWindow);
    }
  }
  // Inverts the pick target after shape and text, so the mark covers both; the rectangle reaches 2
  // units past the shape.
  if (object == g_pickTarget && g_pickTarget != 0) {
    Rect r = Grow(shapeRect, 2);
    win::RECT inverted{r.left, r.top, r.right, r.bottom};
    win::InvertRect(dc, &inverted);
  }
}

}  // namespace

void SetMasterDrawing(int16_t on) { g_masterDrawing = on; }
int16_t GetMasterDrawing() { return g_masterDrawing; }
void SetCrossPagePickTarget(ObjectId object) { g_pickTarget = object; }
ObjectId GetCrossPagePickTarget() { return g_pickTarget; }

// Only a rectangle with all four edges 0 counts, which stands for no geometry. An empty rectangle
// elsewhere, such as 5, 5, 5, 5, gives 0, and so does a null pointer.
int16_t IsZeroRect(const Rect* rect) {
  return rect != nullptr && rect->top == 0 && rect->left == 0 && rect->bottom == 0 &&
                 rect->right == 0
             ? 1
             : 0;
}

void DrawObjectTree(ObjectId object) {
  if (object == 0 || !store::IsValidObject(object)) return;
  // One lookup of the record for the fields read here.
  const store::ObjectRecord* record = store::ReadableRecord(object);
  const auto flags = static_cast<uint32_t>(store::GetRecordField(record, ObjectField::Flags));
  // OMIT drops the object with everything below it, whereas HIDE further down drops only its own
  // part and still lets the children draw.
  if (flags & ObjectFlag::OMIT) return;
  const int32_t kind = store::GetRecordField(record, ObjectField::Kind);
  // Behind a page, the master's variables give way to the page's copies.
  if (g_masterDrawing && kind == store::ObjectKind::Node && IsMasterNodeVariable(object)) return;
  Rect geometry{};
  store::GetRecordGeometryRect(record, &geometry);
  const bool skipOwn = kind == 0 || (flags & ObjectFlag::HIDE) || (flags & kFlagSkipOwnDrawing) ||
                       IsZeroRect(&geometry);
  win::HDC dc = shell::GetDrawingContext();
  if (!skipOwn && dc != 0) DrawOwnPart(object, dc, shell::GetUpdateRect(), geometry);
  if (flags & kFlagSkipChildren) return;
  DrawChildren(object);
}

void PaintObject(ObjectId object) {
  const Rect& paint = shell::GetUpdateRect();
  if (IsEmpty(paint)) return;
  DrawObjectTree(object);
  // The crossings were collected for this paint only; kept longer, they would be out of date once
  // a connector moves.
  FreeCrossingTable();
  // Painting other texts changed the font and colors, so those of the text being edited are
  // selected again.
  if (GetActiveTextBlock() != 0) SelectTextFontAndColors();
}

// Without a window for the object's page, or without its context, nothing happens at all, and the
// document is not marked as changed either.
void InvalidateObject(ObjectId object) {
  if (!store::IsValidObject(object)) return;
  win::HWND window = shell::FindObjectPageWindow(object);
  win::HDC dc = window ? shell::GetPageWindowContext(window) : 0;
  if (window == 0 || dc == 0) return;
  Rect area{};
  const auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
  switch (shape) {
    case store::ShapeCode::Box:
    case store::ShapeCode::Ellipse:
    case store::ShapeCode::Polygon:
    case store::ShapeCode::RoundedBox:
    case store::ShapeCode::Wedge:
    case store::ShapeCode::Polyline:
      store::GetObjectGeometryRect(object, &area);
      // Half the pen lies outside the geometry, and 8 more units cover what stands around it: a
      // pen width of 6 grows the area by 11.
      area = Grow(area, PenWidthOf(object) / 2 + 8);
      break;
    case store::ShapeCode::Picture:
      store::GetShapeRect(object, &area);
      break;
    case store::ShapeCode::StraightConnector:
    case store::ShapeCode::CurvedTopConnector:
    case store::ShapeCode::CurvedSideConnector:
      store::GetObjectGeometryRect(object, &area);
      // Bridge hops reach beyond the stored bounds.
      area = Grow(area, ConnectorPaintMargin(object));
      break;
    default:
      break;
  }
  const bool onMaster = IsMasterPage(store::GetPageOfObject(object));
  store::BlockHandle block = GetObjectTextBlockHandle(object);
  if (block != 0) {
    Rect view = GetTextBlockView(block);
    // The text needs an area of its own only where it sticks out of the shape; otherwise the
    // shape's area already covers it.
    const bool contained = view.top >= area.top && view.left >= area.left &&
                           view.bottom <= area.bottom && view.right <= area.right;
    if (!contained) {
      shell::InvalidatePageRect(window, dc, &view);
      if (onMaster) shell::InvalidateMasterPageViews(&view);
    }
  }
  Rect grown = Grow(area, 4);
  shell::InvalidatePageRect(window, dc, &grown);
  // A master variable shows on the pages as its copies, which follow it;
  // every other master object shows on the pages that use the master.
  if (onMaster && IsVariableText(object)) RebuildCopiesOfMasterObject(object);
  if (onMaster && !IsMasterNodeVariable(object)) shell::InvalidateMasterPageViews(&grown);
  const int32_t kind = store::GetObjectKind(object);
  // For kinds with one of these bits the members below the first list head are invalidated too,
  // since they move and change with the object.
  if (kind & 0x1C) {
    // The first sub-list: the members under the object's first list head.
    ObjectId head = store::GetFirstChild(object);
    uint32_t steps = store::GetObjectTableCapacity();
    for (ObjectId child = head ? store::GetFirstChild(head) : 0; child != 0 && steps-- > 0;
         child = store::GetNextSibling(child))
      InvalidateObject(child);
  }
  // Every completed call marks the diagram as changed, so calling this for a mere repaint has that
  // effect as well.
  shell::SetDiagramChanged(1);
}

namespace {

// Places the text in the object's text rectangle (fields 36-39) when it has
// one, inset as any placement of a text is, and wraps it again.
void PlaceAndWrapText(ObjectId object, store::BlockHandle block) {
  FixedCoord cx = store::GetObjectField(object, ObjectField::TextCenterX);
  FixedCoord cy = store::GetObjectField(object, ObjectField::TextCenterY);
  FixedCoord w = store::GetObjectField(object, ObjectField::TextWidth);
  FixedCoord h = store::GetObjectField(object, ObjectField::TextHeight);
  // Without a positive width and height there is no rectangle to place the text in, and it is only
  // wrapped again where it is.
  if (w > 0 && h > 0) {
    // The edges of a file's rectangle may lie past the coordinate range:
    // taken in 64 bits, each is held to the 16-bit frame before rounding.
    auto edge = [](int64_t v) {
      return store::FixedCoordToInt(
          static_cast<FixedCoord>(std::clamp<int64_t>(v, -32768LL << 13, 32767LL << 13)));
    };
    // Edges lie half the size from the center, in the order top, left, bottom, right. A center y
    // of 100 with height 40 gives top 80 and bottom 120.
    Rect r{edge(int64_t{cy} - h / 2), edge(int64_t{cx} - w / 2), edge(int64_t{cy} + h / 2),
           edge(int64_t{cx} + w / 2)};
    // Placed as every edit places it, so that a relayout leaves the text
    // where the edit put it.
    PlaceTextBlock(object, r, 1);
    return;
  }
  RewrapTextBlock(block);
}

}  // namespace

void RelayoutObject(ObjectId object, int16_t invalidateFirst) {
  if (!store::IsValidObject(object)) return;
  // The first invalidation covers the old area, the one after the layout the new area. The
  // geometry is recomputed before the text is placed.
  if (invalidateFirst) InvalidateObject(object);
  store::RecomputePolygonGeometry(object);
  store::BlockHandle block = GetObjectTextBlockHandle(object);
  if (block != 0) {
    PlaceAndWrapText(object, block);
    if (IsLabelObject(object)) FitLabelToText(object, block, 0);
  }
  InvalidateObject(object);
  // A page stops here, because its first child is not a region list; RedrawPage goes through its
  // nodes and connectors itself.
  if (store::GetObjectKind(object) == store::ObjectKind::Page) return;
  ObjectId head = store::GetFirstChild(object);
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId child = head ? store::GetFirstChild(head) : 0; child != 0 && steps-- > 0;
       child = store::GetNextSibling(child))
    RelayoutObject(child, invalidateFirst);
}

void RedrawPage(ObjectId page) {
  if (!store::IsValidObject(page) || !store::IsPage(page)) return;
  int16_t previousCursor = shell::SetToolCursor(4);  // the wait cursor
  // A printed page has its window left alone: the band is drawn elsewhere.
  if (!IsPrintingText())
    if (win::HWND window = shell::FindPageWindow(page)) win::InvalidateRect(window, nullptr, 1);
  RelayoutObject(page, 1);
  // One step budget is shared by all the loops below, the nested one over a connector's regions
  // included.
  uint32_t steps = store::GetObjectTableCapacity();
  if (ObjectId nodes = store::GetNodeHeader(page))
    for (ObjectId node = store::GetFirstChild(nodes); node != 0 && steps-- > 0;
         node = store::GetNextSibling(node))
      RelayoutObject(node, 1);
  if (ObjectId connectors = store::GetConnectorHeader(page))
    for (ObjectId c = store::GetFirstChild(connectors); c != 0 && steps-- > 0;
         c = store::GetNextSibling(c)) {
      // A connector gets only its regions laid out and its own text placed; its line is not
      // recomputed here.
      ObjectId head = store::GetFirstChild(c);
      for (ObjectId sub = head ? store::GetFirstChild(head) : 0; sub != 0 && steps-- > 0;
           sub = store::GetNextSibling(sub))
        RelayoutObject(sub, 1);
      if (store::BlockHandle block = GetObjectTextBlockHandle(c)) PlaceAndWrapText(c, block);
    }
  shell::SetToolCursor(previousCursor);
  // Set last, after every text of the page has been placed.
  store::SetObjectField(page, ObjectField::TextsLaidOut, 1);
}

// Recomputes geometry without invalidating or placing texts. Unlike RelayoutObject it goes down
// through every direct child, list headers included, but leaves out child pages.
void UpdateObjectGeometryTree(ObjectId object) {
  if (!store::IsValidObject(object)) return;
  store::RecomputePolygonGeometry(object);
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId child = store::GetFirstChild(object); child != 0 && steps-- > 0;
       child = store::GetNextSibling(child))
    if (store::GetObjectKind(child) != store::ObjectKind::Page) UpdateObjectGeometryTree(child);
}

// Records the page, with its master behind it, into a metafile. Returns 0 for an invalid object or
// when recording cannot start; size is 0 then, and also when the finished picture's record cannot
// be read.
store::BlockHandle MakeObjectPicture(ObjectId page, uint32_t* size) {
  if (size) *size = 0;
  if (!store::IsValidObject(page)) return 0;
  Rect frame{0, 0, 0, 0};
  store::AccumulateObjectBounds(page, &frame, 0);
  frame = Grow(frame, 2);
  store::BlockHandle picture = store::OpenPictureMetafile(&frame);
  // Leaving here is harmless to the shell's state, as nothing has been redirected yet.
  if (picture == 0) return 0;
  win::HDC savedDc = shell::GetDrawingContext();
  win::HWND savedWindow = shell::GetDrawingWindow();
  Rect savedPaint = shell::GetUpdateRect();
  shell::SetDrawingContext(store::GetPictureRecordingContext());
  shell::SetDrawingWindow(0);
  // Drawing is culled against the update rectangle, so it must be the picture's frame; the
  // window's last paint area would cut objects off.
  shell::SetUpdateRect(frame);
  // The remembered pen and brush belong to the previous context, so they are forgotten on entering
  // the metafile and again on leaving it.
  ForgetPenAndBrush();
  auto master = static_cast<ObjectId>(store::GetObjectField(page, ObjectField::MasterPage));
  if (IsMasterPage(master)) {
    // The master goes first so that the page covers it. The flag is saved instead of simply
    // cleared, because the caller may already be drawing a master.
    const int16_t savedMaster = g_masterDrawing;
    g_masterDrawing = 1;
    DrawObjectTree(master);
    g_masterDrawing = savedMaster;
  }
  DrawObjectTree(page);
  FreeCrossingTable();
  store::ClosePictureMetafile();
  ForgetPenAndBrush();
  shell::SetDrawingContext(savedDc);
  shell::SetDrawingWindow(savedWindow);
  shell::SetUpdateRect(savedPaint);
  store::PictureRecord record{};
  if (size && store::ReadPictureRecord(picture, &record)) *size = record.size;
  return picture;
}

namespace {

// Draws outlines with whatever pen, brush and transfer mode the caller has selected; objects that
// are invalid or have no geometry are passed over.
void DrawFrames(win::HDC dc, const ObjectId* list, int16_t count) {
  win::HDC savedDc = shell::GetDrawingContext();
  shell::SetDrawingContext(dc);
  for (int16_t i = 0; i < count; ++i) {
    ObjectId object = list[i];
    if (!store::IsValidObject(object)) continue;
    Rect geometry{};
    store::GetObjectGeometryRect(object, &geometry);
    if (IsZeroRect(&geometry)) continue;
    int32_t a = 0, b = 0;
    store::GetNodeShapeParameters(object, &a, &b);
    store::DrawObjectShape(1, static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape)),
                           &geometry, a, b, object);
  }
  shell::SetDrawingContext(savedDc);
}

// The flash lasts 100 ms of the platform clock, which tests step.
void WaitFlashTime() {
  const win::DWORD start = win::GetTickCount();
  for (;;) {
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. The loop checks again after each wait, so a wait that ends early is made up.
    win::DWORD elapsed = win::GetTickCount() - start;
    if (elapsed >= 100) return;
    win::WaitTicks(100 - elapsed);
  }
}

}  // namespace

void FlashObjectList(const ObjectId* list, int16_t count) {
  win::HDC dc = shell::GetActivePageContext();
  if (dc == 0 || list == nullptr || count <= 0) return;
  win::HWND window = shell::FindPageWindow(GetCurrentPage());
  SelectFillBrush(dc, 0, 0);
  SelectPen(dc, 1, 255, QuarterPointsToLogical(dc, 12));
  SetTransferMode(dc, 10);
  // The second DrawFrames takes away what this one draws, so pen, mode, list and geometry must not
  // change between the two.
  DrawFrames(dc, list, count);
  if (window) win::UpdateWindow(window);
  WaitFlashTime();
  DrawFrames(dc, list, count);
  if (window) win::UpdateWindow(window);
  SetTransferMode(dc, 0);
}

void FlashObject(ObjectId object) { FlashObjectList(&object, 1); }

namespace {

// Serves both showing and erasing. Clipping to the visible page area keeps marks off the rest of
// the window, and SaveDC with RestoreDC takes the clip away afterwards.
void DrawMarks(win::HDC dc, const std::vector<DrawnMark>& marks) {
  win::HWND window = shell::FindPageWindow(GetCurrentPage());
  int saved = win::SaveDC(dc);
  if (window) {
    win::RECT visible{};
    store::GetVisiblePageRect(window, &visible);
    win::POINT corners[2] = {{visible.left, visible.top}, {visible.right, visible.bottom}};
    // The visible rectangle is in device units, but IntersectClipRect expects logical ones.
    win::DPtoLP(dc, corners, 2);
    win::IntersectClipRect(dc, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  }
  for (const DrawnMark& m : marks) DrawHandleMarks(&m.point, 1, m.solid);
  win::RestoreDC(dc, saved);
}

void AddObjectMarks(ObjectId object, int16_t solid, std::vector<DrawnMark>* marks) {
  store::Point points[kMaxHandles];
  int16_t n = 0;
  GetObjectHandlePoints(object, points, &n);
  // Only the current object's points become the handle list; the other selected objects just show
  // marks.
  if (solid) SetHandleList(points, n);
  for (int16_t i = 0; i < n; ++i) marks->push_back({points[i], solid});
}

}  // namespace

void ShowSelectionMarks(int16_t visible) {
  visible = visible ? 1 : 0;
  // Asking twice for the same state must draw nothing, because a second drawing would erase the
  // marks while they count as shown.
  if (!g_marksEnabled || visible == g_marksShown) return;
  win::HDC dc = shell::GetActivePageContext();
  if (dc == 0) return;
  if (!visible) {
    DrawMarks(dc, g_drawnMarks);
    g_drawnMarks.clear();
    g_marksShown = 0;
    return;
  }
  std::vector<DrawnMark> marks;
  ObjectId current = GetCurrentObject();
  ClearHandleList();
  // With this tool the marks frame the current object's text rectangle, not its shape, and other
  // selected objects get none.
  if (GetActiveTool() == kModifyTextBoxTool) {
    if (store::IsValidObject(current)) {
      FixedCoord cx = store::GetObjectField(current, ObjectField::TextCenterX);
      FixedCoord cy = store::GetObjectField(current, ObjectField::TextCenterY);
      FixedCoord w = store::GetObjectField(current, ObjectField::TextWidth);
      FixedCoord h = store::GetObjectField(current, ObjectField::TextHeight);
      Rect r{store::FixedCoordToInt(cy - h / 2), store::FixedCoordToInt(cx - w / 2),
             store::FixedCoordToInt(cy + h / 2), store::FixedCoordToInt(cx + w / 2)};
      store::Point points[8];
      int16_t n = 0;
      RectHandlePoints(points, &n, &r);
      SetHandleList(points, n);
      for (int16_t i = 0; i < n; ++i) marks.push_back({points[i], 0});
    }
  } else {
    ObjectId selected[200];
    int16_t count = CopySelectionList(selected, 200);
    // Remembers whether the current object was among the copied ones, so that its marks are not
    // added twice and cancel out.
    bool currentListed = false;
    for (int16_t i = 0; i < count; ++i) {
      if (!store::IsValidObject(selected[i])) continue;
      const bool isCurrent = selected[i] == current;
      currentListed = currentListed || isCurrent;
      AddObjectMarks(selected[i], isCurrent ? 1 : 0, &marks);
    }
    // The current object shows its marks even before it is listed.
    if (!currentListed && store::IsValidObject(current) &&
        store::GetObjectKind(current) != store::ObjectKind::Page)
      AddObjectMarks(current, 1, &marks);
  }
  DrawMarks(dc, marks);
  // Kept exactly as drawn, so that hiding works even if objects have moved or the selection has
  // changed since.
  g_drawnMarks = std::move(marks);
  g_marksShown = 1;
}

void EnableSelectionMarks(int16_t on) {
  // Hidden while marks are still enabled, since ShowSelectionMarks does nothing once they are
  // disabled and would leave them on the screen. Enabling does not show them; that takes a call of
  // its own.
  ShowSelectionMarks(0);
  g_marksEnabled = on ? 1 : 0;
}

int16_t AreSelectionMarksShown() { return g_marksShown; }
int16_t AreSelectionMarksEnabled() { return g_marksEnabled; }

}  // namespace engine
