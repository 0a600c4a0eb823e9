/*
 * Maps file types to dialog filters and back through one fixed table. A mask selects rows,
 * BuildFileFilter lists them in table order, and TypeFromFilterIndex repeats the same walk to turn
 * the dialog's index into a type. Both skip rows whose filter string is empty, and they have to
 * keep doing so alike, or the indexes would drift apart.
 */
#include "store/file_types.h"

#include "shell/string_loader.h"

namespace store {
namespace {

// Row order is the order of the filters in the dialogs, so moving a row changes the indexes.
constexpr FileTypeRow kRows[kFileTypeCount] = {
    {0x0001, 5376, 5377},       {0x0008, 5382, 5383},       {0x0002, 5378, 5379},
    {0x0004, 5380, 5381},       {0x0010, 5384, 5385},       {0x0020, 5386, 5387},
    {0x4000, 5404, 5405},       {0x0040, 5388, 5389},       {0x0080, 5390, 5391},
    {0x0100, 5392, 5393},       {0x0200, 5394, 5395},       {0x0400, 5396, 5397},
    {0x0800, 5398, 5399},       {0x1000, 5400, 5401},       {0x8000, 5406, 5407},
    {0x00010000, 5408, 5409},   {0x00020000, 5410, 5411},   {0x00040000, 5412, 5413},
    {0x00080000, 5414, 5415},   {0x00100000, 5416, 5417},   {0x00200000, 5418, 5419},
    {0x00400000, 5420, 5421},   {0x00800000, 5422, 5423},   {0x01000000, 5428, 5429},
    {0x02000000, 5430, 5431},   {0x04000000, 5432, 5433},   {0x08000000, 5434, 5435},
    {0x10000000, 5436, 5437},   {0x20000000, 5463, 5464},   {0x40000000, 5465, 5466},
    {0x80010000, 5438, 5439},   {0x80020000, 5440, 5441},   {0x80040000, 5442, 5443},
    {0x80080000, 5444, 5445},   {0x80100000, 5446, 5447},
};

// Whether the mask offers the row's type. The simulation and workflow
// outputs are chosen by a high word with its top bit set; the exchange
// formats by a high word without it.
bool MaskOffers(uint32_t mask, uint32_t type) {
  // A type with low bits is matched on those alone, whatever the mask's high word. For the rest,
  // mask 0x80030000 offers 0x80010000 and 0x80020000 but not 0x00010000, since the top bit picks
  // the group.
  uint32_t low = type & 0xFFFF;
  uint32_t high = type >> 16;
  if (low) return (mask & low) != 0;
  uint32_t maskHigh = mask >> 16;
  if (high & 0x8000) {
    if (!(maskHigh & 0x8000)) return false;
    return (maskHigh & high & 0x7FFF) != 0;
  }
  if (maskHigh & 0x8000) return false;
  return (maskHigh & high) != 0;
}

bool HasFilter(const FileTypeRow& row) { return !shell::LoadResString(row.filterId).empty(); }

}  // namespace

const FileTypeRow* FileTypeRows() { return kRows; }

const FileTypeRow* FindFileTypeRow(uint32_t type) {
  for (const FileTypeRow& row : kRows)
    if (row.type == type) return &row;
  return nullptr;
}

int16_t BuildFileFilter(std::string* filter, std::string* defaultExtension,
                        uint32_t* defaultIndex, uint32_t typeMask, uint32_t defaultType) {
  std::string list;
  uint32_t index = 0;
  uint32_t chosen = 0;
  std::string extension;
  for (const FileTypeRow& row : kRows) {
    if (!MaskOffers(typeMask, row.type)) continue;
    std::string text = shell::LoadResString(row.filterId);
    if (text.empty()) continue;
    ++index;
    list += text;
    if (row.type == defaultType && chosen == 0) {
      chosen = index;
      extension = shell::LoadResString(row.extensionId);
    }
  }
  // The list's last character is its separator: every occurrence becomes a
  // zero byte, giving description and pattern pairs.
  if (!list.empty()) {
    // With a last character of |, the list Text|*.txt| becomes two zero-terminated strings, and
    // the zero added below ends the whole list.
    char separator = list.back();
    for (char& ch : list)
      if (ch == separator) ch = '\0';
  }
  list.push_back('\0');
  if (filter) *filter = list;
  if (defaultExtension) *defaultExtension = extension;
  if (defaultIndex) *defaultIndex = chosen;
  return index > 0 ? 1 : 0;
}

int16_t DefaultExtensionForType(std::string* text, uint32_t type) {
  // Cleared first, so a failed lookup leaves an empty text.
  if (text) text->clear();
  const FileTypeRow* row = FindFileTypeRow(type);
  if (!row) return 0;
  std::string extension = shell::LoadResString(row->extensionId);
  if (extension.empty()) return 0;
  if (text) *text = "." + extension;
  return 1;
}

uint32_t TypeFromFilterIndex(uint32_t typeMask, uint32_t index) {
  uint32_t at = 0;
  for (const FileTypeRow& row : kRows) {
    // Only rows that would be listed are counted, from 1; an index of 0 or beyond the last gives
    // 0.
    if (!MaskOffers(typeMask, row.type) || !HasFilter(row)) continue;
    if (++at == index) return row.type;
  }
  return 0;
}

}  // namespace store
