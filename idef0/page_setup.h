// The IDEF0 page set-up: where the model's pages stand in the hierarchy.
#pragma once

#include "store/store_types.h"

namespace idef0 {

// The model's top page: the first page without a parent box whose node
// label begins with 'A' or 'B'; 0 when the model has none.
store::ObjectId FindTopDiagramPage();

}  // namespace idef0
