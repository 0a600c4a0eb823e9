// The page hierarchy kept in node-number order, and the parent diagrams and
// raised labels built over it.
//
// Sort Pages gives the ordinary pages the numbers 1, 2, 3 ... in the order
// of their node labels, depth first. Create Parent (command 10004) builds
// the page one level above a top page: one box standing for the old page
// and one arrow stub on it for every boundary label of the old page. Raise
// Label (command 10017) brings a tunnelled boundary label up through the
// parent boxes to an ancestor page the user picks. The child page's name
// follows the text of the box it refines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// ---- page order ----

// How much of a node label the sort compares.
constexpr size_t kSortLabelLength = 31;

// Below 0 when label a comes before b in the page order, above 0 after it,
// 0 when they are equal: 'A' labels depth first (A-1, A-0, A0, A1, A11,
// A2), dotted labels component by component, then the pages of the other
// types in the order of the page-type table.
int CompareNodeLabels(std::string_view a, std::string_view b);
// With option 3 on: the pages numbered below 10000 take 1, 2, 3 ... in
// node-label order; master and palette pages keep their numbers.
void SortPagesByNodeNumber();
// Gives the page the number when it differs, then refreshes the parent
// box's reference label and the page's page-number fields.
void RenumberPage(ObjectId page, int16_t n);

// ---- page names ----

// The text that names a box as a page title: a port of several parts by
// its second part, an entity box by its name region without trailing
// digits, any other box by its own text; line breaks as blanks, cut to 52
// characters and "..." above that.
void ParentBoxTitle(ObjectId box, std::string* out);
// The page's name composed from its parent box's title, or from its own
// title when no box refines it; stored only when it changed.
void RefreshPageNameFromParent(ObjectId page);

// 1 when climbing from the page through the boxes each page refines
// reaches the ancestor (the page itself excluded); a damaged hierarchy that
// loops ends the climb at the first page seen twice.
int16_t IsAncestorPage(ObjectId ancestor, ObjectId page);

// ---- arrow stubs on a parent box ----

// One boundary label to be raised onto a parent box: the label (the old
// page's port node), the inner box its arrow meets, that arrow, the port of
// the inner box the arrow ends on, and the side of the inner box (1 top, 2
// left, 3 bottom, 4 right; 0 when the label has no such arrow).
struct StubRecord {
  ObjectId label;
  ObjectId box;
  ObjectId arrow;
  ObjectId port;
  int16_t side;
};

// Makes one stub on the box per record with a side, spread evenly along
// each side in record order. The last stub label made, 0 when none.
ObjectId CreateParentArrows(ObjectId box, const StubRecord* records, int16_t count);
// One ICOM label with the text 100 points outside the box's side, offset
// along the side (top and bottom labels 15 points further out per index
// above 1), joined to the box by a straight arrow (outputs leave the box).
// With a port node, that node on the child page comes to stand for the new
// arrow. The label, 0 when it could not be made.
ObjectId CreateParentStub(const char* text, ObjectId box, int16_t side, FixedCoord offset,
                          int16_t index, ObjectId portNode);

// ---- commands ----

// Command 10004 on the current page: the parent diagram of a top page. 1.
int16_t CreateParent();
// Command 10017 on the current object: raises its tunnelled boundary arrow
// to the ancestor page the user picks. 1.
int16_t RaiseLabel();

}  // namespace idef0
