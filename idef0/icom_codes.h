// ICOM lists and codes: the arrows at a box by side, numbered I1, C2...,
// and the code labels of boundary port nodes; two small entity-box
// operations live beside them.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// One ICOM of a box: 20 bytes, as the writers and reports read them.
struct IcomEntry {
  ObjectId portNode;  // the node on the box's child page for it, 0 when none
  ObjectId farObject; // from sides: the object at the arrow's other end;
                      // from the child page: the port node's rep id
  ObjectId port;      // the port on the box: its position gives letter and order
  ObjectId arrow;     // the arrow on the box's page
  char code[4];       // letter and number, zero-terminated (C1, I12, O99)
};
static_assert(sizeof(IcomEntry) == 20);

// The empty item that marks a child port node showing an ICOM code label.
constexpr store::AttributeTag kItemIcomCodeMark = 63496;
// The capacity GetIcomCodeText needs: 63 characters and the end mark.
constexpr int kIcomCodeTextSize = 64;

// The box's ICOMs, from its sides (fromSides set) or from its child page's
// port nodes, sorted C, I, M, O and numbered along each side: a new far
// buffer of count rows (FreeFarBuffer). 0 and count 0 when there is nothing
// to list or no memory.
IcomEntry* ListIcoms(ObjectId box, int16_t* count, int16_t fromSides);
// Sorts n rows of one letter by their port's position along the side (x
// for C and M, y for I and O; equal positions keep their order) and writes
// the numbers 1, 2, ... after the letter (99 for every row past the 99th).
void NumberIcomGroup(IcomEntry* rows, int16_t n);
// The letter of the box side nearest the point ("C" top, "I" left, "M"
// bottom, "O" right), zero-terminated into out (2 bytes).
void GetIcomLetter(FixedCoord x, FixedCoord y, ObjectId box, char* out);

// Nonzero when the port node carries the ICOM code mark.
int16_t HasIcomCode(ObjectId portNode);
// When the node is marked: 1 and the first line of its code label's text
// (line breaks as blanks, at most 63 characters; empty without a label)
// into out, which holds kIcomCodeTextSize bytes. Else 0 and out untouched.
int16_t GetIcomCodeText(ObjectId portNode, char* out);
// The port node's ICOM code label (region 109); 0 when it has none.
ObjectId GetIcomCodeLabel(ObjectId portNode);
// Gives the node's code label the text, or makes the label on the page at
// the node's centre, sized for the text, as region 109 of the node. The
// label, 0 when it could not be made.
ObjectId SetIcomCodeLabel(ObjectId portNode, ObjectId page, const char* text);
// When the node has a code label: its text becomes the text and follows
// along its text links, or the label is deleted for an empty text. The
// label, 0 when there is none (or it was deleted).
ObjectId UpdateIcomCodeLabel(ObjectId portNode, const char* text);

// Resizes an entity box, keeping its top-left corner while the IDEF1X code
// asks for anchored resizing; with IniNoAutoEntitySize set only while a new
// entity is being defined.
void ResizeEntityBox(ObjectId entity, FixedCoord width, FixedCoord height);
// A box placed by Place Boxes becomes an IDEF1 entity on IDEF1 pages and
// is defined as an IDEF1X entity on IDEF1X pages; nothing otherwise.
void DefinePlacedBox(ObjectId box);

}  // namespace idef0
