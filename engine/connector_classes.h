// Sorting a page's connectors against a set of nodes: those with both ends
// in the set move with it, those with one end must have that end re-routed.
// Moves, duplicates, transfers, resizes and attribute changes all start from
// this classification.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Classifies every connector of the connector header against the listed
// nodes. An end lies in the set when its end object, or the node that
// encloses it, is listed. Inner connectors (both ends in the set) go to
// inner; boundary connectors (exactly one end) go to boundary, with at the
// same index their direction (1 when the source lies in the set, 0 when the
// destination does), their end object outside and their end object inside.
// With hiddenAsInner a boundary connector carrying INVISIBLE counts as
// inner. The lists are scratch lists (capacity 200); 0 when one would pass
// that (the counts then say how far the classification came).
int16_t ClassifyConnectors(store::ObjectId connectorHeader, int32_t count,
                           const store::ObjectId* nodes, int16_t* innerCount,
                           store::ObjectId* inner, int16_t* boundaryCount,
                           store::ObjectId* boundary, store::ObjectId* directions,
                           store::ObjectId* outerEnds, store::ObjectId* innerEnds,
                           int16_t hiddenAsInner);

// The five scratch lists a classification fills, taken from the pool and
// given back when the holder goes.
struct ConnectorClasses {
  store::ObjectId* inner = nullptr;
  store::ObjectId* boundary = nullptr;
  store::ObjectId* directions = nullptr;
  store::ObjectId* outerEnds = nullptr;
  store::ObjectId* innerEnds = nullptr;
  int16_t innerCount = 0;
  int16_t boundaryCount = 0;

  ConnectorClasses() = default;
  ConnectorClasses(const ConnectorClasses&) = delete;
  ConnectorClasses& operator=(const ConnectorClasses&) = delete;
  ~ConnectorClasses();
  // Takes the five lists; 0 when the pool cannot give them (none is kept).
  int16_t Take();
  // ClassifyConnectors into the lists; 0 when a list would overflow.
  int16_t Classify(store::ObjectId connectorHeader, int32_t count, const store::ObjectId* nodes,
                   int16_t hiddenAsInner);
};

}  // namespace engine
