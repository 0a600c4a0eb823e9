// The diagram form through the running program: the fields of a master page
// show each page's node, title, C-number, status marks and context; Set
// Page Attributes changes them as a person would; Update C Number counts
// through the model; the form fields never reach master pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/text_variables.h"
#include "idef0/frame_variables.h"
#include "idef0/page_attributes.h"
#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/page_attributes_dialogs.h"
#include "shell/method_services.h"
#include "shell/page_window.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

constexpr int kStatusList = 17, kInitialsField = 18, kAuthorField = 14;

class FrameProgramTest : public method_test::MethodProgramTest {
 protected:
  void TearDown() override {
    win::ClearDialogAnswers();
    MethodProgramTest::TearDown();
  }

  static ObjectId AddMaster(int16_t number) {
    const ObjectId master = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
    idef0::SetPageName(master, "Form");
    api::SetPageNumber(master, number);
    method::SetPageNodeLabel(master, "Master");
    return master;
  }
  static ObjectId Field(ObjectId master, const char* text, int x, int y, int w = 120, int h = 24) {
    return api::CreateNodeWithText(master, api::IntToFixed(x), api::IntToFixed(y), api::IntToFixed(w),
                                   api::IntToFixed(h), text);
  }
  // What a page shows for a field of its master page; "-" without a copy.
  static std::string Shown(ObjectId page, ObjectId field) {
    const ObjectId copy = engine::FindVariableCopyOf(page, field);
    if (!copy) return "-";
    char text[600] = {};
    int16_t length = sizeof text - 1;
    api::CopyObjectText(copy, text, sizeof text, &length);
    return text;
  }
  static std::string Take(char* text) {
    std::string s = text ? text : "(null)";
    if (text) api::FreeFarBuffer(text);
    return s;
  }
  // Set Page Attributes on the current page, answered with the status and,
  // when given, the initials.
  void SetPageAttributesAsAPerson(int status, const char* initials = nullptr) {
    win::AnswerDialog(win::MAKEINTRESOURCE(method::kPageAttributesTemplate), [=](win::HWND dialog) {
      harness::PickComboItem(dialog, kStatusList, status);
      if (initials) harness::SetText(dialog, kInitialsField, initials);
      harness::Press(dialog, win::IDOK);
    });
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 10756));
    harness::PumpUntilIdle();
    win::ClearDialogAnswers();
  }
};

// A form with <node>, <title>, <cnumber>, <sw>, <sd>, <context> and <NODE>:
// the child page of box A0 shows its own values, and after Draft is chosen
// in Set Page Attributes the status marks move; the page as drawn matches
// the picture checked by eye.
TEST_F(FrameProgramTest, FormFieldsShowThePagesValuesAndFollowTheStatus) {
  const ObjectId master = AddMaster(10000);
  const ObjectId node = Field(master, "<node>", 80, 40);
  const ObjectId title = Field(master, "<title>", 300, 40, 240);
  const ObjectId cnumber = Field(master, "<cnumber>", 560, 40);
  const ObjectId sw = Field(master, "<sw>", 80, 90, 30);
  const ObjectId sd = Field(master, "<sd>", 140, 90, 30);
  // The context field is a box of its own size, as the variable's insertion
  // makes it, not a label that takes the size of its text.
  const ObjectId context = api::CreateNode(master, api::IntToFixed(560), api::IntToFixed(300), api::IntToFixed(300),
                                           api::IntToFixed(200), store::ShapeCode::Box);
  api::SetObjectText(context, "<context>");
  const ObjectId upper = Field(master, "<NODE>", 80, 140);
  ASSERT_TRUE(node && title && cnumber && sw && sd && context && upper);
  idef0::SetPageCNumberPrefix(api::GetDiagramObject(), "QA-");

  api::IdList nodes;
  api::ListPageNodes(page, &nodes);
  ASSERT_EQ(nodes.count, 1);  // box A0 of the A-0 page
  const ObjectId box = nodes.ids[0];
  api::FreeIdList(&nodes);
  api::SetObjectText(box, "Make Parts");
  api::MakeCurrentObject(box);
  Command(162);  // Decompose
  const ObjectId child = api::GetObjectRefineId(box);
  ASSERT_NE(child, 0u);
  if (!shell::FindPageWindow(child)) shell::ShowPageWindow(child);
  harness::PumpUntilIdle();
  ASSERT_EQ(api::GetCurrentPage(), child);
  ASSERT_EQ(shell::GetMasterPageOf(child), master);

  EXPECT_EQ(Shown(child, node), "A0");
  EXPECT_EQ(Shown(child, upper), "A0");
  EXPECT_EQ(Shown(child, title), "Make Parts");
  EXPECT_EQ(Shown(child, cnumber), "QA-1");
  EXPECT_EQ(Shown(child, sw), "x");
  EXPECT_EQ(Shown(child, sd), "");
  const ObjectId picture = engine::FindVariableCopyOf(child, context);
  ASSERT_NE(picture, 0u);
  EXPECT_TRUE(engine::IsPictureVariableCopy(picture));

  SetPageAttributesAsAPerson(idef0::kStatusDraft);
  EXPECT_EQ(idef0::GetPageStatus(child), idef0::kStatusDraft);
  EXPECT_EQ(Shown(child, sw), "");
  EXPECT_EQ(Shown(child, sd), "x");

  const win::HWND shown = shell::FindPageWindow(child);
  ASSERT_NE(shown, 0u);
  const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
  if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
  ASSERT_NE(dir, nullptr);
  const std::string png = (std::filesystem::path(dir) / "frame_fields.png").string();
  win::UpdateWindow(shown);
  harness::PumpUntilIdle();
  ASSERT_TRUE(harness::SaveSurface(shown, png));
  const std::string golden = std::string(QUORVEL_FIXTURES) + "/../idef0/golden/frame_fields.png";
  if (std::getenv("QUORVEL_UPDATE_GOLDEN"))
    std::filesystem::copy_file(png, golden, std::filesystem::copy_options::overwrite_existing);
  std::ifstream a(png, std::ios::binary), b(golden, std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(a)), {}), want((std::istreambuf_iterator<char>(b)), {});
  EXPECT_FALSE(want.empty());
  EXPECT_TRUE(got == want) << "the child page differs from " << golden;
}

// Update C Number from the menu: QA-1 on the first page, QA-2 on another;
// a page without a prefix keeps its C-number and uses no number, and a
// changed prefix shows only after the next update.
TEST_F(FrameProgramTest, UpdateCNumberCountsThroughTheModel) {
  struct Step {
    const char* prefix;  // typed as the initials; null: none
    const char* cnumber;
  } steps[] = {{"QA-", "QA-1"}, {nullptr, ""}, {"QA-", "QA-2"}};
  std::vector<ObjectId> pages;
  for (const Step& step : steps) {
    ObjectId p = page;
    if (!pages.empty()) {
      p = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
      harness::PumpUntilIdle();
      ASSERT_EQ(api::GetCurrentPage(), p);
    }
    if (step.prefix) {
      SetPageAttributesAsAPerson(idef0::kStatusWorking, step.prefix);
      EXPECT_EQ(Take(idef0::GetPageCNumber(p)), "");  // the prefix alone changes nothing
    }
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 10755));
    harness::PumpUntilIdle();
    EXPECT_EQ(Take(idef0::GetPageCNumber(p)), step.cnumber) << pages.size();
    pages.push_back(p);
  }
  EXPECT_EQ(Take(idef0::GetPageCNumber(pages[0])), "QA-1");
}

// Every page but master pages: the master page keeps no form fields, the
// others all take the record; the diagram object's defaults are separate.
TEST_F(FrameProgramTest, ApplyToEveryPageLeavesMasterPagesAlone) {
  const ObjectId master = AddMaster(10000);
  const ObjectId other = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  char author[] = "Ann", project[] = "Mill", prefix[] = "QA-", used[] = "Plant", revision[] = "3";
  char r1[] = "Bo", r2[] = "", r3[] = "Cy";
  const idef0::PageAttributes record{author, project, prefix, used, idef0::kStatusPublication,
                                     revision, r1, r2, r3};
  method::SetStringAttribute(master, idef0::kItemAuthor, "Old");  // left by an older model
  ASSERT_EQ(idef0::ApplyPageAttributes(idef0::kEveryPage, &record), 1);
  EXPECT_EQ(Take(idef0::GetPageAuthor(master)), "Old");
  for (ObjectId p : {page, other}) {
    idef0::PageAttributes read{};
    ASSERT_EQ(idef0::ReadPageAttributes(p, &read), 1);
    EXPECT_STREQ(read.author, "Ann");
    EXPECT_STREQ(read.cNumberPrefix, "QA-");
    EXPECT_STREQ(read.reader2, "");
    EXPECT_STREQ(read.reader3, "Cy");
    EXPECT_EQ(read.status, idef0::kStatusPublication);
    idef0::FreePageAttributes(&read);
  }
  for (store::AttributeTag tag = idef0::kItemCNumberPrefix; tag <= idef0::kItemFirstReader + 2; ++tag) {
    if (tag == idef0::kItemAuthor) continue;
    uint32_t length = 0;
    EXPECT_FALSE(store::GetAttributeItemSize(master, tag, &length)) << tag;
  }
  uint32_t size = 0;
  EXPECT_FALSE(store::GetAttributeItemSize(page, idef0::kItemFirstReader + 1, &size));  // empty: no item
  // A master page named as the target is refused too.
  ASSERT_EQ(idef0::ApplyPageAttributes(static_cast<int32_t>(master), &record), 1);
  EXPECT_EQ(Take(idef0::GetPageAuthor(master)), "Old");
  EXPECT_EQ(Take(idef0::GetDiagramAuthor()), "");
}

// Getters and setters: an empty text removes its item, a missing status
// comes from the diagram object, readers out of range are refused.
TEST_F(FrameProgramTest, FieldsAreItemsThatFallBackAsTheyShould) {
  idef0::SetPageAuthor(page, "Ann");
  EXPECT_EQ(Take(idef0::GetPageAuthor(page)), "Ann");
  idef0::SetPageAuthor(page, "");
  uint32_t length = 0;
  EXPECT_FALSE(store::GetAttributeItemSize(page, idef0::kItemAuthor, &length));
  EXPECT_EQ(Take(idef0::GetPageAuthor(page)), "");

  store::DeleteAttributeItem(page, idef0::kItemStatus);
  EXPECT_EQ(idef0::GetPageStatus(page), idef0::kStatusWorking);
  idef0::SetPageStatus(api::GetDiagramObject(), idef0::kStatusRecommended);
  EXPECT_EQ(idef0::GetPageStatus(page), idef0::kStatusRecommended);
  char* sr = nullptr;
  EXPECT_EQ(idef0::VariableValue(page, idef0::kVariableRecommended, &sr), idef0::kValueText);
  EXPECT_EQ(Take(sr), "x");

  EXPECT_EQ(idef0::SetPageReader(page, 3, "Dee"), 0);
  EXPECT_EQ(idef0::SetPageReader(page, -1, "Dee"), 0);
  EXPECT_EQ(Take(idef0::GetPageReader(page, 3)), "");
  EXPECT_EQ(idef0::SetPageReader(page, 2, "Dee"), 1);
  EXPECT_EQ(Take(idef0::GetPageReader(page, 2)), "Dee");

  // The items' bytes: a string with its terminator, the status in two
  // bytes and the counter in four, low byte first.
  auto bytes = [](ObjectId object, store::AttributeTag tag) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!store::FindAttributeItem(object, tag, &data, &size)) return std::string("none");
    return std::string(reinterpret_cast<const char*>(data), size);
  };
  idef0::SetPageAuthor(page, "Ann");
  EXPECT_EQ(bytes(page, idef0::kItemAuthor), std::string("Ann\0", 4));
  idef0::SetPageStatus(page, 0x0102);
  EXPECT_EQ(bytes(page, idef0::kItemStatus), std::string("\x02\x01", 2));
  const uint8_t counter[4] = {0x29, 0x01, 0, 0};  // 297
  store::SetAttributeItem(api::GetDiagramObject(), idef0::kItemCNumberCounter, counter, sizeof counter);
  EXPECT_EQ(idef0::NextCNumberCounter(), 298);
  EXPECT_EQ(bytes(api::GetDiagramObject(), idef0::kItemCNumberCounter), std::string("\x2a\x01\0\0", 4));

  // A string item from a damaged file without its terminator reads as far
  // as it goes.
  const char unterminated[3] = {'A', 'n', 'n'};
  store::SetAttributeItem(page, idef0::kItemProject, unterminated, sizeof unterminated);
  EXPECT_EQ(Take(idef0::GetPageProject(page)), "Ann");
}

// The resolver: names in any case, the context by the page's place, names
// it does not provide declined, long values cut to the engine's buffer.
TEST_F(FrameProgramTest, ResolverAnswersEachNameForThePage) {
  idef0::SetPageAuthor(page, "Ann");
  idef0::SetPageStatus(page, idef0::kStatusDraft);
  int16_t number = 0;
  api::GetPageNumber(page, &number);
  struct Case {
    const char* name;
    int16_t code;
    std::string value;
  } cases[] = {
      {"node", 0, "A-0"},    {"NODE", 0, "A-0"},      {"Author", 0, "Ann"},   {"sw", 0, ""},
      {"sd", 0, "x"},        {"context", 0, "\rTop"}, {"page", 0, std::to_string(number)},
      {"time", 1, ""},       {"crdate", 1, ""},       {"work", 1, ""},        {"Page Number", 1, ""},
      {"nodes", 1, ""},
  };
  for (const Case& c : cases) {
    char buffer[engine::kVariableValueSize] = {};
    std::snprintf(buffer, sizeof buffer, "%s", c.name);
    EXPECT_EQ(idef0::ResolveMethodVariable(page, buffer, nullptr), c.code) << c.name;
    EXPECT_EQ(std::string(buffer), c.value) << c.name;
  }

  // A top page labelled A0 without a parent box has no context; a child
  // page's context is a picture.
  const ObjectId top = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  method::SetPageNodeLabel(top, "A0");
  char buffer[engine::kVariableValueSize] = "context";
  EXPECT_EQ(idef0::ResolveMethodVariable(top, buffer, nullptr), idef0::kValueText);
  EXPECT_STREQ(buffer, "\rNone");
  api::IdList nodes;
  api::ListPageNodes(page, &nodes);
  ASSERT_EQ(nodes.count, 1);
  const ObjectId box = nodes.ids[0];
  api::FreeIdList(&nodes);
  api::ShowPage(page);
  harness::PumpUntilIdle();
  api::MakeCurrentObject(box);
  Command(162);
  const ObjectId child = api::GetObjectRefineId(box);
  ASSERT_NE(child, 0u);
  std::snprintf(buffer, sizeof buffer, "CONTEXT");
  EXPECT_EQ(idef0::ResolveMethodVariable(child, buffer, nullptr), idef0::kValuePicture);
  EXPECT_STREQ(buffer, "");

  const std::string longTitle(700, 'T');
  idef0::SetPageAuthor(child, longTitle.c_str());
  std::snprintf(buffer, sizeof buffer, "author");
  EXPECT_EQ(idef0::ResolveMethodVariable(child, buffer, nullptr), idef0::kValueText);
  EXPECT_EQ(std::string(buffer), longTitle.substr(0, engine::kVariableValueSize - 1));
}

}  // namespace
