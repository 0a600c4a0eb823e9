// Windows metafiles: every drawing call on a metafile DC is recorded as a
// standard metafile record; the bits are the standard memory form (a 9-word
// header, the records, an end record).
#pragma once

#include "platform/win_types.h"

namespace win {

struct METAHEADER {
  WORD mtType;        // 1 memory, 2 disk
  WORD mtHeaderSize;  // in words: 9
  WORD mtVersion;     // 0x0300
  DWORD mtSize;       // the whole metafile in words
  WORD mtNoObjects;   // the object table's size
  DWORD mtMaxRecord;  // the largest record in words
  WORD mtNoParameters;
};
constexpr int METAHEADER_BYTES = 18;

struct METARECORD {
  DWORD rdSize;  // words, header included
  WORD rdFunction;
  WORD rdParm[1];
};
struct HANDLETABLE {
  HGDIOBJ objectHandle[1];
};

// A metafile in the clipboard's picture form.
struct METAFILEPICT {
  int16_t mm;
  int16_t xExt;
  int16_t yExt;
  HMETAFILE hMF;
};

// Record function numbers.
constexpr WORD META_EOF = 0x0000;
constexpr WORD META_SETBKCOLOR = 0x0201;
constexpr WORD META_SETBKMODE = 0x0102;
constexpr WORD META_SETMAPMODE = 0x0103;
constexpr WORD META_SETROP2 = 0x0104;
constexpr WORD META_SETRELABS = 0x0105;
constexpr WORD META_SETPOLYFILLMODE = 0x0106;
constexpr WORD META_SETSTRETCHBLTMODE = 0x0107;
constexpr WORD META_SETTEXTCHAREXTRA = 0x0108;
constexpr WORD META_SETTEXTCOLOR = 0x0209;
constexpr WORD META_SETTEXTJUSTIFICATION = 0x020A;
constexpr WORD META_SETWINDOWORG = 0x020B;
constexpr WORD META_SETWINDOWEXT = 0x020C;
constexpr WORD META_SETVIEWPORTORG = 0x020D;
constexpr WORD META_SETVIEWPORTEXT = 0x020E;
constexpr WORD META_OFFSETWINDOWORG = 0x020F;
constexpr WORD META_SCALEWINDOWEXT = 0x0410;
constexpr WORD META_OFFSETVIEWPORTORG = 0x0211;
constexpr WORD META_SCALEVIEWPORTEXT = 0x0412;
constexpr WORD META_LINETO = 0x0213;
constexpr WORD META_MOVETO = 0x0214;
constexpr WORD META_EXCLUDECLIPRECT = 0x0415;
constexpr WORD META_INTERSECTCLIPRECT = 0x0416;
constexpr WORD META_ARC = 0x0817;
constexpr WORD META_ELLIPSE = 0x0418;
constexpr WORD META_PIE = 0x081A;
constexpr WORD META_RECTANGLE = 0x041B;
constexpr WORD META_ROUNDRECT = 0x061C;
constexpr WORD META_PATBLT = 0x061D;
constexpr WORD META_SAVEDC = 0x001E;
constexpr WORD META_SETPIXEL = 0x041F;
constexpr WORD META_OFFSETCLIPRGN = 0x0220;
constexpr WORD META_TEXTOUT = 0x0521;
constexpr WORD META_POLYGON = 0x0324;
constexpr WORD META_POLYLINE = 0x0325;
constexpr WORD META_ESCAPE = 0x0626;
constexpr WORD META_RESTOREDC = 0x0127;
constexpr WORD META_SELECTOBJECT = 0x012D;
constexpr WORD META_SETTEXTALIGN = 0x012E;
constexpr WORD META_CHORD = 0x0830;
constexpr WORD META_SETMAPPERFLAGS = 0x0231;
constexpr WORD META_EXTTEXTOUT = 0x0A32;
constexpr WORD META_SETDIBTODEV = 0x0D33;
constexpr WORD META_POLYPOLYGON = 0x0538;
constexpr WORD META_DIBBITBLT = 0x0940;
constexpr WORD META_DIBSTRETCHBLT = 0x0B41;
constexpr WORD META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr WORD META_STRETCHDIB = 0x0F43;
constexpr WORD META_DELETEOBJECT = 0x01F0;
constexpr WORD META_CREATEPENINDIRECT = 0x02FA;
constexpr WORD META_CREATEFONTINDIRECT = 0x02FB;
constexpr WORD META_CREATEBRUSHINDIRECT = 0x02FC;

// file null: a memory metafile; else the metafile is written to the file
// when it is closed.
HDC CreateMetaFile(LPCSTR file);
HMETAFILE CloseMetaFile(HDC dc);
HMETAFILE GetMetaFile(LPCSTR file);  // reads a disk metafile
HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file);  // file null: memory copy
BOOL DeleteMetaFile(HMETAFILE metafile);
// The bits in a global block; the metafile handle is no longer valid.
HGLOBAL GetMetaFileBits(HMETAFILE metafile);
// A metafile from a global block of bits, which it takes over; 0 when the
// bits are not a well-formed metafile.
HMETAFILE SetMetaFileBits(HGLOBAL bits);
BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
using MFENUMPROC = int (*)(HDC dc, HANDLETABLE* table, METARECORD* record, int objects,
                           LPARAM data);
BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data);
// Plays one record; the table holds `objects` slots. Records this layer does
// not draw are passed over; a malformed record is refused.
BOOL PlayMetaFileRecord(HDC dc, HANDLETABLE* table, const METARECORD* record,
                        UINT objects);

// The metafile's bytes (a copy), without the global block; 0 bytes for an
// invalid handle. For code inside the platform.
DWORD MetaFileByteSize(HMETAFILE metafile);
BOOL CopyMetaFileBytes(HMETAFILE metafile, void* buffer, DWORD size);
// A metafile from a buffer of bytes (checked as SetMetaFileBits does).
HMETAFILE MetaFileFromBytes(const void* bytes, DWORD size);

}  // namespace win
