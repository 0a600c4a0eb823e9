// Small operations the method layer and the modelling code share: the
// visitor over the objects of a scope (the selection, the current page or
// the whole model), the rep id of ports and arrows and the page that holds
// an object.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

// A visitor's callback: the object and the caller's context.
using ObjectVisitor = int16_t (*)(store::ObjectId object, void* context);

// Scopes of ForEachObjectInScope.
constexpr int16_t kScopeSelection = 0;  // the selection, or the current object alone
constexpr int16_t kScopePage = 1;       // the current page
constexpr int16_t kScopeModel = 2;      // every page numbered below 10000

// Kind mask bits of ForEachObjectInScope; 15 is "everything".
constexpr uint16_t kVisitPages = 2;
constexpr uint16_t kVisitNodes = 4;
constexpr uint16_t kVisitConnectors = 8;
constexpr uint16_t kVisitRegions = 16;
constexpr uint16_t kVisitAll = 15;

// Every selected object, or the current object alone when nothing is
// selected; the last callback result, 0 when there is neither.
int16_t ForEachSelected(ObjectVisitor callback, void* context);
// Every object in the object's own sub-object list, depth first, each
// before its own parts.
void VisitSubObjects(store::ObjectId object, ObjectVisitor callback, void* context);
// Visits the objects of the scope that the kind mask and method code
// (0: any node) admit; in the page scopes master and palette pages (numbered
// 10000 and up) are left out and each page is visited itself, then its
// nodes, then its connectors. The last callback result.
int16_t ForEachObjectInScope(int16_t scope, uint16_t kindMask, int32_t code,
                             ObjectVisitor callback, void* context);

// The object a port node stands for, or the crep link of a connector; 0
// when none.
store::ObjectId ReadRepId(store::ObjectId object);
// The page holding the object's owning node.
store::ObjectId GetObjectPage(store::ObjectId object);

}  // namespace method
