// A picture object's metafile played into a bitmap at the screen's
// resolution: for the clipboard's bitmap form and for picture export.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

// The largest bitmap side made, in pixels.
constexpr uint32_t kMaxBitmapSide = 0x7FFF;
// Header and colour table of a packed bitmap: 40 + 16 x 4 bytes.
constexpr uint32_t kPackedDibHeaderBytes = 104;

// The picture played over a bitmap of width x height page units (1/288
// inch) at the screen's pixels per inch, filled with the background colour
// first. Without packed: a new bitmap compatible with the screen (an
// HBITMAP). With packed: a moveable global block holding a 40-byte header
// (1 plane, 4 bits per pixel, no compression), the document palette's 16
// colours as {blue, green, red, 0} and the bits, each pixel the index of
// its colour in that table (the nearest one for colours not in it). 0 when
// the size gives no pixels or more than kMaxBitmapSide on a side, or
// anything cannot be made (nothing is left behind then).
uint32_t RenderPictureToBitmap(store::BlockHandle picture, int32_t width, int32_t height,
                               int16_t packed);

}  // namespace engine
