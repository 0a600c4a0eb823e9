// Realised fonts: a LOGFONT on a DC becomes a font file at a pixel size,
// with metrics computed from the file's own tables in design units, so they
// do not depend on the machine's rasteriser or hinting.
#pragma once

#include <QPainterPath>
#include <QRawFont>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi_internal.h"

namespace win::gdi {

// A glyph rasterised at one size: its set pixels relative to the pen
// position on the baseline. Pen positions are whole pixels, so one
// rasterisation serves every position exactly.
struct GlyphBitmap {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> on;  // width * height, 1 where the glyph covers
};

struct FontFace {
  std::string path;
  QRawFont raw;  // at unitsPerEm pixels: paths in design units
  int unitsPerEm = 2048;
  int winAscent = 0, winDescent = 0;
  int hheaAscent = 0, hheaDescent = 0, lineGap = 0;
  int avgWidth = 0, maxAdvance = 0;
  int underlinePos = 0, underlineSize = 0;
  int strikePos = 0, strikeSize = 0;
  std::vector<uint16_t> advances;  // by glyph
  uint16_t glyphFor[256] = {};     // Windows-1252 code -> glyph
  bool fixedPitch = false;
  QPainterPath glyphPath(uint16_t glyph);
  std::vector<QPainterPath> pathCache;
  std::vector<bool> pathCached;
  const GlyphBitmap& glyphBitmap(uint16_t glyph, int em);
  std::map<uint64_t, GlyphBitmap> bitmaps;
};

// A LOGFONT realised on a device: everything in device pixels.
struct RealFont {
  FontFace* face = nullptr;
  int em = 16;  // pixels per em
  int ascent = 0, descent = 0, height = 0, internalLeading = 0, externalLeading = 0;
  int avgWidth = 0, maxWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false, underline = false, strikeOut = false;
  bool raster = false;  // a substitute for a raster face
  BYTE pitchAndFamily = 0;
  std::string faceName;  // the name GetTextFace answers
  int advance(uint8_t c) const;  // device pixels
};

RealFont Realise(Dc* dc, const LOGFONT& lf);
RealFont RealiseCurrent(Dc* dc);
// Windows-1252 byte to Unicode.
char16_t Cp1252ToUnicode(uint8_t c);

}  // namespace win::gdi
