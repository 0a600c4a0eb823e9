// Pictures: the PictureRecord of shape 6, a memory metafile of the platform
// with a record around it; recording drawing into a picture, drawing a
// picture into a rectangle (also into a picture being recorded), pictures
// from the clipboard's metafile-picture form and from bitmaps, the stored
// form of the native files, and bringing pictures of old files up to date.
//
// PictureRecord (field 20): an 18-byte block, little-endian and packed:
//    0 u32  size      the metafile's bytes: its header's size in words x 2
//    4 Rect frame     the page area recorded (top, left, bottom, right);
//                     clipboard and bitmap pictures: 0, 0, height, width
//   12 u16  metafile  the memory metafile's handle (re-created at times)
//   14 i16  width     page units (recorded pictures: the window extent)
//   16 i16  height
// The files store these 18 bytes followed by size bytes of metafile data.
//
// Every metafile recorded here carries, right after its window extent, the
// extent comment: an MFCOMMENT escape of 34 bytes, a 30-byte tag holding
// "Tellwyn:META_SETWINDOWEXT" padded with zeros, then int16 width and int16
// height of the picture in 0.01 mm.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace store {

constexpr uint32_t kPictureRecordSize = 18;
constexpr int kPictureMetafileOffset = 12;  // u16 metafile handle
constexpr int kExtentCommentSize = 34;
constexpr int kExtentCommentTagSize = 30;
extern const char kExtentCommentTag[kExtentCommentTagSize];

// The record's fields.
struct PictureRecord {
  uint32_t size;
  Rect frame;
  uint16_t metafile;
  int16_t width;
  int16_t height;
};

// ---- The record's bytes ----
void EncodePictureRecord(const PictureRecord& record, uint8_t out[kPictureRecordSize]);
void DecodePictureRecord(const uint8_t in[kPictureRecordSize], PictureRecord* out);
// 1 and the fields of a picture block; 0 (and zeros) for null or a block
// smaller than 18 bytes.
int16_t ReadPictureRecord(BlockHandle picture, PictureRecord* out);
void WritePictureRecord(BlockHandle picture, const PictureRecord& record);

// ---- Recording ----
// Starts recording a picture of the page area rect; the caller paints into
// GetPictureRecordingContext. Null when the record or the metafile cannot be
// made, or while another picture is being recorded.
BlockHandle OpenPictureMetafile(const Rect* rect);
// Ends the recording; nothing when no picture is being recorded.
void ClosePictureMetafile();
// The picture being recorded and its context; 0 when none.
BlockHandle GetRecordingPicture();
win::HDC GetPictureRecordingContext();
// Records the extent comment with the two values (0.01 mm).
void WriteExtentComment(win::HDC metafileDc, int16_t width, int16_t height);
// 1 when a metafile record is an extent comment (a 34-byte MFCOMMENT whose
// 30-byte tag matches); the width and height are then set. `words` is the
// record's size in 16-bit words as its header gives it.
int16_t ParseExtentComment(const void* record, uint32_t words, int16_t* width, int16_t* height);

// ---- Drawing, copying, freeing ----
// Draws the picture scaled into rect on the drawing context, or plays it
// into the picture being recorded. Nothing for a null picture or an empty
// rect.
void DrawPictureMetafile(BlockHandle picture, const Rect* rect);
// Deletes the metafile and frees the record; nothing for null.
void DeletePictureMetafile(BlockHandle picture);
// A new record with a copy of the record and of its metafile (a record
// without a metafile copies as one); null for null and when either copy
// cannot be made.
BlockHandle CopyPicture(BlockHandle picture);
// The destination's metafile becomes a memory copy of the source's; 1 when
// the copy was made.
int16_t CopyPictureMetafile(BlockHandle source, BlockHandle destination);

// ---- Pictures from other forms ----
// From a global block in the clipboard's metafile-picture form (extents in
// 0.01 mm); closes the clipboard the clipboard code opened. Null on failure.
BlockHandle PictureFromMetafilePict(win::HGLOBAL block);
// The same without touching the clipboard (for a node's picture set by the
// method layer).
BlockHandle PictureFromMetafilePictBlock(win::HGLOBAL block);
// A picture that shows a bitmap inside a margin of 4 page units at the left
// and top and 6 at the right and bottom. Null on failure.
BlockHandle PictureFromBitmap(win::HBITMAP bitmap);

// ---- The stored form ----
// A picture from the 18 stored bytes and the metafile bytes that followed
// them. Refused (null) when the count differs from the record's size, or
// the bytes are not a metafile whose header gives exactly that size.
BlockHandle PictureFromStoredBytes(const uint8_t record[kPictureRecordSize], const void* bits,
                                   uint32_t count);
// Copies the metafile's bytes (the record's size of them) into the buffer;
// 1, or 0 when the picture has no metafile of that size or the buffer is
// smaller.
int16_t GetPictureBits(BlockHandle picture, void* buffer, uint32_t capacity);
// Writes the picture's size bytes of metafile data to the file. 0, -34 when
// fewer bytes were written, -36 on an error (also for a record whose size
// does not match its metafile, which is then not written). The record keeps
// a valid metafile handle in every case.
int16_t WritePictureBits(win::HFILE file, BlockHandle picture);

// ---- Pictures of old files ----
// Files before version 23 (extents in points): 1 when converted, 0 when
// the picture stays as it was.
int16_t ConvertPicturePoints(BlockHandle picture);
// Files of versions 23 to 26 lack the extent comment: re-records the
// metafile with one after every window extent. 1, or 0 (unchanged).
int16_t AddPictureExtentComment(BlockHandle picture);

}  // namespace store
