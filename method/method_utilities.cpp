#include "method/method_utilities.h"

#include <vector>

#include "engine/selection_state.h"
#include "method/method_codes.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace method {

namespace {

constexpr int16_t kFirstMasterPageNumber = 10000;

// The members of a list head, copied first so that a callback may relink or
// delete the object it is given.
std::vector<store::ObjectId> Members(store::ObjectId head) {
  std::vector<store::ObjectId> out;
  if (head == 0) return out;
  uint32_t steps = store::GetObjectTableCapacity();
  for (store::ObjectId o = store::GetFirstChild(head); o != 0 && steps-- > 0; o = store::GetNextSibling(o))
    out.push_back(o);
  return out;
}

struct ScopeWalk {
  uint16_t mask;
  int32_t code;
  ObjectVisitor callback;
  void* context;
  int16_t result = 0;

  void Call(store::ObjectId object) { result = callback(object, context); }
  bool CodeMatches(store::ObjectId node) const { return code == 0 || GetMethodObjectCode(node) == code; }
  void VisitParts(store::ObjectId object) {
    for (store::ObjectId part : Members(store::GetFirstChild(object))) Visit(part);
  }

  void Visit(store::ObjectId object) {
    const int32_t kind = store::GetObjectKind(object);
    if (mask == kVisitAll) {
      if (kind != store::ObjectKind::Node || CodeMatches(object)) Call(object);
      if (kind != store::ObjectKind::Page) VisitParts(object);
      return;
    }
    const bool withRegions = (mask & kVisitRegions) != 0;
    // A mask of regions alone still goes through nodes and connectors to
    // reach the regions among their parts.
    const bool regionsOnly = mask == kVisitRegions;
    switch (kind) {
      case store::ObjectKind::Page:
        if (mask & kVisitPages) Call(object);
        break;
      case store::ObjectKind::Node:
        if ((mask & kVisitNodes) && CodeMatches(object)) Call(object);
        if (((mask & kVisitNodes) && withRegions) || regionsOnly) VisitParts(object);
        break;
      case store::ObjectKind::Connector:
        if (mask & kVisitConnectors) Call(object);
        if (((mask & kVisitConnectors) && withRegions) || regionsOnly) VisitParts(object);
        break;
      case store::ObjectKind::Region:
        if (withRegions) {
          Call(object);
          VisitParts(object);
        }
        break;
      default:
        break;
    }
  }

  void VisitPage(store::ObjectId page) {
    if (page == 0 || store::GetObjectField(page, store::ObjectField::PageNumber) >= kFirstMasterPageNumber)
      return;
    Visit(page);
    for (store::ObjectId node : Members(store::GetNodeHeader(page))) Visit(node);
    for (store::ObjectId connector : Members(store::GetConnectorHeader(page))) Visit(connector);
  }
};

int16_t VisitInWalk(store::ObjectId object, void* context) {
  auto* walk = static_cast<ScopeWalk*>(context);
  walk->Visit(object);
  return walk->result;
}

}  // namespace

int16_t ForEachSelected(ObjectVisitor callback, void* context) {
  const int16_t count = engine::GetSelectionCount();
  if (count > 0) {
    const store::ObjectId* list = engine::GetSelectionList();
    std::vector<store::ObjectId> selected(list, list + count);
    int16_t result = 0;
    for (store::ObjectId object : selected) result = callback(object, context);
    return result;
  }
  if (store::ObjectId current = engine::GetCurrentObject()) return callback(current, context);
  return 0;
}

void VisitSubObjects(store::ObjectId object, ObjectVisitor callback, void* context) {
  ScopeWalk walk{kVisitAll, 0, callback, context};
  walk.VisitParts(object);
}

int16_t ForEachObjectInScope(int16_t scope, uint16_t kindMask, int32_t code, ObjectVisitor callback,
                             void* context) {
  ScopeWalk walk{kindMask, code, callback, context};
  switch (scope) {
    case kScopeSelection:
      ForEachSelected(VisitInWalk, &walk);
      break;
    case kScopePage:
      walk.VisitPage(engine::GetCurrentPage());
      break;
    case kScopeModel:
      for (store::ObjectId page : Members(store::GetPageListHeader(1))) walk.VisitPage(page);
      break;
    default:
      break;
  }
  return walk.result;
}

store::ObjectId ReadRepId(store::ObjectId object) {
  if (store::IsConnector(object))
    return static_cast<store::ObjectId>(store::GetObjectField(object, store::ObjectField::CRepId));
  return store::GetPortNodeRepId(object);
}

store::ObjectId GetObjectPage(store::ObjectId object) { return store::GetPageOfObject(object); }

}  // namespace method
