/*
 * Tells IDEF1X objects apart by first checking the engine's object kind and then the mark that
 * kind carries: a method code on nodes, a region id on regions, a stored item on connectors. The
 * helpers turn a wrong kind or a missing mark into a value that no test accepts, so the public
 * tests can take any object. IsIdef1xObject joins them all.
 */
#include "idef1x/object_kinds.h"

#include "method/method_codes.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"

namespace idef1x {

namespace {

int32_t NodeCode(ObjectId object) {
  // The -1 for a non-node equals none of the codes compared below.
  return api::QueryObjectKind(object) == store::ObjectKind::Node ? method::GetMethodObjectCode(object) : -1;
}

uint32_t RegionCode(ObjectId object) {
  uint32_t code = 0;
  if (api::QueryObjectKind(object) != store::ObjectKind::Region) return 0;
  return api::GetRegionId(object, &code) ? code : 0;
}

}  // namespace

int32_t GetArrowRelationshipCode(ObjectId arrow) {
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return 0;
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(arrow, kItemRelationshipCode, &length) || length != sizeof(int32_t)) return 0;
  int32_t code = 0;
  // A failed read gives 0, the same answer as for a plain arrow.
  return store::GetAttributeItem(arrow, kItemRelationshipCode, &code, sizeof code) ? code : 0;
}

int16_t IsEntity(ObjectId object) {
  const int32_t code = NodeCode(object);
  return code == method::kCodeEntityBox || code == method::kCodeEntityBoxSecond;
}

int16_t IsCategorySymbol(ObjectId object) {
  const int32_t code = NodeCode(object);
  return code == method::kCodeCategorySymbol || code == method::kCodeCategorySymbolSecond;
}

int16_t IsRelationshipMarker(ObjectId object) {
  const int32_t code = NodeCode(object);
  return code == method::kCodeRelationshipMarker || code == method::kCodeDiscriminatorMarker;
}

int16_t IsRelationshipLine(ObjectId object) {
  const int32_t code = GetArrowRelationshipCode(object);
  // The five codes are consecutive, so two comparisons cover 100 to 104, and the 0 of a
  // non-connector fails the first.
  return code >= kRelationshipIdentifying && code <= kRelationshipToCategoryEntity;
}

int16_t IsIdef1xAnnotation(ObjectId object) {
  const uint32_t code = RegionCode(object);
  return code == method::kRegionCardinality || code == method::kRegionEntityName ||
         code == method::kRegionDivider;
}

int16_t IsIdef1xObject(ObjectId object) {
  return IsIdef1xAnnotation(object) || IsEntity(object) || IsCategorySymbol(object) ||
         IsRelationshipMarker(object) || IsRelationshipLine(object);
}

}  // namespace idef1x
