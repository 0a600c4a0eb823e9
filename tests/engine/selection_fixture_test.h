// The document every selection, picking, creation and deletion test starts
// from: a fresh object store with the root's four children and one page
// with its four list heads, an empty editing state and no hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/polygons.h"
#include "tests/harness/harness.h"

namespace engine::testing {

using store::ObjectField;
using store::ObjectId;

// Appends behind the existing children, so the order of the calls is the order of the siblings.
// Kind 0 serves for plain list heads and holders.
inline ObjectId Child(ObjectId parent, int32_t kind) {
  ObjectId id = store::CreateChildObject(parent, store::kInsertLast);
  store::SetObjectField(id, ObjectField::Kind, kind);
  return id;
}

// Takes the centre and the full size in whole units, not a corner: centre 100 and width 50 cover
// 75 to 125.
inline void SetGeometry(ObjectId o, int16_t cx, int16_t cy, int16_t w, int16_t h) {
  store::SetObjectField(o, ObjectField::CenterX, store::IntToFixedCoord(cx));
  store::SetObjectField(o, ObjectField::CenterY, store::IntToFixedCoord(cy));
  store::SetObjectField(o, ObjectField::Width, store::IntToFixedCoord(w));
  store::SetObjectField(o, ObjectField::Height, store::IntToFixedCoord(h));
}

// A point list of whole page units, stored in the object's list field.
inline void SetPoints(ObjectId o, const std::vector<std::pair<int16_t, int16_t>>& xy) {
  // Eight bytes for each point, two fixed-point coordinates of four bytes each.
  store::DataHandle h = store::AllocDataHandle(static_cast<uint32_t>(xy.size() * 8));
  auto* p = static_cast<store::RoutePoint*>(store::LockDataHandle(h));
  for (size_t i = 0; i < xy.size(); ++i)
    p[i] = {store::IntToFixedCoord(xy[i].first), store::IntToFixedCoord(xy[i].second)};
  store::UnlockDataHandle(h);
  store::SetPointListHandle(o, h);
  // The shape decides whether an outline is built as well, so the caller must set Shape before the
  // points.
  auto shape = static_cast<uint16_t>(store::GetObjectField(o, ObjectField::Shape));
  if (shape == store::ShapeCode::Polygon || shape == store::ShapeCode::Polyline) {
    store::BlockHandle outline = 0;
    store::BuildOutlinePolygon(shape, h, &outline);
    store::SetObjectField(o, ObjectField::OutlinePoints, static_cast<int32_t>(outline));
  }
}

// Builds the document anew for each test and offers helpers that write straight into the store. A
// derived fixture that overrides SetUp or TearDown must still call the one here.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    store::ResetObjectStore();
    store::ClearHookTable();
    ResetSelectionState();
    // Both deletion settings outlive a test, so they are put back to known values here.
    SetKeepPortNodes(0);
    SetDeleteAttachedConnectors(1);
    // Object 1 is the root. Its children are appended in a fixed order, and the fourth is not
    // remembered because no helper uses it.
    pictureHolder_ = Child(1, 0);
    diagram_ = Child(1, store::ObjectKind::Diagram);
    copyBuffer_ = Child(1, 0);
    Child(1, 0);
    page_ = AddPage();
    MakePageCurrent(page_, -1);
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    // SetUp does not reset allocation faults or the local heap setting, so a test that changes
    // them relies on this to keep them from the next one.
    win::testing::ClearGlobalAllocFaults();
    store::SetLocalHeapsForTesting(true);
    store::ClearHookTable();
    win::ClearMessageBoxAnswers();
    ResetSelectionState();
  }

  // Appends a page with its four list heads in fixed order, nodes second and connectors third. A
  // test that needs the page to be current calls MakePageCurrent itself.
  ObjectId AddPage() {
    ObjectId page = Child(diagram_, store::ObjectKind::Page);
    Child(page, 0);
    ObjectId nodes = Child(page, 0);
    ObjectId connectors = Child(page, 0);
    Child(page, store::ObjectKind::RegionHead);
    // The four recent-object slots of both lists start at 1, the root's id. That is no node, so
    // looking for a default object falls through to the list's first child until a test pushes a
    // real one.
    for (ObjectId h : {nodes, connectors})
      for (int i = 0; i < 4; ++i)
        store::SetObjectField(h, static_cast<ObjectField>(static_cast<int32_t>(ObjectField::RecentObject0) + i), 1);
    SetGeometry(page, 1000, 1000, 2000, 2000);
    return page;
  }
  // A page of 0 means page_, the page made in SetUp.
  ObjectId AddNode(int16_t cx, int16_t cy, int16_t w, int16_t h, ObjectId page = 0,
                   uint16_t shape = store::ShapeCode::Box) {
    ObjectId node = Child(store::GetNodeHeader(page ? page : page_), store::ObjectKind::Node);
    store::SetObjectField(node, ObjectField::Shape, shape);
    SetGeometry(node, cx, cy, w, h);
    return node;
  }
  ObjectId AddRegion(ObjectId container, int16_t cx, int16_t cy, int16_t w, int16_t h) {
    // The container's first child is the head of its region list. It is made on first use, and
    // later regions join the same head.
    ObjectId head = store::GetFirstChild(container);
    if (!head) head = Child(container, 0);
    ObjectId region = Child(head, store::ObjectKind::Region);
    store::SetObjectField(region, ObjectField::Shape, store::ShapeCode::Box);
    SetGeometry(region, cx, cy, w, h);
    return region;
  }
  // A straight connector from one object to another along the points.
  ObjectId AddConnector(ObjectId from, ObjectId to,
                        const std::vector<std::pair<int16_t, int16_t>>& route, ObjectId page = 0) {
    ObjectId c = Child(store::GetConnectorHeader(page ? page : page_), store::ObjectKind::Connector);
    // Must come before SetPoints, which reads the shape.
    store::SetObjectField(c, ObjectField::Shape, store::ShapeCode::StraightConnector);
    store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(from));
    store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(to));
    SetPoints(c, route);
    // The box starts inside out so that the first point sets all four limits; the route therefore
    // needs at least one point. From (100, 100) to (300, 100) the result is centre (200, 100),
    // width 200 and height 0.
    int16_t minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (auto [x, y] : route) {
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    SetGeometry(c, static_cast<int16_t>((minX + maxX) / 2), static_cast<int16_t>((minY + maxY) / 2),
                static_cast<int16_t>(maxX - minX), static_cast<int16_t>(maxY - minY));
    return c;
  }
  // Direct children only, in sibling order; an id of 0 ends the chain.
  std::vector<ObjectId> Chain(ObjectId parent) {
    std::vector<ObjectId> out;
    for (ObjectId c = store::GetFirstChild(parent); c; c = store::GetNextSibling(c)) out.push_back(c);
    return out;
  }
  // Returns a copy, which stays as it was when the selection changes later.
  std::vector<ObjectId> Selection() {
    return std::vector<ObjectId>(GetSelectionList(), GetSelectionList() + GetSelectionCount());
  }
  // Checks the invariant every selection change keeps.
  void ExpectInvariant() {
    // The current object is one of the selected objects, or 0 when nothing is selected. Setting it
    // with kCurrentStoreOnly can break this.
    if (GetSelectionCount() > 0) {
      EXPECT_TRUE(IsObjectSelected(GetCurrentObject())) << "current " << GetCurrentObject();
    } else {
      EXPECT_EQ(GetCurrentObject(), 0u);
    }
  }
  static std::string Text(uint16_t id) {
    // Zeroed first, so a load that writes nothing yields an empty string. Longer texts do not fit
    // whole.
    char buffer[256] = {};
    win::LoadString(resources::InstallProgramResources(), id, buffer, sizeof buffer);
    return buffer;
  }

  ObjectId pictureHolder_ = 0, diagram_ = 0, copyBuffer_ = 0, page_ = 0;
};

}  // namespace engine::testing
