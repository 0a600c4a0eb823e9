// What the IDEF0 reports and the node-tree export say of a box or an arrow
// end: a box's number and name, and the one-line description of an object.
#pragma once

#include <string>

#include "store/store_types.h"

namespace exchange {

using store::ObjectId;

// The box's number text (at most 47 characters) and its text (at most 63
// characters, line breaks as blanks, "(Not Named)" when it has none).
void GetBoxNumberAndName(ObjectId box, std::string* name, std::string* number);

// An object as the reports describe it: "[number] text" for an activity
// box, "{text} code" for another node with an ICOM code label, else its
// text; each text at most 63 characters with line breaks as blanks.
void DescribeReportObject(ObjectId object, std::string* out);

}  // namespace exchange
