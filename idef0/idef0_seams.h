// What the method layer calls of the IDEF0 code that is not built yet:
// ports and arrow routing, networks, labels and squiggles, tunnels, the
// master page, box numbering, decomposition sync, restructuring, the node
// tree, the glossary and costing commands. Each keeps today's program
// working with the least body; its owner replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// ---- master page ----

// Re-establishes the diagram's master page and drawing area after an open
// (also the start-up task); ends by scheduling the deferred task.
int16_t ReloadMasterPage();

// ---- ports and arrow routing ----

// Re-routes the arrows attached to the object (all ends, or only those
// whose far end moved more than the tolerance in points).
void RerouteAttachedArrows(ObjectId object, int16_t all, int16_t tolerance);

// ---- hooks ----

// Sets up the page the New or New Page command made in the chosen page
// format (3 IDEF0 context, 4 IDEF0 leaf, 5 FEO, 6 Text, 7 Master, 8 IDEF1X,
// 9 Palette, 14-16 the generated pages). For now it only gives the page its
// node label ("A-0", the typed leaf number or the page-type word) and has
// the menus follow it at the next tick. 1 when the page was set up.
int16_t SetUpNewPage(int16_t format);
// Labels, numbers and links the child page Decompose made; nothing for now.
void SetUpChildPage();
// Fits the diagram form's drawing area to the master page (or the page);
// nothing for now.
void FitDrawingAreaToMasterPage(ObjectId page);
// Re-fits a port node to its text keeping its arrows; nothing for now.
void FitBoxToTextKeepingArrows(ObjectId node);
// Makes the box's detail reference label follow the style; nothing for now.
void UpdateBoxReferenceLabel(ObjectId box, int16_t style);
// Reads the glossary item of the diagram object after an open; nothing for
// now.
void LoadGlossaryItem();
// The model's top page: the first page without a parent box whose node
// label begins with 'A' or 'B'; 0 when the model has none.
ObjectId FindTopDiagramPage();
// The relationship code of an IDEF1X line (item 63513, 32 bits); 0 when it
// has none.
int32_t GetArrowRelationshipCode(ObjectId arrow);
// The glossary entry dialog of the object; 1 when it ran, 0 for now.
int16_t EditGlossaryEntry(ObjectId object);

}  // namespace idef0
