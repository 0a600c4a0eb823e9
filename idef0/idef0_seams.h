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

// ---- events ----

// The deferred re-route queue's job (the first deferred job): re-routes the
// queued networks; the least body discards the queue and schedules the next
// job.
int16_t RunRerouteQueueJob();
// Queues the rebuild of the networks of the object's arrows.
void QueueNetworkRebuild(ObjectId object);
// Connects a new arrow drawn from the down point to the up point (points in
// FixedCoord): ports, direction, network.
void ConnectArrow(ObjectId arrow, FixedCoord down_x, FixedCoord down_y, FixedCoord up_x,
                  FixedCoord up_y);
// Re-routes the arrows of a moved node.
void RerouteArrowsOfNode(ObjectId node);
// Snaps a port onto the side of its box nearest its centre.
void SnapPortToSide(ObjectId port);
// Re-routes the arrows at a port.
void RerouteArrowsAtPort(ObjectId port);
// Lets a port node take over the arrows dropped on it; 1 when it did.
int16_t MergeArrowsIntoPortNode(ObjectId arrow, int16_t end_flag, ObjectId port,
                                ObjectId dropped_object);
// In IDEF1X the port moves to the entity's name label; the object to use.
ObjectId RedirectEndToEntityLabel(ObjectId dropped_object);
// Whether the arrow's ends obey the method's grammar; 1 for now.
int16_t IsValidArrow(ObjectId arrow);
// Spreads the ports of one side of a box evenly.
void SpreadPortsOnSide(ObjectId box, int16_t side);
// Puts the arrow's end port at the point.
void SnapArrowEndPort(ObjectId arrow, int16_t end_flag, FixedCoord x, FixedCoord y);
// Brings the ICOMs of the owner's decomposition in step with the arrow.
void SyncIcomsForArrow(ObjectId owner, ObjectId other_end, ObjectId arrow, int16_t add);
// The arrows of the arrow's network; the least body gives the arrow alone.
int16_t LoadNetworkMembers(ObjectId arrow, ObjectId* members, int16_t capacity);
// Whether the arrow's end has a tunnel.
int16_t ArrowHasTunnel(ObjectId arrow, int16_t end_flag);
// Adds the tunnel at the arrow's end, or takes it off; the tunnel taken
// off (for the caller to delete), else 0.
ObjectId ToggleArrowTunnel(ObjectId arrow, int16_t end_flag);
// Turns the box the armed box tool just made into an activity box (or an
// entity on an IDEF1X page) with its number.
void OnBoxToolCreated();
// The ICOM code of a port node ("I1", "C2", ...); 0 (buffer empty) when none.
int16_t GetIcomCode(ObjectId node, char* buffer, int16_t capacity);
// The arrow a label is attached to; 0 when it is free.
ObjectId GetLabelAnchor(ObjectId label);
// Re-shapes the squiggle between the label and its anchor.
void ShapeSquiggle(ObjectId label);
// 1 for a squiggle line of an arrow label.
int16_t IsSquiggleLine(ObjectId object);
// Carries the object's text along its text links (mode 3: both ways).
void PropagateText(ObjectId object, int16_t mode);
// Brings the object's glossary entry in step with its text.
void SyncObjectGlossaryEntry(ObjectId object);
// The page's arrow curvature in whole points; the least body keeps the
// connector defaults' present value.
int32_t GetPageArrowCurvature(ObjectId page);
// Offers an IDEF0 page just read to the Load Page As dialog.
void LoadPageAs(ObjectId page);
// Merges the page's glossary item into the model glossary; re-maps links.
void MergeGlossaryItem(ObjectId page);
void RemapGlossaryLinks();
// Forgets the kept id table.
void ReleaseIdMap();
// The node a deleted page refined loses its detail reference label.
void DeleteBoxReferenceLabel(ObjectId node);
// Numbers the boxes of the method settings' refine list (a deferred job,
// also the job of Refine); the least body empties the list and schedules
// the next job.
int16_t RenumberRefinedBoxes();
// Brings the dictionary links of the page's and its descendants' objects
// in step after a read.
void UpdateInsertedDictionaryLinks(ObjectId page);

}  // namespace idef0
