// How reports, exports and the IDEF1X code name and number drawing
// objects: the display name, the number text with its two running numbers,
// the label that carries a relationship's or category's name, the label
// that names an arrow, and the flattening of line breaks in names.
//
// Texts come back as new copies (store::FreeFarBuffer frees them); an
// empty copy stands for none, null only when memory runs out. The whole
// text of an object is engine::GetTextCopy.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace exchange {

using store::FixedCoord;
using store::ObjectId;

// The label or marker that carries the name of a relationship line or a
// category symbol: 4 bytes, the id of a node or region.
constexpr store::AttributeTag kItemRelationshipLabel = 63517;

// The name shown for an object: a region's text; the name region's text of
// an IDEF1 box (code 102, region 104); an entity's name label (region 105)
// up to the blanks before its first "/"; a category symbol's relationship
// label's text; the own text of an activity box or ICOM label node; a
// relationship line's label's text; another arrow's label found on its
// network from its tail end. Empty for anything else.
char* GetObjectDisplayName(ObjectId object);

// The number of an object for reports: an IDEF1 box's region 105 text; the
// part of an entity's name label after its first "/" ("0" without one);
// the running category number for a category symbol and the running
// relationship number for a connector, each then counted on; the box
// number text of another node with a code 101 to 107; else "0".
char* GetObjectNumberText(ObjectId object);
// Both running numbers back to 1, as the IDEF1X Report does when it starts.
void ResetRunningNumbers();

// The object item 63517 names, when the item is a whole 32-bit id of a live
// node or region; else 0.
ObjectId GetRelationshipLabel(ObjectId object);

// The label object that names an arrow: the label on the attach point of
// the arrow's network that the fewest member routes (this arrow's among
// them) pass through; else the ICOM label node at the arrow's source or
// target (its ICOM code label when it has one); else, in a network of
// several arrows, the same for the other arrows at the arrow's first end
// object, then its second. 0 when none.
ObjectId FindArrowLabel(ObjectId arrow);

// 1 when the point, rounded to whole points, lies on a horizontal or
// vertical piece of the arrow's route (its points rounded alike).
int16_t ArrowPassesThrough(ObjectId arrow, FixedCoord x, FixedCoord y);

// A sort comparator over two pointers to object ids: their display names,
// ASCII letters compared without regard to case; negative, 0 or positive.
int CompareDisplayNames(const void* first, const void* second);
// The ids in display-name order by that comparison; ids of equal names
// keep their order.
void SortByDisplayName(ObjectId* ids, int32_t count);

// Every CR and LF of the text becomes a blank, in place.
void FlattenLineBreaks(char* text);

}  // namespace exchange
