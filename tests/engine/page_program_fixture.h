// The running program with a new diagram's page, current and in its window,
// for the engine's tests through the harness (the engine alone: the method
// layer is detached right after start-up); boxes are put on it as the
// Box tool leaves them.
#pragma once

#include <string>
#include <vector>

#include "engine/connector_editing.h"
#include "engine/hit_testing.h"
#include "engine/object_creation.h"
#include "engine/object_geometry.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_layout.h"
#include "platform/gdi/gdi.h"
#include "shell/command_router.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"

namespace engine::testing {

// A box with a hairline outline on the page, drawn at once.
inline store::ObjectId AddBoxToPage(store::ObjectId page, int16_t cx, int16_t cy, int16_t w, int16_t h,
                                    int16_t fill = 0) {
  store::VisualAttributes v{};
  store::MakeGeometry(&v.geometry, store::IntToFixedCoord(cx), store::IntToFixedCoord(cy),
                      store::IntToFixedCoord(w), store::IntToFixedCoord(h));
  v.shape = store::ShapeCode::Box;
  v.lineType = 1;
  v.fill = fill;
  v.thickness = 0x4000;
  return engine::AllocateNode(page, &v, nullptr, 0, 0, nullptr, engine::kRedrawNewNode);
}

// A connector made the engine's way between the centres of two objects,
// drawn at once.
inline store::ObjectId ConnectCentres(store::ObjectId page, store::ObjectId from, store::ObjectId to) {
  store::RoutePoint route[2]{};
  engine::GetObjectCenterPoint(from, &route[0].x, &route[0].y);
  engine::GetObjectCenterPoint(to, &route[1].x, &route[1].y);
  store::ObjectId made = engine::ConnectObjects(page, from, to, 2, route);
  harness::PumpUntilIdle();
  return made;
}

class PageProgramTest : public startup_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    DetachMethodLayer();
    shell::DispatchCommand(101, 0, 0);  // New
    harness::PumpUntilIdle();
    page = store::GetFirstChild(store::GetPageListHeader(1));
    if (engine::GetCurrentPage() != page) engine::MakePageCurrent(page, -1);
    window = shell::FindPageWindow(page);
  }
  // A box, 100 x 60 unless told.
  store::ObjectId AddBox(int16_t cx, int16_t cy, int16_t w = 100, int16_t h = 60) {
    store::ObjectId box = AddBoxToPage(page, cx, cy, w, h);
    harness::PumpUntilIdle();
    return box;
  }

  // Gives the object the text, laid out, as typing would have left it.
  static void SetObjectText(store::ObjectId object, const std::string& text) {
    store::BlockHandle b = engine::GetOrCreateTextBlock(object);
    engine::SetTextBlockText(b, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    engine::RewrapTextBlock(b);
  }

  // A page point in the page window's client and screen coordinates.
  win::POINT Client(int h, int v) {
    win::POINT q{static_cast<int16_t>(h), static_cast<int16_t>(v)};
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    return q;
  }
  win::POINT Screen(int h, int v) {
    win::POINT q = Client(h, v);
    win::ClientToScreen(window, &q);
    return q;
  }
  // Selects the object alone and waits for its handles to be drawn; their
  // points.
  std::vector<store::Point> Select(store::ObjectId object) {
    engine::SetCurrentObject(0, 0);
    harness::PumpUntilIdle();
    engine::SetCurrentObject(object, 0);
    harness::PumpUntilIdle();
    harness::StepClock(400);
    std::vector<store::Point> table(256);
    table.resize(static_cast<size_t>(engine::GetHandleList(table.data(), 256)));
    return table;
  }

  // The page's nodes and connectors in list order.
  std::vector<store::ObjectId> Nodes() { return Children(store::GetNodeHeader(page)); }
  std::vector<store::ObjectId> Connectors() { return Children(store::GetConnectorHeader(page)); }
  static std::vector<store::ObjectId> Children(store::ObjectId head) {
    std::vector<store::ObjectId> out;
    for (store::ObjectId o = store::GetFirstChild(head); o; o = store::GetNextSibling(o)) out.push_back(o);
    return out;
  }

  store::ObjectId page = 0;
  win::HWND window = 0;
};

}  // namespace engine::testing
