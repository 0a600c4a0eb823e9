// Font files, realised fonts and their metrics; CreateFont, EnumFonts and
// the metric calls.
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/gdi/font_internal.h"

namespace win::gdi {
namespace {

// The three families that font files exist for; each face name or LOGFONT family resolves to one
// of them, and the numeric value also forms part of the cache key in FaceFor.
enum class Family { Sans, Serif, Mono };

// One row maps a requested name to the family that draws it and the name reported back. Several
// requests can share an answer: "Helv" is drawn with the Sans file but reported as "MS Sans
// Serif".
struct FaceRule {
  const char* name;       // as the program names it (case-insensitive)
  Family family;
  const char* canonical;  // the name GetTextFace answers
  bool raster;            // a raster face on Windows
};

const FaceRule kFaces[] = {
    {"Arial", Family::Sans, "Arial", false},
    {"Helvetica", Family::Sans, "Arial", false},
    {"Helv", Family::Sans, "MS Sans Serif", true},
    {"Liberation Sans", Family::Sans, "Arial", false},
    {"MS Sans Serif", Family::Sans, "MS Sans Serif", true},
    {"System", Family::Sans, "System", true},
    {"Times New Roman", Family::Serif, "Times New Roman", false},
    {"Times", Family::Serif, "Times New Roman", false},
    {"Tms Rmn", Family::Serif, "MS Serif", true},
    {"MS Serif", Family::Serif, "MS Serif", true},
    {"Liberation Serif", Family::Serif, "Times New Roman", false},
    {"Courier New", Family::Mono, "Courier New", false},
    {"Courier", Family::Mono, "Courier New", false},
    {"Liberation Mono", Family::Mono, "Courier New", false},
    {"Fixedsys", Family::Mono, "Fixedsys", true},
    {"Terminal", Family::Mono, "Terminal", true},
};

// Compares without regard to ASCII case. The final test passes only if both strings end together,
// so "Arial" does not match "Arial Black".
bool SameFace(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

// Reads a signed big-endian 16-bit value, as font tables store them; bytes FF 38 give -200. A read
// past the end gives 0, so a missing table yields zero metrics instead of an out-of-range access,
// and LoadFace tests for those zeros.
int BeS16(const QByteArray& t, int at) {
  if (at + 2 > t.size()) return 0;
  return static_cast<int16_t>((static_cast<uint8_t>(t[at]) << 8) | static_cast<uint8_t>(t[at + 1]));
}
int BeU16(const QByteArray& t, int at) {
  if (at + 2 > t.size()) return 0;
  return (static_cast<uint8_t>(t[at]) << 8) | static_cast<uint8_t>(t[at + 1]);
}

// Tries the directories in order and returns the first existing file for the style, or an empty
// string, which LoadFace takes as the signal to use a system font.
std::string FontPath(Family f, bool bold, bool italic) {
  const char* fam = f == Family::Sans ? "Sans" : f == Family::Serif ? "Serif" : "Mono";
  const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
  for (const char* dir : {"/usr/share/fonts/truetype/liberation2/",
                          "/usr/share/fonts/truetype/liberation/",
                          "/usr/local/share/fonts/liberation2/"}) {
    std::string p = std::string(dir) + "Liberation" + fam + "-" + style + ".ttf";
    if (QFile::exists(QString::fromStdString(p))) return p;
  }
  return std::string();
}

// Loads in two passes: a small probe yields the units per em, then the font is opened again at
// that pixel size, so one pixel equals one design unit. Metrics are then read from the tables by
// byte offset, and the 256 character codes are mapped to glyphs.
std::unique_ptr<FontFace> LoadFace(const std::string& path, Family f, bool bold, bool italic) {
  auto face = std::make_unique<FontFace>();
  face->path = path;
  QRawFont probe;
  if (!path.empty()) probe = QRawFont(QString::fromStdString(path), 12, QFont::PreferNoHinting);
  if (!probe.isValid()) {
    // Without the font files the machine's own faces stand in; metrics
    // then depend on them.
    QFont qf(f == Family::Serif ? "Serif" : f == Family::Mono ? "Monospace" : "Sans");
    qf.setBold(bold);
    qf.setItalic(italic);
    probe = QRawFont::fromFont(qf);
  }
  QByteArray head = probe.fontTable("head");
  int upem = BeU16(head, 18);
  // Guards the later divisions by unitsPerEm against a missing or zero value in the head table.
  if (upem <= 0) upem = 2048;
  face->unitsPerEm = upem;
  face->raw = path.empty() ? probe : QRawFont(QString::fromStdString(path), upem, QFont::PreferNoHinting);
  // Reached when the path could not be loaded: the probe then holds the substitute font, which is
  // resized so that its outlines are in design units too.
  if (!face->raw.isValid()) {
    face->raw = probe;
    face->raw.setPixelSize(upem);
  }
  QByteArray os2 = face->raw.fontTable("OS/2");
  QByteArray hhea = face->raw.fontTable("hhea");
  QByteArray post = face->raw.fontTable("post");
  QByteArray hmtx = face->raw.fontTable("hmtx");
  face->avgWidth = BeS16(os2, 2);
  face->strikeSize = BeS16(os2, 26);
  face->strikePos = BeS16(os2, 28);
  face->winAscent = BeU16(os2, 74);
  face->winDescent = BeU16(os2, 76);
  face->hheaAscent = BeS16(hhea, 4);
  face->hheaDescent = BeS16(hhea, 6);
  face->lineGap = BeS16(hhea, 8);
  face->maxAdvance = BeU16(hhea, 10);
  int numH = BeU16(hhea, 34);
  face->underlinePos = BeS16(post, 8);
  face->underlineSize = BeS16(post, 10);
  face->fixedPitch = post.size() >= 16 && BeU16(post, 12) != 0;
  // Zero here usually means there was no OS/2 table. The rasteriser's own ascent and descent are
  // usable directly because the font is open at design size.
  if (face->winAscent == 0) {
    face->winAscent = static_cast<int>(std::lround(face->raw.ascent()));
    face->winDescent = static_cast<int>(std::lround(face->raw.descent()));
  }
  // Each hmtx entry is four bytes, the advance followed by the side bearing, hence the stride of
  // 4. Only the first numH glyphs have an entry; advance() handles the rest.
  for (int g = 0; g < numH; ++g) face->advances.push_back(static_cast<uint16_t>(BeU16(hmtx, g * 4)));
  QString all;
  // Each code becomes exactly one UTF-16 unit, so position c in the string, and in the glyph list
  // made from it, stands for character code c.
  for (int c = 0; c < 256; ++c) all.append(QChar(Cp1252ToUnicode(static_cast<uint8_t>(c))));
  QList<quint32> idx = face->raw.glyphIndexesForString(all);
  for (int c = 0; c < 256 && c < idx.size(); ++c) face->glyphFor[c] = static_cast<uint16_t>(idx[c]);
  if (face->advances.empty()) {
    // No metrics table: take the rasteriser's advances at the design size.
    QList<QPointF> adv = face->raw.advancesForGlyphIndexes(idx);
    for (int c = 0; c < idx.size(); ++c) {
      uint16_t g = static_cast<uint16_t>(idx[c]);
      // The table is indexed by glyph, not by character, so it grows to the highest glyph seen;
      // gaps stay 0.
      if (g >= face->advances.size()) face->advances.resize(g + 1u, 0);
      face->advances[g] = static_cast<uint16_t>(std::lround(adv[c].x()));
    }
  }
  return face;
}

// Returns the shared face for a family and style, loading it on first use. Entries are not erased,
// so the raw pointer kept in a RealFont stays valid.
FontFace* FaceFor(Family f, bool bold, bool italic) {
  // Kept for the life of the process: Qt's font engines must not be torn
  // down after Qt itself at exit.
  static auto& cache = *new std::map<int, std::unique_ptr<FontFace>>;
  // Gives each combination its own key: the family takes steps of 4, bold adds 2 and italic adds
  // 1, so Serif bold italic is 1 * 4 + 2 + 1 = 7.
  int key = static_cast<int>(f) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  // Must come before LoadFace, since Qt's font classes need the GUI application to exist.
  EnsureGui();
  auto face = LoadFace(FontPath(f, bold, italic), f, bold, italic);
  FontFace* p = face.get();
  cache[key] = std::move(face);
  return p;
}

// Converts design units to pixels at a given em: 1024 units at em 16 with 2048 units per em give
// 8. The product is formed in 64 bits so that it cannot overflow.
int Scale(int design, int em, int upem) {
  return static_cast<int>(RoundDiv(int64_t(design) * em, upem));
}

}  // namespace

// Only 0x80 to 0x9F differ from Latin-1, so only they need a table: 0x93 becomes 0x201C. Codes
// that Windows-1252 leaves undefined, such as 0x81, map to themselves.
char16_t Cp1252ToUnicode(uint8_t c) {
  static const char16_t k80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) return k80[c - 0x80];
  return static_cast<char16_t>(c);
}

// Returns the outline in design units, fetched once per glyph. The separate flag is needed because
// an empty outline, as for a space, is a valid cached result. Both vectors must grow together.
QPainterPath FontFace::glyphPath(uint16_t glyph) {
  if (glyph >= pathCached.size()) {
    pathCached.resize(glyph + 1u, false);
    pathCache.resize(glyph + 1u);
  }
  if (!pathCached[glyph]) {
    pathCache[glyph] = raw.pathForGlyph(glyph);
    pathCached[glyph] = true;
  }
  return pathCache[glyph];
}

// Rasterises a glyph once per em size and keeps the result. The returned reference survives later
// calls because std::map does not move its elements.
const GlyphBitmap& FontFace::glyphBitmap(uint16_t glyph, int em) {
  // The em sits above the 16 glyph bits, so sizes cannot collide: em 16 with glyph 36 gives 16 *
  // 65536 + 36 = 1048612.
  uint64_t key = (static_cast<uint64_t>(em) << 16) | glyph;
  auto it = bitmaps.find(key);
  if (it != bitmaps.end()) return it->second;
  // Inserting before the outline is examined means that blank glyphs are cached as well, with zero
  // width and height.
  GlyphBitmap& g = bitmaps[key];
  QPainterPath path = glyphPath(glyph);
  if (path.isEmpty()) return g;
  double s = double(em) / unitsPerEm;
  QRectF b = QTransform::fromScale(s, s).map(path).boundingRect();
  // The box is rounded outwards and given a margin so that edge pixels are not cut off. An outline
  // from x 1.2 to 8.7 gives left 0 and width 9 - 0 + 2 = 11.
  g.left = static_cast<int>(std::floor(b.left())) - 1;
  g.top = static_cast<int>(std::floor(b.top())) - 1;
  g.width = static_cast<int>(std::ceil(b.right())) - g.left + 2;
  g.height = static_cast<int>(std::ceil(b.bottom())) - g.top + 2;
  // Beyond 16M pixels, for example 4096 by 4096, no image is allocated and the entry is left with
  // no size, like that of a blank glyph.
  if (g.width <= 0 || g.height <= 0 || int64_t(g.width) * g.height > 16 * 1024 * 1024) {
    g.width = g.height = 0;
    return g;
  }
  QImage img(g.width, g.height, QImage::Format_ARGB32_Premultiplied);
  img.fill(0u);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 255));
  // Qt applies the most recently added transform to the points first, so the outline is scaled and
  // then moved by whole pixels. In the other order the offset would be scaled too.
  p.translate(-g.left, -g.top);
  p.scale(s, s);
  p.drawPath(path);
  p.end();
  g.on.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
  for (int y = 0; y < g.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
    // The image was cleared to zero and painted in opaque black without antialiasing, so a nonzero
    // pixel is a covered one; the alpha byte makes black differ from the background.
    for (int x = 0; x < g.width; ++x) g.on[static_cast<size_t>(y * g.width + x)] = row[x] != 0;
  }
  return g;
}

// Glyphs past the end of the table share its last advance, as the hmtx format prescribes. Each
// advance is rounded to whole pixels on its own.
int RealFont::advance(uint8_t c) const {
  if (!face) return 0;
  uint16_t g = face->glyphFor[c];
  if (face->advances.empty()) return 0;
  uint16_t a = g < face->advances.size() ? face->advances[g] : face->advances.back();
  return Scale(a, em, face->unitsPerEm);
}

// Picks a face from the name or, failing that, from the pitch and family bits, then turns lfHeight
// into an em size and scales the design metrics to it. Nothing but the FontFace is cached, so the
// result reflects the DC's mapping at the time of the call.
RealFont Realise(Dc* dc, const LOGFONT& lf) {
  const FaceRule* rule = nullptr;
  for (const FaceRule& r : kFaces) {
    if (lf.lfFaceName[0] && SameFace(r.name, lf.lfFaceName)) {
      rule = &r;
      break;
    }
  }
  Family fam;
  const char* name;
  bool raster = false;
  if (rule) {
    fam = rule->family;
    name = rule->canonical;
    raster = rule->raster;
  } else {
    // The high four bits hold the family and the low two the pitch. Roman is tested first, so a
    // fixed-pitch Roman request still gets the serif face.
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    if (family == FF_ROMAN) {
      fam = Family::Serif;
      name = "Times New Roman";
    } else if (family == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH) {
      fam = Family::Mono;
      name = "Courier New";
    } else {
      fam = Family::Sans;
      name = "Arial";
    }
  }
  // Only regular and bold files are used, so weights from 600 up select bold. The requested weight
  // is still the one reported in rf.weight.
  bool bold = lf.lfWeight >= FW_SEMIBOLD;
  bool italic = lf.lfItalic != 0;
  RealFont rf;
  rf.face = FaceFor(fam, bold, italic);
  rf.faceName = name;
  rf.raster = raster;
  const FontFace& f = *rf.face;
  int cellDesign = f.winAscent + f.winDescent;
  if (cellDesign <= 0) cellDesign = f.unitsPerEm;
  int h = lf.lfHeight;
  // The sign of lfHeight is tested on the logical value, below, because mapping may flip it when
  // the y axis points up; only the size is taken from the device value.
  int dev = std::abs(MapDY(dc, h));
  // A negative height is the em itself, a positive one the whole cell, and zero means 12 points.
  // With 2048 units per em and a cell of 1792 + 512 = 2304, height 18 gives em 18 * 2048 / 2304 =
  // 16, while -18 gives em 18. Zero at 96 dpi gives 12 * 96 / 72 = 16.
  if (h < 0) {
    rf.em = dev;
  } else if (h > 0) {
    rf.em = static_cast<int>(RoundDiv(int64_t(dev) * f.unitsPerEm, cellDesign));
  } else {
    rf.em = static_cast<int>(RoundDiv(int64_t(12) * dc->logPixY, 72));
  }
  // Beyond the largest font Windows makes, heights are held at its size.
  rf.em = std::clamp(rf.em, 1, 16384);
  rf.ascent = Scale(f.winAscent, rf.em, f.unitsPerEm);
  rf.descent = Scale(f.winDescent, rf.em, f.unitsPerEm);
  // Summed from the rounded parts so that ascent and descent always add up to it; it can therefore
  // differ by a pixel from the height requested.
  rf.height = rf.ascent + rf.descent;
  rf.internalLeading = std::max(0, rf.height - rf.em);
  // The line gap is reduced by whatever the Windows cell already adds over the hhea height.
  // hheaDescent is normally negative, so subtracting it adds the depth. A negative result is held
  // at 0 below.
  int ext = f.lineGap - (cellDesign - (f.hheaAscent - f.hheaDescent));
  rf.externalLeading = std::max(0, Scale(ext, rf.em, f.unitsPerEm));
  rf.avgWidth = Scale(f.avgWidth, rf.em, f.unitsPerEm);
  rf.maxWidth = Scale(f.maxAdvance, rf.em, f.unitsPerEm);
  rf.weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  rf.italic = italic;
  rf.underline = lf.lfUnderline != 0;
  rf.strikeOut = lf.lfStrikeOut != 0;
  BYTE familyBits = fam == Family::Serif ? FF_ROMAN : fam == Family::Mono ? FF_MODERN : FF_SWISS;
  // Bit 0 set means variable pitch, as on Windows.
  rf.pitchAndFamily = static_cast<BYTE>(familyBits | (fam == Family::Mono ? 0 : TMPF_FIXED_PITCH) |
                                        (raster ? 0 : (TMPF_TRUETYPE | TMPF_VECTOR)));
  return rf;
}

// Realises the font selected in the DC, or the stock system font when that handle does not resolve
// to a font object.
RealFont RealiseCurrent(Dc* dc) {
  GdiObject* f = ObjectOf(CurrentFont(dc), ObjKind::Font);
  if (!f) f = ObjectOf(StockObject(SYSTEM_FONT), ObjKind::Font);
  return Realise(dc, f->font);
}

}  // namespace win::gdi

namespace win {

using namespace gdi;

// Packs the arguments into a zeroed LOGFONT, narrowing the numbers to 16 bits. A null face leaves
// the name empty, so Realise chooses by pitch and family. Copying at most LF_FACESIZE - 1
// characters keeps the final zero.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWidth = static_cast<int16_t>(width);
  lf.lfEscapement = static_cast<int16_t>(escapement);
  lf.lfOrientation = static_cast<int16_t>(orientation);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// Stores a copy, so the caller's structure may go away afterwards. The last name byte is forced to
// zero because SameFace relies on a terminator. No font file is chosen until Realise runs.
HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return 0;
  HFONT h = NewObject(ObjKind::Font);
  if (!h) return 0;
  LOGFONT lf = *font;
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  Object(h)->font = lf;
  return h;
}

namespace {

// Device lengths back to logical units. The sign is dropped because a mapping mode may flip an
// axis, while metrics are sizes.
int16_t LogH(Dc* d, int v) { return static_cast<int16_t>(std::abs(UnmapDY(d, v))); }
int16_t LogW(Dc* d, int v) { return static_cast<int16_t>(std::abs(UnmapDX(d, v))); }

void FillMetrics(Dc* d, const RealFont& rf, TEXTMETRIC* tm) {
  *tm = TEXTMETRIC{};
  tm->tmHeight = LogH(d, rf.height);
  tm->tmAscent = LogH(d, rf.ascent);
  // Derived by subtraction because converting ascent and descent separately could round them to a
  // sum other than tmHeight.
  tm->tmDescent = static_cast<int16_t>(tm->tmHeight - tm->tmAscent);
  tm->tmInternalLeading = LogH(d, rf.internalLeading);
  tm->tmExternalLeading = LogH(d, rf.externalLeading);
  tm->tmAveCharWidth = LogW(d, rf.avgWidth);
  tm->tmMaxCharWidth = LogW(d, rf.maxWidth);
  tm->tmWeight = static_cast<int16_t>(rf.weight);
  tm->tmItalic = rf.italic ? 1 : 0;
  tm->tmUnderlined = rf.underline ? 1 : 0;
  tm->tmStruckOut = rf.strikeOut ? 1 : 0;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmPitchAndFamily = rf.pitchAndFamily;
  tm->tmCharSet = ANSI_CHARSET;
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = static_cast<int16_t>(d->logPixX);
  tm->tmDigitizedAspectY = static_cast<int16_t>(d->logPixY);
}

}  // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  Dc* d = DcOf(dc);
  if (!d || !metrics) return FALSE;
  FillMetrics(d, RealiseCurrent(d), metrics);
  return TRUE;
}

// Copies the canonical name, cut to fit and always terminated, and returns the length without the
// terminator. A size of 6 turns "Times New Roman" into "Times" and returns 5.
int GetTextFace(HDC dc, int size, LPSTR face) {
  Dc* d = DcOf(dc);
  if (!d || !face || size <= 0) return 0;
  RealFont rf = RealiseCurrent(d);
  int n = static_cast<int>(std::min<size_t>(rf.faceName.size(), static_cast<size_t>(size - 1)));
  std::memcpy(face, rf.faceName.data(), static_cast<size_t>(n));
  face[n] = 0;
  return n;
}

// Fills last - first + 1 entries, which the caller's array must hold. Limiting last to 255 keeps
// every code within the byte that advance() takes.
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int16_t* widths) {
  Dc* d = DcOf(dc);
  if (!d || !widths || first > last || last > 255) return FALSE;
  RealFont rf = RealiseCurrent(d);
  for (UINT c = first; c <= last; ++c)
    widths[c - first] = LogW(d, rf.advance(static_cast<uint8_t>(c)));
  return TRUE;
}

// Without a face name, calls proc once for each listed face; with one, calls it for each size or
// style of that face. A zero from proc stops the listing, and the last value it returned is the
// result. A name not on the list gives 1 without any call.
int EnumFonts(HDC dc, LPCSTR face, FONTENUMPROC proc, LPARAM data) {
  Dc* d = DcOf(dc);
  if (!d || !proc) return 0;
  struct Listed {
    const char* name;
    BYTE pitchFamily;
    bool raster;
  };
  // The faces every machine has, in name order.
  static const Listed kList[] = {
      {"Arial", VARIABLE_PITCH | FF_SWISS, false},
      {"Courier New", FIXED_PITCH | FF_MODERN, false},
      {"MS Sans Serif", VARIABLE_PITCH | FF_SWISS, true},
      {"System", VARIABLE_PITCH | FF_SWISS, true},
      {"Times New Roman", VARIABLE_PITCH | FF_ROMAN, false},
  };
  int result = 1;
  // Realises the requested font first, then replaces height and width with the measured ones, so
  // proc sees a positive cell height even where an em height was asked for. Both structures are
  // locals, valid only during the call.
  auto call = [&](const Listed& l, int height, int weight, BYTE italic) {
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = l.raster ? OUT_RASTER_PRECIS : OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = l.raster ? DEFAULT_QUALITY : PROOF_QUALITY;
    lf.lfPitchAndFamily = l.pitchFamily;
    std::strncpy(lf.lfFaceName, l.name, LF_FACESIZE - 1);
    TEXTMETRIC tm;
    FillMetrics(d, Realise(d, lf), &tm);
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    int type = l.raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE;
    result = proc(&lf, &tm, type, data);
    return result != 0;
  };
  // Heights in logical units: a TrueType face is listed at 12 points.
  int tt = -std::abs(UnmapDY(d, static_cast<int>(RoundDiv(int64_t(12) * d->logPixY, 72))));
  for (const Listed& l : kList) {
    if (face && !SameFace(face, l.name)) continue;
    if (!face) {
      if (!call(l, l.raster ? LogH(d, 16) : tt, l.raster && SameFace(l.name, "System") ? FW_BOLD : FW_NORMAL, 0))
        return result;
      continue;
    }
    if (l.raster) {
      // Raster faces come in fixed sizes (cell heights in pixels).
      for (int px : {13, 16, 20, 24, 29, 37}) {
        if (!call(l, LogH(d, px), SameFace(l.name, "System") ? FW_BOLD : FW_NORMAL, 0)) return result;
      }
    } else {
      // Regular, bold, italic and bold italic, in that order; the short-circuit ends the listing
      // at the first zero from proc.
      if (!call(l, tt, FW_NORMAL, 0) || !call(l, tt, FW_BOLD, 0) || !call(l, tt, FW_NORMAL, 1) ||
          !call(l, tt, FW_BOLD, 1))
        return result;
    }
  }
  return result;
}

}  // namespace win
