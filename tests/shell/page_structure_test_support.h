// The running program with a document of numbered pages on portrait letter
// sheets of 2160 x 2880 page units (margins 144), for the page structure
// and page attributes tests.
#pragma once

#include <string>
#include <vector>

#include "engine/object_creation.h"
#include "engine/selection_state.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "shell/page_attributes.h"
#include "shell/page_structure.h"
#include "shell/page_window.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"

namespace pagetest {

class PagesTest : public startup_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    DetachMethodLayer();  // the shell's pages alone, without the method's set-up
    shell::GetUserSettings().PrintOrient = 1;
    shell::DispatchCommand(101, 0, 0);  // New
    shell::DocumentSettings& d = shell::GetDocumentSettings();
    d.MarginLeft = d.MarginRight = d.MarginTop = d.MarginBottom = 144;
    shell::ComputePrinterPageMetrics();
    // The new document's page was made for the sheets before these margins.
    shell::SetPageChartSize(0, 1, 1);
  }
  static store::ObjectId FirstPage() { return store::GetFirstChild(store::GetPageListHeader(1)); }
  // The pages in page-list order.
  static std::vector<store::ObjectId> Pages() {
    std::vector<store::ObjectId> pages;
    for (store::ObjectId p = FirstPage(); p; p = store::GetNextSibling(p)) pages.push_back(p);
    return pages;
  }
  static int Number(store::ObjectId page) {
    return static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::PageNumber));
  }
  static std::vector<int> Numbers() {
    std::vector<int> n;
    for (store::ObjectId p : Pages()) n.push_back(Number(p));
    return n;
  }
  // A new page (New Page, its window open) with a name and number.
  store::ObjectId AddPage(int number, const std::string& name = "Page") {
    const std::vector<store::ObjectId> before = Pages();
    shell::DispatchCommand(139, 0, 0);
    harness::PumpUntilIdle();
    store::ObjectId page = Pages().back();
    EXPECT_EQ(before.size() + 1, Pages().size());
    shell::SetPageNameAndNumber(page, name.c_str(), static_cast<int16_t>(number));
    return page;
  }
  // A box node on the page centred at (cx, cy), of the size given.
  static store::ObjectId AddBox(store::ObjectId page, int16_t cx, int16_t cy, int16_t w, int16_t h) {
    store::VisualAttributes v{};
    store::MakeGeometry(&v.geometry, store::IntToFixedCoord(cx), store::IntToFixedCoord(cy),
                        store::IntToFixedCoord(w), store::IntToFixedCoord(h));
    v.shape = store::ShapeCode::Box;
    v.thickness = 0x4000;
    return engine::AllocateNode(page, &v, nullptr, 0, 0, nullptr, 0);
  }
  // The page refines a box on the parent page.
  static store::ObjectId Refine(store::ObjectId page, store::ObjectId parentPage) {
    store::ObjectId node = AddBox(parentPage, 300, 300, 100, 100);
    store::SetObjectField(page, store::ObjectField::ParentCoarseNode, static_cast<int32_t>(node));
    return node;
  }
  static size_t Beeps() { return win::MessageBeepLog().size(); }
};

}  // namespace pagetest
