/*
 * Builds the number, name and one-line description that reports print for a drawing object, with
 * two local helpers feeding both entry points so that a box's number and text read alike in
 * either.
 */
#include "idef0/activity_boxes.h"
#include "exchange/idef0_reports.h"

#include "idef0/activity_boxes.h"
#include "idef0/icom_codes.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "store/engine_interface.h"
#include "store/object_table.h"

namespace exchange {

namespace {

constexpr uint16_t kNotNamed = 64008;

// At most 47 characters: what the number label's buffer holds.
std::string BoxNumberText(ObjectId box) {
  char number[idef0::kBoxNumberTextCapacity];
  idef0::GetBoxNumberText(box, number);
  return number;
}

std::string TextLine(ObjectId object) {
  std::string line;
  method::GetObjectTextLine(object, &line);
  return line;
}

}  // namespace

void GetBoxNumberAndName(ObjectId box, std::string* name, std::string* number) {
  *number = BoxNumberText(box);
  *name = TextLine(box);
  // The placeholder replaces an empty text only; the number stays as it was read.
  if (name->empty()) {
    const char* none = api::GetStringResource(kNotNamed);
    *name = none ? none : "";
  }
}

void DescribeReportObject(ObjectId object, std::string* out) {
  // Tested before the node case, since a box is a node too and would otherwise be described by a
  // code label or its plain text.
  if (method::IsActivityBox(object)) {
    *out = "[" + BoxNumberText(object) + "] " + TextLine(object);
    return;
  }
  if (api::QueryObjectKind(object) == store::ObjectKind::Node) {
    if (const ObjectId code = idef0::GetIcomCodeLabel(object)) {
      *out = "{" + TextLine(object) + "} " + TextLine(code);
      return;
    }
  }
  *out = TextLine(object);
}

}  // namespace exchange
