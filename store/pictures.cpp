/*
 * Builds, plays, copies and stores memory metafiles, each held through the handle in an 18-byte
 * picture block. The paths that record drawing open a metafile context, set or copy a window
 * extent, add the extent comment, and let CloseAndMeasure yield the handle and size that go into
 * the block. One recording can be open at a time; its block and context are file-wide state, and
 * DrawPictureMetafile chooses between painting and nested playback by looking at it. Platform
 * calls that take a metafile apart for its bits end the old handle, so the block must be rewritten
 * after them.
 */
#include "store/pictures.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "shell/clipboard_access.h"
#include "shell/drawing_context.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"

namespace store {

const char kExtentCommentTag[kExtentCommentTagSize] = "Tellwyn:META_SETWINDOWEXT";

namespace {

// Bytes are put together one by one, so the result depends neither on the machine's byte order nor
// on alignment: 0x34, 0x12 gives 0x1234.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(ReadU16(p)) | (static_cast<uint32_t>(ReadU16(p + 2)) << 16);
}
void WriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void WriteU32(uint8_t* p, uint32_t v) {
  WriteU16(p, static_cast<uint16_t>(v & 0xFFFF));
  WriteU16(p + 2, static_cast<uint16_t>(v >> 16));
}

// Page units to 0.01 mm.
int16_t ToHundredthsMm(int16_t pageUnits) { return win::MulDiv(pageUnits, 2540, 288); }

// The picture being recorded and the context it is recorded into.
BlockHandle g_recordingPicture = 0;
// Set and cleared together with the picture above. A nonzero picture is the test for an open
// recording.
win::HDC g_recordingDc = 0;

// The block starts zeroed, so its metafile handle of 0 means "none yet". Until a handle is
// written, a failing caller can drop the block with FreeHandle alone.
BlockHandle NewPictureRecord() {
  BlockHandle picture = AllocHandle(kPictureRecordSize);
  if (picture != 0) std::memset(GetHandleData(picture), 0, kPictureRecordSize);
  return picture;
}

// Closes a metafile context, reads the size from the metafile's header and
// turns the bits back into a handle. 1 with handle and size; 0 with nothing
// left over.
int16_t CloseAndMeasure(win::HDC dc, win::HMETAFILE* metafile, uint32_t* size) {
  *metafile = 0;
  *size = 0;
  // Closing ends the context whatever follows, so a caller must not use dc again, even when the
  // result is 0.
  win::HMETAFILE closed = win::CloseMetaFile(dc);
  if (closed == 0) return 0;
  // The metafile handle is given up for a plain memory block here. From now on only bits is valid,
  // until SetMetaFileBits makes a handle again.
  win::HGLOBAL bits = win::GetMetaFileBits(closed);
  if (bits == 0) {
    win::DeleteMetaFile(closed);
    return 0;
  }
  const auto* p = static_cast<const uint8_t*>(win::GlobalLock(bits));
  // The header holds the total size in 16-bit words as four bytes at offset 6, hence the minimum
  // of 10 bytes. A count of 12 words becomes a size of 24 bytes.
  uint32_t words = (p != nullptr && win::GlobalSize(bits) >= 10) ? ReadU32(p + 6) : 0;
  win::GlobalUnlock(bits);
  win::HMETAFILE again = win::SetMetaFileBits(bits);
  if (again == 0) {
    win::GlobalFree(bits);
    return 0;
  }
  *metafile = again;
  *size = words * 2;
  return 1;
}

// Plays a metafile record by record into a context, recording the extent
// comment with the given values after every window-extent record.
struct CommentCopy {
  int16_t width;
  int16_t height;
};

// LPARAM is 32 bits wide, too narrow for a pointer: the enumeration's data
// is kept here for the one enumeration that runs at a time.
const CommentCopy* g_commentCopy = nullptr;

int CopyWithCommentsProc(win::HDC dc, win::HANDLETABLE* table, win::METARECORD* record,
                         int objects, win::LPARAM) {
  const CommentCopy* copy = g_commentCopy;
  // A record that does not draw here is passed over; only a malformed one
  // stops the copy.
  if (!win::PlayMetaFileRecord(dc, table, record, static_cast<win::UINT>(objects))) return 0;
  // The comment must follow the extent record, because NestedPlayProc combines it with the last
  // extent it has met. A metafile that sets its extent twice gets two comments.
  if (record->rdFunction == win::META_SETWINDOWEXT) {
    WriteExtentComment(dc, copy->width, copy->height);
  }
  return 1;
}

int16_t CopyWithExtentComments(win::HDC dc, win::HMETAFILE source, int16_t width,
                               int16_t height) {
  CommentCopy copy{width, height};
  // The previous pointer is put back afterwards, since copy lives on this stack frame and must not
  // stay reachable once the function returns.
  const CommentCopy* outer = g_commentCopy;
  g_commentCopy = &copy;
  win::BOOL ok = win::EnumMetaFile(dc, source, CopyWithCommentsProc, 0);
  g_commentCopy = outer;
  return ok ? 1 : 0;
}

// Playing a picture into the picture being recorded.
struct NestedPlay {
  int16_t x;  // offset of the recorded frame in the played picture, 0.01 mm
  int16_t y;
  int16_t extentX = 0;  // the last window extent met in the played metafile
  int16_t extentY = 0;
};

// Serves NestedPlayProc as g_commentCopy serves the copying callback: it is set just around one
// enumeration and then restored.
NestedPlay* g_nestedPlay = nullptr;

// Plays one record into the open recording and shifts the window origin at each extent comment.
// The comment itself is not passed on, so the outer recording does not take it for its own. A
// picture without the comment is played without the shift.
int NestedPlayProc(win::HDC dc, win::HANDLETABLE* table, win::METARECORD* record, int objects,
                   win::LPARAM) {
  NestedPlay* play = g_nestedPlay;
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  int16_t commentWidth = 0, commentHeight = 0;
  if (ParseExtentComment(record, record->rdSize, &commentWidth, &commentHeight)) {
    // The comment gives the played picture's size in 0.01 mm, which turns the
    // offset into its own window units.
    int16_t dx = commentWidth != 0 ? win::MulDiv(play->x, play->extentX, commentWidth) : 0;
    // With an offset of 127, a window extent of 1000 and a comment of 2540, the shift is 127 *
    // 1000 / 2540 = 50 window units. A comment value of 0 gives no shift, which also avoids
    // dividing by it.
    int16_t dy = commentHeight != 0 ? win::MulDiv(play->y, play->extentY, commentHeight) : 0;
    win::OffsetWindowOrg(dc, dx, dy);
    return 1;
  }
  // The record needs 5 words: two for its size, one for the function and two parameters. The
  // parameters are stored in reverse order, so the height comes first, at byte 6, and the width at
  // byte 8.
  if (record->rdFunction == win::META_SETWINDOWEXT && record->rdSize >= 5) {
    play->extentY = static_cast<int16_t>(ReadU16(bytes + 6));
    play->extentX = static_cast<int16_t>(ReadU16(bytes + 8));
  }
  return win::PlayMetaFileRecord(dc, table, record, static_cast<win::UINT>(objects)) ? 1 : 0;
}

// Writes all bytes, with the file layer's result codes.
int16_t WriteAllBytes(win::HFILE file, const void* buffer, uint32_t count) {
  if (count == 0) return 0;
  win::LONG written = win::_hwrite(file, buffer, static_cast<win::LONG>(count));
  // A negative count is a failed write and gives -36; a short count, such as on a full disk, gives
  // -34.
  if (written < 0) return -36;
  if (static_cast<uint32_t>(written) < count) return -34;
  return 0;
}

}  // namespace

// ---- The record's bytes ----

void EncodePictureRecord(const PictureRecord& r, uint8_t out[kPictureRecordSize]) {
  // The fields are written at fixed offsets instead of copying the struct, whose alignment may pad
  // it beyond 18 bytes. DecodePictureRecord must keep the same offsets.
  WriteU32(out, r.size);
  WriteU16(out + 4, static_cast<uint16_t>(r.frame.top));
  WriteU16(out + 6, static_cast<uint16_t>(r.frame.left));
  WriteU16(out + 8, static_cast<uint16_t>(r.frame.bottom));
  WriteU16(out + 10, static_cast<uint16_t>(r.frame.right));
  WriteU16(out + 12, r.metafile);
  WriteU16(out + 14, static_cast<uint16_t>(r.width));
  WriteU16(out + 16, static_cast<uint16_t>(r.height));
}

void DecodePictureRecord(const uint8_t in[kPictureRecordSize], PictureRecord* out) {
  out->size = ReadU32(in);
  out->frame.top = static_cast<int16_t>(ReadU16(in + 4));
  out->frame.left = static_cast<int16_t>(ReadU16(in + 6));
  out->frame.bottom = static_cast<int16_t>(ReadU16(in + 8));
  out->frame.right = static_cast<int16_t>(ReadU16(in + 10));
  out->metafile = ReadU16(in + 12);
  out->width = static_cast<int16_t>(ReadU16(in + 14));
  out->height = static_cast<int16_t>(ReadU16(in + 16));
}

int16_t ReadPictureRecord(BlockHandle picture, PictureRecord* out) {
  *out = PictureRecord{};
  if (picture == 0 || GetHandleSize(picture) < kPictureRecordSize) return 0;
  DecodePictureRecord(static_cast<const uint8_t*>(GetHandleData(picture)), out);
  return 1;
}

// A null or too small block is skipped without any sign to the caller, so a caller that has just
// made a metafile must have a proper block beforehand.
void WritePictureRecord(BlockHandle picture, const PictureRecord& record) {
  if (picture == 0 || GetHandleSize(picture) < kPictureRecordSize) return;
  EncodePictureRecord(record, static_cast<uint8_t*>(GetHandleData(picture)));
}

// ---- Recording ----

void WriteExtentComment(win::HDC metafileDc, int16_t width, int16_t height) {
  uint8_t data[kExtentCommentSize] = {};
  std::memcpy(data, kExtentCommentTag, sizeof kExtentCommentTag);
  // The tag takes bytes 0 to 29, the width 30 and 31, the height 32 and 33, which fills the 34
  // bytes exactly.
  WriteU16(data + kExtentCommentTagSize, static_cast<uint16_t>(width));
  WriteU16(data + kExtentCommentTagSize + 2, static_cast<uint16_t>(height));
  win::Escape(metafileDc, win::MFCOMMENT, kExtentCommentSize, data, nullptr);
}

int16_t ParseExtentComment(const void* record, uint32_t words, int16_t* width,
                           int16_t* height) {
  // rdSize (2 words), function, escape number, byte count, 34 bytes.
  constexpr uint32_t kWords = 3 + 2 + kExtentCommentSize / 2;
  // The limit is 3 + 2 + 17 = 22 words, or 44 bytes. It covers the last read below, the height at
  // bytes 42 and 43. The outputs are left untouched when the result is 0.
  if (record == nullptr || words < kWords) return 0;
  const auto* p = static_cast<const uint8_t*>(record);
  if (ReadU16(p + 4) != win::META_ESCAPE || ReadU16(p + 6) != win::MFCOMMENT ||
      ReadU16(p + 8) != kExtentCommentSize) {
    return 0;
  }
  // All 30 bytes are compared, the zero padding included, so a longer text that merely begins with
  // the tag does not match.
  if (std::memcmp(p + 10, kExtentCommentTag, kExtentCommentTagSize) != 0) return 0;
  *width = static_cast<int16_t>(ReadU16(p + 10 + kExtentCommentTagSize));
  *height = static_cast<int16_t>(ReadU16(p + 12 + kExtentCommentTagSize));
  return 1;
}

BlockHandle OpenPictureMetafile(const Rect* rect) {
  if (g_recordingPicture != 0 || rect == nullptr) return 0;
  BlockHandle picture = NewPictureRecord();
  if (picture == 0) return 0;
  win::HDC dc = win::CreateMetaFile(nullptr);
  if (dc == 0) {
    FreeHandle(picture);
    return 0;
  }
  int16_t width = static_cast<int16_t>(rect->right - rect->left);
  int16_t height = static_cast<int16_t>(rect->bottom - rect->top);
  // The save becomes a record of the metafile, and ClosePictureMetafile adds the matching restore.
  // Playing the picture therefore leaves the target context's state as it found it.
  win::SaveDC(dc);
  // Origin and extent make the page coordinates of rect the metafile's own, so callers paint with
  // unchanged page coordinates. The extent has to come before the comment, which refers to it.
  win::SetWindowOrg(dc, rect->left, rect->top);
  win::SetWindowExt(dc, width, height);
  // A width of 144 page units is half an inch and is noted as 1270.
  WriteExtentComment(dc, ToHundredthsMm(width), ToHundredthsMm(height));
  PictureRecord record{};
  record.frame = *rect;
  record.width = width;
  record.height = height;
  WritePictureRecord(picture, record);
  // The shared state is set last, so every earlier failure leaves no recording open. The block's
  // metafile handle stays 0 until the recording is closed.
  g_recordingPicture = picture;
  g_recordingDc = dc;
  return picture;
}

void ClosePictureMetafile() {
  if (g_recordingPicture == 0) return;
  win::RestoreDC(g_recordingDc, -1);
  PictureRecord record{};
  ReadPictureRecord(g_recordingPicture, &record);
  win::HMETAFILE metafile = 0;
  uint32_t size = 0;
  // The result can be ignored: on failure handle and size are both 0, and the block then stays as
  // a picture without a metafile, which DrawPictureMetafile passes over.
  CloseAndMeasure(g_recordingDc, &metafile, &size);
  record.metafile = metafile;
  record.size = size;
  WritePictureRecord(g_recordingPicture, record);
  g_recordingPicture = 0;
  g_recordingDc = 0;
}

BlockHandle GetRecordingPicture() { return g_recordingPicture; }
win::HDC GetPictureRecordingContext() { return g_recordingDc; }

// ---- Drawing, copying, freeing ----

void DrawPictureMetafile(BlockHandle picture, const Rect* rect) {
  PictureRecord p{};
  if (!ReadPictureRecord(picture, &p) || rect == nullptr || RectIsEmpty(rect)) return;
  if (p.metafile == 0) return;
  int16_t rectWidth = static_cast<int16_t>(rect->right - rect->left);
  int16_t rectHeight = static_cast<int16_t>(rect->bottom - rect->top);

  if (g_recordingPicture == 0) {
    win::HDC dc = shell::GetDrawingContext();
    if (dc == 0) return;
    win::SaveDC(dc);
    win::POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    // The corners must be converted while the page's mapping is still in force. After the change
    // of mapping mode the same logical values would mean other device positions.
    win::LPtoDP(dc, corners, 2);
    // The picture's own window origin and extent map it onto the viewport,
    // which needs a mapping mode with free extents.
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    win::SetViewportOrg(dc, corners[0].x, corners[0].y);
    win::SetViewportExt(dc, corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    win::PlayMetaFile(dc, p.metafile);
    win::RestoreDC(dc, -1);
    return;
  }

  PictureRecord r{};
  ReadPictureRecord(g_recordingPicture, &r);
  win::HDC dc = g_recordingDc;
  NestedPlay play{};
  // The distance from rect to the recorded frame is turned into the played picture's page units.
  // With frame left 100, rect left 300, rect width 200 and picture width 400, x is -200 * 400 /
  // 200 = -400. The window origin thus moves left and the picture appears 200 units to the right.
  int16_t x = win::MulDiv(static_cast<int16_t>(r.frame.left - rect->left), p.width, rectWidth);
  int16_t y = win::MulDiv(static_cast<int16_t>(r.frame.top - rect->top), p.height, rectHeight);
  play.x = ToHundredthsMm(x);
  play.y = ToHundredthsMm(y);
  win::SaveDC(dc);
  // The viewport shrinks or grows by the share of the recording that rect covers: a rect 200 wide
  // in a recording 800 wide gets a quarter. The test keeps a zero extent from becoming a divisor.
  if (r.width != 0 && r.height != 0) win::ScaleViewportExt(dc, rectWidth, r.width, rectHeight, r.height);
  NestedPlay* outer = g_nestedPlay;
  g_nestedPlay = &play;
  win::EnumMetaFile(dc, p.metafile, NestedPlayProc, 0);
  g_nestedPlay = outer;
  win::RestoreDC(dc, -1);
}

void DeletePictureMetafile(BlockHandle picture) {
  if (picture == 0) return;
  PictureRecord record{};
  // The metafile goes first, because its handle can be read only while the block exists. A block
  // too small to be a record is freed all the same.
  if (ReadPictureRecord(picture, &record) && record.metafile != 0) {
    win::DeleteMetaFile(record.metafile);
  }
  FreeHandle(picture);
}

int16_t CopyPictureMetafile(BlockHandle source, BlockHandle destination) {
  PictureRecord from{}, to{};
  if (!ReadPictureRecord(source, &from) || !ReadPictureRecord(destination, &to)) return 0;
  win::HMETAFILE copy = win::CopyMetaFile(from.metafile, nullptr);
  if (copy == 0) return 0;
  // The handle the destination held is overwritten, not deleted, and its size field is left alone.
  // CopyPicture depends on both: its new block starts with the source's handle and the right size.
  to.metafile = copy;
  WritePictureRecord(destination, to);
  return 1;
}

BlockHandle CopyPicture(BlockHandle picture) {
  if (picture == 0) return 0;
  PictureRecord record{};
  if (!ReadPictureRecord(picture, &record)) return 0;
  BlockHandle copy = NewPictureRecord();
  if (copy == 0) return 0;
  std::memcpy(GetHandleData(copy), GetHandleData(picture), kPictureRecordSize);
  // A record that holds no metafile (one being recorded) copies as such.
  if (record.metafile != 0 && !CopyPictureMetafile(picture, copy)) {
    // The new block still names the source's metafile here, so only the block is freed.
    // DeletePictureMetafile would destroy the source's metafile too.
    FreeHandle(copy);
    return 0;
  }
  return copy;
}

// ---- Pictures from other forms ----

BlockHandle PictureFromMetafilePictBlock(win::HGLOBAL block) {
  const auto* p = static_cast<const uint8_t*>(win::GlobalLock(block));
  if (p == nullptr) return 0;
  if (win::GlobalSize(block) < 8) {
    win::GlobalUnlock(block);
    return 0;
  }
  // The form is four 16-bit fields: mapping mode, x extent, y extent and metafile handle, together
  // the 8 bytes checked above.
  int16_t xExtent = static_cast<int16_t>(ReadU16(p + 2));
  int16_t yExtent = static_cast<int16_t>(ReadU16(p + 4));
  win::HMETAFILE source = ReadU16(p + 6);

  win::HMETAFILE metafile = 0;
  uint32_t size = 0;
  win::HDC dc = win::CreateMetaFile(nullptr);
  if (dc != 0) {
    win::SaveDC(dc);
    int16_t copied = CopyWithExtentComments(dc, source, xExtent, yExtent);
    win::RestoreDC(dc, -1);
    // CloseAndMeasure stands first so that it runs even after a failed copy; with the operands
    // swapped, the context would stay open. The source metafile is left to the block's owner.
    if (!CloseAndMeasure(dc, &metafile, &size) || !copied) {
      if (metafile != 0) win::DeleteMetaFile(metafile);
      metafile = 0;
    }
  }
  if (metafile == 0) {
    win::GlobalUnlock(block);
    return 0;
  }
  BlockHandle picture = NewPictureRecord();
  if (picture == 0) {
    win::GlobalUnlock(block);
    win::DeleteMetaFile(metafile);
    return 0;
  }
  // The mapping mode is not looked at: the extents are taken as 0.01 mm.
  PictureRecord record{};
  // The division cuts off the fraction: an extent of 50 gives 14400 / 2540 = 5. The largest
  // extent, 32767, gives 3715, so the result fits in 16 bits.
  record.width = static_cast<int16_t>(static_cast<int32_t>(xExtent) * 288 / 2540);
  record.height = static_cast<int16_t>(static_cast<int32_t>(yExtent) * 288 / 2540);
  record.frame = Rect{0, 0, record.height, record.width};
  record.size = size;
  record.metafile = metafile;
  WritePictureRecord(picture, record);
  win::GlobalUnlock(block);
  return picture;
}

BlockHandle PictureFromMetafilePict(win::HGLOBAL block) {
  BlockHandle picture = PictureFromMetafilePictBlock(block);
  // The clipboard is closed after the copy, since the block is read until then. When no picture
  // results, this function does not close it.
  if (picture != 0) shell::CloseClipboardAfterRead();
  return picture;
}

BlockHandle PictureFromBitmap(win::HBITMAP bitmap) {
  BlockHandle picture = NewPictureRecord();
  if (picture == 0) return 0;
  win::BITMAP info{};
  if (win::GetObject(bitmap, sizeof info, &info) < static_cast<int>(sizeof info) ||
      info.bmWidth <= 0 || info.bmHeight <= 0) {
    FreeHandle(picture);
    return 0;
  }
  // The resolution that counts: the printer's, or the active page's.
  win::HDC device = shell::GetUserSettings().PrinterBitmaps ? shell::GetPrinterIC()
                                                            : shell::GetActivePageContext();
  win::HDC display = 0;
  // The display context is made only when no other device is at hand, and it alone is deleted
  // below; the other two belong to the shell code.
  if (device == 0) device = display = win::CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  int dpiX = device ? win::GetDeviceCaps(device, win::LOGPIXELSX) : 96;
  int dpiY = device ? win::GetDeviceCaps(device, win::LOGPIXELSY) : 96;
  if (display != 0) win::DeleteDC(display);
  if (dpiX <= 0) dpiX = 96;
  if (dpiY <= 0) dpiY = 96;
  // A bitmap 96 pixels wide at 96 dots per inch gives 288 page units. With the margins the picture
  // is 298 wide, and the blit below fills 288 from position 4, leaving 6 at the right.
  int16_t w = win::MulDiv(288, info.bmWidth, static_cast<int16_t>(dpiX));
  int16_t h = win::MulDiv(288, info.bmHeight, static_cast<int16_t>(dpiY));
  PictureRecord record{};
  record.width = static_cast<int16_t>(w + 10);
  record.height = static_cast<int16_t>(h + 10);
  record.frame = Rect{0, 0, record.height, record.width};

  win::HDC memory = win::CreateCompatibleDC(0);
  win::HGDIOBJ previous = memory ? win::SelectObject(memory, bitmap) : 0;
  win::HDC dc = win::CreateMetaFile(nullptr);
  win::HMETAFILE metafile = 0;
  uint32_t size = 0;
  if (dc != 0 && memory != 0 && previous != 0) {
    win::SaveDC(dc);
    win::SetWindowOrg(dc, 0, 0);
    win::SetWindowExt(dc, record.width, record.height);
    WriteExtentComment(dc, ToHundredthsMm(record.width), ToHundredthsMm(record.height));
    win::StretchBlt(dc, 4, 4, record.width - 10, record.height - 10, memory, 0, 0, info.bmWidth,
                    info.bmHeight, win::SRCCOPY);
    win::RestoreDC(dc, -1);
  }
  // An open metafile context can be got rid of only by closing it, so this is done even when
  // nothing was drawn, and the useless metafile is then deleted.
  if (dc != 0) {
    CloseAndMeasure(dc, &metafile, &size);
    if (memory == 0 || previous == 0) {
      if (metafile != 0) win::DeleteMetaFile(metafile);
      metafile = 0;
    }
  }
  // The caller's bitmap leaves the memory context before it is deleted.
  if (memory != 0) {
    if (previous != 0) win::SelectObject(memory, previous);
    shell::DeleteDeviceContext(memory);
  }
  if (metafile == 0) {
    FreeHandle(picture);
    return 0;
  }
  record.size = size;
  record.metafile = metafile;
  WritePictureRecord(picture, record);
  return picture;
}

// ---- The stored form ----

BlockHandle PictureFromStoredBytes(const uint8_t stored[kPictureRecordSize], const void* bits,
                                   uint32_t count) {
  PictureRecord record{};
  DecodePictureRecord(stored, &record);
  // The stored size, the bytes given and the metafile's own header must all
  // agree; a metafile is never trusted beyond what was read.
  if (bits == nullptr || record.size != count || count < 24 || count % 2 != 0) return 0;
  const auto* b = static_cast<const uint8_t*>(bits);
  // The product is formed in 64 bits. In 32 bits a header count of 0x8000000C would wrap round to
  // 24 and match a count of 24.
  if (static_cast<uint64_t>(ReadU32(b + 6)) * 2 != count) return 0;
  win::HGLOBAL global = win::GlobalAlloc(win::GMEM_MOVEABLE, count);
  if (global == 0) return 0;
  void* p = win::GlobalLock(global);
  if (p == nullptr) {
    win::GlobalFree(global);
    return 0;
  }
  std::memcpy(p, bits, count);
  win::GlobalUnlock(global);
  // On success the global block belongs to the metafile and goes with DeleteMetaFile; on failure
  // it is still a plain block and is freed as one.
  win::HMETAFILE metafile = win::SetMetaFileBits(global);
  if (metafile == 0) {
    win::GlobalFree(global);
    return 0;
  }
  BlockHandle picture = NewPictureRecord();
  if (picture == 0) {
    win::DeleteMetaFile(metafile);
    return 0;
  }
  // The handle that was stored with the record means nothing in this session and is replaced;
  // size, frame, width and height are kept as stored.
  record.metafile = metafile;
  WritePictureRecord(picture, record);
  return picture;
}

int16_t GetPictureBits(BlockHandle picture, void* buffer, uint32_t capacity) {
  PictureRecord record{};
  if (!ReadPictureRecord(picture, &record) || record.metafile == 0) return 0;
  if (buffer == nullptr || capacity < record.size) return 0;
  // The metafile must still have the size the record announces, since a caller relies on that size
  // for its buffer. The block is not rewritten here, unlike in WritePictureBits.
  if (win::MetaFileByteSize(record.metafile) != record.size) return 0;
  return win::CopyMetaFileBytes(record.metafile, buffer, capacity) ? 1 : 0;
}

int16_t WritePictureBits(win::HFILE file, BlockHandle picture) {
  PictureRecord record{};
  if (!ReadPictureRecord(picture, &record) || record.metafile == 0) return -36;
  // This call ends the handle in the record, so every path below has to run on to SetMetaFileBits
  // and the rewriting of the block, even when the write fails.
  win::HGLOBAL bits = win::GetMetaFileBits(record.metafile);
  if (bits == 0) return -36;
  const void* p = win::GlobalLock(bits);
  int16_t result;
  // Writing fewer or more bytes than the record announces would put the
  // file's stream out of step.
  if (p == nullptr || win::GlobalSize(bits) != record.size) {
    result = -36;
  } else {
    result = WriteAllBytes(file, p, record.size);
  }
  win::GlobalUnlock(bits);
  win::HMETAFILE again = win::SetMetaFileBits(bits);
  if (again == 0) win::GlobalFree(bits);
  // The new handle may differ from the old one. If none could be made, the record gets 0 and
  // counts as a picture without a metafile.
  record.metafile = again;
  WritePictureRecord(picture, record);
  return result;
}

// ---- Pictures of old files ----

int16_t ConvertPicturePoints(BlockHandle picture) {
  PictureRecord record{};
  if (!ReadPictureRecord(picture, &record) || record.metafile == 0) return 0;
  // Four page units to the point: a size that would not fit any more stays
  // as it was rather than wrapping round.
  int32_t width = record.width * 4, height = record.height * 4;
  // A width of 8191 gives 32764 and passes; 8192 gives 32768 and is refused. The right and bottom
  // edges are tested as well, because they are computed from the unscaled left and top.
  if (width < -32768 || width > 32767 || height < -32768 || height > 32767 ||
      record.frame.left + width < -32768 || record.frame.left + width > 32767 ||
      record.frame.top + height < -32768 || record.frame.top + height > 32767) {
    return 0;
  }
  win::HDC dc = win::CreateMetaFile(nullptr);
  if (dc == 0) return 0;
  win::SaveDC(dc);
  win::SetWindowOrg(dc, record.frame.left, record.frame.top);
  // The window extent stays in points, as the old drawing uses them, while the comment gives the
  // true size: 72 points are noted as 2540. The record's width for the same inch becomes 288.
  win::SetWindowExt(dc, record.width, record.height);
  WriteExtentComment(dc, win::MulDiv(record.width, 2540, 72),
                     win::MulDiv(record.height, 2540, 72));
  win::PlayMetaFile(dc, record.metafile);
  win::RestoreDC(dc, -1);
  win::HMETAFILE metafile = 0;
  uint32_t size = 0;
  if (!CloseAndMeasure(dc, &metafile, &size)) return 0;
  // The old metafile is deleted only once its replacement exists, so each failure above leaves the
  // picture usable and unchanged.
  win::DeleteMetaFile(record.metafile);
  record.width = static_cast<int16_t>(width);
  record.height = static_cast<int16_t>(height);
  record.frame.right = static_cast<int16_t>(record.frame.left + record.width);
  record.frame.bottom = static_cast<int16_t>(record.frame.top + record.height);
  record.size = size;
  record.metafile = metafile;
  WritePictureRecord(picture, record);
  return 1;
}

// Copies the metafile through CopyWithExtentComments, the path also used for clipboard pictures.
// Frame, width and height stay as they are; only handle and size change.
int16_t AddPictureExtentComment(BlockHandle picture) {
  PictureRecord record{};
  if (!ReadPictureRecord(picture, &record) || record.metafile == 0) return 0;
  win::HDC dc = win::CreateMetaFile(nullptr);
  if (dc == 0) return 0;
  int16_t copied = CopyWithExtentComments(dc, record.metafile, ToHundredthsMm(record.width),
                                          ToHundredthsMm(record.height));
  win::HMETAFILE metafile = 0;
  uint32_t size = 0;
  // The context is closed before the copy's result is looked at, because a failed copy leaves a
  // context and a partial metafile that must both go.
  if (!CloseAndMeasure(dc, &metafile, &size)) return 0;
  if (!copied) {
    win::DeleteMetaFile(metafile);
    return 0;
  }
  win::DeleteMetaFile(record.metafile);
  record.size = size;
  record.metafile = metafile;
  WritePictureRecord(picture, record);
  return 1;
}

}  // namespace store
