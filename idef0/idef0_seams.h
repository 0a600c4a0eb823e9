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

// ---- master page ----

// Re-establishes the diagram's master page and drawing area after an open
// (also the start-up task); ends by scheduling the deferred task.
int16_t ReloadMasterPage();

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

// Box numbers: adds delta to the box number and sets the result when it is
// above 0; nothing for now.
void ShiftBoxNumber(ObjectId box, int16_t delta);
// The number text of box n on the page in the current style; empty for now.
void BoxNumberText(ObjectId page, int16_t n, char* out, size_t capacity);
// Replaces the number label's text and re-aligns it; nothing for now.
void SetBoxNumberText(ObjectId box, const char* text);
// The box's detail reference label in that style; nothing for now.
void UpdateBoxReferenceLabel(ObjectId box, int16_t style);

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
// Fits the drawing area of the diagram form to the master page; nothing
// for now.
void FitDrawingAreaToMasterPage(ObjectId page);
// Removes the frame objects of older models from every page; nothing for
// now.
void RemoveOldFrameObjects();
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
// Carries the object's text along its text links (mode 3: both ways).
void PropagateText(ObjectId object, int16_t mode);
// Offers an IDEF0 page just read to the Load Page As dialog.
void LoadPageAs(ObjectId page);
// Merges the page's glossary item into the model glossary; re-maps links.
void MergeGlossaryItem(ObjectId page);
void RemapGlossaryLinks();
// The node a deleted page refined loses its detail reference label.
void DeleteBoxReferenceLabel(ObjectId node);
// Numbers the boxes of the method settings' refine list (a deferred job,
// also the job of Refine); the least body empties the list and schedules
// the next job.
int16_t RenumberRefinedBoxes();
// Brings the dictionary links of the page's and its descendants' objects
// in step after a read.
void UpdateInsertedDictionaryLinks(ObjectId page);

// ---- hooks ----

// Sets up the page the New or New Page command made in the chosen page
// format (3 IDEF0 context, 4 IDEF0 leaf, 5 FEO, 6 Text, 7 Master, 8 IDEF1X,
// 9 Palette, 14-16 the generated pages). For now it only gives the page its
// node label ("A-0", the typed leaf number or the page-type word) and has
// the menus follow it at the next tick. 1 when the page was set up.
int16_t SetUpNewPage(int16_t format);
// Labels, numbers and links the child page Decompose made; nothing for now.
void SetUpChildPage();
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

// ---- ports ----

// Regroups every arrow connected with the arrow (or the port's first arrow)
// into one network; nothing for now.
void RebuildNetworkAround(ObjectId object);
// Detaches the label of every segment of the root's network; nothing for
// now.
void DetachRootLabels(ObjectId root);
// Attaches the label to the arrow at the point (moved onto the arrow); 1
// when attached, 0 for now.
int16_t AttachLabelToArrow(ObjectId arrow, ObjectId label, FixedCoord* x, FixedCoord* y, int16_t resync);
// 1 when the attach-point node's label was detached; 0 for now.
int16_t DetachAnchorLabel(ObjectId anchor);

// ---- router ----

// Rebuilds the network rooted at the object from its members; nothing for
// now.
void RebuildArrowNetwork(ObjectId root);
// 1 while Push Down restructures the page; 0 for now.
int16_t IsPushDownActive();

}  // namespace idef0
