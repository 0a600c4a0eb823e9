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

// ---- install ----

// The BeforeRefine hook: a box is about to be refined; 1 lets it go on.
int16_t HandleBeforeRefine(ObjectId node);
// The OnVertexMoved and OnSegmentVertexMoved hooks: a dragged vertex of an
// arrow before and after the drag, for the shared-vertex following.
int16_t OnVertexMoved(int16_t vertex, FixedCoord* point);
int16_t OnSegmentVertexMoved(int16_t vertex, FixedCoord* point);
// The AdjustConnectorRoute hook: the arrow's network follows its new route.
int16_t AdjustArrowRoute(ObjectId arrow, int16_t* count, FixedCoord* points);
// The AfterObjectsRead hook: keeps the read's id map for the remapping of
// inserted pages; 1 lets the reader free it.
int16_t KeepIdMap(store::DataHandle oldIds, store::DataHandle newIds, int32_t count);
// The text-variable hooks: a frame variable's value and picture.
int16_t ResolveMethodVariable(ObjectId page, char* buffer, const store::Rect* rect);
int16_t DrawMethodVariablePicture(ObjectId page, const char* name, const store::Rect* rect);
// The AfterCloseDiagram hook: the glossary store of the closed diagram goes.
int16_t FreeGlossaryStore();

// Places n activity boxes evenly on the current page: 1, 0 when the
// maximum number of boxes would be exceeded.
int16_t PlaceBoxes(int16_t count);
// Asks for the number of boxes and places them.
int16_t PromptPlaceBoxes();

// The IDEF0 commands of the method menus; each acts on the current page or
// on the object that was current when the command came in.
int16_t RenumberBox(ObjectId box);
int16_t CreateParent();
int16_t RunArrowCurvatureDialog();
int16_t BranchCommand();
int16_t JoinCommand();
int16_t LinkArrowsCommand();
int16_t TunnelCommand(ObjectId object);
int16_t AttachLabelCommand(ObjectId object);
int16_t RaiseLabel();
int16_t BuildNodeTree();
int16_t EditGlossaryEntry(ObjectId object);
int16_t RunGlossaryBrowser();
int16_t RunCostInformation(ObjectId object);
int16_t RunActivityCenters();
int16_t ComputeCostRollUps();
int16_t PushDown();
int16_t UpdateCNumber(ObjectId page);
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

}  // namespace idef0
