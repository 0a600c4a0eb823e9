#include "engine/connector_tool.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/connector_editing.h"
#include "engine/connector_geometry.h"
#include "engine/connector_links.h"
#include "engine/connector_settings.h"
#include "engine/handle_dragging.h"
#include "engine/object_geometry.h"
#include "engine/object_paths.h"
#include "engine/picking.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/win_types.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectId;
using store::RoutePoint;

namespace {

constexpr uint16_t kEndPickFlags2 = 0x40;

ObjectId EndObjectAt(ObjectId page, const store::Point& p) {
  ObjectId found = 0;
  if (!FindObjectAtPoint(page, kConnectorEndKinds, p.h, p.v, &found, kPickArrow, kEndPickFlags2))
    return 0;
  return found;
}

// Half a device pixel of the active page window in page units, rounded
// down: how far the page point the cursor's pixel gives can lie from a part
// of that pixel.
int16_t HalfPixelUnits() {
  win::HDC dc = shell::GetActivePageContext();
  if (dc == 0) return 0;
  win::POINT corners[2] = {{0, 0}, {1, 1}};
  win::DPtoLP(dc, corners, 2);
  const int span = std::max(std::abs(corners[1].x - corners[0].x), std::abs(corners[1].y - corners[0].y));
  return static_cast<int16_t>(span / 2);
}

// The end object under the pixel at the point. An outline's edge is drawn
// on the pixel it falls in, but that pixel's page point can lie a unit or
// two outside the object's extent (at 100 % a pixel spans three page
// units), so a person pressing or releasing on the edge would miss it and
// the drawing would go on waiting for a further click: nothing at the point
// itself, the nearest point of the same pixel that lies on an object
// decides.
ObjectId EndObjectUnderPixel(ObjectId page, const store::Point& p) {
  if (const ObjectId found = EndObjectAt(page, p)) return found;
  const int16_t slack = HalfPixelUnits();
  for (int16_t d = 1; d <= slack; ++d) {
    const store::Point near[4] = {{p.v, static_cast<int16_t>(p.h + d)},
                                  {p.v, static_cast<int16_t>(p.h - d)},
                                  {static_cast<int16_t>(p.v + d), p.h},
                                  {static_cast<int16_t>(p.v - d), p.h}};
    for (const store::Point& q : near)
      if (const ObjectId found = EndObjectAt(page, q)) return found;
  }
  return 0;
}

uint32_t FlagsOf(ObjectId o) {
  return static_cast<uint32_t>(store::GetObjectField(o, store::ObjectField::Flags));
}

RoutePoint CentreOf(ObjectId o) {
  RoutePoint c{0, 0};
  GetObjectCenterPoint(o, &c.x, &c.y);
  return c;
}

// The chain of lines left drawn by inversion, kept as drawn so that
// drawing it once more removes every one of them.
struct DrawnChain {
  std::vector<store::Point> points;
  void Add(const win::POINT& p) { points.push_back(store::Point{p.y, p.x}); }
  void Draw() const {
    if (points.size() >= 2)
      DrawHandleChain(points.data(), 0, static_cast<int16_t>(points.size() - 1));
  }
};

// Drawn from or to one of several selected objects: every selected object
// (connectors aside) gets its own connector to the unselected end. A group
// takes part only through the member the drawn end lies on.
void FanOut(ObjectId page, ObjectId source, ObjectId destination, bool sourceSide,
            const std::vector<RoutePoint>& route) {
  std::vector<ObjectId> selected;
  if (!FilterObjectList(&selected, GetSelectionList(), GetSelectionCount(), 0x2)) return;
  const ObjectId drawnEnd = sourceSide ? source : destination;
  for (ObjectId object : selected) {
    ObjectId end = object;
    if (FlagsOf(object) & store::ObjectFlag::GROUP) {
      if (!(FlagsOf(drawnEnd) & store::ObjectFlag::GROUPMEMBER) || GetEnclosingNode(drawnEnd) != object)
        continue;
      end = drawnEnd;
    }
    std::vector<RoutePoint> points = route;
    if (sourceSide) {
      points.front() = CentreOf(end);
      ConnectObjects(page, end, destination, static_cast<int32_t>(points.size()), points.data());
    } else {
      points.back() = CentreOf(end);
      ConnectObjects(page, source, end, static_cast<int32_t>(points.size()), points.data());
    }
  }
}

}  // namespace

ObjectId DrawConnectorInteractively(ObjectId page) {
  if (page == 0) return 0;
  const ObjectId nodes = store::GetNodeHeader(page);
  store::Point at{};
  shell::GetCursorPagePoint(&at, 1, 0);
  const ObjectId source = EndObjectUnderPixel(page, at);
  if (source == 0) return 0;
  const int16_t grid = shell::GetUserSettings().ConnectorGrid;
  if (grid) shell::GetCursorPagePoint(&at, 1, 1);
  ConnectorSettings settings{};
  GetCurrentConnectorSettings(&settings);
  const auto clip = static_cast<int16_t>(settings.clipMode & kConnectorClipBits);

  const win::POINT start{at.h, at.v};
  std::vector<win::POINT> kept{start};
  DrawnChain chain;
  win::POINT anchor = start;
  ObjectId destination = 0;
  bool first = true;
  while (destination == 0) {
    win::POINT shownAnchor = anchor, shownMoving = anchor;
    const int16_t tracked = TrackRubberBand(anchor, &shownAnchor, anchor, &shownMoving, nullptr, 1,
                                            grid, 1, clip, first ? source : 0, nodes);
    if (tracked == 0) break;
    store::Point release{};
    shell::GetCursorPagePoint(&release, 1, grid);
    const ObjectId over = EndObjectUnderPixel(page, release);
    if (tracked == -1) {
      // Space sets the vertex where the cursor is; the band it erased is
      // drawn again as part of the chain.
      shownAnchor = anchor;
      shownMoving = win::POINT{release.h, release.v};
      DrawnChain band;
      band.Add(shownAnchor);
      band.Add(shownMoving);
      band.Draw();
    }
    if (first && over == source) {
      // Released on the object it started from: no segment yet (a
      // connector from a node to itself with no vertex shows nothing), so
      // the band starts again.
      DrawnChain band;
      band.Add(shownAnchor);
      band.Add(shownMoving);
      band.Draw();
      continue;
    }
    if (first) chain.Add(shownAnchor);
    first = false;
    chain.Add(shownMoving);
    // Points past the limit are tracked, and drawn, but not kept.
    if (kept.size() < static_cast<size_t>(kMaxDrawnConnectorPoints)) kept.push_back(shownMoving);
    if (over != 0) {
      destination = over;
    } else {
      anchor = shownMoving;
    }
  }
  chain.Draw();
  if (destination == 0) return 0;

  std::vector<RoutePoint> route;
  route.reserve(kept.size());
  for (const win::POINT& p : kept)
    route.push_back({store::IntToFixedCoord(static_cast<int16_t>(p.x)),
                     store::IntToFixedCoord(static_cast<int16_t>(p.y))});
  if (!(clip & kClipSource)) route.front() = CentreOf(source);
  if (!(clip & kClipDestination)) route.back() = CentreOf(destination);

  if (GetSelectionCount() > 1) {
    auto sideOf = [](ObjectId end) {
      return (FlagsOf(end) & store::ObjectFlag::GROUPMEMBER) ? GetEnclosingNode(end) : end;
    };
    const bool sourceSelected = IsObjectSelected(sideOf(source)) != 0;
    const bool destinationSelected = IsObjectSelected(sideOf(destination)) != 0;
    if (sourceSelected != destinationSelected) {
      FanOut(page, source, destination, sourceSelected, route);
      return 0;
    }
  }
  return ConnectObjects(page, source, destination, static_cast<int32_t>(route.size()), route.data());
}

}  // namespace engine
