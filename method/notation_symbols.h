// The symbols of method objects that the engine's generic shapes cannot
// draw, drawn after the object's own shape with the pen and brush the
// engine chose for it: the IDEF1X category discriminators, the tunnel
// parentheses at IDEF0 arrow ends, and the context miniature of the
// parent diagram.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

using store::FixedCoord;
using store::ObjectId;

// The DrawObjectExtras hook: the symbol of a drawn object, nothing for an
// object without one. 1.
int16_t DrawNotationSymbol(ObjectId object);

// A circle standing on the upper of two bars (code 105).
void DrawCompleteCategory(ObjectId symbol);
// A circle standing on one bar (code 107).
void DrawIncompleteCategory(ObjectId symbol);
// A pair of curved brackets across a tunnelled arrow end (regions 11 and
// 112), with their end points as the screen or the printer shows them.
void DrawTunnelParentheses(ObjectId region);
// The activity boxes of the page one level up, scaled into the box of
// centre (cx, cy) and that size; the box the page refines filled. Nothing
// for a top page, a parent page without boxes or of no size.
void DrawContextMiniature(ObjectId page, FixedCoord cx, FixedCoord cy, FixedCoord width, FixedCoord height);
// The miniature of a context field into the field's own box, drawn at once
// while a drawing target is current (a repaint draws it otherwise).
void DrawContextMiniature(ObjectId field);

// k * v / b cut toward zero, one more when the part cut off exceeds a half
// (2.5 gives 2, 2.7 gives 3, -2.7 gives -2).
FixedCoord ScaleToMiniature(FixedCoord v, FixedCoord b, FixedCoord k);

}  // namespace method
