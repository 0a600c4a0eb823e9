// The running program with a page for the refine and merge tests: a
// decomposition built by hand as Decompose leaves it (port nodes, port
// arrows, hidden cross connectors and coarse arrows), the saved bytes of
// the document and pictures of the page window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/page_extent.h"  // MoveIntoPageLists
#include "platform/commdlg/file_dialog.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace engine::testing {

// A -> B -> C -> D with K beside them, after B and C (and B -> C) went to
// K's subpage: port nodes pa (for A) and pd (for D) with the port arrows
// pa -> B and pd -> C, A -> B and C -> D hidden as their cross connectors,
// and the coarse arrows A -> K and K -> D.
struct Decomposed {
  store::ObjectId a, b, c, d, k, subpage, pa, pd, ab, bc, cd, portAb, portCd, ak, kd;
};

class HierarchyProgramTest : public PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }

  static void SetId(store::ObjectId object, store::ObjectField field, store::ObjectId value) {
    store::SetObjectField(object, field, static_cast<int32_t>(value));
  }

  // The page as drawn before the decomposition.
  Decomposed DrawChain() {
    Decomposed d{};
    d.a = AddBox(150, 300);
    d.b = AddBox(350, 300);
    d.c = AddBox(550, 300);
    d.d = AddBox(750, 300);
    d.k = AddBox(450, 550);
    d.ab = ConnectCentres(page, d.a, d.b);
    d.bc = ConnectCentres(page, d.b, d.c);
    d.cd = ConnectCentres(page, d.c, d.d);
    d.ak = ConnectCentres(page, d.a, d.k);
    d.kd = ConnectCentres(page, d.k, d.d);
    for (store::ObjectId coarse : {d.ak, d.kd}) store::SetObjectFlags(coarse, store::ObjectFlag::OMIT, 1);
    win::InvalidateRect(window, nullptr, 1);
    harness::PumpUntilIdle();
    return d;
  }

  Decomposed DecomposeByHand() { return Decompose(DrawChain()); }

  Decomposed Decompose(Decomposed d) {
    for (store::ObjectId coarse : {d.ak, d.kd}) store::SetObjectFlags(coarse, store::ObjectFlag::OMIT, 0);
    d.subpage = engine::CreatePage(1, nullptr, nullptr);
    const store::ObjectId moved[] = {d.b, d.c};
    EXPECT_EQ(engine::MoveIntoPageLists(d.b, d.subpage, 2, moved, 1, &d.bc), 1);
    for (store::ObjectId hidden : {d.ab, d.cd}) store::SetObjectFlags(hidden, 7, 1);
    d.pa = AddPortNode(d.subpage, 66, 300, d.a, 0);
    d.pd = AddPortNode(d.subpage, 1000, 300, d.d, 1);
    d.portAb = ConnectCentres(d.subpage, d.pa, d.b);
    d.portCd = ConnectCentres(d.subpage, d.pd, d.c);
    SetId(d.portAb, store::ObjectField::CRepId, d.ab);
    SetId(d.portCd, store::ObjectField::CRepId, d.cd);
    // The arrow out of the detail comes in from its port node: its heads
    // turn round.
    const int32_t heads[2] = {store::GetObjectField(d.cd, store::ObjectField::HeadAtSource),
                              store::GetObjectField(d.cd, store::ObjectField::HeadAtDestination)};
    const int32_t code = store::GetObjectField(d.cd, store::ObjectField::Orientation);
    store::SetObjectField(d.portCd, store::ObjectField::HeadAtDestination, heads[0]);
    store::SetObjectField(d.portCd, store::ObjectField::HeadAtSource, heads[1]);
    store::SetObjectField(d.portCd, store::ObjectField::Orientation, code == 1 ? 2 : code == 2 ? 1 : code);
    for (store::ObjectId coarse : {d.ak, d.kd}) SetId(coarse, store::ObjectField::CRefineId, d.subpage);
    store::SetObjectField(d.k, store::ObjectField::NodeState, store::NodeState::Coarse);
    SetId(d.k, store::ObjectField::RefineId, d.subpage);
    SetId(d.subpage, store::ObjectField::ParentCoarseNode, d.k);
    win::InvalidateRect(window, nullptr, 1);
    harness::PumpUntilIdle();
    return d;
  }

  static store::ObjectId AddPortNode(store::ObjectId on, int16_t x, int16_t y, store::ObjectId rep,
                                     int16_t ownedEnd) {
    const store::ObjectId port = AddBoxToPage(on, x, y, 64, 64);
    store::SetObjectField(port, store::ObjectField::NodeState, store::NodeState::Port);
    SetId(port, store::ObjectField::RepId, rep);
    store::SetObjectField(port, store::ObjectField::OwnedEnd, ownedEnd);
    return port;
  }

  void SelectAlone(store::ObjectId object) {
    engine::ReplaceSelection(&object, 1);
    engine::SetCurrentObject(object, engine::kCurrentEvenIfCurrent);
    win::SetFocus(window);
    harness::StepClock(400);  // the menu state follows on the frame timer
  }

  // The objects clicked at their centres, Shift after the first: the last
  // one is current.
  void SelectByClicks(const std::vector<store::ObjectId>& objects) {
    engine::SetCurrentObject(0, 0);
    harness::PumpUntilIdle();
    for (size_t i = 0; i < objects.size(); ++i) {
      store::FixedCoord x = 0, y = 0;
      engine::GetObjectCenterPoint(objects[i], &x, &y);
      const win::POINT p = Client(store::FixedCoordToInt(x), store::FixedCoordToInt(y));
      harness::Click(window, p.x, p.y, harness::Button::Left, i == 0 ? 0 : harness::kShift);
    }
    harness::StepClock(400);
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  // The document as File > Save As writes it. A save stamps every page
  // with the time, so two saves compare equal only while the stepped clock
  // stands still between them.
  std::string SavedBytes() {
    const std::string path = startup_test::WindowsDirectory() + "/hierarchy.qvd";
    std::filesystem::remove(path);
    win::AnswerFileDialog(path);
    shell::DispatchCommand(105, 0, 0);
    harness::PumpUntilIdle();
    return ReadAll(path);
  }

  // The page window as drawn, saved under the name beside the test's other
  // artefacts.
  std::string Picture(const std::string& name) {
    const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
    if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
    const std::string path = (std::filesystem::path(dir ? dir : ".") / name).string();
    win::InvalidateRect(window, nullptr, 1);
    win::UpdateWindow(window);
    harness::PumpUntilIdle();
    EXPECT_TRUE(harness::SaveSurface(window, path));
    return ReadAll(path);
  }

  // The texts of the message boxes the action shows, each answered OK.
  static std::vector<std::string> MessagesOf(const std::function<void()>& action) {
    win::ClearMessageBoxLog();
    const int answer = win::AnswerMessageBox("", win::IDOK);
    action();
    win::RemoveMessageBoxAnswer(answer);
    std::vector<std::string> out;
    for (const win::MessageBoxRecord& box : win::MessageBoxLog()) out.push_back(box.text);
    return out;
  }

  // The page emptied and the other pages gone, for the next case.
  void ClearPage() {
    std::vector<store::ObjectId> pages = Children(store::GetPageListHeader(1));
    for (store::ObjectId p : pages)
      if (p != page) engine::DeletePage(p, 0, 1);
    for (store::ObjectId header : {store::GetConnectorHeader(page), store::GetNodeHeader(page)})
      for (store::ObjectId o : Children(header)) engine::DeleteObjectTree(o);
    engine::ClearSelection();
    engine::SetCurrentObject(0, 0);
    store::ClearUndoHistory();
    win::InvalidateRect(window, nullptr, 1);
    harness::StepClock(400);
  }
};

}  // namespace engine::testing
