// What the method layer calls of the IDEF0 code that is not built yet:
// ports and arrow routing, networks, labels and squiggles, tunnels, the
// master page, box numbering, decomposition sync, restructuring, the node
// tree, the glossary and costing commands. Each keeps today's program
// working with the least body; its owner replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"
#include <cstddef>
#include <string>

// The owners of names that move out of this file as they are built.
#include "idef0/activity_boxes.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "idef0/icom_codes.h"
#include "idef0/page_setup.h"
#include "idef0/ports.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// ---- ports and arrow routing ----

// Re-routes the arrows attached to the object (all ends, or only those
// whose far end moved more than the tolerance in points).
void RerouteAttachedArrows(ObjectId object, int16_t all, int16_t tolerance);

// ---- install ----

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

// The IDEF0 commands of the method menus; each acts on the current page or
// on the object that was current when the command came in.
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
// ---- rules ----

// Ports: when no connector is attached to the port any more, re-spaces its
// side, detaches the labels of a network rooted there and deletes it;
// nothing for now.
void DeletePortIfUnused(ObjectId port);
// Connects a placed connector as a new arrow with no points; 1.
// start and end are x, y pairs in FixedCoord; null for an arrow connected
// with no points (a pasted one).
int16_t ConnectArrow(ObjectId arrow, const FixedCoord* start, const FixedCoord* end);

// Networks: takes an arrow out of its network; nothing for now.
void RemoveArrowFromNetwork(ObjectId arrow, int16_t with_link);
// The root of the network of the end point and the arrows; the end point
// itself for now.
ObjectId FindArrowNetworkRoot(ObjectId end_point, int16_t count, const ObjectId* arrows);
// 1 when the arrow became a member of the network; 0 for now.
int16_t AddArrowToNetwork(ObjectId end_point, ObjectId arrow, ObjectId connected);
// Places the attach point on the network of the arrows; the segment found,
// 0 (none) for now.
int16_t ReattachLabelToNetwork(ObjectId attach_point, const ObjectId* arrows, int16_t count);

// Labels: 1 when the line is a squiggle, its label then detached (for now
// only the answer).
int16_t DetachSquiggleLabel(ObjectId line);
// Detaches the labels and attach points of the page whose network root lies
// on another page; nothing for now.
void CleanUpPastedLabels(ObjectId page);

// Decomposition sync: hands the child port of a deleted arrow's ends to
// the ports' other arrows; nothing for now.
void RepointChildPorts(ObjectId arrow);
// Clears the object's master and removes it from that master's copies;
// nothing for now.
void UnlinkFromMaster(ObjectId object);
// Brings the box's decomposition in step for the arrow; nothing for now.
void SyncIcomsForArrow(ObjectId box, ObjectId other_end, ObjectId arrow, int16_t adding);
// 1 when something was synchronised; 0 for now.
int16_t SyncChildPorts(ObjectId child, ObjectId box, ObjectId other_end, ObjectId arrow,
                       int16_t adding, int16_t full);

// Glossary: deletes the entry (nothing for now); deletes the object's
// entry (nothing for now); brings the object's entry in line with its name
// (nothing for now).
void DeleteGlossaryEntry(uint32_t entry);
void DeleteObjectGlossaryEntry(ObjectId object);
void SyncObjectGlossaryEntry(ObjectId object);

// Inserted objects: releases the id map of the last read or paste; nothing
// for now.
void ReleaseIdMap();

// ---- style ----

// Ports: spreads the ports of sides 1, 3, 2, 4 of a box (codes 101, 103,
// 104, 105) evenly; nothing for now.
void RespaceAllBoxSides(ObjectId box);
// Spreads the ports on one side of the object (the excepted port left
// where it is unless included); nothing for now.
void SpreadPortsOnSide(ObjectId excepted, ObjectId box, int16_t include, int16_t side);
// Re-routes the arrows at an activity box's ports or a label node while
// routing is on; nothing for now.
void RerouteArrowsOfNode(ObjectId node);
// Lays the squiggle line between its label and anchor; nothing for now.
void ShapeSquiggle(ObjectId line, ObjectId label, ObjectId anchor);
// Networks: the arrows of the network at the anchor, first the one it
// lies on; none (0) for now.
int16_t ListNetworkArrowsAtAnchor(ObjectId anchor, ObjectId* arrows, int16_t capacity);
// Tunnels: the tunnel symbol where the arrow meets the box; 0 for now.
ObjectId FindArrowTunnel(ObjectId box, ObjectId arrow);

// ---- versions ----

// Rewrites the id references of an inserted page through the id map of the
// read; nothing for now.
void RemapInsertedPage(ObjectId page);
// Writes the glossary entries owned inside the page's subtree into the
// page, or the whole glossary into the diagram (0). 1; nothing for now.
int16_t SaveGlossaryItem(ObjectId page);
// Writes the cost settings into the diagram; nothing for now.
void SaveCostSettings();
// Queues a rebuild of the arrow network rooted at the object; nothing for
// now.
void QueueNetworkRebuild(ObjectId object);
// When the line is a label squiggle: unlocks it, reshapes it to its anchor
// and gives 1; 0 for any other line (no squiggles are known yet).
int16_t ReshapeSquiggleToAnchor(ObjectId line);
// The arrows of the network at the label anchor of the master label, in
// network order: 0 (none listed) when the master has no anchor or no
// network, as for now.
int16_t ListAnchorNetworkArrows(ObjectId master, ObjectId* arrows, int16_t capacity);
// Gives the object a glossary entry of that type (0 Activity, 1 Icom); its
// id, 0 for now.
uint32_t CreateObjectGlossaryEntry(ObjectId object, int16_t type);
// Sets the definition of the box's activity entry; nothing for now.
void SetActivityDefinition(ObjectId box, const char* text);
// The glossary of models before 26: attribute domains from the old type
// data of Attribute entries, the old Type and Quantity texts of Icom entries
// moved to their owners; nothing for now.
void ConvertOldGlossary();

// ---- events ----

// The deferred re-route queue's job (the first deferred job): re-routes the
// queued networks; the least body discards the queue and schedules the next
// job.
int16_t RunRerouteQueueJob();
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
// Puts the arrow's end port at the point.
void SnapArrowEndPort(ObjectId arrow, int16_t end_flag, FixedCoord x, FixedCoord y);
// The arrows of the arrow's network; the least body gives the arrow alone.
int16_t LoadNetworkMembers(ObjectId arrow, ObjectId* members, int16_t capacity);
// Whether the arrow's end has a tunnel.
int16_t ArrowHasTunnel(ObjectId arrow, int16_t end_flag);
// Adds the tunnel at the arrow's end, or takes it off; the tunnel taken
// off (for the caller to delete), else 0.
ObjectId ToggleArrowTunnel(ObjectId arrow, int16_t end_flag);
// The ICOM code of a port node ("I1", "C2", ...); 0 (buffer empty) when none.
int16_t GetIcomCode(ObjectId node, char* buffer, int16_t capacity);
// Carries the object's text along its text links (mode 3: both ways).
void PropagateText(ObjectId object, int16_t mode);
// The page's arrow curvature in whole points; the least body keeps the
// connector defaults' present value.
int32_t GetPageArrowCurvature(ObjectId page);
// Offers an IDEF0 page just read to the Load Page As dialog.
void LoadPageAs(ObjectId page);
// Merges the page's glossary item into the model glossary; re-maps links.
void MergeGlossaryItem(ObjectId page);
void RemapGlossaryLinks();
// Brings the dictionary links of the page's and its descendants' objects
// in step after a read.
void UpdateInsertedDictionaryLinks(ObjectId page);

// ---- hooks ----

// Re-fits a port node to its text keeping its arrows; nothing for now.
void FitBoxToTextKeepingArrows(ObjectId node);
// Reads the glossary item of the diagram object after an open; nothing for
// now.
void LoadGlossaryItem();

// ---- menus ----
// The dictionary base path held in the document's dictionary link, empty
// when the document is not attached; empty for now.
void CopyDictionaryPath(std::string* out);

// ---- dialogs ----

// The twelve cost settings in the order of the Cost page's record; zeros
// for now.
void GetCostSettingFields(int16_t fields[12]);
// The cost units (time false, 28) and time units (time true, 7) in list
// order: the long name at a position (null past the list) and the code at a
// position (-1 past it), and the position of a code (-1 when not listed).
// None for now.
const char* UnitNameAt(bool time, int16_t position);
int16_t UnitCodeAt(bool time, int16_t position);
int16_t UnitPosition(bool time, int16_t code);

// A page's form fields and status (the diagram object: the defaults for new
// pages).
struct PageFormFields {
  char author[256], project[256], initials[256], usedAt[256], revision[256];
  char reader1[256], reader2[256], reader3[256];
  int16_t status;  // 0 Working, 1 Draft, 2 Recommended, 3 Publication
};
// Reads them; empty and Working for now.
void ReadPageAttributes(ObjectId page, PageFormFields* out);
// Gives the page (or the diagram object) these fields; nothing for now.
void ApplyPageAttributes(ObjectId page, const PageFormFields* fields);

// ---- boxes ----

// Makes a box placed under the IDEF1 or IDEF1X method an entity; nothing
// for now.
void DefinePlacedBox(ObjectId box);
// Sets the port node's ICOM code label to the text, deleting it for an
// empty text; the label, 0 when none is left.
ObjectId UpdateIcomCodeLabel(ObjectId port_node, const char* text);
// The page's C-number text; empty for now.
void GetPageCNumber(ObjectId page, char* out, size_t capacity);

// ---- pages ----

// The page's arrow curvature item; nothing for now.
void SetPageArrowCurvature(ObjectId page, int32_t curvature);

}  // namespace idef0
