// A page drawn directly with QPainter: the baseline of the benchmark.
#include "platform/gdi/reference_painter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "platform/gdi/gdi_internal.h"

namespace win::gdi_reference {

uint32_t PaintPage(int width, int height, const Box* boxes, int boxCount, const POINT* points,
                   int pointsPerLine, int lines) {
  gdi::EnsureGui();
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(0xFFFFFFFFu);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  p.setFont(font);
  QPen pen(QColor(0, 0, 0));
  pen.setWidth(0);
  p.setPen(pen);
  p.setBrush(QColor(255, 230, 150));
  for (int i = 0; i < boxCount; ++i) {
    const RECT& r = boxes[i].rect;
    p.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
    p.drawText(r.left + 2, r.top + 14, QString::fromLatin1(boxes[i].text));
  }
  QPolygon poly(pointsPerLine);
  for (int l = 0; l < lines; ++l) {
    for (int k = 0; k < pointsPerLine; ++k) {
      const POINT& pt = points[l * pointsPerLine + k];
      poly[k] = QPoint(pt.x, pt.y);
    }
    p.drawPolyline(poly);
  }
  p.end();
  uint32_t sum = 0;
  const uint32_t* px = reinterpret_cast<const uint32_t*>(img.constBits());
  for (int i = 0; i < width * height; i += 97) sum = sum * 31 + px[i];
  return sum;
}

}  // namespace win::gdi_reference
