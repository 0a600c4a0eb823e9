// The model's clipboard joined to the system clipboard. What the program
// puts on its clipboard is offered to other programs: text as UTF-8 (line
// ends LF), bitmaps as images, pictures as WMF data (and as an image), the
// program's registered formats under MIME types of their own. What another
// program copies comes into the model's clipboard the same way back.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_host.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"

namespace win::host::detail {
namespace {

constexpr const char kWmfMime[] = "image/x-wmf";
// MimeOf builds names with this prefix and Import picks out formats by it, so both directions
// depend on the same text.
constexpr const char kPrivatePrefix[] = "application/x-quorvel-";

// State shared by the timer's check of the model and the handler of system clipboard changes. A
// non-null timer means the sync is running.
struct ClipSync {
  QTimer* timer = nullptr;
  QMetaObject::Connection changed;
  std::vector<std::pair<UINT, HANDLE>> seen;  // the model's formats last offered
  // Set while our own data goes out, so the change notice it raises is not taken for another
  // program's copy.
  bool exporting = false;
};

ClipSync& Sync() {
  static ClipSync s;
  return s;
}

// Copies the whole block, zero bytes included, so callers that want text must cut it at the
// terminator. A block that cannot be locked gives an empty string.
std::string BlockBytes(HGLOBAL block) {
  DWORD size = GlobalSize(block);
  const char* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return {};
  std::string bytes(p, size);
  GlobalUnlock(block);
  return bytes;
}

// The extra zeroed byte ends text without a separate step, and makes even empty input a block of 1
// byte. The caller owns the result until it hands it to the clipboard.
HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size() + 1));
  if (!block) return 0;
  if (char* p = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  return block;
}

// Letters are lowered and anything not alphanumeric becomes a dash: "My Format 1" ends in
// "my-format-1". The name cannot be recovered from that, so Import compares MIME types instead. An
// id without a registered name gives an empty string.
std::string MimeOf(UINT format) {
  char name[128] = {};
  if (!GetClipboardFormatName(format, name, sizeof name)) return {};
  std::string mime = kPrivatePrefix;
  for (char c : std::string(name))
    mime += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '-';
  return mime;
}

// The model's clipboard as Qt data; null when it holds nothing to offer.
QMimeData* Export() {
  if (!OpenClipboard(0)) return nullptr;
  auto* data = new QMimeData;
  bool any = false;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) {
    HANDLE h = GetClipboardData(f);
    if (!h) continue;
    if (f == CF_TEXT || f == CF_OEMTEXT) {
      std::string text = BlockBytes(h);
      // The block may be larger than its text; what follows the first zero byte is dropped.
      text.resize(strnlen(text.c_str(), text.size()));
      std::string lf;
      // Only a CR directly before an LF goes: "a\r\nb\rc" becomes "a\nb\rc".
      for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
      data->setText(QString::fromStdString(AnsiToUtf8(lf)));
      any = true;
    } else if (f == CF_BITMAP) {
      QImage image = gdi_host::BitmapImage(h);
      if (!image.isNull()) {
        data->setImageData(image);
        any = true;
      }
    } else if (f == CF_METAFILEPICT) {
      const auto* pict = static_cast<const METAFILEPICT*>(GlobalLock(h));
      if (pict) {
        // Copied so that the block can be unlocked before the slower metafile work.
        METAFILEPICT mp = *pict;
        GlobalUnlock(h);
        DWORD size = MetaFileByteSize(mp.hMF);
        QByteArray bytes(static_cast<qsizetype>(size), '\0');
        if (size && CopyMetaFileBytes(mp.hMF, bytes.data(), size)) {
          data->setData(kWmfMime, bytes);
          any = true;
          // A bitmap already offered is kept in preference to a rendering of the picture. One that
          // is enumerated later replaces the rendering.
          if (!data->hasImage()) {
            // Pictures are in 0.01 mm (MM_ANISOTROPIC extents); shown at
            // 96 dots to the inch for programs that take images only.
            int w = mp.xExt > 0 ? mp.xExt * 96 / 2540 : 400;
            // An extent of 1270 gives 1270 * 96 / 2540 = 48 pixels. Zero or negative extents carry
            // no usable size, so 400 by 300 stands in.
            int hgt = mp.yExt > 0 ? mp.yExt * 96 / 2540 : 300;
            // A tiny extent such as 20 comes to 0 pixels in whole numbers; the clamp lifts it to 1
            // and also bounds the memory a huge picture can take.
            QImage image = gdi_host::RenderMetaFile(mp.hMF, std::clamp(w, 1, 4000), std::clamp(hgt, 1, 4000),
                                                    mp.mm, mp.xExt, mp.yExt);
            if (!image.isNull()) data->setImageData(image);
          }
        }
      }
    } else if (f >= 0xC000) {
      std::string mime = MimeOf(f);
      if (!mime.empty()) {
        std::string bytes = BlockBytes(h);
        // The length is passed explicitly because private data may hold zero bytes.
        data->setData(QString::fromStdString(mime), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        any = true;
      }
    }
  }
  CloseClipboard();
  if (!any) {
    delete data;
    return nullptr;
  }
  return data;
}

// Replaces the model's clipboard with each form of the system's data that it can convert, so one
// copy may arrive as text, bitmap and picture together. Nothing changes when the system has no
// data or the model's clipboard cannot be opened.
void Import() {
  QClipboard* cb = QGuiApplication::clipboard();
  const QMimeData* data = cb->mimeData();
  if (!data || !OpenClipboard(0)) return;
  EmptyClipboard();
  if (data->hasText()) {
    std::string text = Utf8ToAnsi(data->text().toStdString());
    std::string crlf;
    for (size_t i = 0; i < text.size(); ++i) {
      // Adds a CR only where one is lacking: "a\nb\r\nc" becomes "a\r\nb\r\nc", with no doubled
      // CR.
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
      crlf += text[i];
    }
    // The block is not freed here: once set, it belongs to the clipboard.
    if (HGLOBAL block = BlockOf(crlf)) SetClipboardData(CF_TEXT, block);
  }
  if (data->hasImage()) {
    QImage image = qvariant_cast<QImage>(data->imageData());
    if (HBITMAP bitmap = gdi_host::BitmapFromImage(image)) SetClipboardData(CF_BITMAP, bitmap);
  }
  if (data->hasFormat(kWmfMime)) {
    QByteArray bytes = data->data(kWmfMime);
    if (HMETAFILE mf = MetaFileFromBytes(bytes.constData(), static_cast<DWORD>(bytes.size()))) {
      // CF_METAFILEPICT is a block that refers to the metafile by handle, so mf must stay alive
      // after this. The extents stay 0, as no size is worked out from the bytes.
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
      if (auto* pict = static_cast<METAFILEPICT*>(GlobalLock(block))) {
        *pict = METAFILEPICT{MM_ANISOTROPIC, 0, 0, mf};
        GlobalUnlock(block);
        SetClipboardData(CF_METAFILEPICT, block);
      }
    }
  }
  for (const QString& mime : data->formats()) {
    std::string m = mime.toStdString();
    if (m.rfind(kPrivatePrefix, 0) != 0) continue;
    // Only formats the program registered: their names give the MIME types.
    for (UINT f = 0xC000; f < 0xC100; ++f) {
      // Two registered names can lead to one MIME type; the lowest id wins.
      if (MimeOf(f) != m) continue;
      QByteArray bytes = data->data(mime);
      if (HGLOBAL block = BlockOf(std::string(bytes.constData(), static_cast<size_t>(bytes.size()))))
        SetClipboardData(f, block);
      break;
    }
  }
  CloseClipboard();
}

// Runs on each timer tick, since nothing here reports a change of the model's clipboard. A change
// is seen as a different list of formats and handles; contents are not compared.
void CheckModel() {
  ClipSync& s = Sync();
  std::vector<std::pair<UINT, HANDLE>> now;
  if (OpenClipboard(0)) {
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
      now.push_back({f, GetClipboardData(f)});
    // Must come before Export, which opens the clipboard itself.
    CloseClipboard();
  } else {
    return;  // the program has it open: look again later
  }
  if (now == s.seen) return;
  s.seen = now;
  // Emptying the model's clipboard leaves the system clipboard as it was.
  if (now.empty()) return;
  if (QMimeData* data = Export()) {
    s.exporting = true;
    // Qt takes ownership of data here.
    QGuiApplication::clipboard()->setMimeData(data);
    s.exporting = false;
  }
}

}  // namespace

// Declared early for the change handler below, which calls it ahead of its definition.
void ImportClipboardNow();

// Needs the Qt application to exist. A second call does nothing. With seen empty, the first tick
// offers whatever the model already holds.
void StartClipboardSync() {
  ClipSync& s = Sync();
  if (s.timer) return;
  s.seen.clear();
  s.timer = new QTimer;
  QObject::connect(s.timer, &QTimer::timeout, s.timer, CheckModel);
  s.timer->start(250);
  s.changed = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] {
    ClipSync& sync = Sync();
    // The flag covers a notice raised during setMimeData; ownsClipboard covers one that arrives
    // after it, while our data is still the current content.
    if (sync.exporting || QGuiApplication::clipboard()->ownsClipboard()) return;
    // What came in is not offered back out.
    ImportClipboardNow();
  });
}

// Clearing the timer pointer is what lets StartClipboardSync run again. Deleting the timer also
// drops its connection to CheckModel.
void StopClipboardSync() {
  ClipSync& s = Sync();
  QObject::disconnect(s.changed);
  delete s.timer;
  s.timer = nullptr;
  s.seen.clear();
}

// Offers a change at once, without waiting up to 250 ms for the tick.
void OfferClipboardNow() { CheckModel(); }

// Recording the new handles as seen makes the next CheckModel find no difference; without this,
// imported data would be exported again and take the system clipboard from the program that owns
// it.
void ImportClipboardNow() {
  Import();
  ClipSync& sync = Sync();
  if (OpenClipboard(0)) {
    sync.seen.clear();
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
      sync.seen.push_back({f, GetClipboardData(f)});
    CloseClipboard();
  }
}

}  // namespace win::host::detail
