// A page with nodes and connectors built field by field, for the connector
// geometry, routing and drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/selection_state.h"
#include "resources/program_resources.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine::testing_support {

using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

// Coordinates are given in page units and scaled by 8192 to fixed point, with the cast dropping
// any leftover fraction toward zero: P(10, -10) holds 81920 and -81920.
inline RoutePoint P(double x, double y) {
  return {static_cast<store::FixedCoord>(x * 8192), static_cast<store::FixedCoord>(y * 8192)};
}
inline store::FixedCoord U(double v) { return static_cast<store::FixedCoord>(v * 8192); }

// Tests derive from this to get a fresh store holding one diagram and one page, then add shapes
// with the helpers below, which append under the containers that SetUp creates.
class ConnectorPage : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    store::ResetObjectStore();
    shell::ResetSettingsToDefaults();
    // Children are appended, so the calls fix sibling order: the kind 0 objects take up places,
    // making diagram_ the second child created here under object 1, and nodes_ and connectors_ the
    // second and third under page_. Reordering these lines moves the containers.
    Child(1, 0);
    diagram_ = Child(1, store::ObjectKind::Diagram);
    Child(1, 0);
    Child(1, 0);
    page_ = Child(diagram_, store::ObjectKind::Page);
    Child(page_, 0);
    nodes_ = Child(page_, 0);
    connectors_ = Child(page_, 0);
    Child(page_, store::ObjectKind::RegionHead);
    // Centre 1000 with size 2000 makes the page span 0 to 2000 on both axes.
    store::SetObjectField(page_, ObjectField::Width, U(2000));
    store::SetObjectField(page_, ObjectField::Height, U(2000));
    store::SetObjectField(page_, ObjectField::CenterX, U(1000));
    store::SetObjectField(page_, ObjectField::CenterY, U(1000));
    // This state is set through free functions rather than fixture members, so it is put back
    // before each test.
    shell::SetActivePageContext(0);
    ReplaceSelection(nullptr, 0);
    SetCurrentObject(0, 0);
  }

  static ObjectId Child(ObjectId parent, int32_t kind) {
    ObjectId id = store::CreateChildObject(parent, store::kInsertLast);
    store::SetObjectField(id, ObjectField::Kind, kind);
    return id;
  }

  // Packs the points at 8 bytes each, the same stride Route divides by. An empty list skips the
  // copy, since data() may then be null.
  static store::DataHandle Points(const std::vector<RoutePoint>& points) {
    store::DataHandle h = store::AllocDataBlock(static_cast<uint32_t>(points.size() * 8));
    if (!points.empty()) {
      std::memcpy(store::LockDataBlock(h), points.data(), points.size() * 8);
      store::UnlockDataBlock(h);
    }
    return h;
  }

  // Centre and size are in page units, but thickness is already fixed point: the default 0x4000 is
  // 16384, or 2 units, and a caller wanting 4 passes U(4).
  ObjectId Node(uint16_t shape, double cx, double cy, double w, double h,
                store::FixedCoord thickness = 0x4000) {
    ObjectId n = Child(nodes_, store::ObjectKind::Node);
    store::SetObjectField(n, ObjectField::Shape, shape);
    store::SetObjectField(n, ObjectField::CenterX, U(cx));
    store::SetObjectField(n, ObjectField::CenterY, U(cy));
    store::SetObjectField(n, ObjectField::Width, U(w));
    store::SetObjectField(n, ObjectField::Height, U(h));
    store::SetObjectField(n, ObjectField::Thickness, thickness);
    store::SetObjectField(n, ObjectField::LineType, 1);
    return n;
  }

  // The centre and 10 by 10 size are placeholders not derived from the points, so the stored box
  // need not match the outline.
  ObjectId PolygonNode(const std::vector<RoutePoint>& points) {
    ObjectId n = Node(store::ShapeCode::Polygon, 0, 0, 10, 10);
    store::SetPointListHandle(n, Points(points));
    return n;
  }

  // Route points are already fixed point, as P returns them, and an end left at 0 names no object.
  ObjectId Connector(uint16_t shape, const std::vector<RoutePoint>& route, int32_t flags = 0,
                     ObjectId source = 0, ObjectId destination = 0) {
    ObjectId c = Child(connectors_, store::ObjectKind::Connector);
    store::SetObjectField(c, ObjectField::Shape, shape);
    store::SetObjectField(c, ObjectField::ConnectorFlags, flags);
    store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(source));
    store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(destination));
    // The field holds the block's handle as an integer, which Route casts back.
    store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(Points(route)));
    store::SetObjectField(c, ObjectField::Thickness, 0x4000);
    store::SetObjectField(c, ObjectField::LineType, 1);
    store::SetObjectField(c, ObjectField::HeadWidth, 4);
    store::SetObjectField(c, ObjectField::HeadLength, 8);
    // Whole extent of the route as the stored geometry, for culling.
    store::SetObjectField(c, ObjectField::CenterX, U(1000));
    store::SetObjectField(c, ObjectField::CenterY, U(1000));
    store::SetObjectField(c, ObjectField::Width, U(2000));
    store::SetObjectField(c, ObjectField::Height, U(2000));
    return c;
  }

  // Returns a copy, so a route read before an operation can be compared with one read after it. A
  // zero handle gives an empty vector, and a 24-byte block gives 3 points.
  static std::vector<RoutePoint> Route(ObjectId connector) {
    auto h = static_cast<store::DataHandle>(
        store::GetObjectField(connector, ObjectField::ConnectorPoints));
    std::vector<RoutePoint> out(h ? store::GetDataBlockSize(h) / 8 : 0);
    if (!out.empty()) {
      std::memcpy(out.data(), store::LockDataBlock(h), out.size() * 8);
      store::UnlockDataBlock(h);
    }
    return out;
  }

  ObjectId diagram_ = 0, page_ = 0, nodes_ = 0, connectors_ = 0;
};

}  // namespace engine::testing_support
