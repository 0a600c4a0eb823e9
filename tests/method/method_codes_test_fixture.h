// The running program with a new diagram, and the method's small objects
// made on its pages the way the modelling code makes them: activity boxes
// with ports and number labels, arrows between ports, port nodes and
// labelled pages.
#pragma once

#include <string>

#include "engine/object_utilities.h"
#include "engine/regions.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/node_labels.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"

namespace method::testing {

class MethodProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    settings_ = GetMethodSettings();
  }
  void TearDown() override {
    GetMethodSettings() = settings_;
    SetOption(2, 0);
    SetOption(4, 6);
    PageProgramTest::TearDown();
  }

  // A further page of the diagram, without a window.
  static store::ObjectId NewPage(const char* label = nullptr) {
    const store::ObjectId made = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
    if (label) SetPageNodeLabel(made, label);
    return made;
  }
  // A box with a method code.
  static store::ObjectId CodedBox(store::ObjectId on, int16_t cx, int16_t cy, int32_t code,
                                  int16_t w = 100, int16_t h = 60) {
    const store::ObjectId box = engine::testing::AddBoxToPage(on, cx, cy, w, h);
    SetMethodObjectCode(box, code);
    return box;
  }
  // A 4 x 4 region of the box with the region code, centred at the point.
  static store::ObjectId Part(store::ObjectId box, int16_t cx, int16_t cy, uint32_t code,
                              const char* text = nullptr) {
    const store::ObjectId page = api::GetContainer(box);
    const store::ObjectId part = engine::testing::AddBoxToPage(page, cx, cy, 4, 4);
    engine::MakeRegion(part, box);
    api::SetRegionId(part, code);
    if (text) engine::ReplaceObjectText(part, text);
    return part;
  }
  // An activity box numbered by its number label.
  static store::ObjectId NumberedBox(store::ObjectId on, int16_t cx, const char* number) {
    const store::ObjectId box = CodedBox(on, cx, 300, kCodeActivityBox);
    Part(box, cx, 300, kRegionBoxNumber, number);
    return box;
  }
  static store::ObjectId Arrow(store::ObjectId from, store::ObjectId to) {
    return engine::testing::ConnectCentres(api::GetContainer(api::GetOwningNode(from)), from, to);
  }

  MethodSettings settings_;
};

}  // namespace method::testing
