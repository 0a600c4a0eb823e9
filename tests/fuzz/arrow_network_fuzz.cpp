// Fuzz target of the arrow network item's reader: any bytes either read as
// no network or as a record whose every index lies inside its tables, and
// such a record is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "idef0/arrow_network_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The item in a buffer of its own size, so any read past it is caught.
  std::vector<uint8_t> item(data, data + size);
  idef0::NetworkRecord record;
  std::vector<uint32_t> offsets;
  if (!idef0::ReadNetworkRecord(item.data(), item.size(), &record, &offsets)) return 0;
  const size_t segments = record.segments.size();
  if (offsets.size() != segments) __builtin_trap();
  for (uint32_t offset : offsets)
    if (offset >= size) __builtin_trap();
  for (const idef0::NetworkEndRow& row : record.ends)
    if (row.segment < 0 || static_cast<size_t>(row.segment) >= segments) __builtin_trap();
  for (size_t k = 0; k < segments; ++k)
    for (const auto* list : {&record.segments[k].sink, &record.segments[k].source})
      for (int16_t n : *list)
        if (n < 0 || static_cast<size_t>(n) >= segments || static_cast<size_t>(n) == k)
          __builtin_trap();
  const std::vector<uint8_t> written = idef0::WriteNetworkRecord(record);
  idef0::NetworkRecord again;
  if (!idef0::ReadNetworkRecord(written.data(), written.size(), &again)) __builtin_trap();
  if (idef0::WriteNetworkRecord(again) != written) __builtin_trap();
  return 0;
}
