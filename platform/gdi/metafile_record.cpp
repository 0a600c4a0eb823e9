// Recording metafiles: the metafile DC, its object table and the records of
// every call made on it, and metafile handles.
#include <cstdio>
#include <cstring>

#include "platform/gdi/metafile_internal.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"

namespace win::gdi {
namespace {

// Null for any DC that is not a metafile DC with a live recorder. The recording functions below
// use this as their test and do nothing, or answer 0, for other DCs.
MetaRecorder* RecorderOf(HDC dc) {
  Dc* d = DcOf(dc);
  return d && d->dev == DevKind::MetaFile ? d->meta.get() : nullptr;
}

// Appends one record: its size in words, the function, the parameters. The size includes the 3
// words ahead of the parameters, so a selection with one parameter is 4 words long.
void Emit(MetaRecorder* r, WORD function, const std::vector<uint16_t>& words) {
  uint32_t size = 3 + static_cast<uint32_t>(words.size());
  PutDword(r->records, size);
  PutWord(r->records, function);
  for (uint16_t w : words) PutWord(r->records, w);
  // The longest record goes into the header when the metafile is closed.
  if (size > r->maxRecord) r->maxRecord = size;
}

// The record that creates an object in the playing DC's table.
bool EmitCreate(MetaRecorder* r, GdiObject* o) {
  // Writes the record only. The table is left to the caller, which must put the object in the slot
  // the player will choose.
  std::vector<uint16_t> w;
  switch (o->kind) {
    case ObjKind::Pen:
      w = {static_cast<uint16_t>(o->pen.lopnStyle), static_cast<uint16_t>(o->pen.lopnWidth.x),
           static_cast<uint16_t>(o->pen.lopnWidth.y),
           static_cast<uint16_t>(o->pen.lopnColor & 0xFFFF),
           static_cast<uint16_t>(o->pen.lopnColor >> 16)};
      Emit(r, META_CREATEPENINDIRECT, w);
      return true;
    case ObjKind::Brush:
      // Both pattern styles are written as a DIB pattern, so the record carries its own pixels and
      // does not depend on a bitmap handle.
      if (o->brush.lbStyle == BS_PATTERN || o->brush.lbStyle == BS_DIBPATTERN) {
        std::vector<uint8_t> dib = PackDib(o->pattern, o->patternMono);
        w = {static_cast<uint16_t>(BS_DIBPATTERN), static_cast<uint16_t>(DIB_RGB_COLORS)};
        for (size_t i = 0; i + 1 < dib.size(); i += 2) w.push_back(GetWord(&dib[i]));
        Emit(r, META_DIBCREATEPATTERNBRUSH, w);
        return true;
      }
      w = {static_cast<uint16_t>(o->brush.lbStyle),
           static_cast<uint16_t>(o->brush.lbColor & 0xFFFF),
           static_cast<uint16_t>(o->brush.lbColor >> 16),
           static_cast<uint16_t>(o->brush.lbHatch)};
      Emit(r, META_CREATEBRUSHINDIRECT, w);
      return true;
    case ObjKind::Font: {
      std::vector<uint8_t> b;
      PutLogFont(b, o->font);
      // The 50 bytes become 25 words, which makes a record of 28 words.
      for (size_t i = 0; i + 1 < b.size(); i += 2) w.push_back(GetWord(&b[i]));
      Emit(r, META_CREATEFONTINDIRECT, w);
      return true;
    }
    default:
      // Other kinds have no creating record here, and nothing has been emitted for them.
      return false;
  }
}

}  // namespace

bool IsMeta(HDC dc) { return RecorderOf(dc) != nullptr; }

// The parameters are written in the order given, so the caller lists them as the player reads
// them, usually last argument first.
void MetaRecord(HDC dc, WORD function, std::initializer_list<int16_t> params) {
  MetaRecorder* r = RecorderOf(dc);
  if (!r) return;
  std::vector<uint16_t> w;
  w.reserve(params.size());
  for (int16_t p : params) w.push_back(static_cast<uint16_t>(p));
  Emit(r, function, w);
}

void MetaRecordWords(HDC dc, WORD function, const std::vector<uint16_t>& words) {
  if (MetaRecorder* r = RecorderOf(dc)) Emit(r, function, words);
}

// Records a selection, with a creating record before it when the object is not yet in the table.
// The DC's state follows along, so the caller gets the previous object back as from an ordinary
// DC.
HGDIOBJ MetaSelectObject(HDC dc, HGDIOBJ object) {
  MetaRecorder* r = RecorderOf(dc);
  Dc* d = DcOf(dc);
  GdiObject* o = Object(object);
  if (!r || !d || !o) return 0;
  // Points at the state field for the object's kind, so the code below serves pens, brushes and
  // fonts alike.
  HGDIOBJ* field = nullptr;
  switch (o->kind) {
    case ObjKind::Pen: field = &d->st.pen; break;
    case ObjKind::Brush: field = &d->st.brush; break;
    case ObjKind::Font: field = &d->st.font; break;
    default: return 0;
  }
  // The size of the table stands for "not found". It is also the right slot for a new object when
  // no gap is free.
  size_t slot = r->objects.size();
  for (size_t i = 0; i < r->objects.size(); ++i) {
    if (r->objects[i] == object) {
      slot = i;
      break;
    }
  }
  if (slot == r->objects.size()) {
    // A new object takes the lowest free slot, as the player will.
    for (size_t i = 0; i < r->objects.size(); ++i) {
      if (r->objects[i] == 0) {
        slot = i;
        break;
      }
    }
    if (!EmitCreate(r, o)) return 0;
    // The table grows only when it has no gap and never shrinks, so its final size is the number
    // of slots the player needs.
    if (slot == r->objects.size()) r->objects.push_back(0);
    r->objects[slot] = object;
  }
  // An object already in the table costs only this record, however often it is selected.
  Emit(r, META_SELECTOBJECT, {static_cast<uint16_t>(slot)});
  HGDIOBJ prev = *field;
  *field = object;
  // Before the first selection there is no previous object. The object itself is returned then,
  // since 0 would read as failure.
  return prev ? prev : object;
}

// Removes an object from every metafile still being recorded. Without this, a new object given the
// same handle value would be taken for the old one and selected without a creating record.
void MetaForgetObject(HGDIOBJ object) {
  for (Dc* d : AllDcs()) {
    if (d->dev != DevKind::MetaFile || !d->meta) continue;
    MetaRecorder* r = d->meta.get();
    for (size_t i = 0; i < r->objects.size(); ++i) {
      if (r->objects[i] == object) {
        // The player frees its slot at the same point in the sequence, which keeps both tables in
        // step.
        Emit(r, META_DELETEOBJECT, {static_cast<uint16_t>(i)});
        r->objects[i] = 0;
        // The player goes back to the stock object; so does the record.
        if (d->st.pen == object) d->st.pen = 0;
        if (d->st.brush == object) d->st.brush = 0;
        if (d->st.font == object) d->st.font = 0;
      }
    }
  }
}

// Drops the recording without writing a file or making a metafile.
void MetaDestroy(Dc* dc) { dc->meta.reset(); }

std::vector<uint8_t> PackRegion(const QRegion& region) {
  // Scans: runs of rectangles sharing their top and bottom, left to right.
  struct Scan {
    // Bottom and right edges are stored one past the last pixel.
    int top, bottom;
    std::vector<std::pair<int, int>> spans;
  };
  std::vector<Scan> scans;
  for (const QRect& r : region) {
    // QRect::bottom() and right() name the last pixel inside, hence the + 1 here and for the
    // spans.
    int top = r.top(), bottom = r.bottom() + 1;
    // QRegion yields its rectangles from top to bottom and, within a band, from left to right, so
    // comparing with the last scan is enough to group them.
    if (scans.empty() || scans.back().top != top || scans.back().bottom != bottom)
      scans.push_back(Scan{top, bottom, {}});
    scans.back().spans.emplace_back(r.left(), r.right() + 1);
  }
  // The fixed part is 22 bytes: two words, a double word and seven more words.
  size_t maxCount = 0, bytes = 22;
  for (const Scan& sc : scans) {
    maxCount = std::max(maxCount, sc.spans.size() * 2);
    // Each scan has 8 bytes for its two counts, top and bottom, and 4 for each span. A single
    // rectangle therefore packs into 22 + 8 + 4 = 34 bytes.
    bytes += 8 + 4 * sc.spans.size();
  }
  QRect box = region.boundingRect();
  std::vector<uint8_t> out;
  PutWord(out, 0);       // next in chain
  PutWord(out, 0x0006);  // a region object
  PutDword(out, 0);      // object count
  PutWord(out, static_cast<uint16_t>(bytes));
  PutWord(out, static_cast<uint16_t>(scans.size()));
  PutWord(out, static_cast<uint16_t>(maxCount));
  PutWord(out, static_cast<uint16_t>(region.isEmpty() ? 0 : box.left()));
  PutWord(out, static_cast<uint16_t>(region.isEmpty() ? 0 : box.top()));
  PutWord(out, static_cast<uint16_t>(region.isEmpty() ? 0 : box.right() + 1));
  PutWord(out, static_cast<uint16_t>(region.isEmpty() ? 0 : box.bottom() + 1));
  for (const Scan& sc : scans) {
    // Counts x coordinates, not spans, so it is twice the number of spans.
    uint16_t count = static_cast<uint16_t>(sc.spans.size() * 2);
    PutWord(out, count);
    PutWord(out, static_cast<uint16_t>(sc.top));
    PutWord(out, static_cast<uint16_t>(sc.bottom));
    for (auto [l, r] : sc.spans) {
      PutWord(out, static_cast<uint16_t>(l));
      PutWord(out, static_cast<uint16_t>(r));
    }
    // The count is repeated after the spans; UnpackRegion steps over this copy.
    PutWord(out, count);
  }
  return out;
}

bool UnpackRegion(const uint8_t* b, size_t size, QRegion* region) {
  // The fixed part must be complete and marked as a region. The stored size, largest count and
  // bounding box are not used; the bounds come from `size` and the shape from the scans.
  if (size < 22 || GetWord(b + 2) != 0x0006) return false;
  size_t scans = GetWord(b + 10);
  size_t at = 22;
  QRegion r;
  for (size_t i = 0; i < scans; ++i) {
    if (at + 6 > size) return false;
    size_t count = GetWord(b + at);
    int top = static_cast<int16_t>(GetWord(b + at + 2));
    int bottom = static_cast<int16_t>(GetWord(b + at + 4));
    // Coordinates come in pairs, so an odd count is malformed. The scan's 8 fixed bytes and its
    // coordinates must lie within the data before any of them is read.
    if (count % 2 != 0 || at + 8 + 2 * count > size) return false;
    for (size_t k = 0; k < count; k += 2) {
      int l = static_cast<int16_t>(GetWord(b + at + 6 + 2 * k));
      int rr = static_cast<int16_t>(GetWord(b + at + 8 + 2 * k));
      // Empty or reversed spans add nothing, but do not make the region malformed.
      if (rr > l && bottom > top) r += QRect(l, top, rr - l, bottom - top);
    }
    at += 8 + 2 * count;
  }
  *region = r;
  // The caller's region is set only on success; the failing returns above leave it untouched.
  return true;
}

void MetaSelectClipRegion(HDC dc, const QRegion* region) {
  MetaRecorder* r = RecorderOf(dc);
  if (!r) return;
  // No clip is recorded as a clip covering the whole coordinate space:
  // the format has no record that removes the clip.
  QRegion all(-32768, -32768, 65535, 65535);
  // The full clip starts at -32768 and is 65535 wide, so its right edge is 32767, the largest
  // value a signed word can hold.
  std::vector<uint8_t> packed = PackRegion(region ? *region : all);
  std::vector<uint16_t> w;
  for (size_t i = 0; i + 1 < packed.size(); i += 2) w.push_back(GetWord(&packed[i]));
  // The region takes the lowest free slot for as long as the selection.
  size_t slot = r->objects.size();
  for (size_t i = 0; i < r->objects.size(); ++i) {
    if (r->objects[i] == 0) {
      slot = i;
      break;
    }
  }
  // The slot stays 0 in the table because the delete record below frees it again, but it must
  // exist so that the header's object count makes room for the region.
  if (slot == r->objects.size()) r->objects.push_back(0);
  // The order is fixed: create, select, delete. The region can go at once because a DC keeps its
  // own copy of a clip region.
  Emit(r, 0x06FF, w);
  Emit(r, 0x012C, {static_cast<uint16_t>(slot)});
  Emit(r, META_DELETEOBJECT, {static_cast<uint16_t>(slot)});
}

// Five words, eight single bytes and 32 bytes of face name make 50. GetLogFont reads the same
// offsets, so the two must change together.
void PutLogFont(std::vector<uint8_t>& out, const LOGFONT& lf) {
  PutWord(out, static_cast<uint16_t>(lf.lfHeight));
  PutWord(out, static_cast<uint16_t>(lf.lfWidth));
  PutWord(out, static_cast<uint16_t>(lf.lfEscapement));
  PutWord(out, static_cast<uint16_t>(lf.lfOrientation));
  PutWord(out, static_cast<uint16_t>(lf.lfWeight));
  for (BYTE b : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                 lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily}) {
    out.push_back(b);
  }
  // The face name, zero-filled after its text so records are deterministic.
  size_t n = strnlen(lf.lfFaceName, LF_FACESIZE - 1);
  // At most 31 characters are copied, so the last byte is zero and ends the name.
  for (size_t i = 0; i < static_cast<size_t>(LF_FACESIZE); ++i)
    out.push_back(i < n ? static_cast<uint8_t>(lf.lfFaceName[i]) : 0);
}

// Reads without a length check: the caller supplies the full 50 bytes, padded if the record was
// shorter.
void GetLogFont(const uint8_t* p, LOGFONT* lf) {
  *lf = LOGFONT{};
  // The cast brings back the sign: a height of -12 is stored as 0xFFF4.
  lf->lfHeight = static_cast<int16_t>(GetWord(p));
  lf->lfWidth = static_cast<int16_t>(GetWord(p + 2));
  lf->lfEscapement = static_cast<int16_t>(GetWord(p + 4));
  lf->lfOrientation = static_cast<int16_t>(GetWord(p + 6));
  lf->lfWeight = static_cast<int16_t>(GetWord(p + 8));
  lf->lfItalic = p[10];
  lf->lfUnderline = p[11];
  lf->lfStrikeOut = p[12];
  lf->lfCharSet = p[13];
  lf->lfOutPrecision = p[14];
  lf->lfClipPrecision = p[15];
  lf->lfQuality = p[16];
  lf->lfPitchAndFamily = p[17];
  std::memcpy(lf->lfFaceName, p + 18, LF_FACESIZE - 1);
  // The name in a record need not be terminated, so the end is set here.
  lf->lfFaceName[LF_FACESIZE - 1] = 0;
}

bool CheckMetaHeader(const uint8_t* b, size_t size) {
  // The least that can pass is a header followed by the 6 bytes of an end record.
  if (!b || size < METAHEADER_BYTES + 6 || size % 2 != 0) return false;
  uint16_t type = GetWord(b), headerSize = GetWord(b + 2), version = GetWord(b + 4);
  uint32_t words = GetDword(b + 6);
  // Type 1 is a metafile in memory and type 2 one on disk. The header size is in words, 9 for 18
  // bytes.
  if ((type != 1 && type != 2) || headerSize != 9) return false;
  if (version != 0x0100 && version != 0x0300) return false;
  // Twelve words are the header and the end record. The product is taken in 64 bits so that a huge
  // count cannot wrap to a small one; bytes beyond the count are allowed.
  if (words < 12 || static_cast<uint64_t>(words) * 2 > size) return false;
  return true;
}

}  // namespace win::gdi

namespace win {

using namespace gdi;

namespace {

std::string HostPath(LPCSTR file) {
  char buf[1024];
  if (ToHostPath(file, buf, sizeof buf) <= 0) return std::string();
  return buf;
}

// Takes over bits that are already well formed, either checked or built by CloseMetaFile; nothing
// is checked here.
HMETAFILE NewMetaFile(std::vector<uint8_t> bits) {
  HMETAFILE h = NewObject(ObjKind::MetaFile);
  if (!h) return 0;
  Object(h)->meta = std::move(bits);
  return h;
}

// An exported picture replaces its file whole or not at all.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteHostFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace

HDC CreateMetaFile(LPCSTR file) {
  EnsureGui();
  HDC h = NewObject(ObjKind::Dc);
  if (!h) return 0;
  GdiObject* o = Object(h);
  o->dc = std::make_unique<Dc>();
  Dc* d = o->dc.get();
  d->dev = DevKind::MetaFile;
  d->self = h;
  InitState(&d->st);
  // The playing DC's objects are unknown until something is selected.
  d->st.pen = d->st.brush = d->st.font = 0;
  d->meta = std::make_unique<MetaRecorder>();
  // The name is translated now and kept in the recorder; the file itself is written by
  // CloseMetaFile.
  if (file) d->meta->file = HostPath(file);
  return h;
}

// Ends the recording and turns it into a metafile handle. The DC is gone afterwards, even when
// writing the file fails and 0 is returned.
HMETAFILE CloseMetaFile(HDC dc) {
  Dc* d = DcOf(dc);
  if (!d || d->dev != DevKind::MetaFile || !d->meta) return 0;
  MetaRecorder* r = d->meta.get();
  // Must be emitted before the sizes are taken, as the end record counts towards them.
  Emit(r, META_EOF, {});
  std::vector<uint8_t> bits;
  bits.reserve(METAHEADER_BYTES + r->records.size());
  // A recording with a single 4-word selection gives 9 + 4 + 3 = 16 words.
  uint32_t words = static_cast<uint32_t>((METAHEADER_BYTES + r->records.size()) / 2);
  PutWord(bits, r->file.empty() ? 1 : 2);
  PutWord(bits, 9);
  PutWord(bits, 0x0300);
  PutDword(bits, words);
  PutWord(bits, static_cast<uint16_t>(r->objects.size()));
  PutDword(bits, r->maxRecord);
  PutWord(bits, 0);
  bits.insert(bits.end(), r->records.begin(), r->records.end());
  // Copied out because the recorder, which `r` points to, is destroyed on the next line.
  std::string file = r->file;
  d->meta.reset();
  FreeObject(dc);
  if (!file.empty() && !WriteFileBytes(file, bits)) return 0;
  return NewMetaFile(std::move(bits));
}

HMETAFILE GetMetaFile(LPCSTR file) {
  if (!file) return 0;
  FILE* f = std::fopen(HostPath(file).c_str(), "rb");
  if (!f) return 0;
  std::vector<uint8_t> bytes;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.insert(bytes.end(), buf, buf + n);
    // Reading stops once more than 64 MiB have come in. What was read is still checked, and a
    // header that claims more than that is refused.
    if (bytes.size() > (64u << 20)) break;
  }
  std::fclose(f);
  return MetaFileFromBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
}

HMETAFILE MetaFileFromBytes(const void* bytes, DWORD size) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  if (!CheckMetaHeader(b, size)) return 0;
  uint32_t words = GetDword(b + 6);
  // Keeps exactly the words the header declares. A global memory block can be larger than was
  // asked for, and its surplus is dropped here.
  return NewMetaFile(std::vector<uint8_t>(b, b + static_cast<size_t>(words) * 2));
}

HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file) {
  GdiObject* o = ObjectOf(metafile, ObjKind::MetaFile);
  if (!o) return 0;
  std::vector<uint8_t> bits = o->meta;
  if (file) {
    // The type is the first word, low byte first: 2 for the copy on disk, 1 for one in memory.
    // Only the copy is changed.
    bits[0] = 2;
    bits[1] = 0;
    if (!WriteFileBytes(HostPath(file), bits)) return 0;
  } else {
    bits[0] = 1;
    bits[1] = 0;
  }
  return NewMetaFile(std::move(bits));
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
  GdiObject* o = ObjectOf(metafile, ObjKind::MetaFile);
  if (!o) return FALSE;
  // Comes before FreeObject, after which `o` may no longer be read.
  if (o->ownedGlobal) GlobalFree(o->ownedGlobal);
  FreeObject(metafile);
  return TRUE;
}

DWORD MetaFileByteSize(HMETAFILE metafile) {
  GdiObject* o = ObjectOf(metafile, ObjKind::MetaFile);
  return o ? static_cast<DWORD>(o->meta.size()) : 0;
}

BOOL CopyMetaFileBytes(HMETAFILE metafile, void* buffer, DWORD size) {
  GdiObject* o = ObjectOf(metafile, ObjKind::MetaFile);
  // The buffer may be larger than needed but not smaller; a short one is left untouched.
  // MetaFileByteSize gives the size to allocate.
  if (!o || !buffer || size < o->meta.size()) return FALSE;
  std::memcpy(buffer, o->meta.data(), o->meta.size());
  return TRUE;
}

}  // namespace win
