// What the host (platform/host) needs of the drawing layer to present it
// with Qt: window surfaces and bitmaps as images, and images back as
// bitmaps (the system clipboard's bitmaps and pictures). Only platform code
// includes this header; the program never sees a Qt type.
#pragma once

#include <QFont>
#include <QImage>

#include "platform/win_types.h"

namespace win::gdi_host {

// The window's surface, null when it has none. Valid until the window's
// surface is resized or destroyed.
const QImage* WindowSurfaceImage(HWND hwnd);
// A copy of a bitmap's pixels; a null image for an invalid handle.
QImage BitmapImage(HBITMAP bitmap);
// A new 24-bit bitmap holding the image; 0 when it cannot be made.
HBITMAP BitmapFromImage(const QImage& image);
// A metafile played onto a white image of the given size, with the mapping
// of a metafile picture: mode MM_ANISOTROPIC with the extents given (the
// picture's own extents when 0), or the metafile's own mapping for MM_TEXT.
QImage RenderMetaFile(HMETAFILE metafile, int width, int height, int mapMode, int xExt, int yExt);

// The Qt font that shows text as the drawing layer draws it in the font on
// the screen: the same font file (registered with Qt), at the pixel size
// whose cell height is the font's tmHeight, with its weight, slant,
// underline and strike-out. The system font for 0 or a handle that is no
// font. Kept per handle while the handle names the same LOGFONT.
QFont HostFont(HFONT font);

}  // namespace win::gdi_host
