/*
 * Builds small object stores by hand for the tests and keeps a record of the message boxes they
 * raise. ResetStoreWithRoot must come first, because it empties the store and makes the diagram
 * that AddTestPage appends to; nodes and connectors then go on the lists of the page it returns.
 * Objects are made through one helper that appends, so the order of the calls is the order of the
 * children.
 */
#include "tests/store/store_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace store {

// Answers and log are shared by the whole process, so both are cleared here and again in the
// destructor; otherwise one test's boxes would count in the next.
MessageBoxRecorder::MessageBoxRecorder() {
  win::ClearMessageBoxAnswers();
  win::ClearMessageBoxLog();
}
MessageBoxRecorder::~MessageBoxRecorder() {
  win::ClearMessageBoxAnswers();
  win::ClearMessageBoxLog();
}

void MessageBoxRecorder::Expect(uint16_t stringId) {
  char buffer[256] = {};
  win::LoadString(resources::InstallProgramResources(), stringId, buffer, sizeof buffer);
  win::AnswerMessageBoxExact(buffer, win::IDOK);
}
int MessageBoxRecorder::count() const { return static_cast<int>(win::MessageBoxLog().size()); }
std::vector<std::string> MessageBoxRecorder::texts() const {
  std::vector<std::string> out;
  for (const win::MessageBoxRecord& box : win::MessageBoxLog()) out.push_back(box.text);
  return out;
}

namespace {
ObjectId Child(ObjectId parent, int32_t kind) {
  ObjectId id = CreateChildObject(parent, kInsertLast);
  SetObjectField(id, ObjectField::Kind, kind);
  return id;
}
}  // namespace

StoreTree ResetStoreWithRoot() {
  resources::InstallProgramResources();
  InitHandleLayer();
  ResetObjectStore();
  StoreTree t;
  t.pictureHolder = Child(1, 0);
  t.diagram = Child(1, ObjectKind::Diagram);
  t.copyBuffer = Child(1, 0);
  t.undoBuffer = Child(1, 0);
  return t;
}

// The order of these four heads is their meaning: the three plain ones have the same kind, 0, and
// differ only by position.
ObjectId AddTestPage(const StoreTree& tree) {
  ObjectId page = Child(tree.diagram, ObjectKind::Page);
  Child(page, 0);
  Child(page, 0);
  Child(page, 0);
  Child(page, ObjectKind::RegionHead);
  return page;
}

ObjectId AddTestNode(ObjectId page, int16_t cx, int16_t cy, int16_t w, int16_t h) {
  ObjectId node = Child(GetNodeHeader(page), ObjectKind::Node);
  SetObjectField(node, ObjectField::Shape, ShapeCode::Box);
  SetObjectField(node, ObjectField::CenterX, IntToFixedCoord(cx));
  SetObjectField(node, ObjectField::CenterY, IntToFixedCoord(cy));
  SetObjectField(node, ObjectField::Width, IntToFixedCoord(w));
  SetObjectField(node, ObjectField::Height, IntToFixedCoord(h));
  return node;
}

ObjectId AddTestConnector(ObjectId page) {
  ObjectId c = Child(GetConnectorHeader(page), ObjectKind::Connector);
  SetObjectField(c, ObjectField::Shape, ShapeCode::StraightConnector);
  return c;
}

// Whatever child comes first is taken as the head, so give a container its region before other
// direct children.
ObjectId AddTestRegion(ObjectId container) {
  ObjectId head = GetFirstChild(container);
  if (head == 0) head = Child(container, 0);
  ObjectId region = Child(head, ObjectKind::Region);
  SetObjectField(region, ObjectField::Shape, ShapeCode::Box);
  return region;
}

}  // namespace store
