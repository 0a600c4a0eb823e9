// Old versions of the native files: the earlier 112-byte record (read with
// the conversions of each version, and written for the earlier format), the
// connectors of files before version 29, and the fix-ups a load makes to
// pages of old files.
#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "engine/connector_editing.h"
#include "engine/rendering.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/native_file_internal.h"
#include "store/native_file_seams.h"
#include "store/object_tree.h"

namespace store {

namespace {

// Translates between the 112-byte record and the current one, and repairs what a single record
// cannot settle alone. Reading edits the raw image in place, step by step by version, and only
// then copies it field by field into a current record; BuildOldObjectRecord fills the same offsets
// from a current record. FinishOldConnector needs the connector and both its ends in the object
// table, because it builds the route from their centres. The page fix-ups work on whole page
// lists. The arrowhead rows are shared state: LoadArrowheadTables has to run before connectors
// older than version 25 are read, or their heads come out as 0.
int16_t I16(const uint8_t* b, int off) {
  return static_cast<int16_t>(b[off] | (b[off + 1] << 8));
}
int32_t I32(const uint8_t* b, int off) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[off]) |
                              (static_cast<uint32_t>(b[off + 1]) << 8) |
                              (static_cast<uint32_t>(b[off + 2]) << 16) |
                              (static_cast<uint32_t>(b[off + 3]) << 24));
}
// Keeps the low 16 bits only, so 65,537 would be stored as 1; the caller has to make sure that ids
// fit.
void Put16(uint8_t* b, int off, int32_t v) {
  b[off] = static_cast<uint8_t>(v);
  b[off + 1] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8);
}
void Put32(uint8_t* b, int off, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(u >> (8 * i));
}
void Swap2(uint8_t* p) { std::swap(p[0], p[1]); }
void Swap4(uint8_t* p) {
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

// RCDATA 260: {old style, new style, clip flag} rows ended by -1; RCDATA
// 261: an int32 whose low byte goes into the flags of old connectors.
struct ArrowRow {
  int16_t oldStyle, newStyle, clip;
};
std::vector<ArrowRow> g_arrowRows;
uint8_t g_arrowFlags = 0;
bool g_arrowsLoaded = false;

// The first matching row wins; null means the style is not in the table, and the caller then
// stores head 0.
const ArrowRow* FindArrowRow(int16_t oldStyle) {
  for (const ArrowRow& row : g_arrowRows)
    if (row.oldStyle == oldStyle) return &row;
  return nullptr;
}

// Text geometry from a stored text Rect.
void TextGeometryFromRect(ObjectRecord* r, const uint8_t* b, int off) {
  int32_t top = I16(b, off), left = I16(b, off + 2), bottom = I16(b, off + 4),
          right = I16(b, off + 6);
  // Multiplying the sum by half a fixed unit gives the middle without losing the half: left 10 and
  // right 15 give 12.5.
  SetRecordField(r, ObjectField::TextCenterX, (left + right) * (1 << (kFixedFractionBits - 1)));
  SetRecordField(r, ObjectField::TextCenterY, (top + bottom) * (1 << (kFixedFractionBits - 1)));
  SetRecordField(r, ObjectField::TextWidth, (right - left) * (1 << kFixedFractionBits));
  SetRecordField(r, ObjectField::TextHeight, (bottom - top) * (1 << kFixedFractionBits));
}

void TextRectFromGeometry(const ObjectRecord& r, uint8_t* b, int off) {
  // ObjectGeometry takes height before width, unlike the usual x, y, width, height order. The
  // result goes into int16 coordinates, so fractions of the centre and size do not survive the
  // trip.
  ObjectGeometry g{GetRecordField(&r, ObjectField::TextCenterX),
                   GetRecordField(&r, ObjectField::TextCenterY),
                   GetRecordField(&r, ObjectField::TextHeight),
                   GetRecordField(&r, ObjectField::TextWidth)};
  Rect rect;
  GeometryToRect(&g, &rect);
  Put16(b, off, rect.top);
  Put16(b, off + 2, rect.left);
  Put16(b, off + 4, rect.bottom);
  Put16(b, off + 6, rect.right);
}

// The factor counts 256 as full size, so 64 is 25 percent and 512 is 200. Other factors are not
// computed but become 100: 384 gives 100, not 150.
int32_t ZoomOfFactor(int16_t factor) {
  switch (factor) {
    case 64: return 25;
    case 128: return 50;
    case 512: return 200;
    case 1024: return 400;
    default: return 100;
  }
}

bool IsShapedKind(int32_t kind) {
  return kind == ObjectKind::Node || kind == ObjectKind::Connector || kind == ObjectKind::Region;
}

}  // namespace

void LoadArrowheadTables() {
  // Clearing first keeps a second load from doubling the rows. A resource that is not found leaves
  // its part empty, which is no error here.
  g_arrowRows.clear();
  g_arrowFlags = 0;
  win::HINSTANCE module = resources::ProgramInstance();
  if (win::HRSRC res = win::FindResource(module, win::MAKEINTRESOURCE(260), win::RT_RCDATA)) {
    win::HGLOBAL block = win::LoadResource(module, res);
    const uint8_t* p = static_cast<const uint8_t*>(win::LockResource(block));
    uint32_t size = win::SizeofResource(module, res);
    // Only whole six-byte rows are read: a resource of 20 bytes yields at most the rows at 0, 6
    // and 12. A failed lock leaves p null and the loop does not start.
    for (uint32_t at = 0; p && at + 6 <= size; at += 6) {
      ArrowRow row{I16(p, static_cast<int>(at)), I16(p, static_cast<int>(at + 2)),
                   I16(p, static_cast<int>(at + 4))};
      if (row.oldStyle == -1) break;
      g_arrowRows.push_back(row);
    }
    if (block) {
      win::UnlockResource(block);
      win::FreeResource(block);
    }
  }
  if (win::HRSRC res = win::FindResource(module, win::MAKEINTRESOURCE(261), win::RT_RCDATA)) {
    win::HGLOBAL block = win::LoadResource(module, res);
    const uint8_t* p = static_cast<const uint8_t*>(win::LockResource(block));
    if (p && win::SizeofResource(module, res) >= 4) g_arrowFlags = p[0];
    if (block) {
      win::UnlockResource(block);
      win::FreeResource(block);
    }
  }
  g_arrowsLoaded = true;
}

// From here on FindArrowRow finds nothing until the tables are loaded again.
void ReleaseArrowheadTables() {
  g_arrowRows.clear();
  g_arrowsLoaded = false;
}

// Copies 112 bytes, brings them to the reader's byte order and applies the numbered steps in
// order; several steps depend on what an earlier one left in the image. *out is written only at
// the end, so a failed read leaves it as it was.
int16_t ReadOldObjectRecord(NativeReader* reader, int16_t version, ObjectRecord* out) {
  uint8_t b[kOldRecordSize];
  int16_t e = reader->Bytes(b, kOldRecordSize);
  if (e != 0) return e;
  const bool swapped = reader->swapped;
  if (swapped) {
    // The first six values are int16, and the groups from 24 on are swapped as int32 for now.
    // Which of those are really pairs of int16 depends on the kind, and that can be read only
    // after this swap.
    for (int off = 0; off <= 10; off += 2) Swap2(b + off);
    Swap4(b + 12);
    for (int off = 24; off <= 68; off += 4) Swap4(b + off);
    for (int off = 72; off <= 108; off += 4) Swap4(b + off);
  }
  int32_t kind = I32(b, 24);
  // Pairs of int16 that the int32 swap above put in the wrong halves.
  auto reswap = [&](int from, int to) {
    // The file bytes 00 01 00 02 hold the pair 1, 2. The int32 swap made them 02 00 01 00, which
    // reads as 2, 1; swapping back and then swapping each half gives 01 00 02 00, the pair in its
    // right order.
    for (int off = from; off < to; off += 4) {
      Swap4(b + off);
      Swap2(b + off);
      Swap2(b + off + 2);
    }
  };
  if (swapped && kind == ObjectKind::Page) {
    reswap(88, 92);
    reswap(56, 64);
  } else if (swapped && (kind == ObjectKind::Node || kind == ObjectKind::Region)) {
    reswap(96, 104);  // the text Rect, four int16 like every Rect
  } else if (swapped && kind == ObjectKind::Connector) {
    // A connector's text Rect lies at 56, where nodes have their centre.
    reswap(56, 64);
  }
  // Later steps test this copy while step 7 reads the bytes at 44, so a step that changes one has
  // to write the other too.
  int32_t flags = I32(b, 44);
  // 1. Objects without line type and fill draw a plain line.
  if (!HasFileFeature(version, FileFeature::LineTypeDefault) && kind != 0 && I32(b, 28) == 0 &&
      I16(b, 40) == 0)
    Put32(b, 28, 1);
  // 2. The text-wrap flag of early files.
  if (!HasFileFeature(version, FileFeature::TextWrapFlag) && I32(b, 12) != 0 &&
      (flags & 0x80) && (flags & 0x08)) {
    flags |= static_cast<int32_t>(ObjectFlag::NO_TEXT_WRAP);
    Put32(b, 44, flags);
  }
  // 3. Pages: window placement and zoom.
  if (kind == ObjectKind::Page) {
    if (swapped || !HasFileFeature(version, FileFeature::TextSizesInPageUnits)) {
      // The window Rect moved from 56 to 96 with version 25.
      int rectAt = HasFileFeature(version, FileFeature::SettingsBlock) ? 96 : 56;
      // Top and bottom go up by the same amount, so the height stays. With a frame of 4 and a
      // caption of 20 the lift is 22, and a window from 100 to 300 becomes 78 to 278. The metrics
      // are those of the machine that reads the file.
      int lift = win::GetSystemMetrics(win::SM_CYFRAME) / 2 + win::GetSystemMetrics(win::SM_CYCAPTION);
      Put16(b, rectAt, I16(b, rectAt) - lift);
      Put16(b, rectAt + 4, I16(b, rectAt + 4) - lift);
      // The scroll origin is scaled by 4. Versions below 25 have it cleared a few lines on, so the
      // scaling lasts only for swapped files of version 25 or later.
      Put16(b, 92, I16(b, 92) * 4);
      Put16(b, 94, I16(b, 94) * 4);
      Put32(b, 84, ZoomOfFactor(I16(b, 6)));
    }
    if (!HasFileFeature(version, FileFeature::SettingsBlock)) {
      // This has to follow the lift, which still worked on the Rect at 56. The old place is then
      // zeroed because step 7 reads the page's centre from it.
      std::memcpy(b + 96, b + 56, 8);
      std::memset(b + 56, 0, 8);
      std::memset(b + 92, 0, 4);
    }
  } else if (!HasFileFeature(version, FileFeature::LineTypeDefault) && (flags & 0x08) &&
             !(flags & 0x80)) {
    // Step 1 may just have given this object line type 1; this takes it back to 0, so the order of
    // the two steps matters.
    Put32(b, 28, 0);
    Put16(b, 40, 0);
    flags &= ~0x08;
    Put32(b, 44, flags);
  }
  // 4. Arrowheads of old connectors.
  if (kind == ObjectKind::Connector && !HasFileFeature(version, FileFeature::ConnectorRoutes)) {
    // The three old bytes are type, destination style and source style. All are read before the
    // first write, because the new layout puts other values in the same places.
    uint8_t type = b[76];
    const ArrowRow* dst = FindArrowRow(b[77]);
    const ArrowRow* src = FindArrowRow(b[78]);
    uint8_t headDst = 0, headSrc = 0, connFlags = 0;
    const ArrowRow* found = nullptr;
    // Type 1 has a head at the destination, type 2 at the source, type 3 at both; other types get
    // none, whatever their style bytes say.
    if (type == 1 || type == 3) {
      headDst = dst ? static_cast<uint8_t>(dst->newStyle) : 0;
      if (dst) found = dst;
    }
    if (type == 2 || type == 3) {
      headSrc = src ? static_cast<uint8_t>(src->newStyle) : 0;
      // With heads at both ends the source's row replaces the destination's, so its clip value
      // decides.
      if (src) found = src;
    }
    if (found && found->clip) connFlags |= 0x03;
    // Added to each old connector, with or without heads.
    connFlags |= g_arrowFlags;
    b[76] = headDst;
    b[77] = headSrc;
    b[78] = connFlags;
    // The type stays in use: step 7 stores this byte as the orientation.
    b[79] = type;
  }
  // 5. Text rectangles of files before 26.
  if (!HasFileFeature(version, FileFeature::TextRects)) {
    if (kind == ObjectKind::Node || kind == ObjectKind::Region) {
      // These files have no text rectangle for nodes and regions, so the object's own bounds stand
      // in and the text offset starts at zero.
      Put32(b, 52, 0);
      ObjectGeometry g{I32(b, 56), I32(b, 60), I32(b, 64), I32(b, 68)};
      Rect rect;
      GeometryToRect(&g, &rect);
      Put16(b, 96, rect.top);
      Put16(b, 98, rect.left);
      Put16(b, 100, rect.bottom);
      Put16(b, 102, rect.right);
    } else if (kind == ObjectKind::Connector) {
      // Only the size of this box at the origin matters for the connector shapes
      // FinishOldConnector handles, since it sets the text centre later. The factors at 6 and 8
      // count 256 as one: width 80 with 256 at 6 and 128 at 8 gives right 80 and bottom 40.
      int32_t width = FixedCoordToInt(I32(b, 68));
      Put16(b, 56, 0);
      Put16(b, 58, 0);
      Put16(b, 60, width * I16(b, 8) / 256);
      Put16(b, 62, width * I16(b, 6) / 256);
    }
  }
  // 6. Colours of Macintosh files.
  if (swapped && IsShapedKind(kind)) {
    int16_t fill = I16(b, 40);
    uint32_t colour = static_cast<uint32_t>(I32(b, 36));
    // Fill 4 keeps only the third byte of the colour and replaces a zero there: 0x00123456 becomes
    // 0x00120000, and 0x00003456 becomes 0x00040000. Fill 20 forces that byte instead, so
    // 0x00123456 becomes 0x000F3456.
    if (fill == 4) {
      colour &= 0x00FF0000u;
      if (colour == 0) colour = 0x00040000u;
    } else if (fill == 20) {
      colour = (colour & 0xFF00FFFFu) | 0x000F0000u;
    }
    Put32(b, 36, static_cast<int32_t>(colour));
  }
  // 7. Into the current record.
  ObjectRecord r{};
  using F = ObjectField;
  // Links are copied as the ids the file uses; an insertion maps them to new ids separately.
  // Fields the old record has no place for, such as the master page and the modification time,
  // stay zero for the fix-ups after the load.
  SetRecordField(&r, F::Child, I16(b, 0));
  SetRecordField(&r, F::Next, I16(b, 2));
  SetRecordField(&r, F::Parent, I16(b, 4));
  SetRecordField(&r, F::Kind, kind);
  SetRecordField(&r, F::Flags, I32(b, 44));
  SetRecordField(&r, F::Shape, I16(b, 48));
  SetRecordField(&r, F::Fill, I16(b, 40));
  SetRecordField(&r, F::LineType, I32(b, 28));
  SetRecordField(&r, F::Thickness, I32(b, 32));
  SetRecordField(&r, F::Color, I32(b, 36));
  SetRecordField(&r, F::Text, I32(b, 12));
  SetRecordField(&r, F::UserData, I32(b, 104));
  if (kind == ObjectKind::Page) {
    SetRecordField(&r, F::CenterX, I32(b, 56));
    SetRecordField(&r, F::CenterY, I32(b, 60));
    SetRecordField(&r, F::Height, I32(b, 64));
    SetRecordField(&r, F::Width, I32(b, 68));
    SetRecordField(&r, F::PageCreated, I32(b, 52));
    SetRecordField(&r, F::ParentCoarseNode, I32(b, 72));
    SetRecordField(&r, F::PageName, I32(b, 76));
    SetRecordField(&r, F::TextsLaidOut, I16(b, 80));
    SetRecordField(&r, F::Zoom, I32(b, 84));
    SetRecordField(&r, F::PageNumber, I16(b, 88));
    SetRecordField(&r, F::Window, I16(b, 90));
    SetRecordField(&r, F::ScrollOrigin, I32(b, 92));
    Rect window{I16(b, 96), I16(b, 98), I16(b, 100), I16(b, 102)};
    StorePageWindowRect(&r, &window);
    SetRecordField(&r, F::AttachCount, I16(b, 108));
  } else if (kind == ObjectKind::Connector) {
    SetRecordField(&r, F::TextOffset, I32(b, 52));
    SetRecordField(&r, F::TextParent, I32(b, 108));
    TextGeometryFromRect(&r, b, 56);
    // Head sizes are fixed-point in the old record and whole numbers in the current one.
    SetRecordField(&r, F::HeadLength, I32(b, 64) >> kFixedFractionBits);
    SetRecordField(&r, F::HeadWidth, I32(b, 68) >> kFixedFractionBits);
    SetRecordField(&r, F::CRefineId, I32(b, 72));
    SetRecordField(&r, F::HeadAtDestination, b[76]);
    SetRecordField(&r, F::HeadAtSource, b[77]);
    SetRecordField(&r, F::ConnectorFlags, b[78]);
    SetRecordField(&r, F::Orientation, b[79]);
    SetRecordField(&r, F::Curvature, I32(b, 80));
    SetRecordField(&r, F::CRepId, I32(b, 84));
    // The enclosing nodes that the writer puts at 88 and 96 are not read; the ends themselves are
    // enough.
    SetRecordField(&r, F::SourceEnd, I32(b, 92));
    SetRecordField(&r, F::DestinationEnd, I32(b, 100));
    // Below version 25 this list holds only the points between the ends; FinishOldConnector adds
    // the ends.
    SetRecordField(&r, F::ConnectorPoints, I32(b, 20));
  } else {
    SetRecordField(&r, F::CenterX, I32(b, 56));
    SetRecordField(&r, F::CenterY, I32(b, 60));
    SetRecordField(&r, F::Height, I32(b, 64));
    SetRecordField(&r, F::Width, I32(b, 68));
    SetRecordField(&r, F::TextOffset, I32(b, 52));
    SetRecordField(&r, F::TextParent, I32(b, 108));
    if (kind == ObjectKind::Node || kind == ObjectKind::Region) {
      TextGeometryFromRect(&r, b, 96);
      if (kind == ObjectKind::Region) {
        SetRecordField(&r, F::ObjectCode, I32(b, 72));
      } else {
        // A node's code is stored doubled, so 14 in the file is code 7. Regions keep theirs
        // undoubled at 72, which for a node is an id slot.
        SetRecordField(&r, F::ObjectCode, I32(b, 80) >> 1);
        int16_t state = NodeState::Plain;
        // The slot at 72 has to be tested first, because 84 has two meanings: beside an id at 72
        // it marks an attached node, while for a port it is the owned object.
        if (I32(b, 72) != 0) {
          state = I32(b, 84) != 0 ? NodeState::Attached : NodeState::Coarse;
          SetRecordField(&r, F::RefineId, I32(b, 72));
        } else if (I32(b, 76) != 0) {
          state = NodeState::Port;
          SetRecordField(&r, F::RepId, I32(b, 76));
          SetRecordField(&r, F::Owned, I32(b, 84));
        }
        SetRecordField(&r, F::NodeState, state);
      }
      int16_t shape = I16(b, 48);
      if (shape == ShapeCode::Picture || shape == 10) {
        SetRecordField(&r, F::Picture, I32(b, 16));
      } else if (shape == ShapeCode::Polygon || shape == ShapeCode::Polyline) {
        SetRecordField(&r, F::PointList, I32(b, 20));
      } else {
        SetRecordField(&r, F::WedgeStart, I32(b, 88));
        SetRecordField(&r, F::WedgeEnd, I32(b, 92));
      }
    }
  }
  *out = r;
  return 0;
}

namespace {

// The node on the page's node list that holds the object (the object
// itself when it lies there).
ObjectId EnclosingNode(ObjectId object) {
  // The guard ends the climb after 10,000 steps, so a parent chain that loops cannot hang a save.
  for (ObjectId x = object, guard = 0; x != 0 && guard < 10000; ++guard) {
    ObjectId parent = GetParent(x);
    if (parent == 0) return 0;
    // Objects on a page hang from a list header whose parent is the page, so the grandparent tells
    // when the top is reached. A port inside a node climbs one level and returns that node; a
    // region at the top gives 0.
    if (IsPage(GetParent(parent))) return IsNode(x) ? x : 0;
    x = parent;
  }
  return 0;
}

}  // namespace

// Writes the offsets that step 7 of ReadOldObjectRecord reads, in little-endian order. Slots that
// a kind or state does not use stay zero from the memset, and the reader relies on that to tell
// node states apart.
void BuildOldObjectRecord(const ObjectRecord& c, ObjectId, int16_t fontHeight,
                          ObjectId currentMasterPage, uint8_t b[kOldRecordSize]) {
  std::memset(b, 0, kOldRecordSize);
  using F = ObjectField;
  auto get = [&](F f) { return GetRecordField(&c, f); };
  int32_t kind = get(F::Kind);
  int32_t shape = get(F::Shape);
  Put16(b, 0, get(F::Child));
  Put16(b, 2, get(F::Next));
  Put16(b, 4, get(F::Parent));
  // Both factors are written as 256, which the reader's scaling takes as one.
  Put16(b, 6, 256);
  Put16(b, 8, 256);
  Put16(b, 10, fontHeight);
  Put32(b, 12, get(F::Text));
  Put32(b, 24, kind);
  Put32(b, 28, get(F::LineType));
  Put32(b, 32, get(F::Thickness));
  Put32(b, 36, get(F::Color));
  Put16(b, 40, get(F::Fill));
  int32_t flags = get(F::Flags);
  // The old record has no slot for a master page, so a page whose master differs from the current
  // one is marked by this flag alone.
  if (kind == ObjectKind::Page && static_cast<ObjectId>(get(F::MasterPage)) != currentMasterPage)
    flags |= 0x4000;
  Put32(b, 44, flags);
  Put16(b, 48, shape);
  Put32(b, 104, get(F::UserData));
  if (kind == ObjectKind::Page) {
    Put32(b, 52, get(F::PageCreated));
    Put32(b, 56, get(F::CenterX));
    Put32(b, 60, get(F::CenterY));
    Put32(b, 64, get(F::Height));
    Put32(b, 68, get(F::Width));
    Put32(b, 72, get(F::ParentCoarseNode));
    Put32(b, 76, get(F::PageName));
    Put16(b, 80, get(F::TextsLaidOut));
    Put32(b, 84, get(F::Zoom));
    Put16(b, 88, get(F::PageNumber));
    Put16(b, 90, get(F::Window));
    Put32(b, 92, get(F::ScrollOrigin));
    // Copies the window Rect raw from offset 112 of the current record, so this line has to follow
    // if that record's layout changes.
    std::memcpy(b + 96, c.bytes + 112, 8);
    Put16(b, 108, get(F::AttachCount));
  } else if (kind == ObjectKind::Connector) {
    Put32(b, 20, get(F::ConnectorPoints));
    Put32(b, 52, get(F::TextOffset));
    TextRectFromGeometry(c, b, 56);
    // Undoes the reader's shift, so whole head sizes come back unchanged.
    Put32(b, 64, get(F::HeadLength) * (1 << kFixedFractionBits));
    Put32(b, 68, get(F::HeadWidth) * (1 << kFixedFractionBits));
    Put32(b, 72, get(F::CRefineId));
    b[76] = static_cast<uint8_t>(get(F::HeadAtDestination));
    b[77] = static_cast<uint8_t>(get(F::HeadAtSource));
    b[78] = static_cast<uint8_t>(get(F::ConnectorFlags));
    b[79] = static_cast<uint8_t>(get(F::Orientation));
    Put32(b, 80, get(F::Curvature));
    Put32(b, 84, get(F::CRepId));
    ObjectId source = static_cast<ObjectId>(get(F::SourceEnd));
    ObjectId destination = static_cast<ObjectId>(get(F::DestinationEnd));
    // The enclosing nodes are looked up in the live object table and not in the record passed in,
    // so the ends must still be in their places on the page.
    Put32(b, 88, static_cast<int32_t>(EnclosingNode(source)));
    Put32(b, 92, static_cast<int32_t>(source));
    Put32(b, 96, static_cast<int32_t>(EnclosingNode(destination)));
    Put32(b, 100, static_cast<int32_t>(destination));
    Put32(b, 108, get(F::TextParent));
  } else {
    Put32(b, 52, get(F::TextOffset));
    Put32(b, 56, get(F::CenterX));
    Put32(b, 60, get(F::CenterY));
    Put32(b, 64, get(F::Height));
    Put32(b, 68, get(F::Width));
    Put32(b, 108, get(F::TextParent));
    if (kind == ObjectKind::Node || kind == ObjectKind::Region) {
      TextRectFromGeometry(c, b, 96);
      if (shape == ShapeCode::Picture) {
        Put32(b, 16, get(F::Picture));
      } else if (shape == ShapeCode::Polygon || shape == ShapeCode::Polyline) {
        Put32(b, 20, get(F::PointList));
      } else {
        Put32(b, 88, get(F::WedgeStart));
        Put32(b, 92, get(F::WedgeEnd));
      }
      if (kind == ObjectKind::Region) {
        Put32(b, 72, get(F::ObjectCode));
      } else {
        // Shifting as unsigned keeps a negative code from being a signed shift; the reader halves
        // the value again.
        Put32(b, 80, static_cast<int32_t>(static_cast<uint32_t>(get(F::ObjectCode)) << 1));
        int16_t state = static_cast<int16_t>(get(F::NodeState));
        // 84 stays zero here, and that is how the reader tells a coarse node from an attached one.
        if (state == NodeState::Coarse) {
          Put32(b, 72, get(F::RefineId));
        } else if (state == NodeState::Attached) {
          // The marker at 84 is what the reader recognises an attached node by.
          Put32(b, 72, get(F::AttachId));
          Put32(b, 84, 1);
        } else if (state == NodeState::Port) {
          Put32(b, 76, get(F::RepId));
          Put32(b, 84, get(F::Owned));
        }
      }
    }
  }
}

void FinishOldConnector(ObjectId connector, int16_t version, bool inserting) {
  ObjectRecord* r = GetObjectRecord(connector);
  int32_t shape = GetRecordField(r, ObjectField::Shape);
  // Shapes outside the connector range are left untouched, bounds included.
  if (shape < ShapeCode::StraightConnector || shape > ShapeCode::CurvedSideConnector) return;
  if (!HasFileFeature(version, FileFeature::ConnectorRoutes)) {
    ObjectId source = static_cast<ObjectId>(GetRecordField(r, ObjectField::SourceEnd));
    ObjectId destination = static_cast<ObjectId>(GetRecordField(r, ObjectField::DestinationEnd));
    // During an insertion the record still holds the file's ids, so the ends are mapped before
    // their centres are looked up.
    if (inserting) {
      source = MapOldId(source);
      destination = MapOldId(destination);
    }
    // The route first runs from centre to centre and is cut back to the outlines at the end.
    RoutePoint s{GetObjectField(source, ObjectField::CenterX),
                 GetObjectField(source, ObjectField::CenterY)};
    RoutePoint d{GetObjectField(destination, ObjectField::CenterX),
                 GetObjectField(destination, ObjectField::CenterY)};
    std::vector<RoutePoint> points;
    if (shape == ShapeCode::StraightConnector) {
      points.push_back(s);
      BlockHandle old = static_cast<BlockHandle>(GetRecordField(r, ObjectField::ConnectorPoints));
      if (old) {
        // Each point is two int32, so an incomplete tail of fewer than 8 bytes is dropped.
        uint32_t n = GetHandleSize(old) / 8;
        const uint8_t* p = static_cast<const uint8_t*>(GetHandleData(old));
        for (uint32_t i = 0; i < n; ++i) {
          RoutePoint q;
          std::memcpy(&q.x, p + 8 * i, 4);
          std::memcpy(&q.y, p + 8 * i + 4, 4);
          points.push_back(q);
        }
      }
      points.push_back(d);
    } else {
      // A curved connector gets a single corner. From (10, 20) to (50, 80) the side shape turns at
      // (50, 20), the other at (10, 80).
      RoutePoint corner = shape == ShapeCode::CurvedSideConnector ? RoutePoint{d.x, s.y}
                                                                  : RoutePoint{s.x, d.y};
      points = {s, corner, d};
    }
    BlockHandle route = AllocHandle(static_cast<uint32_t>(points.size() * 8));
    // When memory runs short the connector keeps its old point list. That list is freed only once
    // the new block exists and its points have been copied.
    if (route != 0) {
      std::memcpy(GetHandleData(route), points.data(), points.size() * 8);
      BlockHandle old = static_cast<BlockHandle>(GetRecordField(r, ObjectField::ConnectorPoints));
      if (old) FreeHandle(old);
      SetRecordField(r, ObjectField::ConnectorPoints, static_cast<int32_t>(route));
      uint8_t* p = static_cast<uint8_t*>(GetHandleData(route));
      size_t n = points.size();
      // A locked route is squared from its source end on, as it was drawn;
      // collinear points stay.
      if (shape == ShapeCode::StraightConnector &&
          (GetRecordField(r, ObjectField::ConnectorFlags) & 0x08) && n >= 3) {
        std::vector<RoutePoint> work(n);
        std::memcpy(work.data(), p, n * 8);
        engine::SnapRouteToUnits(static_cast<int32_t>(n), work.data());
        // Taken after the snapping and as a copy, so it stays fixed while the array is aligned.
        const RoutePoint reference = work[0];
        engine::AlignRouteSegments(connector, static_cast<int32_t>(n), work.data(), reference);
        std::memcpy(p, work.data(), n * 8);
      }
      // The route has at least two points, so n - 2 is valid. All four are copied before either
      // end is clipped: in a route of two points second equals last and before equals first, and
      // the second clip then still works along the uncut line.
      RoutePoint first, second, last, before;
      std::memcpy(&first, p, 8);
      std::memcpy(&second, p + 8, 8);
      std::memcpy(&last, p + 8 * (n - 1), 8);
      std::memcpy(&before, p + 8 * (n - 2), 8);
      // An end that was not read maps to 0 and is left unclipped.
      if (source) engine::ClipToOutline(&second, &first, source, 1);
      if (destination) engine::ClipToOutline(&before, &last, destination, 1);
      std::memcpy(p, &first, 8);
      std::memcpy(p + 8 * (n - 1), &last, 8);
    }
  }
  if (!HasFileFeature(version, FileFeature::TextRects)) {
    RoutePoint label;
    // The label point depends on the route, so it can be taken only after the route above is in
    // place.
    engine::GetConnectorLabelPoint(connector, &label);
    SetRecordField(r, ObjectField::TextCenterX, label.x);
    SetRecordField(r, ObjectField::TextCenterY, label.y);
    SetRecordField(r, ObjectField::TextOffset, 0);
  }
  // Comes last because the route and the label position are final only now.
  engine::UpdateConnectorBounds(connector);
}

// ---- Fix-ups after a load ----

void NormalizeOldPages(const std::vector<ObjectId>& pages) {
  for (ObjectId page : pages) {
    ObjectId fourth = GetRegionHeader(page);
    if (fourth) SetObjectField(fourth, ObjectField::Kind, ObjectKind::RegionHead);
    engine::RedrawPage(page);
    int32_t nodeCount = 0, connectorCount = 0;
    ObjectId *nodes = nullptr, *connectors = nullptr;
    ListPageNodes(page, &nodeCount, &nodes);
    ListPageConnectors(page, &connectorCount, &connectors);
    std::vector<ObjectId> all;
    for (int32_t i = 0; i < nodeCount; ++i) all.push_back(nodes[i]);
    for (int32_t i = 0; i < connectorCount; ++i) all.push_back(connectors[i]);
    if (!all.empty()) {
      Rect extent;
      GetObjectListBounds(all.data(), static_cast<int32_t>(all.size()), &extent);
      // Pages without negative coordinates stay as they are. Otherwise both distances are handed
      // on, even when only one side is negative: left -30 and top 12 give dx -30 and dy 12.
      if (extent.top < 0 || extent.left < 0) {
        FixedCoord dx = IntToFixedCoord(extent.left), dy = IntToFixedCoord(extent.top);
        // Nodes and connectors get the same distances, so they keep their positions relative to
        // each other.
        engine::MoveObjectsBy(GetNodeHeader(page), nodeCount, nodes, dx, dy, 0, 0);
        engine::MoveConnectorsBy(connectors, connectorCount, dx, dy);
        engine::RedrawPage(page);
      }
    }
    // The lists belong to this function, and the moves above still use them.
    if (nodes) FreeIdList(nodes);
    if (connectors) FreeIdList(connectors);
    // Cleared after the redraws, so it is 0 whatever they left in it.
    SetObjectField(page, ObjectField::TextsLaidOut, 0);
  }
}

void GiveOldPagesMasterPage(int16_t swapped) {
  ObjectId list = GetPageListHeader(1);
  // The old record has no time for each page, so the one kept in the page list header's TextOffset
  // is given to all of them.
  int32_t modified = GetObjectField(list, ObjectField::TextOffset);
  // Macintosh times pass the int32 range, so the subtraction is unsigned: 3,000,000,000 is held as
  // -1,294,967,296 and comes out as 917,241,600.
  if (swapped)
    modified = static_cast<int32_t>(static_cast<uint32_t>(modified) -
                                    static_cast<uint32_t>(kMacintoshTimeOffset));
  ObjectId master = shell::GetCurrentMasterPage();
  for (ObjectId p = GetFirstChild(list); p != 0; p = GetNextSibling(p)) {
    SetObjectField(p, ObjectField::MasterPage, static_cast<int32_t>(master));
    SetObjectField(p, ObjectField::PageModified, modified);
  }
}

namespace {
// Sets a port's end to 1 when the object it owns starts at the page's coarse node, else to 0. With
// coarse node 40, an owned connector from 40 to 52 gives 1 and one from 52 to 40 gives 0. A port
// that owns nothing gets 0, and other objects are passed over.
int16_t FixOwnedEnd(ObjectId object, void* data) {
  if (!IsPortNode(object)) return 1;
  ObjectId coarse = *static_cast<const ObjectId*>(data);
  ObjectId owned = GetPortNodeOwnedId(object);
  int16_t end = owned && static_cast<ObjectId>(GetObjectField(owned, ObjectField::SourceEnd)) == coarse
                    ? 1
                    : 0;
  SetObjectField(object, ObjectField::OwnedEnd, end);
  return 1;
}
}  // namespace

// Relies on the connectors' source ends and the pages' parent nodes being final, so links must be
// settled before it runs.
void RecomputePortOwnedEnds() {
  for (ObjectId p = GetFirstChild(GetPageListHeader(1)); p != 0; p = GetNextSibling(p)) {
    ObjectId coarse = static_cast<ObjectId>(GetObjectField(p, ObjectField::ParentCoarseNode));
    ForEachPageObject(p, kWalkNodes, FixOwnedEnd, &coarse);
  }
}

void AppendMissingBuffers() {
  // Both are appended behind the root's last child, so the root's other children must be there
  // first. Files from version 14 on bring their own buffers and would end up with two extra.
  CreateChildObject(1, kInsertLast);
  CreateChildObject(1, kInsertLast);
}

}  // namespace store
