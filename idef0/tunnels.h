// Tunnelled arrow ends: the symbol at a box or at an open boundary end, and what it does to the decomposition.
//
// A tunnelled end carries a tunnel symbol: an invisible region of the end's
// port (region id 112 when the arrow's last piece there is horizontal, 11
// when vertical) across which the notation code draws the parentheses. At a
// decomposed box the arrow is then left out of the child page; taking the
// tunnel off puts its port node back.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// Command 10015 Tunnel on the current arrow: the Tunnel Arrow dialog (508)
// offers adding or removing the tunnel at the head and at the tail; OK
// toggles each ticked end, head first. 1 when the dialog ran (also after
// Cancel), 0 when the object is no arrow or the dialog could not be made.
int16_t TunnelCommand(ObjectId object);

// Adds a tunnel at the arrow's end (1 destination, 0 source). At a
// decomposed activity box, with ask, the user confirms that the child page
// loses the arrow's ICOM; under the Standard and FIPS grammars a boundary
// port node of a child page refuses with "Tunnel not allowed on Icom". The
// child page's port node for the arrow goes and its ICOMs follow. 1 when
// the symbol was made.
int16_t AddArrowTunnel(ObjectId arrow, int16_t end, int16_t ask);
// Inside one undo group: takes the tunnel off the arrow's end when it has
// one (refused with "Can't remove tunnel from label" for a free label on a
// child page under the Standard and FIPS grammars), giving a decomposed box
// its child port back; else adds one, asking first. 1 when the end's
// tunnel state changed.
int16_t ToggleArrowTunnel(ObjectId arrow, int16_t end);
// The tunnel symbol at the end where the arrow meets the box (the end whose
// port the box holds): its region id 11, else 112; 0 when none or when the
// arrow does not touch the box.
ObjectId FindArrowTunnel(ObjectId box, ObjectId arrow);
// 1 when the arrow's end (1 destination, 0 source) has a tunnel symbol.
int16_t ArrowHasTunnel(ObjectId arrow, int16_t end);

// The symbol's size along and across the arrow for an arrowhead of length
// h and width w (both in points): h + 7 along, 3w + 2 across; a source end
// counts as h 8, w 4.
constexpr FixedCoord kTunnelSourceHeadLength = 8 * 32768;
constexpr FixedCoord kTunnelSourceHeadWidth = 4 * 32768;

}  // namespace idef0
