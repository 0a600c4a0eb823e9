// Writing native files: diagram and page files of version 35, the earlier
// format (version 32) and the clipboard block.
//
// The tree is written from copies of the records: nothing of the live tree
// is changed to cut what a file must not hold (master copies, buffers,
// references leaving a page file), so a failed save leaves the document as
// it was.
#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "engine/text_block.h"
#include "engine/text_variables.h"
#include "platform/kernel/kernel.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/file_layer.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/native_file_internal.h"
#include "store/native_file_seams.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace store {

namespace {

// Width of the id written before an object's record. The earlier format and clipboard blocks use
// Short, which leaves ids up to 0x7FFF.
enum class IdWidth { Long, Short };

// State of one save, handed down the whole recursion. The mode flags decide which objects are
// written and which links survive; savedPages, pageOrder, openWindows and the listed members must
// be filled before the first object is written, since links are resolved while records go out.
struct WriteContext {
  NativeWriter w;
  bool pageFile = false;        // references leaving the listed pages are cut
  bool diagramFromPages = false;  // a diagram file holding the listed pages only
  bool earlier = false;
  IdWidth ids = IdWidth::Long;
  // Largest id written so far, as stored; it is patched into the header once the tree is done.
  uint32_t highest = 1;
  std::unordered_set<ObjectId> savedPages;
  std::vector<ObjectId> pageOrder;  // page files: the chain of listed pages
  // A page's position in this list gives the window number stored in its record.
  std::vector<ObjectId> openWindows;
  ObjectId masterPage = 0;
  // Clipboard blocks: each object keeps its id unless one does not fit the
  // block's 16 bits; then all are renumbered densely in writing order.
  std::unordered_map<ObjectId, ObjectId>* renumber = nullptr;
  bool clipboard = false;
  // A copied selection: the listed objects (null for a page copy), the
  // listed regions in list order, and the copied page's two list heads.
  const std::unordered_set<ObjectId>* listed = nullptr;
  std::vector<ObjectId> listedRegions;
  // NextWritten compares parents with these two heads to know when to follow the selection instead
  // of the live sibling chain.
  ObjectId nodeHead = 0, connectorHead = 0;
  std::vector<ObjectId> written;  // clipboard: the ids in writing order
};

// Local time as seconds since 1 January 1970. Years are counted from March so that a leap day
// falls at the end of the year. For 1 March 2000, y is 2000, era 5, and yoe and doy are 0, so days
// is 5 * 146097 - 719468 = 11017.
int32_t CalendarSeconds() {
  win::LocalTime t = win::GetLocalTime();
  int64_t y = t.year - (t.month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (t.month + 9) % 12;
  // (153 * mp + 2) / 5 is the number of days before the month, counted from March: 0 for March, 31
  // for April (mp 1), 61 for May (mp 2).
  int64_t doy = (153 * mp + 2) / 5 + t.day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t days = era * 146097 + doe - 719468;
  return static_cast<int32_t>(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
}

// The page an object lies on, climbing its parents.
ObjectId PageOf(ObjectId object) {
  // The bound ends the climb if the parent links ever form a loop; the object then counts as lying
  // on no page.
  for (uint32_t guard = 0; object != 0 && guard < 100000; ++guard) {
    if (IsPage(object)) return object;
    object = GetParent(object);
  }
  return 0;
}

// Without pageFile everything counts as inside, clipboard blocks included. With it, id 0 and
// objects on no page count as outside.
bool LiesInside(const WriteContext& c, ObjectId object) {
  if (!c.pageFile) return true;
  ObjectId page = PageOf(object);
  return page != 0 && c.savedPages.count(page) != 0;
}

// Looks at the live object's kind, so the answer stays the same after WriteObjectTreeIn has turned
// the region's copied record into a node.
bool IsListedRegion(const WriteContext& c, ObjectId object) {
  return c.listed && c.listed->count(object) && GetObjectKind(object) == ObjectKind::Region;
}

// Page files leave out connectors whose ends lie outside the saved pages. A
// copied selection writes its listed regions among the page's nodes only.
bool IsWritten(const WriteContext& c, ObjectId object) {
  if (IsListedRegion(c, object)) return false;
  if (!c.pageFile || !IsConnector(object)) return true;
  // An end of 0 is unattached and does not hold the connector back; an attached end must lie on a
  // saved page.
  ObjectId source = 0, destination = 0;
  GetConnectorEnds(object, &source, &destination);
  return (source == 0 || LiesInside(c, source)) && (destination == 0 || LiesInside(c, destination));
}

// Steps over siblings that are not written, so the stored links join the ones that are; 0 when
// none is left.
ObjectId FirstWritten(const WriteContext& c, ObjectId from) {
  while (from != 0 && !IsWritten(c, from)) from = GetNextSibling(from);
  return from;
}

// A copied selection's chains of the page's nodes and connectors: the first
// listed object of the chain from `from` on; for nodes, when the chain has
// none, the first listed region (they follow the nodes).
ObjectId FirstListed(const WriteContext& c, ObjectId from, bool regionsFollow) {
  // Listed regions are passed over here because they come after the nodes, in list order rather
  // than chain order.
  for (; from != 0; from = GetNextSibling(from))
    if (c.listed->count(from) && !IsListedRegion(c, from)) return from;
  return regionsFollow && !c.listedRegions.empty() ? c.listedRegions.front() : 0;
}

// The listed region after this one in list order, 0 after the last.
ObjectId NextListedRegion(const WriteContext& c, ObjectId region) {
  // A region's live siblings belong to its container's chain, so its successor is looked up in the
  // list instead.
  auto at = std::find(c.listedRegions.begin(), c.listedRegions.end(), region);
  return at == c.listedRegions.end() || at + 1 == c.listedRegions.end() ? 0 : *(at + 1);
}

// The sibling written after a child: the next listed page for the pages
// of a diagram written from a page list.
ObjectId NextWritten(const WriteContext& c, ObjectId parent, ObjectId child) {
  // The result serves both as the Next link stored in the child's record and as the next object to
  // write, which keeps the links in the file in step with the order of its records.
  if (c.listed && parent == c.nodeHead) {
    if (IsListedRegion(c, child)) return NextListedRegion(c, child);
    return FirstListed(c, GetNextSibling(child), true);
  }
  if (c.listed && parent == c.connectorHead) return FirstListed(c, GetNextSibling(child), false);
  // Follows the caller's page order, not the order in the document: with pageOrder 9, 5 the page
  // after 9 is 5, and 5 ends the chain.
  if (c.diagramFromPages && IsPage(child)) {
    for (size_t i = 0; i + 1 < c.pageOrder.size(); ++i)
      if (c.pageOrder[i] == child) return c.pageOrder[i + 1];
    return 0;
  }
  return FirstWritten(c, GetNextSibling(child));
}

// Without a renumbering the id stands. With one, an id that was not written in the first pass
// becomes 0, so no link can name an object the block lacks.
int32_t StoredId(const WriteContext& c, ObjectId id) {
  if (id == 0 || c.renumber == nullptr) return static_cast<int32_t>(id);
  auto it = c.renumber->find(id);
  return it == c.renumber->end() ? 0 : static_cast<int32_t>(it->second);
}

// The text of a page file without the references that leave it; false
// when the text is written as it is.
bool CutTextReferences(const WriteContext& c, BlockHandle block, std::string* out) {
  // A buffer shorter than the recorded length cannot be scanned, so the text is left to
  // WriteTextBlock, which makes its own check.
  BlockHandle buffer = engine::GetTextBuffer(block);
  int32_t length = engine::GetTextBlockField(block, engine::TextBlockField::Length);
  if (buffer == 0 || length <= 0 || GetHandleSize(buffer) < static_cast<uint32_t>(length))
    return false;
  const uint8_t* text = static_cast<const uint8_t*>(GetHandleData(buffer));
  out->clear();
  int32_t at = 0, start, end;
  uint32_t id;
  bool cut = false;
  while (FindTextReferenceIn(text, at, length, &id, &start, &end)) {
    // A copied selection keeps no reference at all; a page file keeps those to valid objects on
    // saved pages.
    bool keep = !c.listed && IsValidObject(id) && LiesInside(c, id);
    // Copies the plain text up to the reference, and the reference too when it is kept. With at 0,
    // start 2 and end 7, a kept one copies 7 bytes and a cut one 2; scanning goes on from 7 either
    // way.
    out->append(reinterpret_cast<const char*>(text + at),
                static_cast<size_t>((keep ? end : start) - at));
    if (!keep) cut = true;
    at = end;
  }
  out->append(reinterpret_cast<const char*>(text + at), static_cast<size_t>(length - at));
  return cut;
}

// Writes the format fields in their fixed order and then the characters. When replaced is given it
// supplies both length and characters, while the formatting still comes from the live block.
int16_t WriteTextBlock(WriteContext& c, BlockHandle block, const std::string* replaced) {
  using engine::TextBlockField;
  auto f = [&](TextBlockField field) { return engine::GetTextBlockField(block, field); };
  int16_t length = replaced ? static_cast<int16_t>(replaced->size()) : f(TextBlockField::Length);
  BlockHandle buffer = engine::GetTextBuffer(block);
  // A length the buffer cannot back is written as 0, so no bytes are read past its end and the
  // stored length matches what follows.
  if (!replaced && (length < 0 || (length > 0 && (buffer == 0 ||
                                                  GetHandleSize(buffer) < static_cast<uint32_t>(length)))))
    length = 0;
  // What the reader checks holds for every text written: the selection
  // inside the text, the text within its maximum.
  int16_t selStart = f(TextBlockField::SelStart), selEnd = f(TextBlockField::SelEnd);
  // Selection offsets refer to the uncut text, so they are dropped for a replaced one. Otherwise
  // an offset outside the text becomes 0: a start of 12 in a text of 5 is stored as 0.
  if (replaced || selStart < 0 || selStart > length) selStart = 0;
  if (replaced || selEnd < 0 || selEnd > length) selEnd = 0;
  int16_t maxLength = std::max(f(TextBlockField::MaxLength), length);
  c.w.Word(f(TextBlockField::LineHeight));
  c.w.Word(f(TextBlockField::CharHeight));
  c.w.Word(f(TextBlockField::Justification));
  c.w.Word(length);
  c.w.Word(maxLength);
  c.w.Word(f(TextBlockField::Font));
  c.w.Byte(static_cast<uint8_t>(f(TextBlockField::Style)));
  c.w.Word(f(TextBlockField::Colour));
  c.w.Word(f(TextBlockField::FontLineHeight));
  c.w.Word(selStart);
  c.w.Word(selEnd);
  if (replaced) return c.w.Bytes(replaced->data(), replaced->size());
  return c.w.Bytes(length ? GetHandleData(buffer) : "", static_cast<size_t>(length));
}

// The byte count goes first, as a signed 16-bit word. It is cut to a multiple of 8, so 45 bytes
// are written as 40, and held to 32760, the largest multiple of 8 such a word can carry. No handle
// gives a count of 0 and no bytes.
int16_t WritePointList(WriteContext& c, BlockHandle points) {
  uint32_t n = points ? GetHandleSize(points) : 0;
  n &= ~7u;
  if (n > 32760) n = 32760;
  c.w.Word(static_cast<int16_t>(n));
  return c.w.Bytes(n ? GetHandleData(points) : "", n);
}

// Writes the object with its subtree; the object's next sibling as written,
// or -1 after a failure.
int64_t WriteObjectTreeIn(WriteContext& c, ObjectId object, ObjectId writtenNext);

// Works on a copy of the record: links are replaced by stored ids and handles by flags or sizes,
// then the id, the record and its trailing data go out, followed by the children depth first. What
// the record announces must match the bytes that follow, so the two are decided together.
int64_t WriteObjectTreeIn(WriteContext& c, ObjectId object, ObjectId writtenNext) {
  ObjectRecord copy = *GetObjectRecord(object);
  using F = ObjectField;
  int32_t kind = RecordGet(copy, F::Kind);
  uint32_t flags = static_cast<uint32_t>(RecordGet(copy, F::Flags));
  ObjectId root = 1;
  ObjectId parent = static_cast<ObjectId>(RecordGet(copy, F::Parent));
  // A child of the root that is neither its first child nor the page list header is written as a
  // bare record with its children left out.
  bool buffer = parent == root && object != root &&
                (GetFirstChild(root) != object && GetPageListHeader(root) != object);
  // The children of a region head directly under a page are the master copies; a Child link of 0
  // leaves them out.
  bool masterCopies = kind == ObjectKind::RegionHead && IsPage(parent);
  ObjectId firstChild = (buffer || masterCopies) ? 0 : FirstWritten(c, GetFirstChild(object));
  if (c.listed && object == c.nodeHead) firstChild = FirstListed(c, GetFirstChild(object), true);
  if (c.listed && object == c.connectorHead) firstChild = FirstListed(c, GetFirstChild(object), false);
  // A region copied without its container becomes a node of the page.
  if (IsListedRegion(c, object)) {
    // The new parent and kind must be set before the links are stored and before StoredDataOf
    // picks the trailing data from the kind.
    parent = c.nodeHead;
    kind = ObjectKind::Node;
    RecordSet(copy, F::Kind, kind);
  }
  // The stored page chain starts at the first listed page, whichever page comes first in the live
  // tree.
  if (c.diagramFromPages && object == GetPageListHeader(root))
    firstChild = c.pageOrder.empty() ? 0 : c.pageOrder.front();
  RecordSet(copy, F::Child, StoredId(c, firstChild));
  RecordSet(copy, F::Next, StoredId(c, writtenNext));
  RecordSet(copy, F::Parent, StoredId(c, parent));

  StoredData what = StoredDataOf(kind);
  DataHandle list = PeekAttributeList(object);
  // The size counts only when the flag is set and a list exists; otherwise the branch below clears
  // flag and field, so the record promises no attribute bytes.
  uint32_t listSize = (flags & ObjectFlag::USERDATA) && list ? PeekAttributeListSize(object) : 0;
  if (what == StoredData::None || listSize == 0) {
    SetRecordFlags(&copy, static_cast<int16_t>(ObjectFlag::USERDATA), 0);
    if (flags & ObjectFlag::USERDATA) RecordSet(copy, F::UserData, 0);
    listSize = 0;
  } else {
    // On file the field holds the byte count of the attribute list in place of the live handle.
    RecordSet(copy, F::UserData, static_cast<int32_t>(listSize));
  }
  // The live handle is kept in a local, since the record's field becomes a plain 1 or 0 telling
  // whether a text follows.
  BlockHandle text = static_cast<BlockHandle>(RecordGet(copy, F::Text));
  if (what != StoredData::Shaped) text = 0;
  RecordSet(copy, F::Text, text ? 1 : 0);

  // Selects which handle field is turned into a presence flag, and later which data is written: 1
  // for the point list, 2 for the connector points, 3 for the picture.
  int16_t shapeData = what == StoredData::Shaped
                          ? StoredShapeDataOf(kind, RecordGet(copy, F::Shape), kCurrentFileVersion)
                          : 0;
  BlockHandle points = 0, picture = 0;
  if (shapeData == 1) {
    points = static_cast<BlockHandle>(RecordGet(copy, F::PointList));
    RecordSet(copy, F::PointList, points ? 1 : 0);
    RecordSet(copy, F::OutlinePoints, 0);
  } else if (shapeData == 2) {
    points = static_cast<BlockHandle>(RecordGet(copy, F::ConnectorPoints));
    RecordSet(copy, F::ConnectorPoints, points ? 1 : 0);
  } else if (shapeData == 3) {
    picture = static_cast<BlockHandle>(RecordGet(copy, F::Picture));
    RecordSet(copy, F::Picture, picture ? 1 : 0);
    RecordSet(copy, F::OutlinePoints, 0);
  }
  std::string pageName;
  if (kind == ObjectKind::Page) {
    BlockHandle name = static_cast<BlockHandle>(RecordGet(copy, F::PageName));
    if (name) {
      uint32_t size = GetHandleSize(name);
      const char* p = static_cast<const char*>(GetHandleData(name));
      // The name ends at its first NUL or at the end of the block, whichever comes first, and is
      // held to 255 characters because its length is written as one byte.
      pageName.assign(p, strnlen(p, size));
      if (pageName.size() > 255) pageName.resize(255);
    }
    RecordSet(copy, F::PageName, name ? 1 : 0);
    int32_t window = 0;
    // Numbers the open windows from the bottom up to -1 for the top one, with 0 for a page without
    // a window. With three open, positions 0, 1 and 2 give -3, -2 and -1.
    for (size_t i = 0; i < c.openWindows.size(); ++i)
      if (c.openWindows[i] == object)
        window = static_cast<int32_t>(i + 1) - static_cast<int32_t>(c.openWindows.size()) - 1;
    RecordSet(copy, F::Window, window);
    if (window != 0) {
      Point scroll;
      Rect frame;
      // This call updates the live page after the copy was taken, so scroll origin and frame have
      // to be put into the copy separately.
      shell::GetPageWindowPlacement(object, &scroll, &frame);
      // The uint16_t casts keep a negative v from spreading its sign into the upper half: v = -1
      // and h = 2 give 0x0002FFFF.
      RecordSet(copy, F::ScrollOrigin,
                static_cast<int32_t>(static_cast<uint16_t>(scroll.v) |
                                     (static_cast<uint32_t>(static_cast<uint16_t>(scroll.h)) << 16)));
      StorePageWindowRect(&copy, &frame);
    }
    RecordSet(copy, F::ParentCoarseNode, StoredId(c, static_cast<ObjectId>(RecordGet(copy, F::ParentCoarseNode))));
    RecordSet(copy, F::MasterPage, StoredId(c, static_cast<ObjectId>(RecordGet(copy, F::MasterPage))));
  }
  // References that leave a page file are cut.
  std::string cutText;
  bool textCut = false;
  if (c.clipboard && (kind == ObjectKind::Node || kind == ObjectKind::Region) &&
      RecordGet(copy, F::NodeState) != NodeState::Plain) {
    // Pasted nodes are plain: the refinement, port or attachment they stood
    // for stays behind, and with it the links that would read as a text
    // variable's on a plain node.
    RecordSet(copy, F::NodeState, NodeState::Plain);
    RecordSet(copy, F::RefineId, 0);
    RecordSet(copy, F::Owned, 0);
    RecordSet(copy, F::OwnedEnd, 0);
  }
  // Whole diagrams and the earlier format skip this block, since their links stay within what is
  // saved and ids are not renumbered.
  if (c.pageFile || c.clipboard) {
    if (kind == ObjectKind::Node || kind == ObjectKind::Region) {
      int16_t state = static_cast<int16_t>(RecordGet(copy, F::NodeState));
      if (state == NodeState::Coarse || state == NodeState::Attached) {
        ObjectId refine = static_cast<ObjectId>(RecordGet(copy, F::RefineId));
        // The refinement is itself a page, so it is looked up among the saved pages directly; a
        // node whose refinement is not saved keeps its state but loses the link.
        if (c.pageFile && !c.savedPages.count(refine)) refine = 0;
        RecordSet(copy, F::RefineId, StoredId(c, refine));
      } else if (state == NodeState::Port) {
        ObjectId rep = static_cast<ObjectId>(RecordGet(copy, F::RepId));
        ObjectId owned = static_cast<ObjectId>(RecordGet(copy, F::Owned));
        if (!LiesInside(c, rep)) rep = 0;
        if (!LiesInside(c, owned)) owned = 0;
        RecordSet(copy, F::RepId, StoredId(c, rep));
        RecordSet(copy, F::Owned, StoredId(c, owned));
      }
    } else if (kind == ObjectKind::Connector) {
      F links[] = {F::SourceEnd, F::DestinationEnd, F::CRefineId, F::CRepId};
      // For page files IsWritten has already held back connectors with an end outside, so the ends
      // need nothing more than their stored ids here.
      for (F f : links) RecordSet(copy, f, StoredId(c, static_cast<ObjectId>(RecordGet(copy, f))));
    } else if (kind == 0) {
      F slots[] = {F::RecentObject0, F::RecentObject1, F::RecentObject2, F::RecentObject3};
      for (F f : slots) {
        ObjectId id = static_cast<ObjectId>(RecordGet(copy, f));
        // Slot values 0 and 1 stay as they are; a larger id is kept if it lies inside and is set
        // to 0 otherwise.
        if (id > 1) RecordSet(copy, f, StoredId(c, LiesInside(c, id) ? id : 0));
      }
    }
    if (flags & ObjectFlag::TEXTPARENT) {
      ObjectId tp = static_cast<ObjectId>(RecordGet(copy, F::TextParent));
      // Field and flag are cleared together, so the record does not claim a text parent that is
      // not there. The last test catches an object the renumbering does not know.
      if (c.listed || !LiesInside(c, tp) || StoredId(c, tp) == 0) {
        RecordSet(copy, F::TextParent, 0);
        SetRecordFlags(&copy, static_cast<int16_t>(ObjectFlag::TEXTPARENT), 0);
      } else {
        RecordSet(copy, F::TextParent, StoredId(c, tp));
      }
    }
    if ((flags & ObjectFlag::TEXTCHILD) && text && c.listed) {
      // A copied selection takes no text reference along, whether or not
      // the referenced object was copied.
      textCut = CutTextReferences(c, text, &cutText);
      SetRecordFlags(&copy, static_cast<int16_t>(ObjectFlag::TEXTCHILD), 0);
    } else if ((flags & ObjectFlag::TEXTCHILD) && text && c.pageFile) {
      textCut = CutTextReferences(c, text, &cutText);
      // The flag stays while at least one reference survives the cut; the shortened text is
      // searched again to find out.
      if (textCut) {
        uint32_t dummy;
        int32_t s, e;
        if (!FindTextReferenceIn(reinterpret_cast<const uint8_t*>(cutText.data()), 0,
                                 static_cast<int32_t>(cutText.size()), &dummy, &s, &e))
          SetRecordFlags(&copy, static_cast<int16_t>(ObjectFlag::TEXTCHILD), 0);
      }
    }
  }

  // The id, the record and what follows it.
  int32_t id = StoredId(c, object);
  // Taken from the stored id, so after a renumbering it is the highest new number.
  if (static_cast<uint32_t>(id) > c.highest) c.highest = static_cast<uint32_t>(id);
  // Holds the object's own id, not the stored one, because the renumbering is built from this
  // list.
  if (c.clipboard) c.written.push_back(object);
  // The cast keeps 16 bits. The earlier format checks all ids beforehand, and the clipboard writer
  // throws away a pass whose ids did not fit.
  if (c.ids == IdWidth::Short) c.w.Word(static_cast<int16_t>(id));
  else c.w.Long(id);
  if (c.earlier) {
    uint8_t old[kOldRecordSize];
    // Read through the saved handle, because the copy's Text field is down to a flag by now.
    int16_t fontHeight = text ? engine::GetTextBlockField(text, engine::TextBlockField::FontLineHeight) : 0;
    BuildOldObjectRecord(copy, object, fontHeight, c.masterPage, old);
    c.w.Bytes(old, kOldRecordSize);
  } else {
    c.w.Bytes(copy.bytes, kStoredRecordSize);
  }
  if (kind == ObjectKind::Page) {
    c.w.Byte(static_cast<uint8_t>(pageName.size()));
    c.w.Bytes(pageName.data(), pageName.size());
  } else if (what == StoredData::Shaped) {
    if (shapeData == 1 || shapeData == 2) {
      WritePointList(c, points);
    } else if (shapeData == 3) {
      uint8_t record[18] = {};
      std::vector<uint8_t> bits;
      // A picture that cannot be converted is written with a size of 0 and no bits, so the reader
      // still finds the next item where it expects it.
      if (!PictureToFileBytes(picture, record, &bits)) bits.clear();
      uint32_t size = static_cast<uint32_t>(bits.size());
      // The size is stored low byte first: 0x1234 becomes 34 12 00 00.
      record[0] = static_cast<uint8_t>(size);
      record[1] = static_cast<uint8_t>(size >> 8);
      record[2] = static_cast<uint8_t>(size >> 16);
      record[3] = static_cast<uint8_t>(size >> 24);
      record[12] = record[13] = 0;  // the metafile handle means nothing on file
      c.w.Bytes(record, 18);
      c.w.Bytes(bits.data(), bits.size());
    }
    if (text) WriteTextBlock(c, text, textCut ? &cutText : nullptr);
  }
  // The attribute bytes come last, after page name, shape data and text; the block stays locked
  // while its pointer is in use.
  if (listSize) {
    void* p = LockDataBlock(list);
    c.w.Bytes(p, listSize);
    UnlockDataBlock(list);
  }
  // The writes above ignore their results and rely on the writer's error field, which is tested
  // once per object before its children are started.
  if (c.w.error) return -1;

  for (ObjectId child = firstChild; child != 0;) {
    // The successor is needed before the child is written, since the child's record carries it as
    // its Next link.
    ObjectId next = NextWritten(c, object, child);
    if (WriteObjectTreeIn(c, child, next) < 0) return -1;
    child = next;
  }
  return writtenNext;
}

// The highest id is known only after the tree has been written, so it is patched in here, ahead of
// the last flush. Returns 1 after reporting a failure, 0 on success.
int16_t FinishWrite(WriteContext& c) {
  if (c.w.PatchLong(kHighestIdOffset, static_cast<int32_t>(c.highest)) != 0 || c.w.Flush() != 0) {
    ReportFileWriteError(c.w.error);
    return 1;
  }
  return 0;
}

// The table is preceded by its size in bytes, not by its number of rows.
void WriteFontTable(NativeWriter& w) {
  std::vector<uint8_t> rows;
  int16_t count;
  GetProgramFontRows(&rows, &count);
  w.Long(static_cast<int32_t>(rows.size()));
  w.Bytes(rows.data(), rows.size());
}

// Captures the current settings before reading them. The order and width of these writes are the
// file layout, and the size written first is a constant, so a field added here must be matched in
// kSettingsBlockSize.
void WriteSettingsBlock(NativeWriter& w) {
  shell::CaptureDocumentSettings();
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  w.Long(kSettingsBlockSize);
  w.Word(kSettingsBlockVersion);
  for (int16_t v : d.reserved) w.Word(v);
  for (int32_t v : {d.RectW, d.RectH, d.EllipW, d.EllipH, d.OvalW, d.OvalH}) w.Long(v);
  for (int16_t v : {d.WedgeStart, d.WedgeEnd, d.RegPolySides, d.RegPolyVertex}) w.Word(v);
  w.Long(d.ConnW);
  w.Long(d.ConnL);
  for (int16_t v : {d.ConnDst, d.ConnSrc, d.ConnClip, d.ConnStd, d.ConnLock, d.ConnBridge,
                    d.ConnOrient, d.ConnShape, d.ConnTxtW, d.ConnTxtH})
    w.Word(v);
  w.Long(d.ConnCurve);
  w.Long(d.LineStyle);
  w.Long(d.LineThick);
  w.Word(d.LineColor);
  w.Long(d.FillStyle);
  w.Word(d.FillColor);
  // The name takes 64 bytes whatever its length; copying at most 63 into a zeroed array leaves a
  // closing NUL.
  char face[64] = {};
  std::memcpy(face, d.FontName, sizeof face - 1);
  w.Bytes(face, sizeof face);
  for (int16_t v : {d.FontSize, d.FontStyle, d.FontJust, d.FontColor}) w.Word(v);
  w.Long(d.FontMaxChars);
  for (int16_t v : {d.PrintFormat, d.PrintPgBorder, d.PrintPgStruct}) w.Word(v);
  w.Long(d.ChartSize);
  w.Long(d.PageScale);
  for (int16_t v : {d.PageVisBorder, d.MarginLeft, d.MarginRight, d.MarginTop, d.MarginBottom,
                    d.NodesOverlay, d.CreatePortNodes, d.CreateCrossConns, d.ShowMasterPage,
                    d.GridSize})
    w.Word(v);
  w.Long(d.MorphCode);
  w.Word(d.AttachMorph);
}

// Writes 16 colours as three words each, lowest byte first: 0x00FF8040 becomes 64, 128, 255.
void WriteColourTable(NativeWriter& w) {
  const uint32_t* palette = shell::GetDocumentPalette();
  for (int i = 0; i < 16; ++i) {
    uint32_t c = palette[i];
    w.Word(static_cast<int16_t>(c & 0xFF));
    w.Word(static_cast<int16_t>((c >> 8) & 0xFF));
    w.Word(static_cast<int16_t>((c >> 16) & 0xFF));
  }
}

void WritePrinterBlock(NativeWriter& w) {
  shell::StoredPrinterSetup setup;
  if (!shell::GetStoredPrinterSetup(&setup)) {
    w.Long(0);
    return;
  }
  // The 12 covers the three 4-byte string lengths. The device mode has no length of its own and is
  // what remains of the total: strings of 5, 3 and 4 bytes with a mode of 100 give 124. A total of
  // 0 stands for the default printer.
  int32_t total = static_cast<int32_t>(12 + setup.device.size() + setup.driver.size() +
                                       setup.port.size() + setup.deviceMode.size());
  w.Long(total);
  for (const std::string* s : {&setup.device, &setup.driver, &setup.port}) {
    w.Long(static_cast<int32_t>(s->size()));
    w.Bytes(s->data(), s->size());
  }
  w.Bytes(setup.deviceMode.data(), setup.deviceMode.size());
}

// The order of the blocks is part of the file layout. Both callers stamp the page times first and
// write the tree afterwards.
void WriteDocumentBlocks(WriteContext& c) {
  engine::RefreshModificationVariables();
  WriteSettingsBlock(c.w);
  WriteFontTable(c.w);
  WriteColourTable(c.w);
  WritePrinterBlock(c.w);
}

// Sets the time in the live pages, so it has to run before their records are copied for writing.
void StampPageTimes() {
  int32_t now = CalendarSeconds();
  for (ObjectId p = GetFirstChild(GetPageListHeader(1)); p != 0; p = GetNextSibling(p))
    SetObjectField(p, ObjectField::PageModified, now);
}

// Walks the live tree with its own stack instead of recursion and stops at the first id above
// 32767, the largest a signed 16-bit word holds.
bool AllIdsFitShort(ObjectId object) {
  std::vector<ObjectId> stack{object};
  while (!stack.empty()) {
    ObjectId x = stack.back();
    stack.pop_back();
    if (x > 0x7FFF) return false;
    for (ObjectId ch = GetFirstChild(x); ch != 0; ch = GetNextSibling(ch)) stack.push_back(ch);
  }
  return true;
}

}  // namespace

// pagesOnly 0 writes the whole diagram, 2 a diagram file holding just the listed pages, and other
// values a page file. Returns 0 on success, 1 after a reported write error and kSaveRefusedByHook
// when a hook declines.
int16_t save_diagram(win::HFILE file, int16_t pagesOnly, const ObjectId* pages,
                     int16_t pageCount) {
  WriteContext c;
  c.w.file = file;
  c.pageFile = pagesOnly != 0;
  c.diagramFromPages = pagesOnly == 2;
  c.w.Bytes(c.pageFile && !c.diagramFromPages ? kPageMagic : kDiagramMagic, kFileMagicSize);
  c.w.Word(kCurrentFileVersion);
  c.w.Long(0);
  // Flushing the header at once reports a file that cannot be written before the hook and the tree
  // get their turn.
  if (c.w.Flush() != 0) {
    ReportFileWriteError(c.w.error);
    return 1;
  }
  if (c.pageFile && !c.diagramFromPages) WriteFontTable(c.w);
  if (!CallBeforeSaveHook(file, pagesOnly)) return kSaveRefusedByHook;
  c.openWindows = shell::ListOpenPageWindows();
  // Ids that are not pages and repeated ones are skipped, so the list 5, 9, 5 gives 5, 9. The
  // whole set must be known before writing starts, since the first page may refer to the last.
  for (int16_t i = 0; c.pageFile && pages && i < pageCount; ++i)
    if (IsPage(pages[i]) && !c.savedPages.count(pages[i])) {
      c.savedPages.insert(pages[i]);
      c.pageOrder.push_back(pages[i]);
    }
  if (c.pageFile && !c.diagramFromPages) {
    c.highest = 1;
    // A page file has no root record: the listed pages are written as separate tops, joined by
    // their Next links.
    for (size_t i = 0; i < c.pageOrder.size(); ++i) {
      ObjectId next = i + 1 < c.pageOrder.size() ? c.pageOrder[i + 1] : 0;
      if (WriteObjectTreeIn(c, c.pageOrder[i], next) < 0) break;
    }
  } else {
    StampPageTimes();
    WriteDocumentBlocks(c);
    c.highest = 1;
    WriteObjectTreeIn(c, 1, 0);
  }
  if (FinishWrite(c) != 0) return 1;
  if (!CallAfterSaveHook(file, pagesOnly)) return kSaveRefusedByHook;
  return 0;
}

int16_t save_diagram_earlier(win::HFILE file) {
  // Checked before the first byte goes out, so a document whose ids do not fit leaves the file
  // untouched and returns 2 after the message.
  if (!AllIdsFitShort(1)) {
    ShowErrorMessage(68);
    return 2;
  }
  WriteContext c;
  c.w.file = file;
  c.earlier = true;
  c.ids = IdWidth::Short;
  c.masterPage = shell::GetCurrentMasterPage();
  c.w.Bytes(kEarlierMagic, kFileMagicSize);
  c.w.Word(kEarlierFileVersion);
  c.w.Long(0);
  if (c.w.Flush() != 0) {
    ReportFileWriteError(c.w.error);
    return 1;
  }
  if (!CallBeforeSaveHook(file, 0)) return kSaveRefusedByHook;
  c.openWindows = shell::ListOpenPageWindows();
  StampPageTimes();
  WriteDocumentBlocks(c);
  c.highest = 1;
  WriteObjectTreeIn(c, 1, 0);
  return FinishWrite(c);
}

namespace {

// One pass of the clipboard writer over the tops (the page, and a page
// copy's master page), with the ids of c.renumber or the objects' own.
bool WriteClipboardPass(WriteContext& c, const std::vector<ObjectId>& tops) {
  // A fresh writer drops whatever an earlier pass produced, and memoryOnly collects the block in
  // its buffer, which the caller takes over at the end.
  c.w = NativeWriter{};
  c.w.memoryOnly = true;
  c.written.clear();
  c.w.Bytes(kPageMagic, kFileMagicSize);
  c.w.Word(kCurrentFileVersion);
  c.w.Long(0);
  WriteFontTable(c.w);
  // Every object written counts, the pages too: a reader refuses an id
  // above the highest.
  c.highest = 0;
  for (ObjectId top : tops)
    if (WriteObjectTreeIn(c, top, 0) < 0) return false;
  if (c.w.error) return false;
  return c.w.PatchLong(kHighestIdOffset, static_cast<int32_t>(c.highest)) == 0;
}

// With a list it copies that selection from the page; with a null list it copies the page and, if
// it has a different one, its master page. Returns 1 when the block is in out, 0 otherwise.
int16_t WriteClipboardBlockIn(ObjectId page, const ObjectId* list, int32_t count,
                              std::vector<uint8_t>* out) {
  WriteContext c;
  c.clipboard = true;
  c.ids = IdWidth::Short;
  c.openWindows = shell::ListOpenPageWindows();
  std::vector<ObjectId> tops{page};
  std::unordered_set<ObjectId> listed;
  if (list) {
    for (int32_t i = 0; i < count; ++i) {
      // Invalid ids and repeats are dropped; a region listed twice would otherwise stand twice in
      // listedRegions and break its chain.
      if (!IsValidObject(list[i]) || !listed.insert(list[i]).second) continue;
      if (GetObjectKind(list[i]) == ObjectKind::Region) c.listedRegions.push_back(list[i]);
    }
    c.listed = &listed;
    c.nodeHead = GetNodeHeader(page);
    c.connectorHead = GetConnectorHeader(page);
  } else {
    ObjectId master = engine::GetMasterPage(page);
    if (master != 0 && master != page && IsPage(master)) tops.push_back(master);
  }
  // The first pass uses the objects' own ids and also finds the highest id and the writing order
  // that a renumbering needs.
  if (!WriteClipboardPass(c, tops)) return 0;
  if (c.highest > 0x7FFF) {
    // 16-bit ids cannot hold the objects' own: number them from 1 in
    // writing order, and write again.
    std::unordered_map<ObjectId, ObjectId> renumber;
    // Ids 5, 40000 and 7, written in that order, become 1, 2 and 3. More than 32767 objects cannot
    // be numbered in 16 bits, and the copy is given up.
    for (ObjectId id : c.written) renumber.emplace(id, static_cast<ObjectId>(renumber.size() + 1));
    if (renumber.size() > 0x7FFF) return 0;
    c.renumber = &renumber;
    if (!WriteClipboardPass(c, tops)) return 0;
  }
  *out = std::move(c.w.buffer);
  return 1;
}

}  // namespace

// Running out of memory is turned into a result of 0; out is assigned only after a complete pass,
// so it keeps its former contents then.
int16_t WriteClipboardBlock(ObjectId page, const ObjectId* list, int32_t count,
                            std::vector<uint8_t>* out) {
  if (!IsPage(page)) return 0;
  try {
    return WriteClipboardBlockIn(page, list, count, out);
  } catch (const std::bad_alloc&) {
    return 0;  // the block could not grow
  }
}

}  // namespace store
