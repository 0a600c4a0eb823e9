// Activity boxes: placement, numbering and reference labels.
//
// Every activity box (method code 101) shows its number in a text region
// with region id 100 at its bottom-right corner; the numbers of a page
// follow from the page's node label and the numbering style (option 2).
// A decomposed box also shows a detail reference label (region id 115)
// below its corner, in the style of option 44.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// The room a box number text takes: 47 characters and the terminator.
constexpr size_t kBoxNumberTextCapacity = 48;

// ---- reading numbers ----

// Copies the text of the box's number label (at most 47 characters) into
// out, which has room for kBoxNumberTextCapacity bytes; the label, or 0
// with out empty when the box has none.
ObjectId GetBoxNumberText(ObjectId box, char* out);
// The box's number read from its label: 0 for the boxes of context
// levels and an empty text; the last digit in styles 0 and 1 and for
// texts beginning with 'A'; in style 2 the number after the last '.',
// which may be negative ("-01" reads -1).
int16_t GetBoxNumber(ObjectId box);
// The last activity box of the page whose number is n; 0 when none.
ObjectId FindBoxByNumber(ObjectId page, int16_t n);
// 1 when an activity box of the page shows exactly that number text.
int16_t IsBoxNumberTaken(ObjectId page, const char* text);

// ---- composing numbers ----

// The box number prefix of the page ("A12", "", "1.2." ...) from its node
// label and the numbering style; empty for a page without a label and for
// a "Master" page.
void BoxNumberPrefix(ObjectId page, char* out, size_t capacity);
// The number text of box n on the page in the current style (A121, 3,
// 1.2.1; "A-01" on the A-0 page; the prefix alone for n = 0).
void BoxNumberText(ObjectId page, int16_t n, char* out, size_t capacity);
// The number a new box on the page receives; count (may be null) gets the
// number of activity boxes already on the page.
int16_t NextBoxNumber(ObjectId page, int16_t* count);
// The wide numbering flag: more than nine boxes are allowed a page
// (option 4), which lets dotted numbers (style 2) run to 99 and dialog 505
// take numbers up to 99.
int16_t HasWideBoxNumbering();

// ---- making boxes ----

// An activity box of the default size (options 0 and 1) centred at x, y on
// the current page, with its number label, styled as a new box; 0 when
// there is no current page.
ObjectId CreateActivityBox(FixedCoord x, FixedCoord y, const char* number);
// A text node sized to the text, made the box's region 100, aligned with
// the box's bottom-right corner and masked; the label, or 0.
ObjectId CreateBoxNumberLabel(ObjectId box, const char* text);
// The box tool's part of the AfterCreateObject hook for the node just
// drawn: an activity box with the next number under IDEF0 (deleted with
// message 64004 when the page holds the maximum already), an entity under
// the other methods.
void OnBoxToolCreated(ObjectId node);
// Places n boxes on the diagonal of the current page's work area, 20 points
// in from each side: 1, or 0 placing nothing when the maximum number of
// boxes would be exceeded.
int16_t PlaceBoxes(int16_t n);
// Asks for the number of boxes and places them (the "More..." entry).
int16_t PromptPlaceBoxes();

// ---- changing numbers ----

// Replaces the number label's text, sizes and re-aligns the label and
// renames the dictionary record linked to the box by its number; the
// label, 0 (nothing changed) when the box has none.
ObjectId SetBoxNumberText(ObjectId box, const char* text);
// SetBoxNumberText, then the box's child pages are relabelled.
void SetBoxNumberAndRelabel(ObjectId box, const char* text);
// Replaces the number part of the box's text by n (styles 0 and 1: the
// last character, '9' for 10 and above; style 2: after the last '.').
void SetBoxNumberDigit(ObjectId box, int16_t n);
// Adds delta to the box's number and sets the result when it is above 0.
void ShiftBoxNumber(ObjectId box, int16_t delta);
// The child page of the box takes its label from the box, and each of its
// boxes its number from the child's prefix, down through every level; each
// page is visited once.
void RelabelChildPages(ObjectId box);

// Command 10003 Renumber Box on an activity box: the top box is edited as
// text (renaming its page), any other opens dialog 505. 1.
int16_t RenumberBox(ObjectId box);
// The three choices of dialog 505, acting on the current page.
void ChangeBoxNumber(ObjectId box, int16_t n);
void SwapBoxNumber(ObjectId box, int16_t n);
void RenumberBoxesLeftToRight();

// ---- refine ----

// The BeforeRefine hook: clears the child page of the box down to its
// boxes, labels and attach points and lists its boxes for renumbering. 1.
int16_t HandleBeforeRefine(ObjectId box);
// The deferred job after Refine (and after a paste): numbers the listed
// boxes on their new page in the command's undo step. 1.
int16_t RenumberRefinedBoxes();

// ---- detail reference labels ----

// Option 44: 0 none, 1 page number, 2 node number, 3 C-number.
int16_t GetDetailReferenceStyle();
// Creates, updates or deletes the box's reference label for that style.
void UpdateBoxReferenceLabel(ObjectId box, int16_t style);
// Every activity box on the pages numbered below 10000, in the current
// style, each page once.
void RefreshReferenceLabels();
// Deletes the box's reference label, inside the current undo step.
void DeleteBoxReferenceLabel(ObjectId box);
// The parent box of the page refreshes its label when the style shows
// what changed: the page number (style 1), the node label (2, or 0 to
// remove a stale label), the C-number (3).
void RefreshParentReferenceForPageNumber(ObjectId page);
void RefreshParentReferenceForNodeLabel(ObjectId page);
void RefreshParentReferenceForCNumber(ObjectId page);

}  // namespace idef0
