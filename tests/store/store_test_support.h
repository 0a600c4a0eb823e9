// Shared fixtures of the object-store tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/store_types.h"

namespace store {

// Answers the message boxes a test expects (by string id, with OK) and
// counts the boxes shown; an unexpected box is an unanswered modal call,
// which fails the test.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  void Expect(uint16_t stringId);
  int count() const;
  std::vector<std::string> texts() const;
};

// A fresh object store with the root's and one page's structure built by
// hand: root 1 -> {picture holder, diagram, copy buffer, undo buffer};
// diagram -> pages; page -> {own head, node head, connector head, region
// head (kind 256)}.
struct StoreTree {
  ObjectId pictureHolder = 0;
  ObjectId diagram = 0;
  ObjectId copyBuffer = 0;
  ObjectId undoBuffer = 0;
};
// Resets the store (resources, handle layer, table) and builds the root.
StoreTree ResetStoreWithRoot();
// A page appended to the diagram, with its four list heads.
ObjectId AddTestPage(const StoreTree& tree);
// A node on a page's node list (kind 4, shape 1, the given geometry in whole
// page units).
ObjectId AddTestNode(ObjectId page, int16_t cx, int16_t cy, int16_t w, int16_t h);
// A connector on a page's connector list (kind 8, shape 20).
ObjectId AddTestConnector(ObjectId page);
// A region under an object: its sub-object head is made on first use.
ObjectId AddTestRegion(ObjectId container);

}  // namespace store
