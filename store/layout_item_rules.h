// The per-item rules of the byte-order conversion of the method layer's
// attribute items: which layout each tag's data takes (with a few rules by
// size, object and file version), and the glossary item's own program.
#pragma once

#include <cstdint>
#include <vector>

#include "store/layout_glossary.h"
#include "store/store_types.h"

namespace store {

constexpr AttributeTag kTagGlossary = 63511;
constexpr AttributeTag kTagMethodVersion = 63507;
constexpr AttributeTag kTagArrowNetwork = 63499;
constexpr AttributeTag kTagActivityDuration = 63521;

// The visitor the method layer installs with SetAttributeItemVisitor:
// converts one item of an object read from a file of the other order.
// firstPage and version are those of the file being read. Always 1.
int16_t convert_object_property(ObjectId object, AttributeTag tag, int32_t firstPage,
                                int32_t version);
// Arms the visitor before an open or insert: its next call checks the
// orders and removes itself when they are equal.
void ArmObjectPropertyConversion();

// Converts the object's glossary item in place; 0 (and the item left as it
// was) when it does not have the glossary's structure.
int16_t ConvertGlossaryItem(ObjectId object);

// "Error converting obj %ld, type %X.  Diagram may not be useable." with
// the id and tag.
void ReportConversionError(ObjectId object, AttributeTag tag);

}  // namespace store
