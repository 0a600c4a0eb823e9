// A saved diagram with connectors of every kind opened through File Open in
// the running program: the page window draws them as the golden picture,
// a click on the drawn arc selects it, a click on the opposite quarter
// selects nothing, and the arc's middle handle lies on it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/connector_drawing.h"
#include "engine/hit_testing.h"
#include "engine/line_hit.h"
#include "engine/object_creation.h"
#include "engine/selection_state.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/gdi/gdi.h"
#include "shell/command_router.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;
namespace ShapeCode = store::ShapeCode;

// The diagram is laid out in tenths of what it is drawn at, three units to
// the tenth, so that it fills the window at 100 percent.
constexpr int kScale = 3;
store::FixedCoord U(int v) { return store::IntToFixedCoord(static_cast<int16_t>(v * kScale)); }

class ConnectorProgramTest : public ProgramTest {
 protected:
  ObjectId page() const { return store::GetFirstChild(store::GetPageListHeader(1)); }

  ObjectId Box(ObjectId p, int cx, int cy, uint16_t shape = ShapeCode::Box) {
    store::VisualAttributes v{};
    store::MakeGeometry(&v.geometry, U(cx), U(cy), U(60), U(40));
    v.shape = shape;
    v.lineType = 1;
    v.thickness = 0x4000;
    return engine::AllocateNode(p, &v, nullptr, 0, 0, nullptr, engine::kRedrawNewNode);
  }

  ObjectId Connector(ObjectId p, uint16_t shape, const std::vector<RoutePoint>& route,
                     ObjectId from, ObjectId to) {
    ObjectId c = store::CreateChildObject(store::GetConnectorHeader(p), store::kInsertLast);
    store::SetObjectField(c, ObjectField::Kind, store::ObjectKind::Connector);
    store::SetObjectField(c, ObjectField::Shape, shape);
    store::SetObjectField(c, ObjectField::LineType, 1);
    store::SetObjectField(c, ObjectField::Thickness, 0x4000);
    store::SetObjectField(c, ObjectField::HeadWidth, 12);
    store::SetObjectField(c, ObjectField::HeadLength, 24);
    store::SetObjectField(c, ObjectField::ConnectorFlags, 3);
    store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(from));
    store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(to));
    store::DataHandle h = store::AllocDataBlock(static_cast<uint32_t>(route.size() * 8));
    std::memcpy(store::LockDataBlock(h), route.data(), route.size() * 8);
    store::UnlockDataBlock(h);
    store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(h));
    return c;
  }

  void BuildDiagram() {
    ObjectId p = page();
    ObjectId a = Box(p, 100, 100), b = Box(p, 400, 100), c = Box(p, 400, 400, ShapeCode::Ellipse);
    ObjectId d = Box(p, 100, 400);
    // Routed with rounded corners and heads at both ends.
    ObjectId routed = Connector(p, ShapeCode::StraightConnector,
                                {{U(130), U(100)}, {U(250), U(100)}, {U(250), U(200)}, {U(400), U(200)},
                                 {U(400), U(380)}},
                                a, c);
    store::SetObjectField(routed, ObjectField::Curvature, static_cast<int32_t>(0x80000000u | U(20)));
    store::SetObjectField(routed, ObjectField::HeadAtSource, 2);
    store::SetObjectField(routed, ObjectField::HeadAtDestination, 1);
    // A vertical connector hopping over the routed one's horizontal piece.
    ObjectId hop = Connector(p, ShapeCode::StraightConnector, {{U(320), U(120)}, {U(320), U(280)}}, 0, 0);
    store::SetObjectField(hop, ObjectField::ConnectorFlags, 3 | 0x20);
    store::SetObjectField(hop, ObjectField::HeadAtDestination, 8);
    // The curved ones: 22 bulging toward (430, 100)... from b to d's top.
    arc_ = Connector(p, ShapeCode::CurvedSideConnector,
                     {{U(100), U(380)}, {U(100), U(300)}, {U(370), U(100)}}, d, b);
    // Corner of shape 22 at (destination x, source y).
    store::DataHandle h =
        static_cast<store::DataHandle>(store::GetObjectField(arc_, ObjectField::ConnectorPoints));
    auto* pts = static_cast<RoutePoint*>(store::LockDataBlock(h));
    pts[0] = {U(130), U(400)};
    pts[1] = {U(370), U(400)};
    pts[2] = {U(370), U(120)};
    store::UnlockDataBlock(h);
    store::SetObjectField(arc_, ObjectField::HeadAtDestination, 14);
    ObjectId top = Connector(p, ShapeCode::CurvedTopConnector,
                             {{U(100), U(120)}, {U(100), U(300)}, {U(70), U(300)}}, a, d);
    (void)top;
    for (ObjectId k = store::GetFirstChild(store::GetConnectorHeader(p)); k; k = store::GetNextSibling(k))
      engine::UpdateConnectorBounds(k);
  }

  // The page point (x, y) in the page window's client pixels.
  win::POINT ToClient(int x, int y) {
    win::POINT pt{static_cast<int16_t>(x * kScale), static_cast<int16_t>(y * kScale)};
    win::LPtoDP(shell::GetActivePageContext(), &pt, 1);
    return pt;
  }

  ObjectId arc_ = 0;
};

TEST_F(ConnectorProgramTest, ASavedDiagramOpensWithItsConnectorsDrawnAndPickable) {
  StartAndRun("-nosplash");
  DetachMethodLayer();  // the engine's page as the picture was made, without the method's set-up
  shell::DispatchCommand(101, 0, 0);  // New
  harness::PumpUntilIdle();
  ASSERT_NE(page(), 0u);
  if (shell::FindPageWindow(page()) == 0) shell::ShowPageWindow(page());
  harness::PumpUntilIdle();
  BuildDiagram();
  const std::string name = "connectors.qvd";
  const std::string host = startup_test::WindowsDirectory() + "/" + name;
  win::AnswerFileDialog(host);
  shell::DispatchCommand(105, 0, 0);  // Save As
  harness::PumpUntilIdle();
  harness::AnswerMessageBox("", win::IDNO);
  shell::DispatchCommand(101, 0, 0);  // New, leaving the saved file
  harness::PumpUntilIdle();

  ASSERT_TRUE(std::filesystem::exists(host));
  win::AnswerFileDialog(host);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 102));  // File Open
  harness::PumpUntilIdle();
  ObjectId p = page();
  ASSERT_NE(p, 0u);
  win::HWND window = shell::FindPageWindow(p);
  if (window == 0) {
    shell::ShowPageWindow(p);
    harness::PumpUntilIdle();
    window = shell::FindPageWindow(p);
  }
  ASSERT_NE(window, 0u);
  win::SetFocus(window);
  harness::PumpUntilIdle();
  // The connectors as loaded: the arc is the fourth connector.
  ObjectId arc = 0;
  int n = 0;
  for (ObjectId k = store::GetFirstChild(store::GetConnectorHeader(p)); k; k = store::GetNextSibling(k))
    if (++n == 3) arc = k;
  ASSERT_EQ(store::GetObjectField(arc, ObjectField::Shape), ShapeCode::CurvedSideConnector);

  // The picture of the page window.
  const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
  if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
  ASSERT_NE(dir, nullptr);
  const std::string png = (std::filesystem::path(dir) / "connector_page.png").string();
  win::UpdateWindow(window);
  harness::PumpUntilIdle();
  ASSERT_TRUE(harness::SaveSurface(window, png));
  // The saved diagram beside the picture, to open on a real screen.
  if (std::getenv("QUORVEL_TEST_ARTIFACTS"))
    std::filesystem::copy_file(host, std::filesystem::path(dir) / name,
                               std::filesystem::copy_options::overwrite_existing);
  const std::string golden = std::string(QUORVEL_FIXTURES) + "/connector_page.png";
  if (std::getenv("QUORVEL_UPDATE_GOLDEN")) std::filesystem::copy_file(
      png, golden, std::filesystem::copy_options::overwrite_existing);
  std::ifstream a(png, std::ios::binary), b(golden, std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(a)), {}), want((std::istreambuf_iterator<char>(b)), {});
  EXPECT_FALSE(want.empty());
  EXPECT_TRUE(got == want) << "the page window differs from " << golden;

  // The arc from (130, 400) to (370, 120) with its corner at (370, 400): the
  // ellipse centred (130, 120) with radii 240 and 280; its 45-degree point
  // bulges toward the corner.
  const int mx = 130 + static_cast<int>(240 * 0.7071), my = 120 + static_cast<int>(280 * 0.7071);
  win::POINT on = ToClient(mx, my);
  harness::Click(window, on.x, on.y);
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::GetCurrentObject(), arc);
  EXPECT_EQ(engine::GetSelectionCount(), 1);
  // The quarter of the other ellipse, bulging away from the corner.
  const int ox = 370 - static_cast<int>(240 * 0.7071), oy = 400 - static_cast<int>(280 * 0.7071);
  win::POINT off = ToClient(ox, oy);
  harness::Click(window, off.x, off.y);
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::GetSelectionCount(), 0);
  // The middle handle lies on the drawn arc.
  store::Point handles[124];
  int16_t count = 0;
  engine::GetObjectHandlePoints(arc, handles, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(engine::PointOnPath(arc, handles[1].h, handles[1].v), 1);
  EXPECT_NEAR(handles[1].h, mx * kScale, 6);
  EXPECT_NEAR(handles[1].v, my * kScale, 6);
}

}  // namespace
