/*
 * Carries drawing objects between the program and the Windows clipboard. A copy builds native
 * data, a duplicate of it, an owner-link block and a metafile picture, with a bitmap if the
 * settings ask for one, and replaces the clipboard contents only once all of them exist. A paste
 * goes the other way but stops at the program's copy buffer: private data is read straight into
 * it, while a foreign picture is first wrapped in a box on a new page. Both directions open the
 * clipboard for the frame window and share one flag that pairs the open with a single close.
 */
#include "shell/clipboard_access.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/connector_drawing.h"
#include "engine/connector_geometry.h"
#include "engine/connector_links.h"
#include "engine/drawing_resources.h"
#include "engine/groups.h"
#include "engine/node_creation.h"
#include "engine/object_creation.h"
#include "engine/object_deletion.h"
#include "engine/palette_pick.h"
#include "engine/picture_bitmap.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_variables.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/document_names.h"
#include "shell/drawing_context.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "shell/string_loader.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/native_clipboard.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"

namespace shell {

namespace {

using store::ObjectId;
using store::Rect;

constexpr uint16_t kStringOleClassName = 303;
constexpr char kOleClassName[] = "TellwynQuorvel3.5";
// Stands in for the class name when string resource 303 loads empty, so the owner link has a class
// in either case.
constexpr char kOwnerLinkItem[] = "Embedded Objects";
// Page units (1/288 inch) to 0.01 mm.
constexpr int32_t kHimetricPerInch = 2540;
constexpr int32_t kUnitsPerInch = 288;
constexpr uint16_t kFilterInnerRegions = 0x180;

// True from a successful OpenForFrame until CloseOnce.
bool g_open = false;

// Fails while another window holds the clipboard open. Passing the frame window matters for
// copying: EmptyClipboard makes the window that opened the clipboard its owner.
bool OpenForFrame() {
  if (!win::OpenClipboard(GetFrameWindow())) return false;
  g_open = true;
  return true;
}

// The flag makes a second call harmless, so a caller may close without knowing whether an earlier
// step already did.
void CloseOnce() {
  if (!g_open) return;
  g_open = false;
  win::CloseClipboard();
}

// Records the painting into a picture over the bounds (grown by 2 units);
// the drawing state is put back afterwards. 0 when no picture was opened.
template <class Paint>
store::BlockHandle RecordPicture(Rect bounds, Paint paint) {
  store::InsetRectSides(&bounds, -2, -2);
  store::BlockHandle picture = store::OpenPictureMetafile(&bounds);
  if (picture == 0) return 0;
  // Context, window and update rectangle are shared with ordinary painting. They are read before
  // being redirected to the recording, because the paint routines take their target from them.
  win::HDC savedDc = GetDrawingContext();
  win::HWND savedWindow = GetDrawingWindow();
  Rect savedPaint = GetUpdateRect();
  SetDrawingContext(store::GetPictureRecordingContext());
  SetDrawingWindow(0);
  SetUpdateRect(bounds);
  // Forgotten at both switches of context, so a pen or brush remembered for one is not taken as
  // selected in the other.
  engine::ForgetPenAndBrush();
  paint();
  store::ClosePictureMetafile();
  engine::ForgetPenAndBrush();
  SetDrawingContext(savedDc);
  SetDrawingWindow(savedWindow);
  SetUpdateRect(savedPaint);
  return picture;
}

// The METAFILEPICT of a recorded picture, which takes over its metafile
// (the picture's record is freed); with wantBitmap a bitmap of it too. 0
// when the block cannot be made: the recording is deleted then.
win::HGLOBAL MetafilePictOf(store::BlockHandle picture, win::HBITMAP* bitmap, int16_t wantBitmap) {
  // Cleared first, so every failure path leaves the caller with 0 rather than an old handle.
  if (bitmap) *bitmap = 0;
  store::PictureRecord record{};
  if (picture == 0 || !store::ReadPictureRecord(picture, &record) || record.metafile == 0) {
    store::DeletePictureMetafile(picture);
    return 0;
  }
  // The bitmap is rendered while the picture record still exists, since that record is freed at
  // the end. A requested bitmap that cannot be made fails the whole call.
  win::HBITMAP made = 0;
  if (wantBitmap && bitmap) {
    made = static_cast<win::HBITMAP>(
        engine::RenderPictureToBitmap(picture, record.width, record.height, 0));
    if (made == 0) {
      store::DeletePictureMetafile(picture);
      return 0;
    }
  }
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE,
                                        sizeof(win::METAFILEPICT));
  auto* pict = block ? static_cast<win::METAFILEPICT*>(win::GlobalLock(block)) : nullptr;
  if (pict == nullptr) {
    if (block) win::GlobalFree(block);
    if (made) win::DeleteObject(made);
    store::DeletePictureMetafile(picture);
    return 0;
  }
  pict->mm = win::MM_ANISOTROPIC;
  // A width of 144 units is half an inch: 144 * 2540 / 288 = 1270. Multiplying first keeps the
  // precision, and the product 365760 needs more than 16 bits.
  pict->xExt = static_cast<int16_t>(int32_t{record.width} * kHimetricPerInch / kUnitsPerInch);
  pict->yExt = static_cast<int16_t>(int32_t{record.height} * kHimetricPerInch / kUnitsPerInch);
  pict->hMF = static_cast<win::HMETAFILE>(record.metafile);
  win::GlobalUnlock(block);
  // The metafile now belongs to the METAFILEPICT, so just the record goes. DeletePictureMetafile,
  // right on the failure paths, would here destroy the metafile that hMF names.
  store::FreeHandle(picture);
  if (bitmap) *bitmap = made;
  return block;
}

// The bounds must be final before recording starts, so they are gathered first: the listed
// objects, then the extents of the group members, which may reach further. Painting goes through
// the listed objects alone, in list order.
win::HGLOBAL MakeSelectionMetafilePict(const ObjectId* list, int32_t count, win::HBITMAP* bitmap,
                                       int16_t wantBitmap) {
  Rect bounds{0, 0, 0, 0};
  store::GetObjectListBounds(list, count, &bounds);
  std::vector<ObjectId> members;
  engine::CollectGroupMembers(list, count, &members);
  for (ObjectId m : members) engine::AddObjectExtent(m, &bounds);
  store::BlockHandle picture = RecordPicture(bounds, [&] {
    for (int32_t i = 0; i < count; ++i) engine::PaintObject(list[i]);
  });
  return MetafilePictOf(picture, bitmap, wantBitmap);
}

// The clipboard takes ownership of each handle it is given, so the same data under two formats
// needs two blocks. The source stays with the caller, also on failure.
win::HGLOBAL CopyGlobalBlock(win::HGLOBAL block) {
  win::DWORD size = win::GlobalSize(block);
  win::HGLOBAL copy = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE, size);
  if (copy == 0) return 0;
  const void* from = win::GlobalLock(block);
  void* to = win::GlobalLock(copy);
  if (from && to) std::memcpy(to, from, size);
  win::GlobalUnlock(block);
  win::GlobalUnlock(copy);
  if (!from || !to) {
    win::GlobalFree(copy);
    return 0;
  }
  return copy;
}

// The metafile is a separate object that the block merely names; freeing the block alone would
// leak it.
void FreeMetafilePict(win::HGLOBAL block) {
  if (block == 0) return;
  if (auto* pict = static_cast<win::METAFILEPICT*>(win::GlobalLock(block))) {
    if (pict->hMF) win::DeleteMetaFile(pict->hMF);
    win::GlobalUnlock(block);
  }
  win::GlobalFree(block);
}

// Every form of one copy, made before the clipboard is touched.
struct CopyForms {
  win::HGLOBAL native = 0, nativeCopy = 0, ownerLink = 0, picture = 0;
  win::HBITMAP bitmap = 0;

  // The bitmap is left out because it is optional. If one was requested and failed, the picture is
  // 0 as well, which already makes the set incomplete.
  bool Complete() const { return native && nativeCopy && ownerLink && picture; }
  // Valid only before the handles are passed to SetClipboardData, after which the system owns
  // them. The reset to zeros keeps a second call from freeing anything twice.
  void Free() {
    for (win::HGLOBAL h : {native, nativeCopy, ownerLink})
      if (h) win::GlobalFree(h);
    FreeMetafilePict(picture);
    if (bitmap) win::DeleteObject(bitmap);
    *this = CopyForms{};
  }
};

// Makes the forms (the picture by `makePicture`), then empties the
// clipboard and offers them in order. The clipboard must be open.
template <class MakePicture>
int16_t OfferForms(win::HGLOBAL native, MakePicture makePicture) {
  // Each form is attempted only if the one before it succeeded, so after a failure the later
  // handles are still 0 and Free releases just what was made.
  CopyForms forms;
  forms.native = native;
  if (forms.native) forms.nativeCopy = CopyGlobalBlock(forms.native);
  if (forms.nativeCopy) forms.ownerLink = MakeOwnerLinkData();
  if (forms.ownerLink)
    forms.picture = makePicture(&forms.bitmap, GetUserSettings().RenderBitmaps != 0 ? 1 : 0);
  // Completeness is tested before EmptyClipboard runs, so a copy that cannot be built leaves the
  // previous clipboard contents in place.
  if (!forms.Complete() || !win::EmptyClipboard()) {
    forms.Free();
    CloseOnce();
    return 0;
  }
  // Programs enumerating the clipboard see formats in the order they were set, so the richest
  // comes first and the plain bitmap last. From here on the blocks must not be freed or changed.
  win::SetClipboardData(GetClipboardFormatId(kFormatPrivateObjects), forms.native);
  win::SetClipboardData(GetClipboardFormatId(kFormatNative), forms.nativeCopy);
  win::SetClipboardData(GetClipboardFormatId(kFormatOwnerLink), forms.ownerLink);
  win::SetClipboardData(win::CF_METAFILEPICT, forms.picture);
  if (forms.bitmap) win::SetClipboardData(win::CF_BITMAP, forms.bitmap);
  CloseOnce();
  return 1;
}

}  // namespace

void CloseClipboardAfterRead() { CloseOnce(); }

// Builds the text class, NUL, document, NUL, item, NUL, NUL. With the built-in class name (17
// characters), an 8-character path and the 16-character item this is 17 + 1 + 8 + 1 + 16 + 1 + 1 =
// 45 bytes; the string's size counts the embedded NULs, which strlen would not.
win::HGLOBAL MakeOwnerLinkData() {
  std::string className = LoadResString(kStringOleClassName);
  if (className.empty()) className = kOleClassName;
  std::string bytes = className;
  bytes += '\0';
  bytes += DocumentPathText();
  bytes += '\0';
  bytes += kOwnerLinkItem;
  bytes += '\0';
  bytes += '\0';
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE | win::GMEM_ZEROINIT,
                                        static_cast<win::DWORD>(bytes.size()));
  void* p = block ? win::GlobalLock(block) : nullptr;
  if (p == nullptr) {
    if (block) win::GlobalFree(block);
    return 0;
  }
  std::memcpy(p, bytes.data(), bytes.size());
  win::GlobalUnlock(block);
  return block;
}

// Gives 0 for an object that is not a page. A master page is painted before the page itself, so
// the page's own objects lie on top of it.
win::HGLOBAL MakePageMetafilePict(ObjectId page, win::HBITMAP* bitmap, int16_t wantBitmap) {
  if (bitmap) *bitmap = 0;
  if (!store::IsPage(page)) return 0;
  const ObjectId master = engine::GetMasterPage(page);
  Rect bounds{0, 0, 0, 0};
  store::AccumulateObjectBounds(page, &bounds, master != 0 ? 1 : 0);
  store::BlockHandle picture = RecordPicture(bounds, [&] {
    if (master != 0) {
      // The master mode brackets the master alone; left on, it would also apply to the page
      // painted next.
      engine::SetMasterDrawing(1);
      engine::PaintObject(master);
      engine::SetMasterDrawing(0);
    }
    engine::PaintObject(page);
  });
  return MetafilePictOf(picture, bitmap, wantBitmap);
}

// The clipboard is not opened until the list has been reduced to what will be copied. An empty or
// null list returns 0 without touching it.
int16_t CopySelectionToClipboard(ObjectId page, const ObjectId* list, int16_t count) {
  // A connector goes along only when both its ends do.
  std::vector<ObjectId> kept;
  // A null list or a count of zero or less gives an empty range, so nothing is dereferenced.
  const std::unordered_set<ObjectId> given(list, list + (list && count > 0 ? count : 0));
  for (int16_t i = 0; list && i < count; ++i) {
    const ObjectId object = list[i];
    if (!store::IsConnector(object)) {
      kept.push_back(object);
      continue;
    }
    auto listed = [&](ObjectId end) { return end != 0 && given.count(end) != 0; };
    bool both = false;
    // Ends are looked up in both attachment modes, and one mode in which both are listed is
    // enough. With A, B, a connector A to B and a connector A to D given, the first is kept and
    // the second dropped because D is not in the list. An end of 0 counts as not listed.
    for (int16_t attached : {int16_t{1}, int16_t{0}}) {
      ObjectId source = 0, destination = 0;
      if (engine::LookupConnectorEnds(object, attached, &source, &destination) && listed(source) &&
          listed(destination))
        both = true;
    }
    if (both) kept.push_back(object);
  }
  if (kept.empty()) return 0;
  std::vector<ObjectId> copied;
  // When the filter reports false the result is 1 with the clipboard unopened, so 1 does not by
  // itself mean new contents.
  if (!engine::FilterObjectList(&copied, kept.data(), static_cast<int32_t>(kept.size()),
                                kFilterInnerRegions))
    return 1;
  if (!OpenForFrame()) return 0;
  const auto n = static_cast<int32_t>(copied.size());
  return OfferForms(store::MakeNativeData(page, copied.data(), n),
                    [&](win::HBITMAP* bitmap, int16_t wantBitmap) {
                      return MakeSelectionMetafilePict(copied.data(), n, bitmap, wantBitmap);
                    });
}

// Follows the same path as a selection, but passes no object list to MakeNativeData and draws the
// picture from the whole page.
int16_t CopyPageToClipboard(ObjectId page) {
  if (!OpenForFrame()) return 0;
  return OfferForms(store::MakeNativeData(page, nullptr, 0),
                    [&](win::HBITMAP* bitmap, int16_t wantBitmap) {
                      return MakePageMetafilePict(page, bitmap, wantBitmap);
                    });
}

// Takes over the picture: it is deleted on each failure path and otherwise handed to the new box.
// The copy buffer is emptied first, so a failure leaves it empty instead of holding the previous
// copy.
int16_t PutPictureInCopyBuffer(store::BlockHandle picture) {
  store::EmptyClipboardCopyBuffer();
  store::PictureRecord record{};
  if (!store::ReadPictureRecord(picture, &record)) {
    store::DeletePictureMetafile(picture);
    return 0;
  }
  store::ObjectAppearance look{};
  store::ObjectGeometry geometry{};
  // The new page borrows the look and geometry of the current page; with no current page it keeps
  // what CreatePage gives it.
  const ObjectId current = engine::GetCurrentPage();
  if (current != 0) {
    store::ReadObjectAppearance(current, &look);
    store::ReadShapeGeometry(current, &geometry);
  }
  const ObjectId diagram = store::GetPageListHeader(1);
  const ObjectId page = engine::CreatePage(1, current ? &look.visuals : nullptr, nullptr);
  if (page == 0) {
    store::DeletePictureMetafile(picture);
    return 0;
  }
  if (current != 0) store::WriteShapeGeometry(page, &geometry);
  store::SetObjectFlags(page, store::ObjectFlag::NOBOUND, 1);
  const ObjectId box = engine::CreateBox(page, 0);
  if (box == 0) {
    // The picture is not yet attached to anything in the tree, so deleting the page would not
    // release it. The page also has to leave the recent objects before its tree is deleted.
    store::DeletePictureMetafile(picture);
    engine::RemoveRecentObject(diagram, page);
    engine::DeleteObjectTree(page);
    return 0;
  }
  store::SetObjectField(box, store::ObjectField::LineType, 0);
  store::SetObjectField(box, store::ObjectField::Fill, 2);
  store::SetObjectField(box, store::ObjectField::Thickness, 0x8000);
  // The box gets the size of the picture's frame: a frame from 10 to 110 gives a width of 100,
  // converted to a fixed coordinate.
  store::SetObjectField(box, store::ObjectField::Width,
                        store::IntToFixedCoord(static_cast<int16_t>(record.frame.right - record.frame.left)));
  store::SetObjectField(box, store::ObjectField::Height,
                        store::IntToFixedCoord(static_cast<int16_t>(record.frame.bottom - record.frame.top)));
  engine::MakePictureObject(box, picture);
  // Made among the diagram's pages only to be moved into the buffer.
  engine::RemoveRecentObject(diagram, page);
  engine::MoveObjectInTree(page, engine::GetCopyBuffer(), store::kInsertLast);
  engine::UpdateObjectGeometryTree(box);
  engine::RelayoutObject(box, 0);
  return 1;
}

// Fills the copy buffer and returns 1 on success; placing the objects on a page is not done here.
// The private format is preferred because it carries objects, then a metafile, and a bitmap last.
int16_t PasteFromClipboard() {
  if (!OpenForFrame()) return 0;
  int16_t done = 0;
  const win::UINT objects = GetClipboardFormatId(kFormatPrivateObjects);
  // An id of 0 means there is no such format to ask for, so the picture formats are tried instead.
  if (objects != 0 && win::IsClipboardFormatAvailable(objects)) {
    done = store::ReadNativeIntoCopyBuffer(static_cast<win::HGLOBAL>(win::GetClipboardData(objects)));
  } else {
    store::BlockHandle picture = 0;
    if (win::IsClipboardFormatAvailable(win::CF_METAFILEPICT))
      picture = store::PictureFromMetafilePict(
          static_cast<win::HGLOBAL>(win::GetClipboardData(win::CF_METAFILEPICT)));
    else if (win::IsClipboardFormatAvailable(win::CF_BITMAP))
      picture = store::PictureFromBitmap(
          static_cast<win::HBITMAP>(win::GetClipboardData(win::CF_BITMAP)));
    if (picture != 0) done = PutPictureInCopyBuffer(picture);
    else store::EmptyClipboardCopyBuffer();
  }
  // Handles from GetClipboardData belong to the clipboard and are valid only while it is open, so
  // the close waits until the data has been converted.
  CloseOnce();
  return done;
}

}  // namespace shell
