// An inserted IDEF0 page taken into the hierarchy under a node number, or left as a hierarchy of its own.
//
// Integrated, the loaded page either replaces the page of that number (its
// boundary labels merged with the replaced page's port nodes by text) or
// becomes the child page of the box of that number; its subtree is then
// relabelled, renamed and given the model's master page.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// Dialog 511 Load Page As and its controls.
constexpr uint16_t kDialogLoadPageAs = 511;
constexpr uint16_t kLoadPageAsIntegrate = 5;
constexpr uint16_t kLoadPageAsSeparate = 6;
constexpr uint16_t kLoadPageAsNumber = 7;
// The most characters the node number field takes.
constexpr int kLoadPageAsNumberLength = 64;

// Run for an inserted IDEF0 page while the methodology is IDEF0: asks how
// to take the page in and does it; option 18 is kept as it was.
void LoadPageAs(ObjectId page);
// The new page takes the old page's place in the hierarchy (its boundary
// labels merged with the old page's port nodes by text); the old page and
// every page below it are deleted.
void ReplacePage(ObjectId old_page, ObjectId new_page);
// 1 to proceed: at once for a page without activity boxes, else the answer
// to the question naming the page.
int16_t ConfirmReplacePage(ObjectId page);
// Makes the page (already labelled with the number) the child page of the
// box of that number. 1 when done, 0 when there is no such box.
int16_t IntegrateAsChild(ObjectId page, const char* number);
// The activity box, on the page labelled with the parent label of the
// page's node label, whose number is the label's last component; 0 when
// none.
ObjectId FindBoxForNodeNumber(ObjectId page);
// The first page whose node label equals the text exactly; 0 when none.
ObjectId FindPageByNodeLabel(const char* text);
// For the page and every page below it: the dictionary links of its
// objects brought in line with the current document.
void UpdateInsertedDictionaryLinks(ObjectId page);

}  // namespace idef0
