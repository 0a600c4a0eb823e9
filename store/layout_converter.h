// Byte-order conversion of records described by layout strings.
//
// Documents from the other byte order (most significant byte first, text
// lines ended by a lone carriage return) keep their attribute items as
// opaque blocks. A layout string says what the block holds, as a compact
// language of element names with repeat counts:
//
//   layout  := group { "," group }          (empty groups are skipped)
//   group   := [count] element { [count] element }
//   count   := digits | "v" | g "*" [d] | g "." e "*" [d] | "." e "*" [d]
//
// A count before a group's first element repeats the whole group; a count
// before a later element repeats only that element. "v" takes as many
// elements (or passes) as fill the rest of the source; g*d takes the value
// of the first element of group g (numbered from 1), d when that value is 0;
// g.e*d and .e*d take element e of group g's first pass or of the present
// pass. Element names are BL CD HD LW MD PR SW SZ b c d s w hw fd fw fpr npr
// sc (see the table in layout_converter.cpp).
//
// Order 0 is this machine's order (least significant byte first, CR LF line
// ends); order 1 the other order.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

// Results of convert_record and ConvertedRecordSize.
constexpr int16_t kLayoutOk = 0;
constexpr int16_t kLayoutDoesNotFit = 1;
constexpr int16_t kLayoutMalformed = 2;
constexpr int16_t kLayoutLockFailed = 3;
constexpr int16_t kLayoutOutOfMemory = 4;

// The work of one conversion: six 32-bit fields.
struct ConversionDescriptor {
  const void* source;
  int32_t sourceSize;
  int32_t evenSize;  // nonzero: the covered size is rounded up to even first
  int32_t sourceOrder;
  int32_t targetOrder;
  const char* layout;
};

// Converts the source into the target (which may be the source itself when
// every element keeps its length). The target must hold the size
// ConvertedRecordSize gives.
int16_t convert_record(const ConversionDescriptor* descriptor, void* target);
// The same with the target's capacity: a result that would not fit in it
// is refused (kLayoutDoesNotFit) before anything is written.
int16_t ConvertRecordInto(const ConversionDescriptor* descriptor, void* target,
                          uint32_t targetCapacity);
// The number of bytes the conversion produces. Between equal orders the
// source size, without looking at the layout.
int16_t ConvertedRecordSize(const ConversionDescriptor* descriptor, uint32_t* size);

// The entries the attribute-item code and the per-item rules call.
int16_t ConvertWithLayout(const void* source, uint32_t size, int16_t sourceOrder,
                          int16_t targetOrder, const char* layout, void* target,
                          uint32_t targetCapacity);
int16_t MeasureWithLayout(const void* source, uint32_t size, int16_t sourceOrder,
                          int16_t targetOrder, const char* layout, uint32_t* targetSize);

// The orders of the document being read: source 1 while a file of the other
// order is read, else 0; target always 0.
void GetConversionOrders(int32_t* source, int32_t* target);
// Set by the document reader for the duration of a read.
void SetReadingOtherByteOrder(bool other);

// ---- Line ends ----
// Towards order 0: a line feed after every carriage return. Towards order
// 1: every line feed dropped. Both stop after the first zero byte (which is
// copied) or at *length; *length becomes the number of bytes written. The
// target must hold twice the length for InsertLineFeeds.
void InsertLineFeeds(const uint8_t* source, uint8_t* target, int32_t* length);
void RemoveLineFeeds(const uint8_t* source, uint8_t* target, int32_t* length);

// Length rounded up to even (mode 0 or 1) or to a multiple of 4 (mode 2);
// other modes leave it unchanged.
int32_t AlignLength(int32_t length, int16_t mode);

// ---- The layout table of the method layer's attribute tags ----
constexpr int kBaseLayoutCount = 11;
constexpr int kLayoutEntryCount = 109;
constexpr int kFilledLayoutEntries = 93;

struct LayoutEntry {
  AttributeTag tag;
  const char* layout;
};

struct LayoutTable {
  const char* base[kBaseLayoutCount];
  LayoutEntry entries[kLayoutEntryCount];
  int16_t convertedFile;  // set while a file of the other order is converted
};

LayoutTable& GetLayoutTable();
// Gives the first 93 rows their base layouts; called once when the method
// layer is installed. Safe to call again.
void FillLayoutTable();
// The layout of the first row with the tag; *layout is left as it was when
// there is none.
void FindLayoutForTag(AttributeTag tag, const char** layout);

}  // namespace store
