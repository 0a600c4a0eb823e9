// Fuzz target of the layout-string record converter: any layout on any
// bytes must give a result code, never a read or write outside the source
// and the measured target.
//
// Input: byte 0 picks the orders (bit 0 source, bit 1 target) and whether
// the layout comes from the table (bit 2: byte 1 picks a row); otherwise
// byte 1 is the layout's length and that many bytes follow. The rest is the
// record. With bit 3 the record is a glossary item instead, converted with
// byte 1 as the method version.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "store/layout_converter.h"
#include "store/layout_glossary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int16_t from = data[0] & 1;
  const int16_t to = (data[0] >> 1) & 1;
  if (data[0] & 8) {
    std::vector<uint8_t> item(data + 2, data + size);
    std::vector<uint8_t> out;
    store::ConvertGlossaryBytes(item.data(), static_cast<uint32_t>(item.size()), from, to,
                                data[1], &out);
    return 0;
  }
  std::string layout;
  size_t at = 2;
  if (data[0] & 4) {
    store::FillLayoutTable();
    const store::LayoutTable& table = store::GetLayoutTable();
    const char* row = table.entries[data[1] % store::kLayoutEntryCount].layout;
    layout = row ? row : "";
  } else {
    size_t length = data[1];
    if (at + length > size) return 0;
    layout.assign(reinterpret_cast<const char*>(data + at), length);
    layout = layout.c_str();  // up to the first zero
    at += length;
  }
  // The record in a buffer of its own size, so any overrun is caught.
  std::vector<uint8_t> record(data + at, data + size);
  uint32_t measured = 0;
  int16_t r = store::MeasureWithLayout(record.data(), static_cast<uint32_t>(record.size()), from,
                                       to, layout.c_str(), &measured);
  if (r != store::kLayoutOk) return 0;
  if (measured > (1u << 24)) __builtin_trap();  // never more than the text can grow
  std::vector<uint8_t> target(measured);
  store::ConvertWithLayout(record.data(), static_cast<uint32_t>(record.size()), from, to,
                           layout.c_str(), target.data(), measured);
  // In place, for layouts that keep the length.
  if (measured == record.size())
    store::ConvertWithLayout(record.data(), static_cast<uint32_t>(record.size()), from, to,
                             layout.c_str(), record.data(), measured);
  return 0;
}
