// The node tree: the activity hierarchy drawn on a page of its own in one
// of four forms (Outline, Tree, Sorted, Hybrid).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

// Command 10019.
int16_t BuildNodeTree();
// A double-click on a node of the NodeTree page: jumps to the box whose
// number is in the text's brackets.
void JumpFromNodeTreeText(store::ObjectId object);

}  // namespace idef0
