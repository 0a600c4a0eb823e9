// Decompositions kept in step with their parent boxes: the port nodes of a
// child page that stand for the arrows at the box.
//
// A port node (a node with a rep id) names in its owned id the parent
// arrow it stands for, in its owned end which end of that arrow meets the
// box (1 the source end, 0 the destination end) and in its rep id the
// object at the arrow's other end. Its look follows the port type (option
// 5): an ICOM code label, a text linked to the arrow's name, or a black box.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::ObjectId;

// Port types, option slot 5.
enum PortType : int16_t { kPortIcomCode = 0, kPortTextLabel = 1, kPortBlackBox = 2 };

// The capacity FindArrowNameText writes: 254 characters and the end mark.
constexpr int kArrowNameTextSize = 255;

// The sync switch: while it is 0 no decomposition is synchronised.
int16_t IsSyncEnabled();
void SetSyncEnabled(int16_t flag);

// The engine's automatic adjustment to put back after a sync (1 at start);
// importers and Push Down set it.
int16_t RememberedAutoAdjust();
void SetRememberedAutoAdjust(int16_t on);

// When the box has a child page: synchronises the port of that one arrow;
// the other end is the object at the arrow's end away from the box, and
// when it is given the arrow's own refinement link is cleared.
void SyncIcomsForArrow(ObjectId box, ObjectId other_end, ObjectId arrow, int16_t adding);
// Brings the child page's port nodes in step with the box's arrows (with an
// arrow given, that arrow's port only). 1 when something was synchronised.
int16_t SyncChildPorts(ObjectId child, ObjectId box, ObjectId other_end, ObjectId arrow,
                       int16_t adding, int16_t full);
// Re-synchronises every decomposition below the page, or in the whole model
// for 0; each page once.
void ResyncAllChildPages(ObjectId page);
// Gives the port node its code, look and text; a new port outside full mode
// is placed on the edge of its page's work area.
void ArrangePortNode(ObjectId port_node, ObjectId name_object, const char* text, int16_t is_new,
                     int16_t full);

// 1 with the child port node whose rep id is the other end, whose owned id
// is the arrow and whose owned end is the tail flag.
int16_t FindChildPortForArrow(ObjectId child, ObjectId other_end, ObjectId arrow, int16_t is_tail,
                              ObjectId* port);
// 1 with the port node of the page whose owned arrow starts or ends at the
// end object; 0 when none does.
int16_t FindPortNodeByArrowEnd(ObjectId page, ObjectId end_object, ObjectId* port);
// For both ends of an arrow about to be deleted: a port of a decomposed box
// shared with other arrows hands the child port node that stood for this
// arrow to the port's other arrows.
void RepointChildPorts(ObjectId arrow);

// The object whose text names the arrow seen from the end object, with the
// other object at the arrow's opposite end, and that text (out holds
// kArrowNameTextSize bytes); 0 and an empty text when nothing names it.
ObjectId FindArrowNameText(ObjectId arrow, ObjectId end_object, ObjectId other, char* out);

}  // namespace idef0
