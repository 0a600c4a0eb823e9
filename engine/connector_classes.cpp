/*
 * Sorts connectors by how many of their two ends a set of nodes holds, in one walk over the
 * connector header's children. The node ids are copied and sorted first, and the ends are then
 * looked up by binary search. ConnectorClasses lends the walk its five output lists: the first
 * Classify takes them from the pool, later calls refill the same lists, and the destructor returns
 * them.
 */
#include "engine/connector_classes.h"

#include <algorithm>
#include <vector>

#include "engine/object_paths.h"
#include "store/id_lists.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

int16_t ClassifyConnectors(ObjectId connectorHeader, int32_t count, const ObjectId* nodes,
                           int16_t* innerCount, ObjectId* inner, int16_t* boundaryCount,
                           ObjectId* boundary, ObjectId* directions, ObjectId* outerEnds,
                           ObjectId* innerEnds, int16_t hiddenAsInner) {
  *innerCount = 0;
  *boundaryCount = 0;
  if (!connectorHeader) return 1;
  // Sorted once, so each end is found in log time and a page of many
  // connectors is classified in one linear pass.
  std::vector<ObjectId> set(nodes, nodes + std::max<int32_t>(count, 0));
  std::sort(set.begin(), set.end());
  auto listed = [&set](ObjectId id) {
    return id != 0 && std::binary_search(set.begin(), set.end(), id);
  };
  auto inSet = [&listed](ObjectId end) { return listed(end) || listed(GetEnclosingNode(end)); };
  const int16_t capacity = store::kScratchListCapacity;
  // A sound sibling chain cannot be longer than the object table, so this bound ends the walk even
  // if the links form a loop.
  const uint32_t limit = store::GetObjectTableCapacity();
  uint32_t steps = 0;
  for (ObjectId c = store::GetFirstChild(connectorHeader); c && steps < limit;
       c = store::GetNextSibling(c), ++steps) {
    if (!store::IsConnector(c)) continue;
    const ObjectId source = static_cast<ObjectId>(store::GetObjectField(c, ObjectField::SourceEnd));
    const ObjectId destination =
        static_cast<ObjectId>(store::GetObjectField(c, ObjectField::DestinationEnd));
    const bool s = inSet(source), d = inSet(destination);
    // A connector with neither end listed is dropped before the hidden test, so hiddenAsInner
    // cannot bring in an unrelated one.
    if (!s && !d) continue;
    const bool hidden =
        (static_cast<uint32_t>(store::GetObjectField(c, ObjectField::Flags)) & store::ObjectFlag::INVISIBLE) != 0;
    if ((s && d) || (hiddenAsInner && hidden)) {
      if (*innerCount >= capacity) return 0;
      inner[(*innerCount)++] = c;
      continue;
    }
    if (*boundaryCount >= capacity) return 0;
    // With nodes {5}, a connector from 5 to 9 is stored as direction 1, outer end 9, inner end 5;
    // one from 9 to 5 differs only in its direction, 0.
    const int16_t i = (*boundaryCount)++;
    boundary[i] = c;
    directions[i] = s ? 1 : 0;
    outerEnds[i] = s ? destination : source;
    innerEnds[i] = s ? source : destination;
  }
  return 1;
}

ConnectorClasses::~ConnectorClasses() {
  for (ObjectId* list : {inner, boundary, directions, outerEnds, innerEnds})
    if (list) store::ReturnScratchList(list);
}

int16_t ConnectorClasses::Take() {
  ObjectId** lists[] = {&inner, &boundary, &directions, &outerEnds, &innerEnds};
  for (ObjectId** list : lists) {
    if (*list) continue;
    *list = store::GetScratchList();
    if (!*list) {
      // All or nothing: the lists taken so far go back, which lets Classify test inner alone.
      for (ObjectId** taken : lists) {
        if (*taken) store::ReturnScratchList(*taken);
        *taken = nullptr;
      }
      return 0;
    }
  }
  return 1;
}

int16_t ConnectorClasses::Classify(ObjectId connectorHeader, int32_t count, const ObjectId* nodes,
                                   int16_t hiddenAsInner) {
  if (!inner && !Take()) return 0;
  return ClassifyConnectors(connectorHeader, count, nodes, &innerCount, inner, &boundaryCount,
                            boundary, directions, outerEnds, innerEnds, hiddenAsInner);
}

}  // namespace engine
