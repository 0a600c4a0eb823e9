#include "idef0/glossary_links.h"

#include "idef1x/object_kinds.h"
#include "method/method_codes.h"
#include "store/engine_interface.h"
#include "store/object_table.h"

namespace idef0 {

int32_t GetObjectGlossaryType(store::ObjectId object) {
  switch (api::QueryObjectKind(object)) {
    case store::ObjectKind::Node:
      switch (method::GetMethodObjectCode(object)) {
        case method::kCodeActivityBox: return kGlossaryActivity;
        case method::kCodeLabelNode: return kGlossaryIcom;
        case method::kCodeEntityBox:
        case method::kCodeEntityBoxSecond:
        case method::kCodeCategorySymbol:
        case method::kCodeCategorySymbolSecond: return kGlossaryEntity;
        case method::kCodeRelationshipMarker: return kGlossaryRelationship;
        default: return kGlossaryNone;
      }
    case store::ObjectKind::Connector: {
      const int32_t code = idef1x::GetArrowRelationshipCode(object);
      return code >= idef1x::kRelationshipIdentifying && code <= idef1x::kRelationshipNonSpecific
                 ? kGlossaryRelationship
                 : kGlossaryIcom;
    }
    case store::ObjectKind::Region: {
      uint32_t code = 0;
      if (!api::GetRegionId(object, &code)) return kGlossaryNone;
      if (code == method::kRegionEntityName) return kGlossaryEntity;
      if (code == method::kRegionIcomCode) return kGlossaryIcom;
      return kGlossaryNone;
    }
    default: return kGlossaryNone;
  }
}

}  // namespace idef0
