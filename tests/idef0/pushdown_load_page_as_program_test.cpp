// Load Page As as a person meets it: a page file written with Export...,
// read back with Import... into a model whose page A1 holds boxes A12
// (decomposed) and A13, and the Load Page As dialog answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/dictionary_links.h"
#include "idef0/activity_boxes.h"
#include "idef0/icom_codes.h"
#include "idef0/load_page_as.h"
#include "idef0/tunnels.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord kPoint = 32768;
constexpr uint16_t kImport = 10122;
constexpr uint16_t kExport = 10121;
constexpr uint16_t kDecompose = 162;

class LoadPageAsTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    savedSpread_ = method::GetStyleAttribute(94);
    shell::GetUserSettings().ConnectorGrid = 0;
    method::SetOption(2, 0);
    method::SetOption(11, 0);
    method::SetOption(18, 1);
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    method::GetMethodSettings() = saved_;
    method::SetStyleAttribute(94, savedSpread_);
    win::ClearMessageBoxAnswers();
    win::ClearDialogAnswers();
    MethodProgramTest::TearDown();
  }

  std::string PathIn(const std::string& name) {
    return win::ProgramPathOf(startup_test::WindowsDirectory() + "/" + name);
  }
  // A new page with the label, current and in its window.
  ObjectId ShowNewPage(const char* label) {
    const ObjectId made = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
    method::SetPageNodeLabel(made, label);
    api::ShowPage(made);
    harness::PumpUntilIdle();
    page = made;
    window = shell::FindPageWindow(made);
    return made;
  }
  static ObjectId Box(int x, int y, const char* number) {
    const ObjectId box = idef0::CreateActivityBox(x * kPoint / 4, y * kPoint / 4, number);
    harness::PumpUntilIdle();
    return box;
  }
  // An ICOM label with the text at the page point (page units).
  ObjectId Label(int x, int y, const char* text) {
    const ObjectId label = AddBox(static_cast<int16_t>(x), static_cast<int16_t>(y), 120, 40);
    method::SetMethodObjectCode(label, method::kCodeLabelNode);
    api::SetStandardNodeLook(label);
    api::SetObjectText(label, text);
    return label;
  }
  ObjectId Draw(int h0, int v0, int h1, int v1) {
    return idef0_test::DrawWithConnectorTool(window, page, h0, v0, h1, v1);
  }
  static std::vector<ObjectId> Labels(ObjectId on) {
    std::vector<ObjectId> labels;
    for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(on)); node; node = store::GetNextSibling(node))
      if (method::GetMethodObjectCode(node) == method::kCodeLabelNode) labels.push_back(node);
    return labels;
  }
  static std::string TextOf(ObjectId object) {
    char text[128] = {};
    int16_t length = 127;
    api::CopyObjectText(object, text, sizeof text, &length);
    return text;
  }
  static ObjectId LabelWithText(ObjectId on, const std::string& text) {
    for (ObjectId label : Labels(on))
      if (TextOf(label) == text) return label;
    return 0;
  }

  // The page file: a page A5 whose box is fed by the labels "Parts" and
  // "Extra"; written by Export... and the page deleted again.
  void WritePageFile() {
    const ObjectId source = ShowNewPage("A5");
    // A box linked to a dictionary record of another document.
    dictionary::WriteObjectLink(Box(1000, 600, "A51"), 1, "Assemble", 1);
    Label(300, 500, "Parts");
    Label(300, 700, "Extra");
    ASSERT_TRUE(Draw(360, 500, 880, 560));
    ASSERT_TRUE(Draw(360, 700, 880, 640));
    win::AnswerFileDialog(PathIn("loaded.qvp"), 0);
    ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kExport));
    harness::PumpUntilIdle();
    api::DeletePageObject(source, 0);
    harness::PumpUntilIdle();
  }
  // Page A1 with boxes A12 and A13; an arrow from the label "Parts" into
  // A12, which is decomposed with text-label ports: its child page A12
  // holds a box and the port node for that arrow, named as the arrow.
  void BuildModel() {
    a1 = ShowNewPage("A1");
    a12 = Box(1000, 600, "A12");
    a13 = Box(1600, 600, "A13");
    Label(300, 600, "Parts");
    partsArrow = Draw(360, 600, 880, 600);
    ASSERT_TRUE(partsArrow);
    method::SetOption(5, 1);
    api::MakeCurrentObject(a12);
    harness::PumpUntilIdle();
    Command(kDecompose);
    harness::StepClock(400);
    harness::PumpUntilIdle();
    oldChild = api::GetObjectRefineId(a12);
    ASSERT_EQ(api::QueryObjectKind(oldChild), store::ObjectKind::Page);
    ASSERT_EQ(method::GetPageNodeLabel(oldChild), "A12");
    api::ShowPage(oldChild);
    harness::PumpUntilIdle();
    Box(800, 600, "A121");
    api::IdList ports;
    api::ListConnectorsWithRepId(oldChild, &ports);
    ASSERT_EQ(ports.count, 1);
    oldPort = ports.ids[0];
    api::FreeIdList(&ports);
    ASSERT_EQ(TextOf(oldPort), "Parts");
    api::ShowPage(a1);
    harness::PumpUntilIdle();
  }
  // Import... of the page file with the dialog answered: the number typed
  // and OK, or Cancel for an empty number. The page read.
  ObjectId ImportAnswering(const std::string& number) {
    harness::AnswerDialog(
        win::MAKEINTRESOURCE(idef0::kDialogLoadPageAs),
        [number](win::HWND d) {
          if (number.empty()) {
            harness::Press(d, win::IDCANCEL);
            return;
          }
          harness::SetText(d, idef0::kLoadPageAsNumber, number);
          harness::Press(d, win::IDOK);
        },
        1);
    win::AnswerFileDialog(PathIn("loaded.qvp"), 0);
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kImport));
    harness::PumpUntilIdle();

    const ObjectId read = api::GetCurrentPage();
    for (int i = 0; i < 10 && store::GetHookTable().OnTimer; ++i) {
      harness::StepClock(340);
      harness::PumpUntilIdle();
    }
    return read;
  }
  static int Shown(const std::string& text) {
    int n = 0;
    for (const auto& r : win::MessageBoxLog()) n += r.text.find(text) != std::string::npos;
    return n;
  }

  method::MethodSettings saved_{};
  int32_t savedSpread_ = 0;
  ObjectId a1 = 0, a12 = 0, a13 = 0, partsArrow = 0, oldChild = 0, oldPort = 0;
};

// Each answer of the dialog: A12 asks before replacing the page of that
// number and merges the label of the same text into the parent's arrow,
// tunnelling the other; A13 decomposes box 3 for it; A19 finds no box 9
// and leaves the page as it was read; Cancel keeps it too. Option 18 comes
// back every time, and the read box's dictionary link, which this document
// cannot honour, is dropped.
TEST_F(LoadPageAsTest, TheAnswerDecidesWhereTheReadPageGoes) {
  struct Case {
    const char* typed;
    const char* label;  // the read page's label afterwards
    bool replaced, underA13, refused;
  } cases[] = {
      {"a12", "A12", true, false, false},
      {"A13", "A13", false, true, false},
      {"A19", "A5", false, false, true},
      {"", "A5", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const int answer = win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDNO);
    NewDocument();
    win::RemoveMessageBoxAnswer(answer);
    // Spreading ports evenly follows the style of the page shown.
    method::SetStyleAttribute(94, 1);
    method::SetOption(18, 1);
    WritePageFile();
    BuildModel();
    win::ClearMessageBoxLog();
    const int yes = win::AnswerMessageBoxIf(
        [](const win::MessageBoxRecord& r) { return r.text.find("will be replaced") != std::string::npos; },
        win::IDYES);
    const int ok = win::AnswerMessageBoxIf(
        [](const win::MessageBoxRecord& r) { return r.text.find("not integrated") != std::string::npos; },
        win::IDOK);
    const ObjectId read = ImportAnswering(c.typed);
    win::RemoveMessageBoxAnswer(ok);
    win::RemoveMessageBoxAnswer(yes);

    EXPECT_EQ(method::GetOption(18), 1);
    EXPECT_EQ(method::GetPageNodeLabel(read), c.label);
    EXPECT_EQ(Shown("Page A12 will be replaced by the loaded page file. Proceed?"), c.replaced ? 1 : 0);
    EXPECT_EQ(Shown("Submodel not integrated into hierarchy."), c.refused ? 1 : 0);
    const ObjectId parent = api::GetPageParentNode(read);
    EXPECT_EQ(parent, c.replaced ? a12 : c.underA13 ? a13 : 0u);
    if (parent) {
      EXPECT_EQ(api::GetObjectRefineId(parent), read);
    }
    if (c.underA13) {
      EXPECT_EQ(api::GetObjectRefineId(a12), oldChild);
    }
    // This document is attached to no dictionary: the read box's link goes.
    for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(read)); node; node = store::GetNextSibling(node))
      if (method::IsActivityBox(node)) {
        EXPECT_EQ(dictionary::HasDictionaryLink(node), 0);
      }
    if (!c.replaced) continue;

    // The old page went; its port node's place is taken by the read label
    // of the same text, which now stands for the parent's arrow.
    EXPECT_EQ(api::QueryObjectKind(oldChild), 0);
    EXPECT_EQ(api::QueryObjectKind(oldPort), 0);
    const ObjectId parts = LabelWithText(read, "Parts");
    ASSERT_TRUE(parts);
    EXPECT_EQ(api::GetNodeOwnedId(parts), partsArrow);
    ObjectId rep = 0;
    EXPECT_TRUE(api::GetObjectRepId(parts, &rep) && rep != 0);
    // The label without a match is no port node and shows no ICOM code.
    const ObjectId extra = LabelWithText(read, "Extra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(api::GetNodeOwnedId(extra), 0u);
    EXPECT_EQ(idef0::HasIcomCode(extra), 0);
    // Its arrow enters the page through a tunnel at the label.
    api::IdList arrows;
    api::ListNodeConnectors(extra, &arrows);
    ASSERT_EQ(arrows.count, 1);
    const ObjectId extraArrow = arrows.ids[0];
    api::FreeIdList(&arrows);
    EXPECT_EQ(idef0::ArrowHasTunnel(extraArrow, 0), 1);
    EXPECT_EQ(idef0::ArrowHasTunnel(extraArrow, 1), 0);
  }
}

}  // namespace
