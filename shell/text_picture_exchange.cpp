// The Import and Export commands, the page-file and object-text exports,
// and pictures in and out as placeable metafiles and bitmap files. The text
// imports are in text_picture_exchange_text.cpp.
#include "shell/text_picture_exchange.h"
#include "shell/text_picture_exchange_internal.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/drawing_resources.h"
#include "engine/frame_picture.h"
#include "engine/node_creation.h"
#include "engine/picture_bitmap.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/view_helpers.h"
#include "platform/kernel/kernel.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "store/document_files.h"
#include "store/file_dialogs.h"
#include "store/file_layer.h"
#include "store/file_types.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "store/undo.h"
#include "store/utility.h"

namespace shell {

using store::ObjectField;
using store::ObjectId;

namespace {

using exchange_internal::BusyCursor;
using exchange_internal::kCloseFailure;
using exchange_internal::kOpenFailure;

// Runs the two exchange commands and moves pages, object text and pictures between the document
// and files. Each command offers a set of file types, remembers the type chosen in
// g_lastExchangeType and branches on it; page and text exports end in store::SaveFileAs, while
// pictures are written and read here. A picture going out is recorded or fetched, written to a new
// file beside the target, closed, and only then renamed over the target. A picture coming in has
// its headers checked before its bits are read and put into a box on the current page. Failures
// are reported where they are found, and callers get 0 or 1.
constexpr uint16_t kImportCommand = 109;
constexpr uint16_t kExportCommand = 110;
// The type sets are bit masks, one bit per file type. 0x0383 holds 512, 256, 128, 2 and 1, so the
// export-only types 4, 1024, 2048 and 4096 are not offered for import.
constexpr uint32_t kImportTypes = 0x0383;
// 2048 + 512 + 4 + 2: what can be exported from the current page without a selection.
constexpr uint32_t kExportPageTypes = 0x0A06;
// 4096 + 1024: the bitmap and the metafile of the selection, added only while something is
// selected.
constexpr uint32_t kExportSelectionTypes = 0x1400;
constexpr uint16_t kBufferSize = 128;

constexpr uint16_t kCreateFailure = 71;
constexpr uint16_t kPictureTooBig = 252;
constexpr uint16_t kIncorrectFileType = 270;


// Shared by both commands, so a metafile exported last makes the next import start at metafiles.
// Each command must therefore check that the value is among the types it offers.
uint32_t g_lastExchangeType = store::kFileTypePage;

// The bytes are put together one by one, so the result is little-endian whatever the machine's
// byte order, and p needs no alignment.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Low word first: 0x9AC6CDD7 is stored as D7 CD C6 9A.
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, static_cast<uint16_t>(v));
  PutU16(p + 2, static_cast<uint16_t>(v >> 16));
}

// The file layer's length-prefixed form of a path.
std::string Lps(const char* path) { return store::CopyToLengthPrefixedString(path ? path : ""); }

// ---- The commands ----

void RunImportCommand() {
  // A last type that import does not offer, such as 2048 after a bitmap export, falls back to the
  // page file. Only the local preset changes, so cancelling the dialog leaves the remembered type
  // alone.
  uint32_t preset = (g_lastExchangeType & 0xFFFF & kImportTypes) ? g_lastExchangeType : store::kFileTypePage;
  char path[kBufferSize] = {}, title[kBufferSize] = {}, directory[kBufferSize] = {};
  const uint32_t type = store::ChooseOpenFile(store::kImportExportTemplate, kImportTypes, preset, 0,
                                              win::MAKEINTRESOURCE(store::kFileImportTitle), path, title,
                                              directory, kBufferSize);
  // Type 0 means that no file was chosen; the remembered type must not be overwritten with it.
  if (type == 0) return;
  g_lastExchangeType = type;
  switch (type) {
    case store::kFileTypeDiagram:
      store::InsertPagesFromFile(path, 0);
      break;
    case store::kFileTypePage:
      store::InsertPagesFromFile(path, 1);
      break;
    case store::kFileTypeTextByDelimiters:
    case store::kFileTypeTextByBlockCount:
      ImportTextFile(path, type);
      break;
    case store::kFileTypeMetafile:
      ImportPicture(path);
      break;
    default:
      break;
  }
}

void RunExportCommand() {
  // The offer is built anew on each call, because it depends on what is selected at that moment.
  uint32_t offered = kExportPageTypes;
  const store::ExportSelection selection = store::GetExportSelection();
  if (selection.selected > 0) offered |= kExportSelectionTypes;
  if (selection.oneWithText) offered |= store::kFileTypeText;
  // The remembered type has to lie wholly within the offer. With 1024 remembered and nothing
  // selected, 1024 & 0x0A06 is 0 and the page file is taken. Unlike the import, this changes the
  // remembered type itself, even if the dialog is then cancelled.
  if ((g_lastExchangeType & offered) == 0 || (g_lastExchangeType & ~offered) != 0)
    g_lastExchangeType = store::kFileTypePage;
  char path[kBufferSize] = {}, title[kBufferSize] = {}, directory[kBufferSize] = {};
  const uint32_t type = store::ChooseSaveFile(store::kImportExportTemplate, offered, g_lastExchangeType, 1,
                                              win::MAKEINTRESOURCE(store::kFileExportTitle), path, title,
                                              directory, kBufferSize);
  if (type == 0) return;
  g_lastExchangeType = type;
  switch (type) {
    case store::kFileTypePage:
    case store::kFileTypePageAndSubpages:
      ExportPageFile(path, title, directory, type);
      break;
    case store::kFileTypeText:
      ExportObjectText(path, title, directory);
      break;
    case store::kFileTypeMetafile:
    case store::kFileTypeSelectionMetafile:
    case store::kFileTypeBitmap:
    case store::kFileTypeSelectionBitmap:
      ExportPicture(path, type);
      break;
    default:
      break;
  }
}

// ---- Pages below a page ----

// The page, then the pages below it level by level, each once. The list
// grows as far as the document goes: a deep hierarchy is exported whole.
std::vector<ObjectId> GatherPageAndSubpages(ObjectId page) {
  // The vector is both result and work queue: pages found while looking at entry i are appended
  // and have their own turn later, which gives the order by level.
  std::vector<ObjectId> pages{page};
  // The starting page counts as listed from the outset, so subpage links that lead back to it or
  // to each other cannot keep the loop going.
  std::unordered_set<ObjectId> listed{page};
  // An index is used because push_back may move the vector's storage, which would invalidate
  // iterators and references.
  for (size_t i = 0; i < pages.size(); ++i) {
    int32_t nodeCount = 0;
    ObjectId* nodes = nullptr;
    // Only the number of nodes is wanted, as the size for the buffer below; the id list itself is
    // freed at once.
    store::ListPageNodes(pages[i], &nodeCount, &nodes);
    store::FreeIdList(nodes);
    if (nodeCount <= 0) continue;
    // One entry at most per node of the page.
    std::vector<ObjectId> below(static_cast<size_t>(nodeCount));
    int16_t count = 0, hasAttached = 0;
    ListSubPages(pages[i], &count, below.data(), &hasAttached);
    for (int16_t k = 0; k < count; ++k) {
      // An id of 0 is skipped, and insert().second is false for a page already found by another
      // way, so only new pages are queued.
      const ObjectId sub = below[static_cast<size_t>(k)];
      if (sub != 0 && listed.insert(sub).second) pages.push_back(sub);
    }
  }
  return pages;
}

// ---- Pictures out ----

// Paints into the picture being recorded while it lives, then ends the
// recording and puts the paint context back.
class Recording {
 public:
  // The initialisers save context, window and update rectangle before the body replaces them. The
  // picture must already have been opened, as its recording context is fetched here.
  explicit Recording(const store::Rect& frame)
      : dc_(GetDrawingContext()), window_(GetDrawingWindow()), paint_(GetUpdateRect()) {
    SetDrawingContext(store::GetPictureRecordingContext());
    SetDrawingWindow(0);
    SetUpdateRect(frame);
    // Pens and brushes selected into one device context do not hold in another, so they are
    // forgotten both on the way in and on the way out.
    engine::ForgetPenAndBrush();
  }
  // The metafile is closed first, while the drawing context still points at it; after that the
  // saved state is put back.
  ~Recording() {
    store::ClosePictureMetafile();
    engine::ForgetPenAndBrush();
    SetDrawingContext(dc_);
    SetDrawingWindow(window_);
    SetUpdateRect(paint_);
  }
  // A copy would close the recording and restore the context a second time.
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  win::HDC dc_;
  win::HWND window_;
  store::Rect paint_;
};

// The selection's own picture when it is one picture object; otherwise a
// new picture of the selected objects over their joint extent grown by 4.
// *recorded says whether the caller owns what it got.
store::BlockHandle SelectionPicture(bool* recorded) {
  *recorded = false;
  // Ids and count describe the engine's live selection; nothing may change it before the copy into
  // list is made.
  const ObjectId* ids = engine::GetSelectionList();
  const int16_t count = engine::GetSelectionCount();
  const ObjectId current = engine::GetCurrentObject();
  if (count == 1 && current != 0 && store::GetObjectField(current, ObjectField::Shape) == store::ShapeCode::Picture) {
    const auto own = static_cast<store::BlockHandle>(store::GetObjectField(current, ObjectField::Picture));
    // Here *recorded is still false: the picture belongs to the object, and a caller that deleted
    // it would take it away from the document.
    if (own != 0) return own;
  }
  if (count <= 0 || ids == nullptr) return 0;
  // The list is copied: painting may change the selection's buffer.
  const std::vector<ObjectId> list(ids, ids + count);
  store::Rect frame{};
  store::GetObjectListBounds(list.data(), count, &frame);
  // Negative insets grow the frame: sides at 10 and 50 become 6 and 54.
  store::InsetRectSides(&frame, -4, -4);
  const store::BlockHandle picture = store::OpenPictureMetafile(&frame);
  if (picture == 0) return 0;
  {
    // The inner block ends the recording before the handle is returned, so the caller gets a
    // finished picture. Objects are painted in list order, later ones over earlier ones.
    Recording recording(frame);
    for (ObjectId object : list) engine::PaintObject(object);
  }
  *recorded = true;
  return picture;
}

// The 22-byte placeable header of a picture.
void FillPlaceableHeader(uint8_t* header, const store::PictureRecord& record) {
  // Clearing first supplies the fields that are not set below: the word at offset 4 and the four
  // bytes at 16.
  std::memset(header, 0, kPlaceableHeaderSize);
  PutU32(header, kPlaceableKey);
  PutU16(header + 6, static_cast<uint16_t>(record.frame.left));
  PutU16(header + 8, static_cast<uint16_t>(record.frame.top));
  PutU16(header + 10, static_cast<uint16_t>(record.frame.right));
  PutU16(header + 12, static_cast<uint16_t>(record.frame.bottom));
  PutU16(header + 14, kExportUnitsPerInch);
  // Must stay last, since the checksum covers all the words set above.
  PlaceableHeaderChecksum(header);
}

int16_t WriteBytes(win::HFILE file, const void* bytes, int32_t count) {
  // The file layer takes the count through a pointer, so it gets a local copy.
  int32_t n = count;
  return store::FileWriteBlock(file, &n, bytes);
}

// Writes the picture in the chosen form; 0, or the message already shown
// (a file code or the create failure of a bitmap that could not be made).
int16_t WritePicture(win::HFILE file, store::BlockHandle picture, uint32_t type, bool* messageShown) {
  *messageShown = false;
  // The frame is needed by both forms: as header fields for a metafile, as the pixel size for a
  // bitmap.
  store::PictureRecord record{};
  store::ReadPictureRecord(picture, &record);
  if (type == store::kFileTypeMetafile || type == store::kFileTypeSelectionMetafile) {
    uint8_t header[kPlaceableHeaderSize];
    FillPlaceableHeader(header, record);
    // A code returned from here leaves *messageShown false, so the caller reports it.
    if (int16_t r = WriteBytes(file, header, kPlaceableHeaderSize)) return r;
    return store::WritePictureBits(file, picture);
  }
  // One pixel is made for each unit of the frame: a frame from 10 to 210 gives a bitmap 200 wide.
  const int32_t width = record.frame.right - record.frame.left;
  const int32_t height = record.frame.bottom - record.frame.top;
  const auto packed = static_cast<win::HGLOBAL>(engine::RenderPictureToBitmap(picture, width, height, 1));
  if (packed == 0) {
    store::ShowErrorMessage(kCreateFailure);
    *messageShown = true;
    // The code only tells the caller that writing failed; with *messageShown set it shows no
    // second message.
    return store::kFileIoError;
  }
  // The same size goes into the header and into the write below, so the file length stated in the
  // header matches the bytes written.
  const uint32_t size = win::GlobalSize(packed);
  uint8_t header[kBitmapFileHeaderSize] = {'B', 'M'};
  PutU32(header + 2, size + kBitmapFileHeaderSize);
  // The pixels follow the file header and the packed DIB's own header and colour table: 14 + 104 =
  // 118.
  PutU32(header + 10, kBitmapFileHeaderSize + engine::kPackedDibHeaderBytes);
  int16_t r = WriteBytes(file, header, kBitmapFileHeaderSize);
  if (r == 0) {
    const void* bits = win::GlobalLock(packed);
    r = bits ? WriteBytes(file, bits, static_cast<int32_t>(size)) : store::kFileIoError;
    win::GlobalUnlock(packed);
  }
  // Reached after a failed header or pixel write as well, so the block is released on each path
  // from here.
  win::GlobalFree(packed);
  return r;
}

// The export's new file, in the target's folder under a name of the form
// saves use ("QV", six characters, ".$$$"), so that one cut short by an
// ended program is cleared away by the next save there. It is held as in
// use while it exists, and deleted unless it was renamed over the target.
class NewFileBeside {
 public:
  explicit NewFileBeside(const char* target) {
    std::string folder(target);
    // Everything up to the last separator is kept: "C:\DOCS\A.WMF" gives "C:\DOCS\", "C:A.WMF"
    // gives "C:", and a bare "A.WMF" gives an empty folder, meaning the current directory. The new
    // file has to be in the target's folder to be renamed over it.
    const size_t slash = folder.find_last_of("\\/:");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    // Added to the tick count so that two attempts within the same tick still try different names.
    static uint32_t counter = 0;
    for (int attempt = 0; attempt < 1000 && name_.empty(); ++attempt) {
      char title[16];
      // The mask keeps the number to six hex digits, so a name is 12 characters and fits the
      // buffer with its terminator.
      std::snprintf(title, sizeof title, "QV%06X.$$$",
                    static_cast<unsigned>((win::GetTickCount() + ++counter) & 0xFFFFFF));
      const std::string candidate = folder + title;
      // Attributes of 0 or more mean that the name is taken; the next attempt uses another one, so
      // no existing file is emptied.
      if (win::GetFileAttributes(candidate.c_str()) >= 0) continue;
      // A failed creation ends the search with name_ still empty, which Made() reports.
      if (store::FileCreateEmpty(Lps(candidate.c_str()).c_str()) != 0) return;
      hold_ = win::HoldFileInUse(candidate.c_str());
      // name_ is set only once the file exists and is held, so a non-empty name means that this
      // object has a file to delete or rename.
      if (hold_ >= 0) name_ = candidate;
    }
  }
  ~NewFileBeside() {
    // Covers every early return of the export. The handle opened on the file must be closed before
    // this runs.
    if (!name_.empty() && !kept_) store::FileDelete(Lps(name_.c_str()).c_str());
    win::ReleaseFileHold(hold_);
  }
  NewFileBeside(const NewFileBeside&) = delete;
  NewFileBeside& operator=(const NewFileBeside&) = delete;

  bool Made() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }
  // Gives the complete file the target's name in one step.
  bool ReplaceTarget(const char* target) {
    // If the rename fails, kept_ stays false and the destructor removes the new file.
    kept_ = win::ReplaceFileAtomically(name_.c_str(), target) == 0;
    return kept_;
  }

 private:
  std::string name_;
  int hold_ = -1;
  bool kept_ = false;
};

// ---- Pictures in ----

// Reads the picture of a placeable metafile file; 0 after the message.
store::BlockHandle ReadPlaceablePicture(win::HFILE file) {
  int32_t length = 0;
  if (int16_t r = store::FileGetLength(file, &length)) {
    store::ShowFileReadError(r);
    return 0;
  }
  uint8_t head[kPlaceableHeadersSize];
  int32_t n = sizeof head;
  // A file shorter than the 40 bytes of both headers is not read at all. It is treated as end of
  // file and reported below as a wrong file type, not as a read error.
  const int16_t r = length >= n ? store::FileReadBlock(file, &n, head) : store::kFileEndOfFile;
  if (r != 0 && r != store::kFileEndOfFile) {
    store::ShowFileReadError(r);
    return 0;
  }
  store::PictureRecord record{};
  // The check also limits record.size to what the file holds after the placeable header, so a
  // false size in the file cannot ask for more memory than the file is long.
  if (r != 0 || !CheckPlaceableHeaders(head, static_cast<size_t>(n), length, &record)) {
    store::ShowErrorMessage(kIncorrectFileType);
    return 0;
  }
  const uint32_t size = record.size;
  std::vector<uint8_t> bits;
  try {
    bits.resize(size);
  } catch (const std::bad_alloc&) {
    store::ShowErrorMessage(kPictureTooBig);
    return 0;
  }
  // The first read went 18 bytes into the metafile. Its header is part of the picture's bits, so
  // reading starts again at offset 22.
  int16_t read = store::FileSetPosition(file, store::kSeekFromStart, kPlaceableHeaderSize);
  int32_t got = static_cast<int32_t>(size);
  if (read == 0) read = store::FileReadBlock(file, &got, bits.data());
  // A read that succeeds but brings fewer bytes than asked counts as an early end of file.
  if (read == 0 && got != static_cast<int32_t>(size)) read = store::kFileEndOfFile;
  if (read != 0) {
    store::ShowFileReadError(read);
    return 0;
  }
  uint8_t stored[store::kPictureRecordSize];
  // PictureFromStoredBytes takes the record in its stored form, so the checked record is encoded
  // first.
  store::EncodePictureRecord(record, stored);
  const store::BlockHandle picture = store::PictureFromStoredBytes(stored, bits.data(), size);
  if (picture == 0) store::ShowErrorMessage(kPictureTooBig);
  return picture;
}

// A picture box at the middle of the view on the current page; 0 (the
// picture freed) when no box could be made.
ObjectId PlacePictureBox(store::BlockHandle picture) {
  const ObjectId page = engine::GetCurrentPage();
  // Without a current page no box is tried, and the picture is freed just as when CreateBox fails.
  const ObjectId box = page ? engine::CreateBox(page, 0) : 0;
  if (box == 0) {
    store::DeletePictureMetafile(picture);
    return 0;
  }
  store::PictureRecord record{};
  store::ReadPictureRecord(picture, &record);
  store::Point centre{0, 0};
  engine::ViewCentrePoint(&centre);
  // Invalidated before and after the change, so that both the old and the new extent of the box
  // are drawn again.
  engine::InvalidateObject(box);
  store::SetObjectField(box, ObjectField::Width,
                        store::IntToFixedCoord(static_cast<int16_t>(record.frame.right - record.frame.left)));
  store::SetObjectField(box, ObjectField::Height,
                        store::IntToFixedCoord(static_cast<int16_t>(record.frame.bottom - record.frame.top)));
  store::SetObjectField(box, ObjectField::CenterX, store::IntToFixedCoord(centre.h));
  store::SetObjectField(box, ObjectField::CenterY, store::IntToFixedCoord(centre.v));
  // From here the picture goes with the box, and the caller must not free it.
  engine::SetObjectPicture(box, picture);
  engine::InvalidateObject(box);
  return box;
}

}  // namespace

// The result does not tell whether anything was imported or exported; other command numbers do
// nothing.
int16_t ImportExportCommand(uint16_t command) {
  if (command == kImportCommand) RunImportCommand();
  else if (command == kExportCommand) RunExportCommand();
  return 1;
}

uint32_t GetLastExchangeType() { return g_lastExchangeType; }
void SetLastExchangeType(uint32_t type) { g_lastExchangeType = type; }

int16_t ExportPageFile(char* path, char* fileTitle, char* directory, uint32_t type) {
  const ObjectId page = engine::GetCurrentPage();
  if (page == 0) return 0;
  if (type != store::kFileTypePageAndSubpages)
    return store::SaveFileAs(store::kSavePages, nullptr, path, fileTitle, directory, 0, &page, 1);
  const std::vector<ObjectId> pages = GatherPageAndSubpages(page);
  // The page count is passed as a 16-bit number, so it is held to 32767 instead of wrapping to a
  // negative one.
  const auto count = static_cast<int16_t>(std::min<size_t>(pages.size(), INT16_MAX));
  return store::SaveFileAs(store::kSavePages, nullptr, path, fileTitle, directory, 0, pages.data(), count);
}

int16_t ExportObjectText(char* path, char* fileTitle, char* directory) {
  // Asked again here although the command offers text only when it holds, because the dialogs'
  // drivers call this entry directly.
  if (!store::GetExportSelection().oneWithText) return 0;
  return store::SaveFileAs(store::kSaveObjectText, nullptr, path, fileTitle, directory, 0, nullptr, 0);
}

// Covers offsets 0 to 19 and writes offset 20. With a frame of 0, 0, 100, 50 and 288 units per
// inch, the key words give 0xCDD7 ^ 0x9AC6 = 0x5711, the units 0x5631 and the two sides 0x5667.
void PlaceableHeaderChecksum(uint8_t* header) {
  uint16_t sum = 0;
  for (int i = 0; i < 20; i += 2) sum ^= ReadU16(header + i);
  PutU16(header + 20, sum);
}

int16_t ExportPicture(const char* path, uint32_t type) {
  if (path == nullptr || *path == '\0') return 0;
  // A read-only file or a folder is not written over, as creating it anew
  // would fail.
  const int attributes = win::GetFileAttributes(path);
  // A negative value means that there is no such file yet, which is the normal case for a new
  // export.
  if (attributes >= 0 && (attributes & (win::FA_READONLY | win::FA_DIRECTORY))) {
    store::ShowErrorMessage(kCreateFailure);
    return 0;
  }
  // Declared before the handle and the picture, so it outlives both; each return before
  // ReplaceTarget succeeds makes its destructor delete the new file.
  NewFileBeside target(path);
  if (!target.Made()) {
    store::ShowErrorMessage(kCreateFailure);
    return 0;
  }
  win::HFILE file = 0;
  if (store::OpenFileReadWrite(Lps(target.Name().c_str()).c_str(), &file) != 0) {
    store::ShowErrorMessage(kOpenFailure);
    return 0;
  }
  int16_t written = 0;
  {
    BusyCursor busy;
    // True by default because the page's picture is made for this export. SelectionPicture sets it
    // to false when it hands out an object's own picture.
    bool recorded = true;
    store::BlockHandle picture = 0;
    if (type == store::kFileTypeSelectionMetafile || type == store::kFileTypeSelectionBitmap) {
      picture = SelectionPicture(&recorded);
    } else if (const ObjectId page = engine::GetCurrentPage()) {
      uint32_t size = 0;
      picture = engine::MakeObjectPicture(page, &size);
    }
    store::PictureRecord record{};
    // A handle alone is not enough: the record must be readable and name a metafile, or there is
    // nothing to write.
    if (picture == 0 || !store::ReadPictureRecord(picture, &record) || record.metafile == 0) {
      store::ShowErrorMessage(kPictureTooBig);
    } else {
      bool messageShown = false;
      const int16_t r = WritePicture(file, picture, type, &messageShown);
      if (r != 0 && !messageShown) store::ReportFileWriteError(r);
      written = r == 0 ? 1 : 0;
    }
    // Frees only what was made for this export, whether or not the writing succeeded.
    if (recorded && picture != 0) store::DeletePictureMetafile(picture);
  }
  // Closed before the rename, and also after a failed write. A failed close counts as a failed
  // export, since the data may not all have reached the file.
  if (store::CloseFile(file) != 0) {
    store::ShowErrorMessage(kCloseFailure);
    return 0;
  }
  if (!written) return 0;
  // The first moment at which the user's old file is touched.
  if (!target.ReplaceTarget(path)) {
    store::ReportFileWriteError(store::kFileIoError);
    return 0;
  }
  return 1;
}

int16_t ImportPicture(const char* path) {
  const win::HFILE file = exchange_internal::OpenForReading(path);
  if (file == win::HFILE_ERROR) {
    store::ShowErrorMessage(kOpenFailure);
    return 0;
  }
  ObjectId box = 0;
  {
    BusyCursor busy;
    if (const store::BlockHandle picture = ReadPlaceablePicture(file)) {
      // Opened only once the picture has been read, so a file that is refused leaves no undo step
      // behind. The box and all its fields fall into one step.
      store::OpenUndoStep(0);
      box = PlacePictureBox(picture);
      store::CloseUndoStep();
    }
  }
  if (store::CloseFile(file) != 0) {
    store::ShowErrorMessage(kCloseFailure);
    return 0;
  }
  return box != 0 ? 1 : 0;
}

}  // namespace shell
