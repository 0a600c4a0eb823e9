// A small IDEF0 model made as a person makes it, for the glossary dialogs'
// tests: a page labelled A0, numbered activity boxes named by their text,
// and arrows named by labels tied to them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idef0/activity_boxes.h"
#include "method/method_codes.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/harness/harness.h"
#include "tests/idef0/drawn_arrows.h"

namespace glossdlg_test {

using store::ObjectId;

// A page labelled A0, current and in its window.
inline ObjectId NewA0Page(win::HWND* window) {
  const ObjectId page = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
  method::SetPageNodeLabel(page, "A0");
  api::ShowPage(page);
  harness::PumpUntilIdle();
  *window = shell::FindPageWindow(page);
  return page;
}

// The object's text changed as an edit changes it: the text set and the
// edit's after-hook run, which the glossary follows.
inline void Rename(ObjectId object, const std::string& name) {
  api::SetObjectText(object, name.c_str());
  method::PropagateObjectText(object);
  harness::PumpUntilIdle();
}

// An activity box with the number, centred at the page point (page units)
// of the current page, and named.
inline ObjectId ActivityBox(int cx, int cy, const std::string& number, const std::string& name) {
  const ObjectId box = idef0::CreateActivityBox(cx * 8192, cy * 8192, number.c_str());
  harness::PumpUntilIdle();
  if (box && !name.empty()) Rename(box, name);
  return box;
}

// An ICOM label placed at the page point, tied to the arrow at the middle
// of the route's first piece by Attach Label, then named.
inline ObjectId LabelArrow(win::HWND window, ObjectId page, ObjectId arrow, const std::string& name, int h,
                           int v) {
  const ObjectId label =
      engine::testing::AddBoxToPage(page, static_cast<int16_t>(h), static_cast<int16_t>(v), 40, 16);
  harness::PumpUntilIdle();
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  api::SetObjectLineThickness(label, 0);
  const std::vector<store::RoutePoint> route = idef0_test::RouteOf(arrow);
  EXPECT_GE(route.size(), 2u);
  if (route.size() < 2) return label;
  const int mh = (route[0].x + route[1].x) / 2 / 8192, mv = (route[0].y + route[1].y) / 2 / 8192;
  EXPECT_EQ(idef0_test::AttachLabelByClick(window, label, mh, mv, false), "");
  Rename(label, name);
  return label;
}

}  // namespace glossdlg_test
