// A page drawn directly with QPainter: the baseline of the benchmark.
#include "platform/gdi/reference_painter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <memory>

#include "platform/gdi/gdi_internal.h"

namespace win::gdi_reference {

namespace {
// Aliased drawing, the 12-pixel sans font and a hairline black pen.
void SetUpPainter(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  p.setFont(font);
  QPen pen(QColor(0, 0, 0));
  // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
  pen.setWidth(0);
  p.setPen(pen);
}

uint32_t Checksum(const QImage& img, int width, int height) {
  uint32_t sum = 0;
  const uint32_t* px = reinterpret_cast<const uint32_t*>(img.constBits());
  // Samples every 97th pixel to keep the cost small. Indexing straight across rows works because
  // rows of 32-bit pixels have no padding in a QImage.
  for (int i = 0; i < width * height; i += 97) sum = sum * 31 + px[i];
  return sum;
}
}  // namespace

uint32_t PaintPage(int width, int height, const Box* boxes, int boxCount, const POINT* points,
                   int pointsPerLine, int lines) {
  // Comes before any painting because QPainter needs a QGuiApplication to draw text.
  gdi::EnsureGui();
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(0xFFFFFFFFu);
  QPainter p(&img);
  SetUpPainter(p);
  p.setBrush(QColor(255, 230, 150));
  for (int i = 0; i < boxCount; ++i) {
    const RECT& r = boxes[i].rect;
    // The outline adds one pixel to the QRect's size, hence the - 1: left 0 and right 10 give
    // width 9 and cover pixels 0 to 9.
    p.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
    p.drawText(r.left + 2, r.top + 14, QString::fromLatin1(boxes[i].text));
  }
  QPolygon poly(pointsPerLine);
  for (int l = 0; l < lines; ++l) {
    for (int k = 0; k < pointsPerLine; ++k) {
      // The points of all lines lie in one array, with line l starting at l * pointsPerLine.
      const POINT& pt = points[l * pointsPerLine + k];
      poly[k] = QPoint(pt.x, pt.y);
    }
    p.drawPolyline(poly);
  }
  p.end();
  return Checksum(img, width, height);
}

uint32_t PaintBoxes(int width, int height, const ColouredBox* boxes, int boxCount) {
  gdi::EnsureGui();
  static std::unique_ptr<QImage> img;
  // White is filled in only when the image is made; a later call of the same size paints over the
  // previous result.
  if (!img || img->width() != width || img->height() != height) {
    img = std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    img->fill(0xFFFFFFFFu);
  }
  QPainter p(img.get());
  SetUpPainter(p);
  for (int i = 0; i < boxCount; ++i) {
    const RECT& r = boxes[i].rect;
    const COLORREF c = boxes[i].fill;
    // A COLORREF holds red in its low byte, then green, then blue.
    p.setBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    p.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
    p.drawText(r.left + 2, r.top + 14, QString::fromLatin1(boxes[i].text));
  }
  // Painting is ended before the pixels are read back.
  p.end();
  return Checksum(*img, width, height);
}

}  // namespace win::gdi_reference
