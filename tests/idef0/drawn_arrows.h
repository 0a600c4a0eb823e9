// Arrows as a person draws them on a page window, and what the tests ask
// of their routes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "idef0/activity_boxes.h"
#include "idef0/ports.h"
#include "method/method_codes.h"
#include "store/memory_blocks.h"
#include "store/object_tree.h"

#include "platform/gdi/gdi.h"
#include "platform/user/input_feed.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "tests/harness/harness.h"

namespace idef0_test {

// A page point in the window's client and screen coordinates.
inline win::POINT PageToClient(win::HWND window, int h, int v) {
  win::POINT q{static_cast<int16_t>(h), static_cast<int16_t>(v)};
  win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
  return q;
}
inline win::POINT PageToScreen(win::HWND window, int h, int v) {
  win::POINT q = PageToClient(window, h, v);
  win::ClientToScreen(window, &q);
  return q;
}

inline std::vector<store::ObjectId> PageConnectors(store::ObjectId page) {
  api::IdList ids{};
  api::ListPageConnectors(page, &ids);
  std::vector<store::ObjectId> out(ids.ids, ids.ids + ids.count);
  api::FreeIdList(&ids);
  return out;
}

// The connector tool pressed at one page point, moved halfway and to the
// other, and released there; back to the selection tool. The new arrow, 0
// when none stays.
inline store::ObjectId DrawWithConnectorTool(win::HWND window, store::ObjectId page, int h0, int v0, int h1,
                                             int v1) {
  const std::vector<store::ObjectId> before = PageConnectors(page);
  shell::DispatchCommand(128, 0, 0);
  harness::PumpUntilIdle();
  const win::POINT mid = PageToScreen(window, (h0 + h1) / 2, (v0 + v1) / 2), end = PageToScreen(window, h1, v1);
  harness::QueueInput([mid, end] {
    win::FeedMouse(win::WM_MOUSEMOVE, mid);
    win::FeedMouse(win::WM_MOUSEMOVE, end);
    win::FeedMouse(win::WM_LBUTTONUP, end);
  });
  const win::POINT press = PageToClient(window, h0, v0);
  harness::MouseDown(window, press.x, press.y);
  harness::PumpUntilIdle();
  win::testing::ForgetDoubleClick();
  api::ResetToSelectionTool();
  harness::PumpUntilIdle();
  for (store::ObjectId c : PageConnectors(page))
    if (std::find(before.begin(), before.end(), c) == before.end()) return c;
  return 0;
}

// A command on the current object, chosen from the menu or sent as the
// menu item sends it, whose pick ends with a click at the page point. The
// error box's text, empty when none came.
inline std::string CommandThenClick(win::HWND window, store::ObjectId current, uint16_t command, int h, int v,
                                    bool fromMenu) {
  engine::SetCurrentObject(current, 0);
  harness::PumpUntilIdle();
  const win::POINT q = PageToScreen(window, h, v);
  harness::QueueInput([q] {
    win::FeedMouse(win::WM_MOUSEMOVE, q);
    win::FeedMouse(win::WM_LBUTTONDOWN, q);
  });
  harness::QueueInput([q] { win::FeedMouse(win::WM_LBUTTONUP, q); });
  win::ClearMessageBoxLog();
  const int answer = win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  if (fromMenu) {
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command));
  } else {
    shell::DispatchCommand(command, 0, 0);
  }
  harness::PumpUntilIdle();
  win::RemoveMessageBoxAnswer(answer);
  win::testing::ForgetDoubleClick();
  return win::MessageBoxLog().empty() ? std::string() : win::MessageBoxLog().back().text;
}

// Attach Label (command 10016) on the label, its pick ended by a click at
// the page point.
inline std::string AttachLabelByClick(win::HWND window, store::ObjectId label, int h, int v, bool fromMenu) {
  return CommandThenClick(window, label, 10016, h, v, fromMenu);
}

// The ports on the box's sides.
inline int PortCount(store::ObjectId box) {
  int32_t count = 0;
  if (store::ObjectId* ports = idef0::CollectBoxPorts(box, method::kRegionPort, 1, 0, 0, &count))
    store::FreeFarBuffer(ports);
  return count;
}

inline std::vector<store::RoutePoint> RouteOf(store::ObjectId line) {
  store::RoutePoint points[64]{};
  int16_t count = 0;
  api::GetConnectorPoints(line, &count, points, 64);
  return {points, points + count};
}

// Whether an axis-parallel piece of the route passes through the inside
// of the box (its edges excluded).
inline bool RouteEntersBox(const std::vector<store::RoutePoint>& r, store::ObjectId box) {
  store::FixedCoord l = 0, rt = 0, t = 0, b = 0;
  api::GetObjectBounds(box, &l, &rt, &t, &b);
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    const store::FixedCoord x0 = std::min(r[i].x, r[i + 1].x), x1 = std::max(r[i].x, r[i + 1].x);
    const store::FixedCoord y0 = std::min(r[i].y, r[i + 1].y), y1 = std::max(r[i].y, r[i + 1].y);
    if (x1 > l && x0 < rt && y1 > t && y0 < b) return true;
  }
  return false;
}

// A free ICOM label of 40 x 15 points with its centre at the page point,
// as the label tool leaves one.
inline store::ObjectId IcomLabel(store::ObjectId page, int h, int v, const char* text) {
  constexpr store::FixedCoord kUnit = 8192;
  const store::ObjectId label = api::CreateNodeWithText(page, h * kUnit, v * kUnit, 160 * kUnit, 60 * kUnit, text);
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  api::SetStandardNodeLook(label);
  harness::PumpUntilIdle();
  return label;
}

// A box's number text, and the page's activity boxes in list order.
inline std::string BoxNumber(store::ObjectId box) {
  char text[idef0::kBoxNumberTextCapacity];
  idef0::GetBoxNumberText(box, text);
  return text;
}
inline std::vector<store::ObjectId> ActivityBoxes(store::ObjectId page) {
  std::vector<store::ObjectId> boxes;
  for (store::ObjectId node = store::GetFirstChild(store::GetNodeHeader(page)); node;
       node = store::GetNextSibling(node))
    if (method::IsActivityBox(node)) boxes.push_back(node);
  return boxes;
}

}  // namespace idef0_test
