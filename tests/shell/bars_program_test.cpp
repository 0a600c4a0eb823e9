// The ribbon and the icon bar in the running program with the default
// settings: their layout, pictures, help texts, clicks and state refresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/connector_settings.h"
#include "engine/object_geometry.h"
#include "store/undo.h"
#include "store/object_tree.h"
#include "store/geometry.h"
#include "engine/text_attributes.h"
#include "engine/selection_state.h"
#include "engine/object_creation.h"
#include "engine/selection_domain.h"
#include "engine/tools.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kernel/kernel.h"
#include "shell/bar_buttons.h"
#include "shell/bar_definitions.h"
#include "shell/bars.h"
#include "shell/command_router.h"
#include "shell/menu_state.h"
#include "shell/page_window.h"
#include "shell/setting_ids.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/system_colors.h"
#include "store/hook_table.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;

std::vector<int>& Commands() {
  static std::vector<int> c;
  return c;
}
int16_t RecordCommand(int16_t, int16_t command) {
  Commands().push_back(command);
  return 1;
}

int CountCells(uint16_t bar, uint16_t mask) {
  int n = 0;
  shell::ForEachBarCell(
      bar, mask, [](uint16_t, int16_t, int16_t, void*, void* n) -> int16_t {
        ++*static_cast<int*>(n);
        return 1;
      },
      &n);
  return n;
}

// The sections of the default settings text that are bar definitions, with
// their keys and values in file order.
struct Definition {
  uint16_t bar;
  std::string name;
  std::vector<std::pair<std::string, std::string>> cells;
};
std::vector<Definition> DefaultDefinitions(win::HINSTANCE instance) {
  win::HRSRC res = win::FindResource(instance, win::MAKEINTRESOURCE(259), win::RT_RCDATA);
  win::HGLOBAL g = win::LoadResource(instance, res);
  std::string text(static_cast<const char*>(win::LockResource(g)),
                   win::SizeofResource(instance, res));
  std::vector<Definition> out;
  std::istringstream lines(text);
  std::string line;
  bool inBar = false;
  while (std::getline(lines, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] == '[') {
      std::string section = line.substr(1, line.size() - 2);
      inBar = true;
      if (section.rfind("Control Ribbon ", 0) == 0)
        out.push_back({shell::kBarRibbon, section.substr(15), {}});
      else if (section.rfind("Icon Bar ", 0) == 0 && section != "Icon Bar Preferences")
        out.push_back({shell::kBarIconBar, section.substr(9), {}});
      else
        inBar = false;
    } else if (inBar && line.find('=') != std::string::npos) {
      out.back().cells.emplace_back(line.substr(0, line.find('=')),
                                    line.substr(line.find('=') + 1));
    }
  }
  return out;
}

class BarsProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    shell::DispatchCommand(101, 0, 0);  // New: a page in a window
    harness::PumpUntilIdle();
    Commands().clear();
    store::SetAfterCommandHook(RecordCommand);
  }
  win::HWND Button(uint16_t command) { return shell::FindBarControl(command); }
  // A click on a button and the 100 ms the bar waits before the command.
  void ClickButton(uint16_t command) {
    win::HWND b = Button(command);
    ASSERT_NE(b, 0) << command;
    harness::Click(b, 5, 5);
    harness::StepClock(150);
  }
};

TEST_F(BarsProgramTest, BothBarsFrameTheWorkArea) {
  EXPECT_STREQ(shell::GetBarName(shell::kBarRibbon), "idef0ribbon");
  EXPECT_STREQ(shell::GetBarName(shell::kBarIconBar), "idef0bar");
  // The ribbon: its lowest cells are the second row of zoom buttons at
  // 25 + border 2, 23 high, plus the border.
  EXPECT_EQ(shell::GetControlRibbonHeight(), 52);
  // The icon bar: 49-wide buttons at the border, plus the border.
  EXPECT_EQ(shell::GetIconBarWidth(), 53);
  const win::RECT frame = harness::ClientRect(Frame());
  const win::RECT ribbon = harness::PlacementInParent(shell::GetControlRibbonWindow());
  EXPECT_EQ(ribbon.left, 0);
  EXPECT_EQ(ribbon.top, 0);
  EXPECT_EQ(ribbon.right, frame.right);
  EXPECT_EQ(ribbon.bottom, 52);
  const win::RECT bar = harness::PlacementInParent(shell::GetIconBarWindow());
  EXPECT_EQ(bar.top, 52);
  EXPECT_EQ(bar.right, 53);
  EXPECT_EQ(bar.bottom, frame.bottom);
  const win::RECT client = harness::PlacementInParent(shell::GetMDIClientWindow());
  EXPECT_EQ(client.left, 53);
  EXPECT_EQ(client.top, 52);

  // Every cell of both definitions was made.
  EXPECT_EQ(CountCells(shell::kBarRibbon, shell::kCellMaskStateButton), 6);
  EXPECT_EQ(CountCells(shell::kBarRibbon, shell::kCellMaskBitmapButton), 9);
  EXPECT_EQ(CountCells(shell::kBarRibbon, shell::kCellMaskCombos), 7);
  EXPECT_EQ(CountCells(shell::kBarRibbon, shell::kCellMaskText), 1);
  EXPECT_EQ(CountCells(shell::kBarIconBar, shell::kCellMaskAll), 12);
  EXPECT_EQ(CountCells(shell::kBarIconBar, shell::kCellMaskMenuButton), 1);
  // The walk stops when the callback says so.
  int seen = 0;
  EXPECT_EQ(shell::ForEachBarCell(
                3, shell::kCellMaskAll,
                [](uint16_t, int16_t, int16_t, void*, void* n) -> int16_t {
                  return ++*static_cast<int*>(n) < 3;
                },
                &seen),
            0);
  EXPECT_EQ(seen, 3);

  // A picture of the frame with its bars, kept with the artifacts.
  const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
  if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
  ASSERT_NE(dir, nullptr);
  win::HDC screen = win::GetDC(Frame());
  win::HDC mem = win::CreateCompatibleDC(screen);
  win::HBITMAP picture = win::CreateCompatibleBitmap(screen, frame.right, frame.bottom);
  win::HGDIOBJ old = win::SelectObject(mem, picture);
  // Each window's surface copied in at its place, the lowest first.
  std::function<void(win::HWND, int, int)> copy = [&](win::HWND w, int x, int y) {
    win::UpdateWindow(w);
    const win::RECT r = harness::ClientRect(w);
    win::HDC dc = win::GetDC(w);
    win::BitBlt(mem, x, y, r.right, r.bottom, dc, 0, 0, win::SRCCOPY);
    win::ReleaseDC(w, dc);
    std::vector<win::HWND> children = harness::Children(w);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!harness::Visible(*it)) continue;
      const win::RECT p = harness::PlacementInParent(*it);
      copy(*it, x + p.left, y + p.top);
    }
  };
  copy(Frame(), 0, 0);
  win::SelectObject(mem, old);
  EXPECT_TRUE(win::SaveBitmapPng(
      picture, (std::filesystem::path(dir) / "frame_with_bars.png").string().c_str()));
  win::DeleteObject(picture);
  win::DeleteDC(mem);
  win::ReleaseDC(Frame(), screen);
}

TEST_F(BarsProgramTest, EveryPictureOfEveryDefaultDefinitionLoadsAndFitsItsButton) {
  std::vector<Definition> defs = DefaultDefinitions(instance_);
  ASSERT_EQ(defs.size(), 7u);
  for (const Definition& def : defs) {
    SCOPED_TRACE(def.name);
    for (const auto& [key, value] : def.cells) {
      SCOPED_TRACE(key + "=" + value);
      shell::BarCellDefinition cell;
      ASSERT_TRUE(shell::ParseBarCellValue(value.c_str(), &cell));
      std::vector<std::string> names;
      if (cell.type == shell::kCellBitmapButton || cell.type == shell::kCellMenuButton)
        names.push_back(cell.name);
      for (int i = 0; cell.type == shell::kCellStateButton && i < cell.states; ++i)
        names.push_back(cell.name + std::to_string(i));
      for (const std::string& name : names) {
        win::HBITMAP b = win::LoadBitmap(instance_, name.c_str());
        ASSERT_NE(b, 0) << name;
        win::BITMAP bm{};
        win::GetObject(b, sizeof bm, &bm);
        // Inside the frame, bevel and margin (3 a side) with a pixel to
        // spare for the pressed shift.
        EXPECT_LE(bm.bmWidth, cell.width - 7) << name;
        EXPECT_LE(bm.bmHeight, cell.height - 7) << name;
        win::DeleteObject(b);
      }
      if (cell.type == shell::kCellMenuButton) {
        win::HMENU menu = win::LoadMenu(instance_, win::MAKEINTRESOURCE(cell.menu));
        ASSERT_NE(menu, 0);
        EXPECT_NE(win::GetSubMenu(menu, 0), 0);
        win::DestroyMenu(menu);
      }
    }
    // Shown in its bar, every cell is made.
    ASSERT_EQ(shell::LoadBars(def.bar, def.name.c_str()), 1);
    EXPECT_EQ(CountCells(def.bar, shell::kCellMaskAll), static_cast<int>(def.cells.size()));
  }
  // The generic icon bar: its second column at 2 + 24, 25 wide, and the
  // border.
  EXPECT_EQ(shell::GetIconBarWidth(), 26 + 25 + 2);
}

TEST_F(BarsProgramTest, AHeldButtonShowsItsHelpInTheStatusCellUntilReleased) {
  win::HWND arrow = Button(128);
  harness::MouseDown(arrow, 5, 5);
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::GetStatusLineState().drawnText, "Create Arrow");
  // The status cell is on the ribbon: it was painted there.
  win::HDC dc = win::GetDC(shell::GetControlRibbonWindow());
  // Its bevel's top left corner: the cell (0, 26) moved in by the border 2
  // and out by the shadow 1.
  EXPECT_EQ(win::GetPixel(dc, 1, 28), shell::SystemColor(shell::kColorButtonShadow));
  win::ReleaseDC(shell::GetControlRibbonWindow(), dc);
  harness::MouseUp(arrow, 5, 5);
  harness::PumpUntilIdle();
  EXPECT_NE(shell::GetStatusLineState().drawnText, "Create Arrow");
  EXPECT_FALSE(shell::GetStatusLineState().fixed);

  // The release over the button was a click; the right button shows the
  // help too, and never clicks.
  harness::Click(Button(198), 5, 5, harness::Button::Right);
  harness::StepClock(200);
  EXPECT_EQ(Commands(), (std::vector<int>{128}));
}

TEST_F(BarsProgramTest, AClickReachesTheRouterAfter100MillisecondsAndDraggingOffSendsNothing) {
  win::HWND zoomIn = Button(198);
  // Once, then twice 50 ms apart: a second click before the command ran
  // starts its 100 ms again and gives one command.
  for (int clicks : {1, 2}) {
    SCOPED_TRACE(clicks);
    Commands().clear();
    harness::Click(zoomIn, 5, 5);
    if (clicks == 2) {
      harness::StepClock(50);
      harness::Click(zoomIn, 5, 5);
    }
    harness::StepClock(90);
    EXPECT_TRUE(Commands().empty());
    harness::StepClock(20);
    EXPECT_EQ(Commands(), (std::vector<int>{198}));
  }

  Commands().clear();
  harness::Drag(zoomIn, 5, 5, 300, 300);
  harness::StepClock(300);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(BarsProgramTest, AToolButtonStaysDownWhileItsToolIsActive) {
  ClickButton(128);
  EXPECT_EQ(Commands(), (std::vector<int>{128}));
  EXPECT_EQ(shell::GetCurrentTool(), 128);
  EXPECT_EQ(shell::GetBarButtonPressed(128), 1);
  // A refresh keeps it down while the tool is active.
  shell::RefreshBarStates();
  EXPECT_EQ(shell::GetBarButtonPressed(128), 1);

  // Another tool of the group puts the first one up.
  Commands().clear();
  ClickButton(138);
  EXPECT_EQ(shell::GetCurrentTool(), 138);
  EXPECT_EQ(shell::GetBarButtonPressed(128), 0);
  EXPECT_EQ(shell::GetBarButtonPressed(138), 1);

  // Clicked again: back to the pointer without a command.
  Commands().clear();
  ClickButton(138);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(shell::GetCurrentTool(), 0);
  EXPECT_EQ(shell::GetBarButtonPressed(138), 0);

  // A tool ended elsewhere (Escape) puts its button up at the next refresh.
  ClickButton(128);
  ASSERT_EQ(shell::GetBarButtonPressed(128), 1);
  engine::CancelCurrentMode();
  shell::RefreshBarStates();
  EXPECT_EQ(shell::GetBarButtonPressed(128), 0);
  // The Escape button shows that no tool is active.
  EXPECT_EQ(win::SendMessage(Button(247), shell::kButtonGetState, 0, 0), 1);
}

// The ribbon's ND, CN and RG buttons switch the kinds multiple selection
// takes: a press sets the button's bits, the next one clears them.
TEST_F(BarsProgramTest, TheDomainButtonsSwitchTheSelectionDomain) {
  const struct {
    uint16_t command;
    int16_t bits;
  } buttons[] = {{216, 0x1}, {217, 0x2}, {255, 0xC}};
  shell::RefreshBarStates();  // the buttons show the domain, as after any command
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.command);
    if (Button(b.command) == 0) continue;  // not on every ribbon
    const int16_t before = engine::GetSelectionDomainBits();
    const bool wasOn = (before & b.bits) == b.bits;
    for (bool on : {!wasOn, wasOn}) {
      ClickButton(b.command);
      EXPECT_EQ(Commands().back(), b.command);
      const int16_t now = engine::GetSelectionDomainBits();
      EXPECT_EQ((now & b.bits) == b.bits, on);
      EXPECT_EQ((now & b.bits) == 0, !on);
      EXPECT_EQ(now & ~b.bits, before & ~b.bits) << "the other kinds stay";
    }
  }
  EXPECT_NE(Button(255), 0) << "the default ribbon carries the region button";
}

TEST_F(BarsProgramTest, TheGridButtonTogglesTheGridOfThePageWindows) {
  ASSERT_EQ(shell::LoadBars(shell::kBarIconBar, "Quorvel"), 1);
  win::HWND page = shell::GetActivePageWindow();
  ASSERT_NE(page, 0);
  const bool before = shell::GetUserSettings().ShowGrid != 0;
  for (bool expected : {!before, before}) {
    ClickButton(251);
    EXPECT_EQ(Commands().back(), 251);
    EXPECT_EQ(shell::GetUserSettings().ShowGrid != 0, expected);
    const bool gridBit =
        (win::GetWindowLong(page, win::GWL_STYLE) & static_cast<win::LONG>(shell::kPageStyleGrid)) != 0;
    EXPECT_EQ(gridBit, expected);
    shell::RefreshBarStates();
    EXPECT_EQ(shell::GetBarButtonPressed(251), expected ? 1 : 0);
  }
}

TEST_F(BarsProgramTest, NullHidesABarAndAMissingDefinitionDestroysIt) {
  ASSERT_EQ(shell::LoadBars(shell::kBarIconBar, "null"), 1);
  EXPECT_EQ(shell::GetIconBarWindow(), 0);
  EXPECT_EQ(shell::GetIconBarWidth(), 0);
  EXPECT_EQ(harness::PlacementInParent(shell::GetMDIClientWindow()).left, 0);
  ASSERT_EQ(shell::LoadBars(shell::kBarIconBar, "idef1xbar"), 1);
  EXPECT_NE(shell::GetIconBarWindow(), 0);
  EXPECT_EQ(harness::PlacementInParent(shell::GetMDIClientWindow()).left, 53);
  EXPECT_NE(Button(10201), 0);

  // Hidden and shown again: the same definition.
  ASSERT_EQ(shell::ShowBars(shell::kBarIconBar, 0), 1);
  EXPECT_EQ(shell::GetIconBarWindow(), 0);
  ASSERT_EQ(shell::ShowBars(shell::kBarIconBar, 1), 1);
  EXPECT_STREQ(shell::GetBarName(shell::kBarIconBar), "idef1xbar");
  EXPECT_NE(Button(10201), 0);

  EXPECT_EQ(shell::ShowBar(shell::kBarIconBar, 1, "nosuchbar"), 0);
  EXPECT_EQ(shell::GetIconBarWindow(), 0);
  EXPECT_EQ(CountCells(shell::kBarIconBar, shell::kCellMaskAll), 0);
  // The ribbon is still there and still walked.
  EXPECT_EQ(CountCells(shell::kBarRibbon, shell::kCellMaskText), 1);
}

}  // namespace

namespace {

TEST_F(BarsProgramTest, TheMethodLayerAddsRemovesAndSetsCells) {
  shell::BarCellDefinition align, menu, missing;
  ASSERT_TRUE(shell::ParseBarCellValue("1,142,0,49,26,8205,IDALIGNHORIZONTAL", &align));
  ASSERT_TRUE(shell::ParseBarCellValue("4,10001,10001,49,26,12291,PLACEBOX", &menu));
  ASSERT_TRUE(shell::ParseBarCellValue("1,142,0,49,26,8205,NoSuchPicture", &missing));
  EXPECT_EQ(shell::AddBarCell(3, 1, 1, 13, align), 0);
  EXPECT_EQ(shell::AddBarCell(shell::kBarIconBar, 1, 1, 13, menu), 0);
  EXPECT_EQ(shell::AddBarCell(shell::kBarIconBar, 1, 1, 13, missing), 0);
  EXPECT_EQ(CountCells(shell::kBarIconBar, shell::kCellMaskAll), 12);

  ASSERT_EQ(shell::AddBarCell(shell::kBarIconBar, 1, 1, 13, align), 1);
  EXPECT_EQ(CountCells(shell::kBarIconBar, shell::kCellMaskAll), 13);
  win::HWND added = Button(142);
  ASSERT_NE(added, 0);
  EXPECT_TRUE(harness::Visible(added));
  EXPECT_EQ(harness::PlacementInParent(added).top, 12 * 25 + 2);
  harness::MouseDown(added, 5, 5);
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::GetStatusLineState().drawnText, "Aligns objects horizontally");
  harness::MouseUp(added, 40, 40);
  harness::PumpUntilIdle();

  // The first bitmap button (Create Activity Box) goes.
  ASSERT_NE(Button(10002), 0);
  EXPECT_EQ(shell::RemoveBarCell(shell::kBarIconBar, shell::kCellBitmapButton), 1);
  EXPECT_EQ(Button(10002), 0);
  EXPECT_EQ(CountCells(shell::kBarIconBar, shell::kCellMaskAll), 12);
  EXPECT_EQ(shell::RemoveBarCell(shell::kBarIconBar, shell::kCellFontName), 0);

  shell::EnableBarBitmapButton(128, 0);
  EXPECT_EQ(shell::IsBarBitmapButtonEnabled(128), 0);
  shell::SetBarBitmapButtonChecked(128, 1);
  EXPECT_EQ(shell::GetBarBitmapButtonChecked(128), 1);
  shell::EnableBarStateButton(219, 1);
  EXPECT_EQ(shell::IsBarStateButtonEnabled(219), 1);
  shell::SetBarStateButtonState(219, 1);
  EXPECT_EQ(shell::GetBarStateButtonState(219), 1);
  shell::SetBarStateButtonMixed(219, 1);
  EXPECT_EQ(shell::GetBarStateButtonMixed(219), 1);
  shell::SetBarStateButtonState(219, 0);  // held by the mixed flag
  EXPECT_EQ(shell::GetBarStateButtonState(219), 1);
}

TEST_F(BarsProgramTest, TheBarsHandTheFocusBackToThePage) {
  win::HWND page = shell::GetActivePageWindow();
  ASSERT_NE(page, 0);
  win::SetFocus(shell::GetIconBarWindow());
  harness::Click(shell::GetIconBarWindow(), 20, 600);
  EXPECT_EQ(win::GetFocus(), page);
  // A combo's list closing gives the focus back as well; Escape in it asks
  // for a refresh of the shown values.
  win::HWND combo = shell::FindBarControl(shell::kCellLineStyle);
  ASSERT_NE(combo, 0);
  win::SetFocus(combo);
  shell::CheckMenuState();
  harness::PressKey(win::VK_ESCAPE);
  EXPECT_EQ(win::GetFocus(), page);
  EXPECT_EQ(shell::CheckMenuState(), 1);
}

}  // namespace

namespace {

TEST_F(BarsProgramTest, AMissingRibbonDefinitionLeavesBothBarsOff) {
  Restart();
  ASSERT_NE(shell::WriteSettingString("nosuch", shell::kSectionIconBarPreferences,
                                      shell::kKeyControlRibbonStartup),
            0);
  StartAndRun("-nosplash");
  EXPECT_EQ(shell::GetControlRibbonWindow(), 0);
  // The icon bar is not tried.
  EXPECT_EQ(shell::GetIconBarWindow(), 0);
  const win::RECT client = harness::PlacementInParent(shell::GetMDIClientWindow());
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  // Without a status cell the status line paints nowhere and remembers.
  shell::UpdateStatusLine(shell::kStatusRefresh, nullptr);
  EXPECT_EQ(shell::DrawStatusText("text", nullptr), 0);
}

}  // namespace

namespace {

std::vector<int>& RibbonChanges() {
  static std::vector<int> c;
  return c;
}
int16_t RecordRibbonChange(int16_t control) {
  RibbonChanges().push_back(control);
  return 1;
}

// The ribbon's own line and fill combos and its Bold button change the
// selected box, each in one undo step.
TEST_F(BarsProgramTest, TheRibbonsAttributeControlsChangeTheSelection) {
  win::HWND ribbon = shell::GetControlRibbonWindow();
  win::HWND line = shell::FindBarControl(shell::kCellLineStyle);
  win::HWND fill = shell::FindBarControl(shell::kCellFillStyle);
  ASSERT_NE(line, 0);
  ASSERT_NE(fill, 0);
  ASSERT_GT(harness::ListItems(line).size(), 2u) << "the line styles are listed";
  ASSERT_GT(harness::ListItems(fill).size(), 2u) << "the fills are listed";
  ASSERT_GT(harness::ListItems(shell::FindBarControl(shell::kCellFontName)).size(), 0u);
  const store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
  store::VisualAttributes v{};
  store::MakeGeometry(&v.geometry, store::IntToFixedCoord(300), store::IntToFixedCoord(300),
                      store::IntToFixedCoord(200), store::IntToFixedCoord(100));
  v.shape = store::ShapeCode::Box;
  v.lineType = 1;
  v.thickness = 0x4000;
  const store::ObjectId box = engine::AllocateNode(page, &v, nullptr, 0, 0, nullptr, engine::kRedrawNewNode);
  ASSERT_NE(box, 0u);
  engine::SetCurrentObject(box, 0);
  harness::PumpUntilIdle();
  auto visuals = [box] {
    store::VisualAttributes out{};
    store::ReadObjectVisuals(box, &out);
    return out;
  };
  const store::VisualAttributes before = visuals();

  harness::PickComboItem(ribbon, shell::kCellFillStyle, 3);
  harness::PumpUntilIdle();
  EXPECT_NE(visuals().fill, before.fill) << "the fill chosen in the ribbon";
  harness::PickComboItem(ribbon, shell::kCellLineStyle, 4);
  harness::PumpUntilIdle();
  const store::VisualAttributes styled = visuals();
  EXPECT_TRUE(styled.lineType != before.lineType || styled.thickness != before.thickness);
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_EQ(visuals().lineType, before.lineType) << "one step takes the line back";
  EXPECT_NE(visuals().fill, before.fill) << "and leaves the fill";

  // Bold from its button: the box's text turns bold, and the button shows it.
  shell::RefreshBarStates();
  engine::TextAttributes text{};
  engine::GetTextAttributes(box, &text);
  const bool wasBold = (text.setStyle & 1) != 0;
  ClickButton(219);
  EXPECT_EQ(Commands().back(), 219);
  engine::GetTextAttributes(box, &text);
  EXPECT_EQ((text.setStyle & 1) != 0, !wasBold);
  shell::RefreshBarStates();
  EXPECT_EQ(shell::GetBarStateButtonState(219), wasBold ? 0 : 1);
}

TEST_F(BarsProgramTest, AHeadComboOnTheRibbonSetsTheHeadOfNewConnectors) {
  shell::BarCellDefinition head;
  ASSERT_TRUE(shell::ParseBarCellValue("22,35,200", &head));
  ASSERT_EQ(shell::AddBarCell(shell::kBarRibbon, 0, 650, 2, head), 1);
  win::HWND combo = shell::FindBarControl(shell::kCellSourceHead);
  ASSERT_NE(combo, 0);
  ASSERT_GT(harness::ListItems(combo).size(), 2u);
  RibbonChanges().clear();
  store::SetAfterRibbonChangeHook(RecordRibbonChange);
  engine::ConnectorSettings before{};
  engine::GetCurrentConnectorSettings(&before);
  const int pick = before.headAtSource == 0 ? 2 : 0;
  harness::PickComboItem(shell::GetControlRibbonWindow(), shell::kCellSourceHead, pick);
  harness::PumpUntilIdle();
  EXPECT_EQ(RibbonChanges(), (std::vector<int>{shell::kCellSourceHead}));
  engine::ConnectorSettings after{};
  engine::GetCurrentConnectorSettings(&after);
  EXPECT_NE(after.headAtSource, before.headAtSource);
  EXPECT_EQ(win::GetFocus(), shell::GetActivePageWindow());

  // Enter in the combo applies what it shows and gives the focus back.
  win::SetFocus(combo);
  win::SendMessage(combo, win::CB_SETCURSEL, 1, 0);
  harness::PressKey(win::VK_RETURN);
  EXPECT_EQ(RibbonChanges().size(), 2u);
  engine::GetCurrentConnectorSettings(&after);
  EXPECT_NE(after.headAtSource, before.headAtSource == 0 ? 2 : 0);
  EXPECT_EQ(win::GetFocus(), shell::GetActivePageWindow());
  // Its items are as high as the bar font's lines, and one more pixel.
  win::HDC dc = win::GetDC(combo);
  win::HGDIOBJ old = win::SelectObject(dc, shell::GetBarFont());
  win::TEXTMETRIC tm{};
  win::GetTextMetrics(dc, &tm);
  win::SelectObject(dc, old);
  win::ReleaseDC(combo, dc);
  EXPECT_EQ(win::SendMessage(combo, win::CB_GETITEMHEIGHT, 0, 0),
            tm.tmHeight + tm.tmExternalLeading + 1);
}

}  // namespace

namespace {

int16_t CollectY(uint16_t, int16_t, int16_t y, void*, void* out) {
  static_cast<std::vector<int>*>(out)->push_back(y);
  return 1;
}

TEST_F(BarsProgramTest, AKeyCutByTheKeyListMakesNoCell) {
  // 500 keys of 9 characters with their terminators: more than the 4,096
  // the key list holds.
  char section[64];
  shell::BarSectionName(shell::kBarIconBar, "long", section, sizeof section);
  std::string file = shell::SettingsFileName();
  for (int i = 1000; i < 1500; ++i) {
    const std::string key = "100," + std::to_string(i);
    ASSERT_TRUE(win::WritePrivateProfileString(section, key.c_str(), "3,10,10,1,8,Face",
                                               file.c_str()));
  }
  // A malformed value among them makes no cell; the rest is built.
  ASSERT_TRUE(win::WritePrivateProfileString(section, "100,1000", "3,10,0,1,8,Face", file.c_str()));
  ASSERT_EQ(shell::LoadBars(shell::kBarIconBar, "long"), 1);
  std::vector<int> ys;
  shell::ForEachBarCell(shell::kBarIconBar, shell::kCellMaskText, CollectY, &ys);
  EXPECT_GT(ys.size(), 400u);
  EXPECT_LT(ys.size(), 455u);  // 4,096 / 9
  // Only whole keys: every cell lies where one of the written keys puts it.
  for (int y : ys) {
    EXPECT_GE(y, 1001 + 2);
    EXPECT_LT(y, 1500 + 2);
  }
}

}  // namespace
