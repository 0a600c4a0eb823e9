// The drawing layer's fonts as Qt fonts, for the host's control widgets:
// a control's text is drawn by Qt in the same file at the same size as the
// drawing layer would draw it, so a control sized for its font fits it.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

#include <cstring>
#include <map>

#include "platform/gdi/font_internal.h"
#include "platform/gdi/gdi_host.h"

namespace win::gdi_host {
namespace {

// The font as the screen realises it (a memory DC on the display, as the
// dialog's base units are measured).
gdi::RealFont RealiseOnScreen(HFONT font, LOGFONT* lf) {
  gdi::GdiObject* o = gdi::ObjectOf(font, gdi::ObjKind::Font);
  if (!o) o = gdi::ObjectOf(gdi::StockObject(SYSTEM_FONT), gdi::ObjKind::Font);
  *lf = o->font;
  HDC dc = CreateCompatibleDC(0);
  gdi::RealFont rf = gdi::Realise(gdi::DcOf(dc), *lf);
  DeleteDC(dc);
  return rf;
}

// The family Qt knows the file by, registering it once; empty when the
// file cannot be registered.
QString FamilyOf(const std::string& path) {
  static auto& families = *new std::map<std::string, QString>;
  auto it = families.find(path);
  if (it != families.end()) return it->second;
  QString family;
  if (!path.empty()) {
    int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    if (id >= 0) family = QFontDatabase::applicationFontFamilies(id).value(0);
  }
  families[path] = family;
  return family;
}

QFont Build(const gdi::RealFont& rf) {
  QString family = rf.face ? FamilyOf(rf.face->path) : QString();
  if (family.isEmpty()) {
    // Without the file the machine's face of the same kind stands in, as
    // in the drawing layer.
    family = (rf.pitchAndFamily & 0xF0) == FF_ROMAN ? "Serif" : (rf.pitchAndFamily & 0xF0) == FF_MODERN ? "Monospace" : "Sans";
  }
  QFont f(family);
  f.setStyleStrategy(QFont::NoFontMerging);
  f.setHintingPreference(QFont::PreferNoHinting);
  // The file the drawing layer chose decides the glyphs: bold from
  // FW_SEMIBOLD up.
  f.setWeight(rf.weight >= FW_SEMIBOLD ? QFont::Bold : QFont::Normal);
  f.setItalic(rf.italic);
  f.setUnderline(rf.underline);
  f.setStrikeOut(rf.strikeOut);
  // Qt rounds the ascent and descent on its own: the pixel size nearest
  // the em whose cell is the drawing layer's.
  int chosen = rf.em;
  for (int delta : {0, -1, 1, -2, 2}) {
    int px = rf.em + delta;
    if (px < 1) continue;
    f.setPixelSize(px);
    if (QFontMetrics(f).height() == rf.height) {
      chosen = px;
      break;
    }
  }
  f.setPixelSize(chosen);
  return f;
}

struct Cached {
  LOGFONT lf;
  QFont font;
};

Cached& Lookup(HFONT font) {
  static auto& cache = *new std::map<HFONT, Cached>;
  LOGFONT lf{};
  gdi::GdiObject* o = gdi::ObjectOf(font, gdi::ObjKind::Font);
  HFONT key = o ? font : 0;
  if (o) lf = o->font;
  auto it = cache.find(key);
  // A handle deleted and made again may name another font.
  if (it != cache.end() && (!o || std::memcmp(&it->second.lf, &lf, sizeof lf) == 0)) return it->second;
  gdi::RealFont rf = RealiseOnScreen(key, &lf);
  Cached c{lf, Build(rf)};
  return cache.insert_or_assign(key, c).first->second;
}

}  // namespace

QFont HostFont(HFONT font) { return Lookup(font).font; }

}  // namespace win::gdi_host
