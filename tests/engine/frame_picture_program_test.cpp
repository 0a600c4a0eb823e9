// The Picture tool in the running program: a frame dragged around objects
// becomes a picture node that shows exactly what lay inside the frame; a
// frame around nothing, or a picture that cannot be recorded, leaves no
// box behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/frame_picture.h"
#include "engine/object_deletion.h"
#include "engine/tools.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "store/object_fields.h"
#include "store/pictures.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// Runs the Picture tool through the menu and the mouse, then checks what it leaves on the page.
// Frame drags the tool over a page rectangle, and Painted reads the page back as one colour per
// unit, so that a picture can be compared with the boxes it recorded. The sampling needs the
// selection cleared and the window painted first. One test covers a frame that succeeds, the other
// covers frames that end in a message and no new node.
class FramePictureProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    // With the grid off the corners are not snapped, and the frame can be checked to within 2
    // units.
    shell::GetUserSettings().ObjectGrid = 0;
    harness::StepClock(400);
  }
  // The painted page inside the rectangle (page units), one sample per
  // unit, with no selection marks shown.
  std::vector<win::COLORREF> Painted(const store::Rect& r) {
    engine::ClearSelection();
    harness::PumpUntilIdle();
    harness::StepClock(400);
    // Paints now what is still invalid, because GetPixel reads only what has already been drawn.
    win::UpdateWindow(window);
    std::vector<win::COLORREF> out;
    win::HDC dc = shell::TakePageWindowContext(window);
    for (int v = r.top; v < r.bottom; ++v)
      for (int h = r.left; h < r.right; ++h) out.push_back(win::GetPixel(dc, h, v));
    return out;
  }
  // Frames the page rectangle with the Picture tool chosen from the menu.
  void Frame(const store::Rect& r) {
    ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), engine::kToolPicture));
    const win::POINT a = Client(r.left, r.top), b = Client(r.right, r.bottom);
    harness::Drag(window, a.x, a.y, b.x, b.y);
    harness::PumpUntilIdle();
    // Without this the next press close by could count as the second half of a double click.
    win::testing::ForgetDoubleClick();
    shell::ClearTools(1);
  }
};

TEST_F(FramePictureProgramTest, APictureOfAFramePlaysBackWhatWasInside) {
  const ObjectId a = engine::testing::AddBoxToPage(page, 300, 300, 100, 60, 1);
  const ObjectId b = engine::testing::AddBoxToPage(page, 450, 350, 120, 40, 0);
  harness::PumpUntilIdle();
  const store::Rect frame{240, 220, 400, 540};
  // This lies 5 units within the frame on each side, which keeps the frame's own edge out of the
  // samples.
  const store::Rect inside{245, 225, 395, 535};
  const std::vector<win::COLORREF> before = Painted(inside);
  const win::COLORREF paper = before.front();
  // If the samples were all one colour, the comparison at the end could pass without any picture.
  ASSERT_NE(std::count(before.begin(), before.end(), paper), static_cast<long>(before.size()))
      << "the boxes show inside the frame";

  Frame(frame);
  const std::vector<ObjectId> nodes = Nodes();
  // The two boxes stay, and the picture is the last node.
  ASSERT_EQ(nodes.size(), 3u);
  const ObjectId picture = nodes.back();
  EXPECT_EQ(store::GetObjectField(picture, ObjectField::Shape), store::ShapeCode::Picture);
  EXPECT_EQ(store::GetObjectField(picture, ObjectField::LineType), 0);
  EXPECT_EQ(store::GetObjectField(picture, ObjectField::Fill), 2);
  EXPECT_EQ(store::GetObjectField(picture, ObjectField::Thickness), 0x8000);
  store::PictureRecord record{};
  ASSERT_TRUE(store::ReadPictureRecord(
      static_cast<store::BlockHandle>(store::GetObjectField(picture, ObjectField::Picture)), &record));
  EXPECT_NEAR(record.frame.top, frame.top, 2);
  EXPECT_NEAR(record.frame.left, frame.left, 2);
  EXPECT_NEAR(record.frame.bottom, frame.bottom, 2);
  EXPECT_NEAR(record.frame.right, frame.right, 2);

  // With the boxes gone the picture alone paints what they painted.
  ASSERT_EQ(engine::DeleteNode(a, engine::kDeleteQuiet), 1);
  ASSERT_EQ(engine::DeleteNode(b, engine::kDeleteQuiet), 1);
  harness::PumpUntilIdle();
  const std::vector<win::COLORREF> after = Painted(inside);
  size_t differing = 0;
  for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u) << "of " << before.size() << " samples";
  // Reached even when pixels differ, since EXPECT does not stop the test, so the image can show
  // the mismatch.
  harness::SaveSurface(window, ::testing::TempDir() + "frame_picture.png");
}

TEST_F(FramePictureProgramTest, AFrameThatCannotBeAPictureLeavesNoBox) {
  engine::testing::AddBoxToPage(page, 300, 300, 100, 60, 1);
  harness::PumpUntilIdle();
  struct Case {
    const char* name;
    store::Rect frame;
    bool recordingBusy;  // another picture is being recorded meanwhile
    const char* message;
  } const cases[] = {
      {"nothing inside", {500, 500, 640, 700}, false, "Picture cannot be taken. No objects in frame."},
      {"the picture cannot be recorded", {240, 220, 400, 540}, true, "Picture too big for available memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const store::Rect elsewhere{0, 0, 10, 10};
    // A metafile left open here makes the tool's own recording fail, although the box lies in the
    // frame. It is closed before it is deleted, once the drag is over.
    const store::BlockHandle busy = c.recordingBusy ? store::OpenPictureMetafile(&elsewhere) : 0;
    // The answer is set up first, because the message comes up while Frame is still running.
    harness::AnswerMessageBox(c.message, win::IDOK, 1);
    Frame(c.frame);
    if (busy) {
      store::ClosePictureMetafile();
      store::DeletePictureMetafile(busy);
    }
    EXPECT_EQ(Nodes().size(), 1u) << "the frame box went again";
    EXPECT_NE(store::GetObjectField(engine::GetCurrentObject(), ObjectField::Shape), store::ShapeCode::Picture);
  }
}

}  // namespace
