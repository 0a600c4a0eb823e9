// The clipboard through the running program: Edit > Copy and Paste (by menu
// and by keys) carry objects from one page to another in the forms and
// order other programs expect; a copy that fails leaves the clipboard as it
// was; pictures put there by another program paste as picture objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/edit_commands.h"
#include "engine/object_geometry.h"
#include "engine/palette_pick.h"
#include "engine/regions.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectId;

class ClipboardProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  void TearDown() override {
    win::testing::ResetMemoryTesting();
    PageProgramTest::TearDown();
  }
  void Select(const std::vector<ObjectId>& objects) {
    engine::ReplaceSelection(objects.data(), static_cast<int16_t>(objects.size()));
    engine::SetCurrentObject(objects.back(), engine::kCurrentStoreOnly);
    harness::StepClock(340);
  }
  bool Choose(uint16_t command) {
    bool chosen = harness::ChooseMenu(Frame(), command);
    harness::PumpUntilIdle();
    harness::StepClock(340);  // the menus learn what the clipboard holds
    return chosen;
  }
  static std::vector<win::UINT> Formats() {
    std::vector<win::UINT> out;
    if (!win::OpenClipboard(0)) return out;
    for (win::UINT f = win::EnumClipboardFormats(0); f != 0; f = win::EnumClipboardFormats(f))
      out.push_back(f);
    win::CloseClipboard();
    return out;
  }
  static std::vector<win::UINT> ObjectForms() {
    return {shell::GetClipboardFormatId(shell::kFormatPrivateObjects),
            shell::GetClipboardFormatId(shell::kFormatNative),
            shell::GetClipboardFormatId(shell::kFormatOwnerLink), win::CF_METAFILEPICT};
  }
  // A new page in its own window, current.
  ObjectId OtherPage() {
    ObjectId made = shell::OpenPageWindow(nullptr, nullptr, 0, 0);
    harness::PumpUntilIdle();
    EXPECT_NE(made, page);
    EXPECT_EQ(engine::GetCurrentPage(), made);
    harness::StepClock(340);
    return made;
  }
  static void PutOnClipboard(win::UINT format, win::HANDLE data) {
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::SetClipboardData(format, data);
    win::CloseClipboard();
    harness::StepClock(340);
  }
};

// A connector goes along only with both its ends; what pastes on the other
// page is the two boxes and the connector between them, again on a second
// paste by Shift+Insert after a copy by Ctrl+Insert.
TEST_F(ClipboardProgramTest, CopyThenPasteOnAnotherPageByMenuAndKeys) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 200), c = AddBox(500, 500);
  ObjectId ab = engine::testing::ConnectCentres(page, a, b);
  ObjectId ac = engine::testing::ConnectCentres(page, a, c);
  ASSERT_TRUE(ab && ac);
  Select({a, b, ab, ac});
  ASSERT_TRUE(Choose(engine::kCommandCopy));
  EXPECT_EQ(Formats(), ObjectForms());

  ObjectId other = OtherPage();
  ASSERT_TRUE(Choose(engine::kCommandPaste));
  auto nodes = Children(store::GetNodeHeader(other));
  auto connectors = Children(store::GetConnectorHeader(other));
  ASSERT_EQ(nodes.size(), 2u);
  ASSERT_EQ(connectors.size(), 1u);
  ObjectId source = 0, destination = 0;
  store::GetConnectorEnds(connectors[0], &source, &destination);
  EXPECT_EQ(std::vector<ObjectId>({source, destination}), nodes);
  // The copied page keeps its objects.
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{a, b, c}));
  EXPECT_EQ(store::GetFirstChild(engine::GetCopyBuffer()), 0);

  engine::MakePageCurrent(page, -1);
  Select({c});
  harness::PressKey(win::VK_INSERT, harness::kControl);
  harness::StepClock(340);
  engine::MakePageCurrent(other, -1);
  harness::StepClock(340);
  harness::PressKey(win::VK_INSERT, harness::kShift);
  EXPECT_EQ(Children(store::GetNodeHeader(other)).size(), 3u);
}

// A region copied with its container goes along inside it; a region copied
// alone pastes as a node of its own.
TEST_F(ClipboardProgramTest, RegionsPasteInsideTheirNodeOrAsNodes) {
  ObjectId node = AddBox(300, 300, 200, 200);
  ObjectId region = AddBox(300, 300, 60, 40);
  ASSERT_EQ(engine::MakeRegion(region, node), 1);
  Select({node, region});
  ASSERT_TRUE(Choose(engine::kCommandCopy));
  ObjectId other = OtherPage();
  ASSERT_TRUE(Choose(engine::kCommandPaste));
  auto nodes = Children(store::GetNodeHeader(other));
  ASSERT_EQ(nodes.size(), 1u);
  ObjectId head = store::GetFirstChild(nodes[0]);
  ASSERT_NE(head, 0u);
  EXPECT_EQ(store::CountChildren(head), 1);

  engine::MakePageCurrent(page, -1);
  Select({region});
  ASSERT_TRUE(Choose(engine::kCommandCopy));
  engine::MakePageCurrent(other, -1);
  harness::StepClock(340);
  ASSERT_TRUE(Choose(engine::kCommandPaste));
  nodes = Children(store::GetNodeHeader(other));
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(store::GetObjectKind(nodes[1]), store::ObjectKind::Node);
}

// With RenderBitmaps a bitmap is offered last; Copy Page carries the page.
TEST_F(ClipboardProgramTest, CopyPageOffersABitmapWithRenderBitmaps) {
  AddBox(200, 200);
  AddBox(400, 300);
  shell::GetUserSettings().RenderBitmaps = 1;
  ASSERT_TRUE(Choose(engine::kCommandCopyPage));
  std::vector<win::UINT> expected = ObjectForms();
  expected.push_back(win::CF_BITMAP);
  EXPECT_EQ(Formats(), expected);
  ObjectId other = OtherPage();
  ASSERT_TRUE(Choose(engine::kCommandPaste));
  EXPECT_EQ(Children(store::GetNodeHeader(other)).size(), 2u);
}

// A copy that cannot make every form leaves the clipboard as it was, and a
// Cut that failed leaves its objects.
TEST_F(ClipboardProgramTest, AFailingCopyLeavesTheClipboardUntouched) {
  ObjectId a = AddBox(200, 200);
  win::HGLOBAL text = win::GlobalAlloc(win::GMEM_MOVEABLE, 6);
  std::memcpy(win::GlobalLock(text), "hello", 6);
  win::GlobalUnlock(text);
  PutOnClipboard(win::CF_TEXT, text);
  Select({a});
  // Each allocation of the copy fails in turn, until all succeed.
  long successes = 0;
  for (; successes < 50; ++successes) {
    win::testing::FailGlobalAllocAfter(successes);
    ASSERT_TRUE(Choose(engine::kCommandCut));
    win::testing::ClearGlobalAllocFaults();
    if (Nodes().empty()) break;  // the cut went through
    EXPECT_EQ(Nodes(), std::vector<ObjectId>{a}) << successes;
    EXPECT_EQ(Formats(), std::vector<win::UINT>{win::CF_TEXT}) << successes;
    Select({a});
  }
  // The native block, its copy, the owner link and the picture at least.
  EXPECT_GE(successes, 4);
  EXPECT_EQ(Formats(), ObjectForms());
}

// A metafile picture or a bitmap of another program pastes as one picture
// box of the picture's size.
TEST_F(ClipboardProgramTest, PicturesOfOtherProgramsPasteAsPictureObjects) {
  // A metafile 1 inch by half an inch (2540 x 1270 in 0.01 mm).
  win::HDC dc = win::CreateMetaFile(nullptr);
  win::Rectangle(dc, 0, 0, 100, 50);
  win::HMETAFILE metafile = win::CloseMetaFile(dc);
  win::HGLOBAL pict = win::GlobalAlloc(win::GMEM_MOVEABLE, sizeof(win::METAFILEPICT));
  auto* p = static_cast<win::METAFILEPICT*>(win::GlobalLock(pict));
  *p = win::METAFILEPICT{win::MM_ANISOTROPIC, 2540, 1270, metafile};
  win::GlobalUnlock(pict);
  PutOnClipboard(win::CF_METAFILEPICT, pict);
  ASSERT_TRUE(Choose(engine::kCommandPaste));
  ASSERT_EQ(Nodes().size(), 1u);
  ObjectId pasted = Nodes()[0];
  EXPECT_EQ(store::GetObjectField(pasted, store::ObjectField::Shape), store::ShapeCode::Picture);
  store::FixedCoord w = 0, h = 0;
  engine::GetObjectDimensions(pasted, &w, &h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(store::IntToFixedCoord(288), store::IntToFixedCoord(144)));

  PutOnClipboard(win::CF_BITMAP, win::CreateBitmap(40, 20, 1, 24, nullptr));
  ASSERT_TRUE(Choose(engine::kCommandPaste));
  ASSERT_EQ(Nodes().size(), 2u);
  EXPECT_EQ(store::GetObjectField(Nodes()[1], store::ObjectField::Shape), store::ShapeCode::Picture);
  EXPECT_NE(store::GetObjectField(Nodes()[1], store::ObjectField::Picture), 0);
}

}  // namespace
