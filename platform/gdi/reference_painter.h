// The same page drawn straight with Qt, for the drawing layer's benchmark to
// measure the layer against. No Qt type crosses this header.
#pragma once

#include "platform/win_types.h"

namespace win::gdi_reference {

struct Box {
  RECT rect;
  const char* text;  // Windows-1252
};

// Draws the boxes (outlined and filled, with their text) and the polylines
// (`lines` of `pointsPerLine` points each) onto a white image of the given
// size with QPainter, aliased, and returns a checksum of the pixels so the
// work cannot be optimised away.
uint32_t PaintPage(int width, int height, const Box* boxes, int boxCount,
                   const POINT* points, int pointsPerLine, int lines);

// Draws the boxes (outlined in black, filled with their colour) and their
// texts in a 12-pixel sans font onto an image of the given size that is made
// once and kept for the next call of the same size, so that repeated runs
// time the drawing alone. Returns a checksum of the pixels.
struct ColouredBox {
  RECT rect;
  COLORREF fill;
  const char* text;  // Windows-1252
};
uint32_t PaintBoxes(int width, int height, const ColouredBox* boxes, int boxCount);

}  // namespace win::gdi_reference
