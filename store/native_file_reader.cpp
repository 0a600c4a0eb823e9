// Reading native files: the header, the document blocks and the object
// stream with its checks, id maps and the links rewritten on insertion.
#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "engine/attribute_defaults.h"
#include "engine/font_table.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/text_block.h"
#include "shell/page_attributes.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/attribute_visitor.h"
#include "store/file_layer.h"
#include "store/hook_table.h"
#include "store/layout_converter.h"
#include "store/layout_item_rules.h"
#include "store/memory_blocks.h"
#include "store/native_file_internal.h"
#include "store/native_file_seams.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/user_data_block.h"
#include "store/utility.h"

namespace store {

namespace {

// A block whose sizes do not fit the file: the load shows message 46.
constexpr int16_t kMalformed = kMsgDataStructureError;

// Sane limits of sizes read from a file.
constexpr uint32_t kMaxHighestId = 1u << 20;            // 1M records
constexpr uint32_t kMaxPictureBytes = 64u << 20;
constexpr uint32_t kMaxAttributeListBytes = 16u << 20;
constexpr int32_t kMaxFontTableBytes = 35 * 4096;
constexpr int32_t kMaxPrinterString = 1024;
constexpr int32_t kMaxDeviceMode = 64 * 1024;

bool g_discarding = false;
bool g_lastSwapped = false;
bool g_lastCutLists = false;

// The id map of the insertion (or paste) in progress.
struct IdMap {
  bool active = false;
  std::unordered_map<uint32_t, uint32_t> newOf;
  std::vector<uint32_t> oldIds, newIds;  // in reading order
};
IdMap g_map;

uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

void Swap2(uint8_t* p) { std::swap(p[0], p[1]); }
void Swap4(uint8_t* p) {
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

}  // namespace

bool IsDiscardingObjects() { return g_discarding; }
void SetDiscardingObjects(bool on) { g_discarding = on; }
bool LastReadWasSwapped() { return g_lastSwapped; }
bool LastReadCutAttributeLists() { return g_lastCutLists; }

void DiscardObject(ObjectId object) {
  ObjectRecord* r = GetObjectRecord(object);
  if (IsDummyObjectRecord(r)) return;
  FreeOwnedData(r);
  ClearObjectRecord(object);
  MarkObjectIdFree(object);
}

// ---- What follows a record ----

int16_t StoredShapeDataOf(int32_t kind, int32_t shape, int16_t version) {
  if (kind == ObjectKind::Connector) {
    if (shape == ShapeCode::StraightConnector) return 2;
    if ((shape == ShapeCode::CurvedTopConnector || shape == ShapeCode::CurvedSideConnector) &&
        HasFileFeature(version, FileFeature::ConnectorRoutes))
      return 2;
    return 0;
  }
  if (shape == ShapeCode::Polygon || shape == ShapeCode::Polyline) return 1;
  if (shape == ShapeCode::Picture || shape == 10) return 3;
  return 0;
}

// ---- Byte order of the current record ----

void SwapStoredRecord(uint8_t* b) {
  // The common part: every field up to offset 88 is 32-bit but Shape and Fill.
  for (int off = 0; off < 88; off += 4) {
    if (off == 44) {
      Swap2(b + 44);
      Swap2(b + 46);
    } else {
      Swap4(b + off);
    }
  }
  uint32_t kind = static_cast<uint32_t>(b[12]) | (static_cast<uint32_t>(b[13]) << 8) |
                  (static_cast<uint32_t>(b[14]) << 16) | (static_cast<uint32_t>(b[15]) << 24);
  static const ObjectField kNode[] = {ObjectField::NodeState, ObjectField::Picture,
                                      ObjectField::OutlinePoints, ObjectField::RefineId,
                                      ObjectField::Owned, ObjectField::OwnedEnd};
  static const ObjectField kConnector[] = {
      ObjectField::Curvature, ObjectField::HeadWidth, ObjectField::HeadLength,
      ObjectField::CRefineId, ObjectField::CRepId, ObjectField::SourceEnd,
      ObjectField::DestinationEnd, ObjectField::ConnectorPoints};
  static const ObjectField kPage[] = {
      ObjectField::ParentCoarseNode, ObjectField::PageName, ObjectField::TextsLaidOut,
      ObjectField::AttachCount, ObjectField::Zoom, ObjectField::PageNumber, ObjectField::Window,
      ObjectField::ScrollOrigin, ObjectField::PageCreated, ObjectField::PageModified,
      ObjectField::MasterPage};
  static const ObjectField kHead[] = {
      ObjectField::RecentObject0, ObjectField::RecentObject1, ObjectField::RecentObject2,
      ObjectField::RecentObject3, ObjectField::HeadSlot4, ObjectField::HeadSlot5,
      ObjectField::HeadSlot6, ObjectField::HeadSlot7, ObjectField::HeadSlot8,
      ObjectField::HeadSlot9};
  const ObjectField* fields;
  size_t count;
  if (kind == ObjectKind::Node || kind == ObjectKind::Region) {
    fields = kNode;
    count = std::size(kNode);
  } else if (kind == ObjectKind::Connector) {
    fields = kConnector;  // the four bytes at 88 are single bytes
    count = std::size(kConnector);
  } else if (kind == ObjectKind::Page) {
    fields = kPage;
    count = std::size(kPage);
    for (int off = 112; off < 120; off += 2) Swap2(b + off);  // the window Rect
  } else {
    fields = kHead;
    count = std::size(kHead);
  }
  for (size_t i = 0; i < count; ++i) {
    FieldSlot s = GetFieldSlot(fields[i]);
    if (s.width == 4) Swap4(b + s.offset);
    else if (s.width == 2) Swap2(b + s.offset);
  }
}

// ---- The header ----

int16_t CheckFileHeader(NativeReader* reader, int16_t* version, int16_t* expected) {
  SetReadingOtherByteOrder(false);
  reader->swapped = false;
  g_lastSwapped = false;
  g_lastCutLists = false;
  // The magic is looked at in the buffer: a file without one starts with
  // its version word.
  int16_t r = reader->Ensure(kFileMagicSize);
  if (r != 0) return r;
  const uint8_t* magic = reader->Here();
  const char* want = *expected == kExpectPageFile ? kPageMagic : kDiagramMagic;
  const char* kind = want + 4;
  bool hasMagic = false;
  if (std::memcmp(magic, want, kFileMagicSize) == 0) {
    hasMagic = true;
  } else if (std::memcmp(magic, want, 6) == 0 && magic[6] == '2' && magic[7] == '3') {
    hasMagic = true;
  } else if (std::memcmp(magic, "RLPC", 4) == 0) {
    if (std::memcmp(magic + 4, kind, 2) == 0) {
      hasMagic = !(magic[6] == '3' && magic[7] == '5');
    } else if (*expected == kExpectPageFile && std::memcmp(magic + 4, "DG", 2) == 0) {
      *expected = kExpectDiagramPages;
      hasMagic = true;
    } else {
      return kLoadWrongType;
    }
  } else if (magic[0] == 'R' && magic[1] == 'L') {
    hasMagic = true;
  }
  if (hasMagic) reader->Skip(kFileMagicSize);
  r = reader->Ensure(2);
  if (r != 0) return r;
  uint16_t raw = static_cast<uint16_t>(reader->Here()[0] | (reader->Here()[1] << 8));
  reader->Skip(2);
  if (raw >= 256) {
    raw = Swap16(raw);
    reader->swapped = true;
  }
  int16_t v = static_cast<int16_t>(raw);
  if (v < kOldestFileVersion || v > kCurrentFileVersion) {
    reader->swapped = false;
    return kLoadNewerVersion;
  }
  *version = v;
  g_lastSwapped = reader->swapped;
  SetReadingOtherByteOrder(reader->swapped);
  return 0;
}

// ---- Document blocks ----

int16_t ReadHighestObjectId(NativeReader* reader, int16_t, int32_t* highest) {
  int16_t r = reader->Long(highest);
  if (r != 0) return r;
  if (*highest < 0 || static_cast<uint32_t>(*highest) > kMaxHighestId) return kMalformed;
  return 0;
}

// Skips a block whose first int32 is its own length.
static int16_t SkipCountedBlock(NativeReader* reader) {
  int32_t length;
  int16_t r = reader->Long(&length);
  if (r != 0) return r;
  if (length < 4 || static_cast<size_t>(length - 4) > reader->Left()) return kMalformed;
  return reader->Skip(static_cast<size_t>(length - 4));
}

int16_t ReadSettingsBlock(NativeReader* reader, int16_t version, int16_t inserting) {
  if (inserting) return SkipCountedBlock(reader);
  shell::DocumentSettings d = shell::GetDocumentSettings();
  int32_t length;
  int16_t blockVersion;
  NativeReader& f = *reader;
  int16_t r = f.Long(&length);
  if (r == 0) r = f.Word(&blockVersion);
  for (int i = 0; r == 0 && i < 8; ++i) r = f.Word(&d.reserved[i]);
  int32_t* longs1[] = {&d.RectW, &d.RectH, &d.EllipW, &d.EllipH, &d.OvalW, &d.OvalH};
  for (int32_t* p : longs1)
    if (r == 0) r = f.Long(p);
  int16_t* words1[] = {&d.WedgeStart, &d.WedgeEnd, &d.RegPolySides, &d.RegPolyVertex};
  for (int16_t* p : words1)
    if (r == 0) r = f.Word(p);
  if (r == 0) r = f.Long(&d.ConnW);
  if (r == 0) r = f.Long(&d.ConnL);
  int16_t* words2[] = {&d.ConnDst, &d.ConnSrc, &d.ConnClip, &d.ConnStd};
  for (int16_t* p : words2)
    if (r == 0) r = f.Word(p);
  d.ConnLock = 0;
  d.ConnBridge = 0;
  if (r == 0 && HasFileFeature(version, FileFeature::ConnLockSetting)) r = f.Word(&d.ConnLock);
  if (r == 0 && HasFileFeature(version, FileFeature::ConnBridgeSetting)) r = f.Word(&d.ConnBridge);
  int16_t* words3[] = {&d.ConnOrient, &d.ConnShape, &d.ConnTxtW, &d.ConnTxtH};
  for (int16_t* p : words3)
    if (r == 0) r = f.Word(p);
  if (r == 0) r = f.Long(&d.ConnCurve);
  if (r == 0) r = f.Long(&d.LineStyle);
  if (r == 0) r = f.Long(&d.LineThick);
  if (r == 0) r = f.Word(&d.LineColor);
  if (r == 0) r = f.Long(&d.FillStyle);
  if (r == 0) r = f.Word(&d.FillColor);
  if (r == 0) r = f.Chars(d.FontName, sizeof d.FontName);
  d.FontName[sizeof d.FontName - 1] = '\0';
  int16_t* words4[] = {&d.FontSize, &d.FontStyle, &d.FontJust, &d.FontColor};
  for (int16_t* p : words4)
    if (r == 0) r = f.Word(p);
  if (r == 0) r = f.Long(&d.FontMaxChars);
  int16_t* words5[] = {&d.PrintFormat, &d.PrintPgBorder, &d.PrintPgStruct};
  for (int16_t* p : words5)
    if (r == 0) r = f.Word(p);
  if (r == 0) r = f.Long(&d.ChartSize);
  if (r == 0) r = f.Long(&d.PageScale);
  int16_t* words6[] = {&d.PageVisBorder, &d.MarginLeft, &d.MarginRight, &d.MarginTop,
                       &d.MarginBottom, &d.NodesOverlay, &d.CreatePortNodes,
                       &d.CreateCrossConns, &d.ShowMasterPage, &d.GridSize};
  for (int16_t* p : words6)
    if (r == 0) r = f.Word(p);
  if (r == 0) r = f.Long(&d.MorphCode);
  if (r == 0) r = f.Word(&d.AttachMorph);
  if (r != 0) return r;
  if (f.swapped) d.FontMaxChars = kSwappedMaxChars;
  // Applied only once the whole block was read.
  shell::GetDocumentSettings() = d;
  engine::DefaultVisualAttributesFromSettings(&engine::DefaultVisualAttributes());
  shell::SetPageBorderVisible(-1, d.PageVisBorder);
  return 0;
}

int16_t ReadOldSettingsBlock(NativeReader* reader, int16_t version, int16_t inserting) {
  size_t size = HasFileFeature(version, FileFeature::NodesOverlaySetting) ? 196 : 194;
  if (inserting) return reader->Skip(size);
  // Buffered whole, so that none of the reads below can fail.
  if (int16_t r = reader->Ensure(size)) return r;
  shell::DocumentSettings d = shell::GetDocumentSettings();
  shell::UserSettings u = shell::GetUserSettings();
  NativeReader& f = *reader;
  int16_t w = 0, ignored = 0;
  int32_t l = 0;
  f.Skip(8);
  f.Word(&ignored);
  f.Word(&u.ScrollRate);
  f.Word(&ignored);
  f.Word(&u.AutomaticScrolling);
  f.Word(&u.PageStructureOutline);
  f.Word(&u.ScrollBars);
  f.Word(&u.ScrollBarsText);
  f.Word(&u.PagesOverlayPalettes);
  if (HasFileFeature(version, FileFeature::NodesOverlaySetting)) f.Word(&d.NodesOverlay);
  f.Word(&ignored);
  u.SelDomain = 3;
  f.Word(&d.PrintPgBorder);
  f.Word(&d.PrintPgStruct);
  f.Word(&d.AttachMorph);
  f.Skip(3 * 6 * 4);
  f.Word(&ignored);
  f.Long(&d.ConnW);
  f.Long(&d.ConnL);
  f.Skip(8);
  f.Word(&d.ConnTxtW);
  f.Word(&d.ConnTxtH);
  f.Long(&d.ConnCurve);
  f.Word(&d.WedgeStart);
  f.Word(&d.WedgeEnd);
  f.Word(&d.RegPolySides);
  f.Word(&d.RegPolyVertex);
  f.Skip(4);
  f.Word(&ignored);
  uint8_t style = 0, b = 0;
  f.Byte(&style);
  f.Byte(&b);
  d.FontStyle = style;
  f.Word(&ignored);
  f.Word(&d.FontJust);
  f.Word(&ignored);
  f.Word(&w);
  d.FontSize = (!HasFileFeature(version, FileFeature::TextSizesInPageUnits) || f.swapped)
                   ? static_cast<int16_t>(w * 4)
                   : w;
  f.Word(&u.NoBackupFile);
  f.Word(&ignored);
  f.Long(&l);
  d.PageScale = HasFileFeature(version, FileFeature::PageScaleSetting) ? l : (100 | (100 << 16));
  f.Long(&l);
  d.FontMaxChars =
      (!HasFileFeature(version, FileFeature::MaxLengthInTextHeader) || f.swapped) ? kSwappedMaxChars
                                                                                  : l;
  f.Skip(7 * 4);
  d.MarginLeft = d.MarginRight = d.MarginTop = d.MarginBottom = 72;
  shell::GetDocumentSettings() = d;
  shell::GetUserSettings() = u;
  engine::DefaultVisualAttributesFromSettings(&engine::DefaultVisualAttributes());
  return 0;
}

int16_t ReadOldDefaultsBlock(NativeReader* reader, int16_t, int16_t inserting) {
  constexpr size_t kSize = 404;
  if (inserting) return reader->Skip(kSize);
  if (int16_t r = reader->Ensure(kSize)) return r;
  shell::DocumentSettings d = shell::GetDocumentSettings();
  shell::BracketSettings br = shell::GetBracketSettings();
  NativeReader& f = *reader;
  for (int i = 0; i < 4; ++i) {
    int32_t v = 0;
    f.Long(&v);
    d.reserved[2 * i] = static_cast<int16_t>(v & 0xFFFF);
    d.reserved[2 * i + 1] = static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF);
  }
  f.Long(&d.RectH);
  f.Long(&d.RectW);
  f.Long(&d.EllipH);
  f.Long(&d.EllipW);
  f.Skip(8);
  f.Long(&d.ConnW);
  f.Long(&d.ConnL);
  f.Skip(32);
  f.Word(&d.PrintFormat);
  f.Skip(2 + 4);
  f.Long(&d.OvalW);
  f.Long(&d.OvalH);
  f.Skip(4 + 40);
  char field[120];
  char* targets[] = {br.DelimBegin, br.DelimEnd, br.BracketBegin[0], br.BracketEnd[0]};
  const size_t sizes[] = {12, 12, 120, 120};
  for (int i = 0; i < 4; ++i) {
    f.Chars(field, sizes[i]);
    std::memcpy(targets[i], field, shell::kBracketFieldSize - 1);
    targets[i][shell::kBracketFieldSize - 1] = '\0';
  }
  shell::GetDocumentSettings() = d;
  shell::GetBracketSettings() = br;
  engine::DefaultVisualAttributesFromSettings(&engine::DefaultVisualAttributes());
  return 0;
}

int16_t ReadFontTableBlock(NativeReader* reader, int16_t version, DocumentFontTable* table) {
  table->rows.clear();
  table->count = 0;
  table->macintosh = false;
  if (!HasFileFeature(version, FileFeature::FontTable)) {
    if (reader->swapped) UseMacintoshFontTable(table);
    return 0;
  }
  int32_t length;
  int16_t r = reader->Long(&length);
  if (r != 0) return r;
  if (length < 0 || length > kMaxFontTableBytes || static_cast<size_t>(length) > reader->Left())
    return kMalformed;
  if (reader->swapped) {
    reader->Skip(static_cast<size_t>(length));
    UseMacintoshFontTable(table);
    return 0;
  }
  // Only whole rows count; a partial row at the end is read past.
  int16_t rows = static_cast<int16_t>(length / 35);
  table->rows.resize(static_cast<size_t>(rows) * 35);
  reader->Chars(reinterpret_cast<char*>(table->rows.data()), table->rows.size());
  reader->Skip(static_cast<size_t>(length) - table->rows.size());
  table->count = rows;
  return 0;
}

int16_t ReadColourTable(NativeReader* reader, int16_t version, int16_t inserting) {
  if (!HasFileFeature(version, FileFeature::ColourTable)) return 0;
  if (int16_t r = reader->Ensure(kColourTableSize)) return r;
  const uint8_t* p = reader->Here();
  reader->Skip(kColourTableSize);
  if (inserting || !HasFileFeature(version, FileFeature::ColourTableApplied)) return 0;
  uint32_t* palette = shell::GetDocumentPalette();
  for (int i = 1; i <= 14; ++i) {
    const uint8_t* e = p + 6 * i;
    palette[i] = static_cast<uint32_t>(e[0]) | (static_cast<uint32_t>(e[2]) << 8) |
                 (static_cast<uint32_t>(e[4]) << 16);
  }
  return 0;
}

int16_t ReadPrinterBlock(NativeReader* reader, int16_t version, int16_t inserting,
                         int16_t* applied) {
  *applied = 0;
  if (reader->swapped) return reader->Skip(120);
  if (!HasFileFeature(version, FileFeature::PrinterBlockTotal)) return reader->Skip(123);
  int32_t total;
  int16_t r = reader->Long(&total);
  if (r != 0) return r;
  if (total < 0 || static_cast<size_t>(total) > reader->Left()) return kMalformed;
  if (inserting) return reader->Skip(static_cast<size_t>(total));
  if (total == 0) {
    shell::ApplyStoredPrinterSetup({});  // the default printer
    return 0;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(total));
  r = reader->Bytes(bytes.data(), bytes.size());
  if (r != 0) return r;
  NativeReader block(bytes.data(), bytes.size());
  block.swapped = reader->swapped;
  shell::StoredPrinterSetup setup;
  if (HasFileFeature(version, FileFeature::FullPrinterBlock)) {
    std::string* strings[] = {&setup.device, &setup.driver, &setup.port};
    for (std::string* s : strings) {
      int32_t n;
      if (block.Long(&n) != 0) return kMalformed;
      if (n < 0 || n > kMaxPrinterString || static_cast<size_t>(n) > block.Left()) return kMalformed;
      s->resize(static_cast<size_t>(n));
      block.Chars(s->data(), static_cast<size_t>(n));
    }
  } else {
    size_t fixed = HasFileFeature(version, FileFeature::DeviceModeKept) ? 118 : 116;
    if (block.Left() < fixed) return kMalformed;
    char names[118] = {};
    block.Chars(names, fixed);
    setup.device.assign(names, strnlen(names, 32));
    setup.driver.assign(names + 32, strnlen(names + 32, 64));
    setup.port.assign(names + 96, strnlen(names + 96, fixed - 96));
    if (!HasFileFeature(version, FileFeature::DeviceModeKept)) block.Skip(block.Left());
  }
  if (block.Left() > static_cast<size_t>(kMaxDeviceMode)) return kMalformed;
  setup.deviceMode.assign(block.Here(), block.Here() + block.Left());
  shell::ApplyStoredPrinterSetup(setup);
  *applied = 1;
  return 0;
}

int16_t ReadDocumentBlocks(NativeReader* reader, int16_t version, int16_t loadType,
                           int32_t* highest, DocumentFontTable* fonts, int16_t* printerApplied) {
  *printerApplied = 0;
  *highest = -1;
  int16_t r = 0;
  if (loadType == kLoadPageFile) {
    if (HasFileFeature(version, FileFeature::HighestIdInPageFile))
      r = ReadHighestObjectId(reader, version, highest);
    if (r == 0) r = ReadFontTableBlock(reader, version, fonts);
    return r;
  }
  int16_t inserting = loadType != kLoadWholeDiagram;
  r = ReadHighestObjectId(reader, version, highest);
  if (r == 0) {
    if (HasFileFeature(version, FileFeature::SettingsBlock)) {
      r = ReadSettingsBlock(reader, version, inserting);
    } else if (HasFileFeature(version, FileFeature::OldSettingsBlock)) {
      r = ReadOldSettingsBlock(reader, version, inserting);
    } else {
      r = reader->Skip(76);
      if (r == 0 && !inserting) {
        shell::DocumentSettings& d = shell::GetDocumentSettings();
        d.MarginLeft = d.MarginRight = d.MarginTop = d.MarginBottom = 72;
      }
    }
  }
  if (r == 0 && reader->swapped && version >= 24) r = reader->Skip(12);
  if (r == 0) r = ReadFontTableBlock(reader, version, fonts);
  if (r == 0) r = ReadColourTable(reader, version, inserting);
  if (r == 0) r = ReadPrinterBlock(reader, version, inserting, printerApplied);
  if (r == 0 && !HasFileFeature(version, FileFeature::SettingsBlock))
    r = ReadOldDefaultsBlock(reader, version, inserting);
  // The font rows are read unchecked once their length was: a failed read
  // of the file among them is found here.
  if (r == 0) r = reader->FileError();
  return r;
}

// ---- Id maps ----

void BeginIdMap() {
  g_map = IdMap{};
  g_map.active = true;
}
void AddIdMapping(ObjectId oldId, ObjectId newId) {
  g_map.newOf[oldId] = newId;
  g_map.oldIds.push_back(oldId);
  g_map.newIds.push_back(newId);
}
void EndIdMap() { g_map = IdMap{}; }

ObjectId MapOldId(ObjectId oldId) {
  if (!g_map.active || oldId == 0) return 0;
  auto it = g_map.newOf.find(oldId);
  return it == g_map.newOf.end() ? 0 : it->second;
}

namespace {

void MapField(ObjectRecord* r, ObjectField f) {
  SetRecordField(r, f, static_cast<int32_t>(MapOldId(static_cast<ObjectId>(GetRecordField(r, f)))));
}

// Rewrites every text reference of the block through the id map; references
// to objects that were not read are deleted. false when nothing is left.
bool RemapTextReferences(BlockHandle block) {
  BlockHandle buffer = engine::GetTextBuffer(block);
  int32_t length = engine::GetTextBlockField(block, engine::TextBlockField::Length);
  int32_t maxLength = engine::GetTextBlockField(block, engine::TextBlockField::MaxLength);
  if (buffer == 0 || length <= 0 || GetHandleSize(buffer) < static_cast<uint32_t>(length))
    return false;
  const uint8_t* text = static_cast<const uint8_t*>(GetHandleData(buffer));
  std::string out;
  out.reserve(static_cast<size_t>(length));
  bool any = false;
  int32_t at = 0, start, end;
  uint32_t id;
  while (FindTextReferenceIn(text, at, length, &id, &start, &end)) {
    out.append(reinterpret_cast<const char*>(text + at), static_cast<size_t>(start - at));
    ObjectId mapped = MapOldId(id);
    if (mapped != 0) {
      std::string ref = "\xAB\xAB" + std::to_string(mapped) + "\xBB\xBB";
      // A renumbered reference goes in only while the text stays within its
      // maximum length.
      if (static_cast<int32_t>(out.size() + ref.size()) + (length - end) <= maxLength) {
        out += ref;
        any = true;
      }
    }
    at = end;
  }
  out.append(reinterpret_cast<const char*>(text + at), static_cast<size_t>(length - at));
  if (static_cast<int32_t>(out.size()) != length || any) {
    if (out.size() > GetHandleSize(buffer)) {
      ResizeHandle(buffer, static_cast<uint32_t>(out.size()));
      if (GetHandleSize(buffer) < out.size()) return any;
    }
    std::memcpy(GetHandleData(buffer), out.data(), out.size());
    engine::SetTextBlockField(block, engine::TextBlockField::Length,
                              static_cast<int16_t>(out.size()));
    int16_t n = static_cast<int16_t>(out.size());
    engine::SetTextBlockField(block, engine::TextBlockField::SelStart, 0);
    engine::SetTextBlockField(block, engine::TextBlockField::SelEnd, 0);
    (void)n;
  }
  return any;
}

}  // namespace

void RemapObjectReferences(ObjectId object) {
  ObjectRecord* r = GetObjectRecord(object);
  if (IsDummyObjectRecord(r)) return;
  MapField(r, ObjectField::Parent);
  MapField(r, ObjectField::Next);
  MapField(r, ObjectField::Child);
  int32_t kind = GetRecordField(r, ObjectField::Kind);
  uint32_t flags = static_cast<uint32_t>(GetRecordField(r, ObjectField::Flags));
  if (kind == ObjectKind::Connector) {
    MapField(r, ObjectField::CRefineId);
    MapField(r, ObjectField::CRepId);
    MapField(r, ObjectField::SourceEnd);
    MapField(r, ObjectField::DestinationEnd);
  } else if (kind == ObjectKind::Page) {
    MapField(r, ObjectField::ParentCoarseNode);
    MapField(r, ObjectField::MasterPage);
  } else if (kind == ObjectKind::Node || kind == ObjectKind::Region) {
    int16_t state = static_cast<int16_t>(GetRecordField(r, ObjectField::NodeState));
    if (state == NodeState::Port) {
      MapField(r, ObjectField::Owned);
      MapField(r, ObjectField::RepId);
    } else if (state == NodeState::Coarse) {
      MapField(r, ObjectField::RefineId);
    } else if (state == NodeState::Attached) {
      MapField(r, ObjectField::AttachId);
    }
  } else if (kind == 0) {
    MapField(r, ObjectField::RecentObject0);
    MapField(r, ObjectField::RecentObject1);
    MapField(r, ObjectField::RecentObject2);
    MapField(r, ObjectField::RecentObject3);
  }
  if (flags & ObjectFlag::TEXTCHILD) {
    BlockHandle text = static_cast<BlockHandle>(GetRecordField(r, ObjectField::Text));
    if (text == 0 || !RemapTextReferences(text))
      SetRecordFlags(r, static_cast<int16_t>(ObjectFlag::TEXTCHILD), 0);
  }
  if (flags & ObjectFlag::TEXTPARENT) {
    MapField(r, ObjectField::TextParent);
    if (GetRecordField(r, ObjectField::TextParent) == 0)
      SetRecordFlags(r, static_cast<int16_t>(ObjectFlag::TEXTPARENT), 0);
  }
}

// ---- Owned data of one object ----

namespace {

// What the reading of records needs to know of the file, the features of
// its version looked up once rather than for every text.
struct StreamState {
  StreamState(NativeReader* reader, int16_t v, int16_t type, bool remapped)
      : f(reader),
        version(v),
        loadType(type),
        fontsRemapped(remapped),
        maxLengthInTextHeader(HasFileFeature(v, FileFeature::MaxLengthInTextHeader)),
        selectionInTextHeader(HasFileFeature(v, FileFeature::SelectionInTextHeader)),
        textSizesInPageUnits(HasFileFeature(v, FileFeature::TextSizesInPageUnits)) {}
  NativeReader* f;
  int16_t version;
  int16_t loadType;
  bool fontsRemapped;
  bool maxLengthInTextHeader;
  bool selectionInTextHeader;
  bool textSizesInPageUnits;

  // The fonts measured in this read. A document's texts use a handful of
  // fonts; while the stream is read neither the font table nor the printer
  // can change, so an answer stays good until the read ends.
  struct Measured {
    int16_t font, pointSize, fontHeight;
    uint8_t style;
    int16_t found, lineHeight, charHeight;
  };
  static constexpr size_t kMeasuredFonts = 8;
  Measured measured[kMeasuredFonts] = {};
  size_t measuredCount = 0, nextMeasured = 0;

  // MeasureTextFont's answer for the text's font.
  int16_t Measure(int16_t font, uint8_t style, int16_t pointSize, int16_t fontHeight,
                  int16_t* lineHeight, int16_t* charHeight) {
    for (size_t i = 0; i < measuredCount; ++i) {
      const Measured& m = measured[i];
      if (m.font == font && m.style == style && m.pointSize == pointSize &&
          m.fontHeight == fontHeight) {
        *lineHeight = m.lineHeight;
        *charHeight = m.charHeight;
        return m.found;
      }
    }
    Measured m{font, pointSize, fontHeight, style, 0, 0, 0};
    m.found = engine::MeasureTextFont(font, style, pointSize, fontHeight, &m.lineHeight,
                                      &m.charHeight);
    if (measuredCount < kMeasuredFonts) {
      measured[measuredCount++] = m;
    } else {
      measured[nextMeasured] = m;
      nextMeasured = (nextMeasured + 1) % kMeasuredFonts;
    }
    *lineHeight = m.lineHeight;
    *charHeight = m.charHeight;
    return m.found;
  }
};

int16_t ReadPointList(StreamState& s, BlockHandle* out) {
  *out = 0;
  int16_t n;
  if (s.f->Word(&n) != 0) return kMalformed;
  if (n < 0 || n % 8 != 0 || static_cast<size_t>(n) > s.f->Left()) return kMalformed;
  if (n == 0) return 0;
  BlockHandle h = AllocUnclearedHandle(static_cast<uint32_t>(n));
  if (h == 0) return 666;
  uint8_t* p = static_cast<uint8_t*>(GetHandleData(h));
  if (s.f->Bytes(p, static_cast<size_t>(n)) != 0) {
    FreeHandle(h);
    return kMalformed;
  }
  if (s.f->swapped)
    for (int i = 0; i < n; i += 4) Swap4(p + i);
  *out = h;
  return 0;
}

// The picture of shapes 6 and 10; the object becomes a picture or a box.
int16_t ReadPicture(StreamState& s, ObjectRecord* r) {
  uint8_t record[18] = {};
  uint32_t size;
  if (HasFileFeature(s.version, FileFeature::PictureSize32)) {
    if (s.f->Bytes(record, 18) != 0) return kMalformed;
    size = static_cast<uint32_t>(record[0]) | (static_cast<uint32_t>(record[1]) << 8) |
           (static_cast<uint32_t>(record[2]) << 16) | (static_cast<uint32_t>(record[3]) << 24);
    if (s.f->swapped) {
      size = (size >> 24) | ((size >> 8) & 0xFF00u) | ((size << 8) & 0xFF0000u) | (size << 24);
    }
  } else {
    uint8_t old[16];
    if (s.f->Bytes(old, 16) != 0) return kMalformed;
    uint16_t sz = static_cast<uint16_t>(old[0] | (old[1] << 8));
    if (s.f->swapped) sz = Swap16(sz);
    size = sz;
    std::memcpy(record + 4, old + 2, 14);
  }
  if (size > kMaxPictureBytes || size > s.f->Left()) return kMalformed;
  // Bits the buffer holds are used there; others are gathered first.
  std::vector<uint8_t> gathered;
  const uint8_t* bits = s.f->Here();
  if (s.f->Buffered() >= size) {
    s.f->Skip(size);
  } else {
    gathered.resize(size);
    if (s.f->Bytes(gathered.data(), size) != 0) return kMalformed;
    bits = gathered.data();
  }
  BlockHandle picture = 0;
  if (!s.f->swapped) {
    record[0] = static_cast<uint8_t>(size);
    record[1] = static_cast<uint8_t>(size >> 8);
    record[2] = static_cast<uint8_t>(size >> 16);
    record[3] = static_cast<uint8_t>(size >> 24);
    picture = PictureFromFileBytes(record, bits, size);
    if (picture != 0 && !HasFileFeature(s.version, FileFeature::PictureExtentComment))
      UpgradeOldPicture(picture, s.version);
  }
  if (picture == 0 && s.loadType == kLoadClipboard) return kMalformed;
  if (picture == 0) {
    // A Macintosh picture, or bytes that are no metafile: a plain box.
    RecordSet(*r, ObjectField::Shape, ShapeCode::Box);
    RecordSet(*r, ObjectField::Fill, 0);
    RecordSet(*r, ObjectField::LineType, 7);
    RecordSet(*r, ObjectField::Picture, 0);
    return 0;
  }
  RecordSet(*r, ObjectField::Shape, ShapeCode::Picture);
  RecordSet(*r, ObjectField::Picture, static_cast<int32_t>(picture));
  return 0;
}

int16_t ReadTextBlock(StreamState& s, ObjectId object, ObjectRecord* r) {
  NativeReader& f = *s.f;
  int16_t lineHeight, pointSize, just, length, maxLength = kSwappedMaxChars, font, colour,
      fontHeight, selStart = 0, selEnd = 0;
  uint8_t style, pad;
  int16_t e = f.Word(&lineHeight);
  if (e == 0) e = f.Word(&pointSize);
  if (e == 0) e = f.Word(&just);
  if (e == 0) e = f.Word(&length);
  if (e == 0 && !f.swapped) {
    int16_t stored;
    e = f.Word(&stored);
    if (s.maxLengthInTextHeader) maxLength = stored;
  }
  if (e == 0) e = f.Word(&font);
  if (e == 0) e = f.Byte(&style);
  if (e == 0 && f.swapped) e = f.Byte(&pad);
  if (e == 0) e = f.Word(&colour);
  if (e == 0) e = f.Word(&fontHeight);
  if (e == 0 && s.selectionInTextHeader) {
    e = f.Word(&selStart);
    if (e == 0) e = f.Word(&selEnd);
  }
  if (e != 0) return kMalformed;
  if (length < 0 || maxLength < 0 || length > maxLength ||
      static_cast<size_t>(length) > f.Left() || selStart < 0 || selEnd < 0 ||
      selStart > length || selEnd > length)
    return kMalformed;
  if (!s.textSizesInPageUnits || f.swapped) {
    lineHeight = static_cast<int16_t>(lineHeight * 4);
    pointSize = static_cast<int16_t>(pointSize * 4);
    fontHeight = static_cast<int16_t>(fontHeight * 4);
  }
  ObjectGeometry g{RecordGet(*r, ObjectField::TextCenterX), RecordGet(*r, ObjectField::TextCenterY),
                   RecordGet(*r, ObjectField::TextHeight), RecordGet(*r, ObjectField::TextWidth)};
  Rect frame;
  GeometryToRect(&g, &frame);
  const bool measured = !(f.swapped && s.version >= 25) && s.loadType != kLoadClipboard;
  // Without remapping, the font the text is measured in is the one read:
  // it is measured before the block is made, and the block written once.
  if (measured && !s.fontsRemapped) {
    int16_t measuredLine, measuredChar;
    if (s.Measure(font, style, pointSize, fontHeight, &measuredLine, &measuredChar)) {
      lineHeight = fontHeight = measuredLine;
      pointSize = measuredChar;
    }
  }
  engine::TextBlockValues values;
  values.lineHeight = lineHeight;
  values.charHeight = pointSize;
  values.selStart = selStart;
  values.selEnd = selEnd;
  values.justification = just;
  values.length = length;
  values.maxLength = maxLength;
  const bool noWrap =
      (static_cast<uint32_t>(RecordGet(*r, ObjectField::Flags)) & ObjectFlag::NO_TEXT_WRAP) != 0;
  if (noWrap) values.wrapMode = -1;
  values.font = font;
  values.style = style;
  values.colour = colour;
  values.fontLineHeight = fontHeight;
  // The buffer is made as large as the text: one allocation per text, not
  // an empty buffer freed again.
  uint8_t* chars;
  BlockHandle block = engine::NewFilledTextBlock(frame, frame, values, &chars);
  if (block == 0) return 666;
  // Attached before the read, so that a failed read frees it with the rest.
  RecordSet(*r, ObjectField::Text, static_cast<int32_t>(block));
  if (f.Chars(reinterpret_cast<char*>(chars), static_cast<size_t>(length)) != 0) return kMalformed;
  if (s.fontsRemapped) {
    MapDocumentTextFont(block);
    if (measured) UpdateTextMetricsFromPrinter(block);
  }
  (void)object;
  return 0;
}

// The size of the whole items at the start of a list as read, its headers
// in the file's byte order: an item whose length runs past the list ends
// the list before it, so that nothing is kept (and saved again) that the
// item calls would refuse. A last item that lacks only its pad byte is
// whole; *pad tells that the byte must be added.
uint32_t WholeAttributeItemBytes(const uint8_t* list, uint32_t size, bool swapped, bool* pad) {
  *pad = false;
  uint64_t at = 0;
  while (at + kAttributeItemHeaderSize <= size) {
    const uint8_t* h = list + at + 2;
    uint32_t length = swapped ? (uint32_t{h[0]} << 24 | uint32_t{h[1]} << 16 |
                                 uint32_t{h[2]} << 8 | h[3])
                              : (uint32_t{h[3]} << 24 | uint32_t{h[2]} << 16 |
                                 uint32_t{h[1]} << 8 | h[0]);
    uint64_t end = at + kAttributeItemHeaderSize + length;
    if (end > size) break;
    if ((length & 1u) && end == size) {
      *pad = true;
      return size;
    }
    at = end + (length & 1u);
  }
  return static_cast<uint32_t>(at);
}

// Reads what follows the record; the record's handle slots are filled only
// from what was read. 0, or the code of the failure.
int16_t ReadOwnedData(StreamState& s, ObjectId object, ObjectRecord* r) {
  int32_t kind = RecordGet(*r, ObjectField::Kind);
  uint32_t flags = static_cast<uint32_t>(RecordGet(*r, ObjectField::Flags));
  int32_t attributeBytes = RecordGet(*r, ObjectField::UserData);
  int32_t storedText = RecordGet(*r, ObjectField::Text);
  StoredData what = StoredDataOf(kind);
  // Slots that name owned blocks hold only markers on file.
  RecordSet(*r, ObjectField::Text, 0);
  if (flags & ObjectFlag::USERDATA) {
    RecordSet(*r, ObjectField::UserData, 0);
    RecordSetFlag(*r, ObjectFlag::USERDATA, false);
  }
  int16_t shapeData = 0;
  if (what == StoredData::PageName) {
    RecordSet(*r, ObjectField::PageName, 0);
  } else if (what == StoredData::Shaped) {
    shapeData = StoredShapeDataOf(kind, RecordGet(*r, ObjectField::Shape), s.version);
    if (kind == ObjectKind::Connector) {
      RecordSet(*r, ObjectField::ConnectorPoints, 0);
    } else {
      int32_t shape = RecordGet(*r, ObjectField::Shape);
      if (shape == ShapeCode::Polygon || shape == ShapeCode::Polyline) {
        RecordSet(*r, ObjectField::PointList, 0);
        RecordSet(*r, ObjectField::OutlinePoints, 0);
      } else if (shapeData == 3) {
        RecordSet(*r, ObjectField::Picture, 0);
        RecordSet(*r, ObjectField::OutlinePoints, 0);
      }
    }
  }
  if (what == StoredData::None) return 0;
  // Stored at the id now, so that a failure below frees what was attached.
  if (what == StoredData::PageName) {
    uint8_t n;
    if (s.f->Byte(&n) != 0 || n > s.f->Left()) return kMalformed;
    // Another program's block may hold any length byte; ours never write
    // one above 127, which the block's readers take as signed.
    if (s.loadType == kLoadClipboard && n > 127) return kMalformed;
    BlockHandle name = AllocHandle(static_cast<uint32_t>(n) + 1);
    if (name == 0) return 666;
    char* p = static_cast<char*>(GetHandleData(name));
    p[n] = '\0';
    RecordSet(*r, ObjectField::PageName, static_cast<int32_t>(name));
    if (s.f->Chars(p, n) != 0) return kMalformed;
  } else if (what == StoredData::Shaped) {
    if (shapeData == 1 || shapeData == 2) {
      BlockHandle points;
      int16_t e = ReadPointList(s, &points);
      if (e != 0) return e;
      RecordSet(*r, shapeData == 1 ? ObjectField::PointList : ObjectField::ConnectorPoints,
                static_cast<int32_t>(points));
    } else if (shapeData == 3) {
      int16_t e = ReadPicture(s, r);
      if (e != 0) return e;
    }
    if (storedText != 0) {
      int16_t e = ReadTextBlock(s, object, r);
      if (e != 0) return e;
    }
  }
  if ((flags & ObjectFlag::USERDATA) && attributeBytes != 0) {
    uint32_t n = static_cast<uint32_t>(attributeBytes);
    if (n > kMaxAttributeListBytes || n > s.f->Left()) return kMalformed;
    // The usual list lies whole in the read buffer: it is checked there,
    // rather than read back from a block the copy has only just begun to
    // fill.
    bool pad = false;
    const bool wholeInBuffer = s.f->Buffered() >= n &&
                               WholeAttributeItemBytes(s.f->Here(), n, s.f->swapped, &pad) == n && !pad;
    DataHandle list = AllocUnclearedDataBlock(n);
    if (list == 0) return 666;
    // A small list is a block handle, whose bytes are reached directly: a
    // lock and unlock would leave it just as it is.
    const bool small = IsBlockHandle(list);
    auto* p = static_cast<uint8_t*>(small ? GetHandleData(list) : LockDataBlock(list));
    if (s.f->Bytes(p, n) != 0) {
      if (!small) UnlockDataBlock(list);
      FreeDataBlock(list);
      return kMalformed;
    }
    const uint32_t whole = wholeInBuffer ? n : WholeAttributeItemBytes(p, n, s.f->swapped, &pad);
    if (!small) UnlockDataBlock(list);
    if (whole == 0) {
      FreeDataBlock(list);  // a list exists only while it holds an item
      g_lastCutLists = true;
      return 0;
    }
    if (whole != n || pad) {
      g_lastCutLists |= whole != n;
      DataHandle fitted = ResizeDataBlock(list, pad ? n + 1 : whole);
      if (fitted == 0) {
        FreeDataBlock(list);
        return 666;
      }
      list = fitted;
      if (pad) {
        static_cast<uint8_t*>(LockDataBlock(list))[n] = 0;
        UnlockDataBlock(list);
      }
    }
    RecordSet(*r, ObjectField::UserData, static_cast<int32_t>(list));
    RecordSetFlag(*r, ObjectFlag::USERDATA, true);
  }
  return 0;
}

// The file keeps each text's area but not where its lines sit in it: the
// texts read are placed in their areas and laid out as an edit would have
// left them, so that a reopened page shows its texts where they were.
void PlaceReadTexts(const std::vector<ObjectId>& readIds) {
  for (ObjectId id : readIds) {
    if (IsObjectIdFree(id) || engine::GetObjectTextBlockHandle(id) == 0) continue;
    if (GetObjectField(id, ObjectField::TextWidth) <= 0 ||
        GetObjectField(id, ObjectField::TextHeight) <= 0)
      continue;
    engine::PlaceTextBlock(id, engine::TextRectFromGeometry(id), 1);
  }
}

// Turns the lists of the objects read from a file of the other byte order
// to this machine's order: through the method layer's converter when it
// installed one, else with the program's own rules for each tag. No list
// may stay in the file's order: its items would read wrong through the
// item calls and a save would write headers no reader can parse.
void ConvertReadAttributeLists(const std::vector<ObjectId>& readIds, ObjectId firstPage,
                               int16_t version) {
  bool ownRules = GetHookTable().ConvertObjectData == nullptr;
  if (ownRules) {
    FillLayoutTable();
    ArmObjectPropertyConversion();
    SetAttributeItemVisitor(convert_object_property);
  }
  for (ObjectId id : readIds) {
    if (!GetHookTable().ConvertObjectData) break;  // the visitor removed itself
    if (!IsObjectIdFree(id) &&
        (static_cast<uint32_t>(GetObjectField(id, ObjectField::Flags)) & ObjectFlag::USERDATA))
      CallConvertObjectDataHook(id, static_cast<int32_t>(firstPage), version);
  }
  if (ownRules) SetAttributeItemVisitor(nullptr);
}

// The tree links of a record read, kept beside the object table while a
// whole diagram loads: the check below then walks a small array that is
// still in the cache rather than the records, long since pushed out of it.
// Each entry also holds its id's mark, so that a step of the walk reads one
// entry and nothing beside it.
struct ReadLinks {
  uint32_t parent = 0, child = 0, next = 0;
  uint32_t mark = 0;  // 0: not read; kLinksRead; kLinksVisited
};
constexpr uint32_t kLinksRead = 1;
constexpr uint32_t kLinksVisited = 2;

ReadLinks LinksOf(const ObjectRecord* r) {
  return {static_cast<uint32_t>(GetRecordField(r, ObjectField::Parent)),
          static_cast<uint32_t>(GetRecordField(r, ObjectField::Child)),
          static_cast<uint32_t>(GetRecordField(r, ObjectField::Next)), kLinksRead};
}

// The check below for a whole diagram of current records, on the links
// alone: every id read has its entry, marked read.
//
// A large diagram's links have left the cache by the time they are
// checked, and each member of a chain is found only from the one before.
// Siblings usually have ids a little apart in the order they are chained
// (made one after another, nodes and connectors alternating), so the
// entries some ids on are asked for ahead of the chain: all of the first
// ones when a chain starts, then one more at each step. A wrong guess
// costs a fetch, never a result.
constexpr size_t kLinksAhead = 128;
constexpr size_t kLinksPerLine = 64 / sizeof(ReadLinks);
bool ValidateWholeReadTree(size_t readCount, std::vector<ReadLinks>& links) {
  const size_t ids = links.size();
  if (ids < 2 || links[1].mark != kLinksRead || links[1].parent != 0 || links[1].next != 0)
    return false;
  links[1].mark = kLinksVisited;
  size_t visited = 1;
  std::vector<uint32_t> stack{1};
  while (!stack.empty()) {
    const uint32_t x = stack.back();
    stack.pop_back();
    const uint32_t first = links[x].child;
    for (size_t i = first; first != 0 && i < ids && i < first + kLinksAhead; i += kLinksPerLine)
      __builtin_prefetch(&links[i]);
    for (uint32_t c = first; c != 0; c = links[c].next) {
      if (c + kLinksAhead < ids) __builtin_prefetch(&links[c + kLinksAhead]);
      if (c >= ids || links[c].mark != kLinksRead || links[c].parent != x) return false;
      links[c].mark = kLinksVisited;
      ++visited;
      stack.push_back(c);
    }
  }
  return visited == readCount;
}

// The links of the objects read must make one tree (or, for a page file,
// one chain of page trees): every link names an object read, parents agree,
// nothing is reached twice and everything read is reached. `links`, when
// not empty, holds the links of every id read, by id.
bool ValidateReadTree(const std::vector<ObjectId>& oldIds, int16_t loadType,
                      const std::vector<uint32_t>& used, std::vector<ReadLinks>& links) {
  if (oldIds.empty()) return loadType == kLoadPageFile || loadType == kLoadClipboard;
  if (loadType == kLoadWholeDiagram && !links.empty() && !g_map.active)
    return oldIds.front() == 1 && ValidateWholeReadTree(oldIds.size(), links);
  auto recordOf = [](ObjectId oldId) -> const ObjectRecord* {
    ObjectId id = g_map.active ? MapOldId(oldId) : oldId;
    return id ? ReadableRecord(id) : nullptr;
  };
  // Only ids read are asked for, and those are all within `links`.
  auto linksOf = [&](ObjectId oldId) {
    return links.empty() || g_map.active ? LinksOf(recordOf(oldId)) : links[oldId];
  };
  auto isRead = [&](ObjectId oldId) {
    if (oldId == 0) return false;
    if (g_map.active) return MapOldId(oldId) != 0;
    return oldId < used.size() && used[oldId] != 0;
  };
  // Whole loads mark the ids they visit in a plain array (the ids are
  // bounded by the file's highest id); insertions go through a map.
  std::vector<uint8_t> seen(used.size(), 0);
  std::unordered_map<uint32_t, bool> seenMapped;
  size_t visitedCount = 0;
  auto wasVisited = [&](ObjectId oldId) {
    if (!used.empty()) return oldId < seen.size() && seen[oldId] != 0;
    return seenMapped.count(oldId) != 0;
  };
  auto visit = [&](ObjectId oldId) {
    ++visitedCount;
    if (!used.empty()) seen[oldId] = 1;
    else seenMapped[oldId] = true;
  };
  std::vector<ObjectId> stack;
  // The top: the root, or the page file's chain of pages, or the pages of a
  // clipboard block (each page whose parent was not read).
  ObjectId top = oldIds.front();
  if (loadType == kLoadClipboard) {
    for (ObjectId p : oldIds) {
      const ObjectRecord* pr = recordOf(p);
      if (isRead(static_cast<ObjectId>(GetRecordField(pr, ObjectField::Parent)))) continue;
      if (GetRecordField(pr, ObjectField::Kind) != ObjectKind::Page ||
          isRead(static_cast<ObjectId>(GetRecordField(pr, ObjectField::Next))))
        return false;
      visit(p);
      stack.push_back(p);
    }
  } else if (loadType != kLoadPageFile) {
    const ReadLinks topLinks = linksOf(top);
    if (topLinks.next != 0) return false;
    if (loadType == kLoadWholeDiagram && (top != 1 || topLinks.parent != 0)) return false;
    stack.push_back(top);
    visit(top);
  } else {
    for (ObjectId p = top; p != 0;) {
      const ObjectRecord* pr = recordOf(p);
      if (!isRead(p) || wasVisited(p) || GetRecordField(pr, ObjectField::Kind) != ObjectKind::Page)
        return false;
      visit(p);
      stack.push_back(p);
      p = static_cast<ObjectId>(GetRecordField(pr, ObjectField::Next));
    }
  }
  while (!stack.empty()) {
    ObjectId x = stack.back();
    stack.pop_back();
    ObjectId c = linksOf(x).child;
    while (c != 0) {
      if (!isRead(c) || wasVisited(c)) return false;
      const ReadLinks cl = linksOf(c);
      if (cl.parent != x) return false;
      visit(c);
      stack.push_back(c);
      c = cl.next;
    }
  }
  return visitedCount == oldIds.size();
}

void CallOnObjectRead(const std::vector<ObjectId>& objects) {
  if (!GetHookTable().OnObjectRead) return;
  for (ObjectId id : objects)
    if (static_cast<uint32_t>(GetObjectField(id, ObjectField::Flags)) & ObjectFlag::USERDATA)
      CallOnObjectReadHook(id, 0);
}

DataHandle IdTableBlock(const std::vector<uint32_t>& ids) {
  DataHandle h = AllocDataBlock(static_cast<uint32_t>(ids.size() * 4 + 4));
  if (h == 0) return 0;
  void* p = LockDataBlock(h);
  if (!ids.empty()) std::memcpy(p, ids.data(), ids.size() * 4);
  UnlockDataBlock(h);
  return h;
}

int16_t LowestFreePageNumber(ObjectId except) {
  std::vector<bool> used(10000, false);
  for (ObjectId p = GetFirstChild(GetPageListHeader(1)); p != 0; p = GetNextSibling(p)) {
    int32_t n = GetObjectField(p, ObjectField::PageNumber);
    if (p != except && n > 0 && n < 10000) used[static_cast<size_t>(n)] = true;
  }
  for (int16_t n = 1; n < 10000; ++n)
    if (!used[static_cast<size_t>(n)]) return n;
  return 0;
}

// The copy buffer: the root's third child.
ObjectId ClipboardCopyBuffer() {
  ObjectId buffer = GetFirstChild(1);
  for (int i = 0; i < 2 && buffer != 0; ++i) buffer = GetNextSibling(buffer);
  return buffer;
}

// Pasted pages keep their numbers where no page of the diagram (nor one
// pasted before them) carries it, else take the lowest free one; they go
// into the copy buffer in reading order, laid out again.
void PlacePastedPages(const std::vector<ObjectId>& pages) {
  ObjectId buffer = ClipboardCopyBuffer();
  std::vector<int32_t> taken;
  for (ObjectId p : pages) {
    int32_t number = GetObjectField(p, ObjectField::PageNumber);
    bool free = number > 0 && number <= 0x7FFF &&
                shell::IsPageNumberFree(p, static_cast<int16_t>(number)) &&
                std::find(taken.begin(), taken.end(), number) == taken.end();
    if (!free) {
      number = shell::LowestFreePageNumber();
      while (number > 0 && number < 9999 &&
             (std::find(taken.begin(), taken.end(), number) != taken.end() ||
              !shell::IsPageNumberFree(p, static_cast<int16_t>(number))))
        ++number;
    }
    taken.push_back(number);
    BlockHandle name = static_cast<BlockHandle>(GetObjectField(p, ObjectField::PageName));
    std::string text = name ? static_cast<const char*>(GetHandleData(name)) : "";
    shell::SetPageNameAndNumber(p, text.c_str(), static_cast<int16_t>(number));
    if (buffer != 0) InsertObject(p, buffer, kInsertLast);
    engine::RedrawPage(p);
  }
}

bool PageNumberTaken(ObjectId page, int32_t number) {
  for (ObjectId p = GetFirstChild(GetPageListHeader(1)); p != 0; p = GetNextSibling(p))
    if (p != page && GetObjectField(p, ObjectField::PageNumber) == number) return true;
  return false;
}

}  // namespace

int16_t ReadObjectStream(NativeReader* reader, int16_t version, int16_t loadType, int32_t highest,
                         int16_t fontsRemapped, std::vector<ObjectId>* insertedPages) {
  insertedPages->clear();
  const bool whole = loadType == kLoadWholeDiagram;
  const bool clipboard = loadType == kLoadClipboard;
  // A clipboard block is laid out as the current page file, whatever its
  // version word says, but with 16-bit ids.
  if (clipboard) version = kCurrentFileVersion;
  const bool records132 = HasFileFeature(version, FileFeature::CurrentRecord);
  const bool ids32 = records132 && !clipboard;
  const bool bounded = highest >= 0;  // page files older than 19 carry no highest id
  StreamState s{reader, version, loadType, fontsRemapped != 0};

  // Whole load: the ids read, a bit each, small enough to stay in the
  // first-level cache however many objects the file holds.
  std::vector<uint64_t> readBits;
  std::vector<uint32_t> used;  // whole load of old records: the used marks by id
  std::vector<ReadLinks> links;  // whole load of current records: the links by id
  if (whole) {
    if (!bounded) return 0;
    uint32_t records = ((static_cast<uint32_t>(highest) + 1 + kObjectTableChunk - 1) /
                        kObjectTableChunk) * kObjectTableChunk;
    if (records < kObjectTableChunk) records = kObjectTableChunk;
    // Current records are written whole to their places, and nothing reads
    // the table before the record loop ends, where the records not read are
    // cleared: the table's memory is written once rather than cleared first.
    // Old records are not: finishing a connector reads its ends, which may
    // come later in the file and must read as cleared until then.
    if (!(records132 ? CreateUnclearedObjectTable(records) : object_table_create(records))) {
      ShowErrorMessage(68);
      ResetObjectStore();
      return 0;
    }
    const size_t ids = static_cast<size_t>(highest) + 1;
    readBits.assign((ids + 63) / 64, 0);
    if (records132) links.assign(ids, ReadLinks{});
  } else {
    BeginIdMap();
  }
  auto wasRead = [&readBits](uint32_t id) { return (readBits[id / 64] >> (id % 64)) & 1u; };

  std::vector<ObjectId> readIds;  // new ids in reading order
  std::vector<ObjectId> insertedOldIds;  // an insertion's ids as read
  // A whole load keeps its ids: the ids read are the new ones.
  const std::vector<ObjectId>& oldIds = whole ? readIds : insertedOldIds;
  // The ids read with a text that has an area, the only ones placing may
  // change.
  std::vector<ObjectId> placedIds;
  if (whole) readIds.reserve(static_cast<size_t>(highest) + 1);
  uint16_t message = 0;
  ObjectId failing = 0;
  // The records' blocks are made one after another with nothing else
  // between them: the heaps' lock is taken once for them all.
  std::optional<BlockRunHold> blockRun(std::in_place);
  for (;;) {
    if (reader->Left() == 0) break;
    if (clipboard && reader->Left() < 2 + static_cast<size_t>(kStoredRecordSize)) {
      // Too short for another object: the block's own padding, all zero.
      while (reader->Left() > 0 && message == 0) {
        if (reader->Ensure(1) != 0) message = kMsgDataStructureError;
        const size_t n = reader->Buffered();
        for (size_t i = 0; i < n && message == 0; ++i)
          if (reader->Here()[i] != 0) message = kMsgDataStructureError;
        reader->Skip(n);
      }
      break;
    }
    uint32_t id;
    if (ids32) {
      int32_t v;
      if (reader->Long(&v) != 0) { message = kMsgDataStructureError; break; }
      id = static_cast<uint32_t>(v);
    } else {
      int16_t v;
      if (reader->Word(&v) != 0) { message = kMsgDataStructureError; break; }
      id = v > 0 ? static_cast<uint32_t>(v) : 0;
    }
    bool valid = id >= 1 && (!bounded || id <= static_cast<uint32_t>(highest));
    if (valid && whole && wasRead(id)) valid = false;
    if (valid && !whole && MapOldId(id) != 0) valid = false;
    if (!valid) { message = kMsgIllegalId; break; }
    ObjectId target = id;
    if (whole) {
      readBits[id / 64] |= uint64_t{1} << (id % 64);
    } else {
      target = NewObjectId();
      if (target == 0) { message = kMsgNoFreeObjects; break; }
      AddIdMapping(id, target);
    }
    // The record is read and completed beside the table and then written
    // to its place in one pass (nothing that follows can move the table):
    // in a large table that place is out of the cache, and reading fields
    // back from it would wait for each line to arrive. A current record is
    // the file's bytes whole, or, short, not read at all; an old one, read
    // field by field, starts cleared. On a failure the record is cleared
    // with the others.
    static_assert(kStoredRecordSize == kObjectRecordSize);
    ObjectRecord* placed = GetObjectRecord(target);
    if (IsDummyObjectRecord(placed)) {
      message = kMsgDataStructureError;
      failing = target;
      break;
    }
    if (whole) {
      // Ids mostly come in rising order: the places of the records after
      // this one are fetched while this one is read.
      const uintptr_t ahead = reinterpret_cast<uintptr_t>(placed) + 2 * kObjectRecordSize;
      for (uintptr_t line = 0; line < kObjectRecordSize; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + line), 1);
      if (id + 8 < links.size()) __builtin_prefetch(&links[id + 8], 1);
    }
    ObjectRecord record;
    int16_t e;
    if (records132) {
      e = reader->Bytes(record.bytes, kStoredRecordSize);
      if (e == 0 && reader->swapped) SwapStoredRecord(record.bytes);
    } else {
      record = ObjectRecord{};
      e = ReadOldObjectRecord(reader, version, &record);
    }
    if (e != 0) {
      message = kMsgDataStructureError;
      failing = target;
      break;
    }
    int32_t kind = RecordGet(record, ObjectField::Kind);
    if (kind == 0) {
      RecordSet(record, ObjectField::Text, 0);
      RecordSet(record, ObjectField::UserData, 0);
      RecordSetFlag(record, ObjectFlag::USERDATA, false);
    }
    if (kind == ObjectKind::Connector && reader->swapped)
      RecordSetFlag(record, ObjectFlag::GROUPMEMBER, false);
    e = ReadOwnedData(s, target, &record);
    // Placed whatever the outcome: what a failed read attached goes with
    // the record.
    *placed = record;
    NoteLinksChanged();
    if (!links.empty()) links[id] = LinksOf(&record);
    if (RecordGet(record, ObjectField::Text) != 0 && RecordGet(record, ObjectField::TextWidth) > 0 &&
        RecordGet(record, ObjectField::TextHeight) > 0)
      placedIds.push_back(target);
    readIds.push_back(target);
    if (!whole) insertedOldIds.push_back(id);
    if (e != 0) {
      message = kMsgDataStructureError;
      failing = 0;  // its data is attached and goes with the others
      break;
    }
    if (!records132 && kind == ObjectKind::Connector) FinishOldConnector(target, version, !whole);
  }
  blockRun.reset();
  if (whole && records132) {
    // A record whose own bytes failed to read was never written.
    if (failing != 0) readBits[failing / 64] &= ~(uint64_t{1} << (failing % 64));
    ClearObjectRecordsExcept(readBits.data(), static_cast<uint32_t>(highest) + 1);
  }
  // A read from the file that failed part way (the reads of owned data
  // after their sizes were checked are not looked at one by one).
  if (message == 0 && reader->FileError() != 0) message = kMsgDataStructureError;
  if (message == 0 && whole && links.empty()) {
    // Old records: the tree check reads the used marks by id.
    used.assign(static_cast<size_t>(highest) + 1, 0);
    for (ObjectId id : oldIds) used[id] = 1;
  }
  if (message == 0 && !ValidateReadTree(oldIds, loadType, used, links)) message = kMsgDataStructureError;

  if (message != 0) {
    if (!clipboard) ShowErrorMessage(message);
    g_discarding = true;
    for (ObjectId id : readIds) {
      if (whole) {
        FreeOwnedData(GetObjectRecord(id));
        ClearObjectRecord(id);
      } else {
        DiscardObject(id);
      }
    }
    if (failing && !whole) {
      ClearObjectRecord(failing);
      MarkObjectIdFree(failing);
    }
    g_discarding = false;
    if (whole) ResetObjectStore();
    EndIdMap();
    return 0;
  }

  ObjectId firstPage = 0;
  if (whole) {
    BuildFreeIdBitmapFromBits(readBits.data(), static_cast<uint32_t>(highest) + 1);
    CallOnObjectRead(readIds);
    firstPage = GetFirstChild(GetPageListHeader(1));
  } else {
    for (ObjectId id : readIds) RemapObjectReferences(id);
    // The new pages: the page file's chain, or the pages of the diagram
    // read, whose other objects are dropped.
    std::vector<ObjectId> pages;
    if (readIds.empty()) {
      // A page file without pages inserts nothing.
    } else if (clipboard) {
      for (ObjectId id : readIds)
        if (GetObjectKind(id) == ObjectKind::Page && GetParent(id) == 0) pages.push_back(id);
    } else if (loadType == kLoadPageFile) {
      for (ObjectId p = readIds.front(); p != 0; p = GetNextSibling(p)) pages.push_back(p);
    } else {
      ObjectId list = GetPageListHeader(readIds.front());
      for (ObjectId p = GetFirstChild(list); p != 0; p = GetNextSibling(p))
        if (GetObjectKind(p) == ObjectKind::Page) pages.push_back(p);
    }
    for (ObjectId p : pages) {
      ObjectRecord* pr = GetObjectRecord(p);
      ObjectId parent = static_cast<ObjectId>(GetRecordField(pr, ObjectField::Parent));
      if (parent != 0 && GetFirstChild(parent) == p)
        SetRecordField(GetObjectRecord(parent), ObjectField::Child, 0);
      SetRecordField(pr, ObjectField::Parent, 0);
      SetRecordField(pr, ObjectField::Next, 0);
    }
    if (loadType == kLoadDiagramPages) {
      // Whatever else the diagram held (its root, buffers and their heads)
      // is dropped; the pages and everything under them stay.
      std::unordered_map<uint32_t, bool> inPages;
      std::vector<ObjectId> stack(pages.begin(), pages.end());
      for (ObjectId p : pages) inPages[p] = true;
      while (!stack.empty()) {
        ObjectId x = stack.back();
        stack.pop_back();
        for (ObjectId c = GetFirstChild(x); c != 0; c = GetNextSibling(c)) {
          inPages[c] = true;
          stack.push_back(c);
        }
      }
      std::vector<ObjectId> kept;
      for (ObjectId id : readIds) {
        if (inPages.count(id)) kept.push_back(id);
        else DiscardObject(id);
      }
      readIds.swap(kept);
    }
    ObjectId pageList = GetPageListHeader(1);
    if (clipboard) {
      PlacePastedPages(pages);
    } else for (ObjectId p : pages) {
      InsertObject(p, pageList, kInsertLast);
      int32_t number = GetObjectField(p, ObjectField::PageNumber);
      if (number == 0 || PageNumberTaken(p, number)) number = LowestFreePageNumber(p);
      BlockHandle name = static_cast<BlockHandle>(GetObjectField(p, ObjectField::PageName));
      std::string text = name ? static_cast<const char*>(GetHandleData(name)) : "";
      shell::SetPageNameAndNumber(p, text.c_str(), static_cast<int16_t>(number));
    }
    *insertedPages = pages;
    CallOnObjectRead(readIds);
    if (GetHookTable().AfterObjectsRead) {
      DataHandle oldTable = IdTableBlock(g_map.oldIds);
      DataHandle newTable = IdTableBlock(g_map.newIds);
      int16_t keep = CallAfterObjectsReadHook(oldTable, newTable,
                                              static_cast<int32_t>(g_map.oldIds.size()));
      if (keep != 0) {
        if (oldTable) FreeDataBlock(oldTable);
        if (newTable) FreeDataBlock(newTable);
      }
    }
    firstPage = pages.empty() ? 0 : pages.front();
  }
  // A whole load changes no record between its reading and here but
  // through a hook; insertions relink and drop objects on the way.
  if (!clipboard) PlaceReadTexts(whole && !GetHookTable().OnObjectRead ? placedIds : readIds);
  if (reader->swapped) ConvertReadAttributeLists(readIds, firstPage, version);
  EndIdMap();
  return 1;
}

}  // namespace store
