// Arrow labels and their squiggles: the items that tie a label, its
// attach-point node on the arrow and the squiggle line between them.
//
//   label        LabelAnchor    (63500, 4 bytes): the attach-point node
//   attach point AnchorLinks    (63501, 12 bytes): network root, label, line
//   squiggle     SquiggleAnchor (63502, 4 bytes): the attach-point node
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::ObjectId;

constexpr store::AttributeTag kItemLabelAnchor = 63500;
constexpr store::AttributeTag kItemAnchorLinks = 63501;
constexpr store::AttributeTag kItemSquiggleAnchor = 63502;

struct AnchorLinks {
  ObjectId root;
  ObjectId label;
  ObjectId line;
};

// 1 with the item's value when the object carries a whole item; a shorter
// item counts as none.
int16_t GetLabelAnchor(ObjectId label, ObjectId* anchor);
int16_t GetAnchorLinks(ObjectId anchor, AnchorLinks* links);
int16_t GetSquiggleAnchor(ObjectId line, ObjectId* anchor);
// 1 when the line carries a SquiggleAnchor item.
int16_t IsSquiggleLine(ObjectId line);

}  // namespace idef0
