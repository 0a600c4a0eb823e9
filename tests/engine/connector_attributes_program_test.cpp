// Set Arrow Attributes... in the running program: the dialog shows the
// selected connectors' settings (mixed ones as "Group", no head and an
// indeterminate Standard Arrow Heads), applies only what was changed, in one
// Undo step, and with nothing selected sets the connectors to come.
#include <gtest/gtest.h>

#include "engine/connector_attributes.h"
#include "engine/connector_editing.h"
#include "engine/object_geometry.h"
#include "platform/gdi/window_surface.h"
#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

constexpr int kDialog = 618;

class ConnectorAttributesProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    engine::InvalidateConnectorSettings();
    a = AddBox(200, 200);
    b = AddBox(500, 200);
    c = AddBox(500, 450);
  }
  ObjectId Connect(ObjectId from, ObjectId to) { return engine::testing::ConnectCentres(page, from, to); }
  // Runs the command from the menu with the answer given to the dialog.
  void RunDialog(std::function<void(win::HWND)> answer) {
    int shown = 0;
    harness::AnswerDialog(win::MAKEINTRESOURCE(kDialog), [&](win::HWND dlg) {
      ++shown;
      answer(dlg);
    }, 1);
    ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 179));
    harness::PumpUntilIdle();
    EXPECT_EQ(shown, 1);
  }
  static int Selected(win::HWND dlg, int id) {
    return static_cast<int>(win::SendDlgItemMessage(dlg, id, win::CB_GETCURSEL, 0, 0));
  }
  int32_t F(ObjectId o, ObjectField f) { return store::GetObjectField(o, f); }

  ObjectId a = 0, b = 0, c = 0;
};

TEST_F(ConnectorAttributesProgramTest, TwoConnectorsShowMixedAndOnlyTheChangedBridgeIsApplied) {
  ObjectId ab = Connect(a, b), bc = Connect(b, c);
  engine::ConnectorSettings curve{};
  engine::ClearConnectorSettings(&curve, -1);
  curve.curvature = 8;
  engine::ApplyConnectorSettings(bc, curve);
  engine::SetCurrentObject(ab, 0);
  engine::AddToSelection(bc);
  RunDialog([&](win::HWND dlg) {
    EXPECT_EQ(harness::ItemText(dlg, 1138), "Group");
    EXPECT_EQ(Selected(dlg, 1136), -1);
    EXPECT_EQ(Selected(dlg, 1137), -1);
    EXPECT_EQ(harness::Checked(dlg, 1040), 2);
    EXPECT_EQ(harness::Checked(dlg, 1041), 1);
    EXPECT_EQ(harness::Checked(dlg, 1042), 0);
    EXPECT_EQ(harness::ItemText(dlg, 1152), "");
    harness::PickComboItem(dlg, 1139, 2);  // Arc
    harness::Press(dlg, win::IDOK);
  });
  for (ObjectId x : {ab, bc}) EXPECT_EQ(F(x, ObjectField::ConnectorFlags) & 0x30, 0x20) << x;
  EXPECT_EQ(F(ab, ObjectField::HeadWidth), 16);
  engine::ConnectorSettings s{};
  engine::ReadConnectorSettings(bc, &s);
  EXPECT_EQ(s.curvature, 8);
  EXPECT_EQ(s.headAtDestination, 1);
  // One Undo takes both changes back.
  store::Undo();
  for (ObjectId x : {ab, bc}) EXPECT_EQ(F(x, ObjectField::ConnectorFlags) & 0x30, 0) << x;
}

TEST_F(ConnectorAttributesProgramTest, OneConnectorTakesATypedCurvatureTheLockAndNoOversizedField) {
  ObjectId ab = Connect(a, b);
  engine::SetCurrentObject(ab, 0);
  RunDialog([&](win::HWND dlg) {
    EXPECT_EQ(Selected(dlg, 1137), 1);        // the destination head
    EXPECT_EQ(harness::Checked(dlg, 1056), 1);  // Straight
    EXPECT_EQ(harness::Checked(dlg, 1060), 1);  // Edge Clip
    EXPECT_EQ(harness::ItemText(dlg, 1154), "128");
    harness::SetText(dlg, 1138, "12");
    harness::ClickButton(dlg, 1057);          // Locked
    harness::SetText(dlg, 1152, "99999");     // too large for the field: ignored
    harness::SetText(dlg, 1153, "x");         // not a number: ignored
    harness::Press(dlg, win::IDOK);
  });
  engine::ConnectorSettings s{};
  engine::ReadConnectorSettings(ab, &s);
  EXPECT_EQ(s.curvature, 12);
  EXPECT_EQ(s.locked, 1);
  EXPECT_EQ(s.shape, 20);
  EXPECT_EQ(s.headWidth, 4);
  EXPECT_EQ(s.headLength, 8);
  // Straight again clears the lock; Reset fills the defaults.
  RunDialog([&](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, 1057), 1);
    harness::Press(dlg, 1033);  // Reset
    EXPECT_EQ(harness::Checked(dlg, 1056), 1);
    EXPECT_EQ(Selected(dlg, 1138), 0);
    EXPECT_EQ(harness::ItemText(dlg, 1155), "64");
    harness::Press(dlg, win::IDOK);
  });
  engine::ReadConnectorSettings(ab, &s);
  EXPECT_EQ(s.locked, 0);
  EXPECT_EQ(s.curvature, 0);
}

TEST_F(ConnectorAttributesProgramTest, WithNothingSelectedOnlyTheNextConnectorChanges) {
  ObjectId before = Connect(a, b);
  engine::SetCurrentObject(0, 0);
  RunDialog([&](win::HWND dlg) {
    EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dlg, 1041)));
    EXPECT_EQ(harness::Checked(dlg, 1042), 1);
    harness::SetText(dlg, 1153, "10");
    harness::PickComboItem(dlg, 1136, 2);  // style 2 at the source
    harness::Press(dlg, win::IDOK);
  });
  EXPECT_EQ(F(before, ObjectField::HeadLength), 32);
  ObjectId next = Connect(b, c);
  EXPECT_EQ(F(next, ObjectField::HeadLength), 40);
  EXPECT_EQ(F(next, ObjectField::HeadAtSource), 2);
  EXPECT_EQ(F(next, ObjectField::Orientation), 3);
  // Cancel changes nothing.
  RunDialog([&](win::HWND dlg) {
    harness::SetText(dlg, 1153, "20");
    harness::Press(dlg, win::IDCANCEL);
  });
  EXPECT_EQ(F(Connect(a, c), ObjectField::HeadLength), 40);
}

TEST_F(ConnectorAttributesProgramTest, RibbonHeadCombosApplyToTheSelectionOrTheNextConnector) {
  win::HWND source = win::CreateWindow("COMBOBOX", "", win::WS_CHILD | win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWFIXED,
                                       0, 0, 60, 100, shell::GetFrameWindow(), static_cast<win::HMENU>(22), 0, nullptr);
  win::HWND destination = win::CreateWindow("COMBOBOX", "", win::WS_CHILD | win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWFIXED,
                                            0, 0, 60, 100, shell::GetFrameWindow(), static_cast<win::HMENU>(24), 0, nullptr);
  engine::FillRibbonHeadCombos(shell::GetFrameWindow());
  EXPECT_EQ(win::SendMessage(source, win::CB_GETCOUNT, 0, 0), 26);
  EXPECT_EQ(win::SendMessage(destination, win::CB_GETITEMDATA, 12, 0), 24);  // list order
  ObjectId ab = Connect(a, b);
  engine::SetCurrentObject(ab, 0);
  win::SendMessage(destination, win::CB_SETCURSEL, 3, 0);  // style 4
  engine::SetHeadFromRibbon(destination, 24);
  EXPECT_EQ(F(ab, ObjectField::HeadAtDestination), 4);
  EXPECT_EQ(F(ab, ObjectField::HeadAtSource), 0);
  engine::SetCurrentObject(0, 0);
  win::SendMessage(source, win::CB_SETCURSEL, 1, 0);  // style 1
  engine::SetHeadFromRibbon(source, 22);
  ObjectId next = Connect(b, c);
  EXPECT_EQ(F(next, ObjectField::HeadAtSource), 1);
  EXPECT_EQ(F(next, ObjectField::Orientation), 3);
  win::DestroyWindow(source);
  win::DestroyWindow(destination);
}

}  // namespace

namespace {

// The preview draws the two boxes and the checked shape's line between
// them; pictures of each are left beside the test's other artifacts.
TEST_F(ConnectorAttributesProgramTest, ThePreviewDrawsTheCheckedShape) {
  ObjectId ab = Connect(a, b);
  engine::SetCurrentObject(ab, 0);
  std::vector<std::string> seen;
  RunDialog([&](win::HWND dlg) {
    win::HWND preview = win::GetDlgItem(dlg, 1034);
    for (int radio : {1056, 1057, 1058, 1059}) {
      harness::ClickButton(dlg, radio);
      win::UpdateWindow(dlg);
      harness::PumpUntilIdle();
      int w = 0, h = 0;
      const uint32_t* px = nullptr;
      ASSERT_TRUE(win::surface::ReadWindowSurface(preview, &w, &h, &px));
      // The dark pixels, as a picture of what was drawn.
      std::string marks;
      for (int k = 0; k < w * h; ++k) marks += (px[k] & 0xFFFFFF) < 0x404040 ? '#' : '.';
      seen.push_back(marks);
      if (const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS"))
        harness::SaveSurface(preview, std::string(dir) + "/connector_attributes_" + std::to_string(radio) + ".png");
    }
    harness::Press(dlg, win::IDCANCEL);
  });
  ASSERT_EQ(seen.size(), 4u);
  // Each shape its own picture, and the boxes in every one.
  for (size_t x = 0; x < 4; ++x) {
    EXPECT_EQ(seen[x][0], '#') << x;
    for (size_t y = x + 1; y < 4; ++y) EXPECT_NE(seen[x], seen[y]) << x << " " << y;
  }
}

}  // namespace

namespace {

// The rows of a head combo's list as the dialog draws them, one below the
// other on a sheet: each style its own picture, the source list's heads at
// the other end of the line from the destination list's. A picture of each
// list is left beside the test's other artifacts.
TEST_F(ConnectorAttributesProgramTest, EveryHeadComboItemDrawsItsOwnPicture) {
  engine::SetCurrentObject(Connect(a, b), 0);
  std::vector<std::vector<std::string>> lists;
  RunDialog([&](win::HWND dlg) {
    for (int id : {1136, 1137}) {
      win::HWND combo = win::GetDlgItem(dlg, id);
      const int n = static_cast<int>(win::SendMessage(combo, win::CB_GETCOUNT, 0, 0));
      const int h = static_cast<int>(win::SendMessage(combo, win::CB_GETITEMHEIGHT, 0, 0));
      const int w = harness::ClientRect(combo).right;
      ASSERT_GT(n, 1);
      ASSERT_GT(h, 4);
      win::HWND sheet = win::CreateWindow("STATIC", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, w, n * h, dlg,
                                          static_cast<win::HMENU>(4000), 0, nullptr);
      win::UpdateWindow(sheet);
      harness::PumpUntilIdle();
      win::HDC dc = win::GetDC(sheet);
      for (int i = 0; i < n; ++i) {
        win::DRAWITEMSTRUCT item{};
        item.CtlType = win::ODT_COMBOBOX;
        item.CtlID = static_cast<win::UINT>(id);
        item.itemID = static_cast<win::UINT>(i);
        item.itemAction = win::ODA_DRAWENTIRE;
        item.hwndItem = combo;
        item.hDC = dc;
        item.rcItem = win::RECT{0, static_cast<int16_t>(i * h), static_cast<int16_t>(w), static_cast<int16_t>((i + 1) * h)};
        item.itemData = static_cast<win::DWORD>(win::SendMessage(combo, win::CB_GETITEMDATA, static_cast<win::WPARAM>(i), 0));
        win::SendMessage(dlg, win::WM_DRAWITEM, static_cast<win::WPARAM>(id), win::PtrToLParam(&item));
      }
      win::ReleaseDC(sheet, dc);
      int sw = 0, sh = 0;
      const uint32_t* px = nullptr;
      ASSERT_TRUE(win::surface::ReadWindowSurface(sheet, &sw, &sh, &px));
      ASSERT_GE(sh, n * h);
      std::vector<std::string> rows;
      for (int i = 0; i < n; ++i) {
        std::string marks;
        for (int y = i * h; y < (i + 1) * h; ++y)
          for (int x = 0; x < sw; ++x) marks += (px[y * sw + x] & 0xFFFFFF) < 0x404040 ? '#' : '.';
        EXPECT_NE(marks.find('#'), std::string::npos) << id << " row " << i;
        rows.push_back(marks);
      }
      if (const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS"))
        harness::SaveSurface(sheet, std::string(dir) + "/connector_head_items_" + std::to_string(id) + ".png");
      win::DestroyWindow(sheet);
      lists.push_back(rows);
    }
    harness::Press(dlg, win::IDCANCEL);
  });
  ASSERT_EQ(lists.size(), 2u);
  const std::vector<std::string>& source = lists[0];
  const std::vector<std::string>& destination = lists[1];
  ASSERT_EQ(source.size(), destination.size());
  for (size_t i = 0; i < source.size(); ++i) {
    for (size_t j = i + 1; j < source.size(); ++j) {
      EXPECT_NE(source[i], source[j]) << i << " " << j;
      EXPECT_NE(destination[i], destination[j]) << i << " " << j;
    }
    // "None" reads the same in both lists; a head sits at the other end.
    if (i > 0) {
      EXPECT_NE(source[i], destination[i]) << i;
    }
  }
  EXPECT_EQ(source[0], destination[0]);
}

}  // namespace
