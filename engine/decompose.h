// Decomposing: a node becomes a coarse node whose detail lies on a new
// subpage. The chosen nodes move there with the connectors among them; the
// connectors that crossed the detail's boundary are drawn on the parent
// page as coarse arrows to the coarse node and on the subpage as port
// arrows from port nodes standing for the objects outside.
//
// A decomposition is all or nothing: a failure or a veto at any step puts
// the object store back as it was when it began (its message stays shown).
#pragma once

#include <cstdint>

#include "store/object_fields.h"
#include "store/store_types.h"

namespace engine {

// MorphCode bits: the subpage takes the default page geometry; an ellipse
// or wedge node gives an elliptic subpage.
constexpr int32_t kMorphDefaultGeometry = 4;
constexpr int32_t kMorphEllipticPage = 8;

// Moves the count nodes (none: the node alone is decomposed) into a new
// subpage of the node; node 0 lets the user place a new one first. The
// subpage, or 0.
store::ObjectId DecomposeIntoSubpage(store::ObjectId page, int16_t count,
                                     const store::ObjectId* nodes, store::ObjectId node);
// A new page named "subpage" refining the node: its look from the node, its
// geometry the default page's (kMorphDefaultGeometry) or the node's shape
// scaled up to it, the node made coarse. 1 with the page in subpage, or 0
// (nothing made) when the node is no valid object or the page cannot be
// made.
int16_t CreateSubpage(store::ObjectId page, int32_t morphCode, store::ObjectId node,
                      store::ObjectId* subpage);
// For each boundary connector a copy on the subpage running from its port
// node to its inner end (heads turned round for a connector that left the
// set), the original hidden and cross-linked or, without cross connectors,
// deleted. 1, or 0 when a copy cannot be made.
int16_t CreatePortArrows(store::ObjectId subpage, int16_t count, const store::ObjectId* boundary,
                         const store::ObjectId* portNodes, const store::ObjectId* directions,
                         const store::ObjectId* innerEnds);
// 0 when a connector between two of the nodes has the reference node as an
// end object, else 1 (also when the page's connectors cannot be sorted).
int16_t HasArrowToReferenceNode(store::ObjectId page, store::ObjectId node,
                                const store::ObjectId* nodes, int16_t count);
// Whether each object's field equals the value; 0 as soon as that truth
// equals expected, else 1 (expected 1: no object has the value; 0: all do).
// Objects the field does not apply to (a refinement, attachment, rep or
// owner on a node without that state) are passed over.
int16_t AllObjectsMatchField(int16_t count, const store::ObjectId* objects, store::ObjectField field,
                             int32_t value, int16_t expected);

}  // namespace engine
