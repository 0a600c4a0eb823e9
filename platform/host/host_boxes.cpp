// Message boxes as real boxes, cursors as Qt cursors, files dropped from
// other programs as WM_DROPFILES.
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWindow>
#include <map>
#include <vector>

#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/shell/shellapi.h"

namespace win::host::detail {

// Runs the box modally and returns the Win32 id of the button chosen. The ids and the default come
// from the same type bits, and idOf leads from the Qt button back to its id. A null caption reads
// "Error", a null text is empty.
int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  QWidget* parent = nullptr;
  if (owner) {
    if (HostWindow* h = Host(win::detail::TopLevelOf(owner))) parent = h->widget;
  }
  // Not a Qt child of its owner, which may be disabled meanwhile.
  QMessageBox box;
  if (parent) {
    // winId() makes the native window now; until then windowHandle() is null and the box could not
    // be tied to its owner's window.
    box.winId();
    if (box.windowHandle() && parent->windowHandle()) box.windowHandle()->setTransientParent(parent->windowHandle());
  }
  box.setWindowTitle(QString::fromStdString(AnsiToUtf8(caption ? caption : "Error")));
  box.setText(QString::fromStdString(AnsiToUtf8(text ? text : "")));
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  std::vector<int> ids = MessageBoxButtons(type);
  int def = MessageBoxDefaultButton(type);
  std::map<QAbstractButton*, int> idOf;
  for (int id : ids) {
    const char* label = "OK";
    // The role matters beyond looks. When no escape button is set below, Qt takes the single
    // button with the reject role, or else the single No button, so Escape gives IDABORT in an
    // Abort/Retry/Ignore box and IDNO in a Yes/No box.
    QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
    switch (id) {
      case IDOK: label = "OK"; break;
      case IDCANCEL: label = "Cancel"; role = QMessageBox::RejectRole; break;
      case IDABORT: label = "&Abort"; role = QMessageBox::RejectRole; break;
      case IDRETRY: label = "&Retry"; break;
      case IDIGNORE: label = "&Ignore"; break;
      case IDYES: label = "&Yes"; role = QMessageBox::YesRole; break;
      case IDNO: label = "&No"; role = QMessageBox::NoRole; break;
      default: break;
    }
    QPushButton* b = box.addButton(QString(label), role);
    idOf[b] = id;
    if (id == def) box.setDefaultButton(b);
    // A lone button answers Escape too, so a plain OK box can be dismissed from the keyboard and
    // still returns IDOK.
    if (id == IDCANCEL || (ids.size() == 1)) box.setEscapeButton(b);
  }
  box.exec();
  auto it = idOf.find(box.clickedButton());
  if (it != idOf.end()) return it->second;
  // Closed by the window's close box: what Escape would give.
  for (int id : ids)
    if (id == IDCANCEL) return IDCANCEL;
  return ids.size() == 1 ? ids[0] : 0;
}

// The Qt cursor of a program cursor, made from its masks once per handle.
// AND 1 / XOR 0 is see-through, AND 0 takes the XOR colour, AND 1 / XOR 1
// inverts (Qt's "mask 0, bitmap 1", an XOR where the platform has one).
const QCursor* ProgramCursor(HCURSOR cursor) {
  // Map nodes do not move, so the pointer returned stays good while later cursors are added. A
  // handle without an image is not cached and is asked for again next time.
  static std::map<HCURSOR, QCursor> cache;
  auto it = cache.find(cursor);
  if (it != cache.end()) return &it->second;
  win::detail::CursorImage image;
  if (!win::detail::GetCursorImage(cursor, &image)) return nullptr;
  // Program masks pad each row to 32 bits, Qt wants rows packed to whole bytes: a width of 20 has
  // a stride of 4 but 3 row bytes. Rows are therefore copied one by one, leaving the padding out.
  size_t stride = static_cast<size_t>((image.width + 31) / 32) * 4;
  size_t rowBytes = static_cast<size_t>((image.width + 7) / 8);
  std::vector<uchar> bits(rowBytes * static_cast<size_t>(image.height));
  std::vector<uchar> mask(bits.size());
  for (int y = 0; y < image.height; ++y) {
    for (size_t b = 0; b < rowBytes; ++b) {
      uint8_t a = image.andMask[stride * static_cast<size_t>(y) + b];
      uint8_t x = image.xorMask[stride * static_cast<size_t>(y) + b];
      // In a Qt bitmap 1 is black and 0 is white, the reverse of the XOR mask. AND 0 / XOR 0 gives
      // bitmap 1, mask 1 (black); AND 0 / XOR 1 gives bitmap 0, mask 1 (white); AND 1 / XOR 1
      // gives bitmap 1, mask 0.
      bits[rowBytes * static_cast<size_t>(y) + b] = static_cast<uchar>(~(a ^ x));
      mask[rowBytes * static_cast<size_t>(y) + b] = static_cast<uchar>(~a);
    }
  }
  QSize size(image.width, image.height);
  // Format_Mono says the leftmost pixel is the high bit of each byte; fromData's default order
  // would mirror every group of eight pixels.
  QCursor made(QBitmap::fromData(size, bits.data(), QImage::Format_Mono),
               QBitmap::fromData(size, mask.data(), QImage::Format_Mono), image.hotX, image.hotY);
  return &cache.emplace(cursor, made).first->second;
}

// A null handle hides the pointer, a handle equal to a stock cursor's takes the matching Qt shape,
// and an unknown one falls back to the arrow. An image from ProgramCursor overrides the shape.
void ApplyCursor(HCURSOR cursor) {
  struct Named {
    LPCSTR id;
    Qt::CursorShape shape;
  };
  static const Named kNamed[] = {
      {IDC_ARROW, Qt::ArrowCursor},       {IDC_IBEAM, Qt::IBeamCursor},
      {IDC_WAIT, Qt::WaitCursor},         {IDC_CROSS, Qt::CrossCursor},
      {IDC_UPARROW, Qt::UpArrowCursor},   {IDC_SIZE, Qt::SizeAllCursor},
      {IDC_ICON, Qt::ArrowCursor},        {IDC_SIZENWSE, Qt::SizeFDiagCursor},
      {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEWE, Qt::SizeHorCursor},
      {IDC_SIZENS, Qt::SizeVerCursor},
  };
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (!cursor) shape = Qt::BlankCursor;
  for (const Named& n : kNamed)
    if (LoadCursor(0, n.id) == cursor) shape = n.shape;
  const QCursor* own = cursor ? ProgramCursor(cursor) : nullptr;
  // Setting it on the frames is enough for child widgets without a cursor of their own, as Qt lets
  // them inherit it.
  for (auto& [hwnd, h] : Windows())
    if (h.kind == Kind::Frame && h.widget) h.widget->setCursor(own ? *own : QCursor(shape));
}

// The window under the pointer need not take files itself: the climb through its parents lets a
// frame accept a drop made over one of its children. URLs that are not local files still pass here
// and are left out by DropOnWindow.
bool AcceptsDrop(HWND hwnd, QDragEnterEvent* e) {
  if (!e->mimeData()->hasUrls()) return false;
  for (HWND w = hwnd; w && IsWindow(w); w = GetParent(w))
    if (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return true;
  return false;
}

// Turns the drop into ANSI paths and a client position for the model. With clientOnly the position
// already counts from the client area; otherwise it counts from the whole window and the client
// offset comes off: a drop at (50, 60) with the client area at (4, 23) becomes (46, 37).
void DropOnWindow(HWND hwnd, QDropEvent* e, QWidget*, bool clientOnly) {
  std::vector<std::string> paths;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(Utf8ToAnsi(url.toLocalFile().toStdString()));
  if (paths.empty()) return;
  QPoint at = e->position().toPoint();
  POINT client{static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y())};
  if (!clientOnly) {
    if (win::detail::WindowRecord* w = win::detail::Find(hwnd)) {
      RECT c = win::detail::ClientAreaInWindow(w);
      client.x -= c.left;
      client.y -= c.top;
    }
  }
  // The other program hears of an accepted drop only if the model took the files.
  if (DropFilesOnWindow(hwnd, paths, client)) e->acceptProposedAction();
  // Ends a running wait now instead of at its next 50 ms check.
  Wake();
}

}  // namespace win::host::detail
