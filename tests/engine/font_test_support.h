// Helpers of the font tests: hand-made rows and tables.
#pragma once

#include <cstring>
#include <vector>

#include "engine/font_table.h"
#include "store/memory_blocks.h"

namespace engine::testing {

inline FontEntry Row(const char* face, uint8_t pitchAndFamily, uint8_t flags = 0,
                     uint8_t flags2 = kFont2Always) {
  FontEntry e{};
  std::strncpy(e.face, face, kFontFaceSize - 1);
  e.pitchAndFamily = pitchAndFamily;
  e.flags = flags;
  e.flags2 = flags2;
  return e;
}

// A table block as the program keeps one: count x 35 + 1 bytes, even.
inline store::DataHandle Table(const std::vector<FontEntry>& rows) {
  uint32_t bytes = (static_cast<uint32_t>(rows.size()) * kFontEntrySize + 1) & ~1u;
  store::DataHandle h = store::AllocDataBlock(bytes);
  auto* p = static_cast<uint8_t*>(store::LockDataBlock(h));
  std::memset(p, 0, bytes);
  if (!rows.empty()) std::memcpy(p, rows.data(), rows.size() * kFontEntrySize);
  store::UnlockDataBlock(h);
  return h;
}

inline std::vector<FontEntry> RowsOf(store::DataHandle table, int count) {
  const auto* p = static_cast<const FontEntry*>(store::LockDataBlock(table));
  std::vector<FontEntry> rows(p, p + count);
  store::UnlockDataBlock(table);
  return rows;
}

// Makes a hand-made table the current one.
inline void UseTable(const std::vector<FontEntry>& rows, int16_t defaultIndex) {
  FontTable& t = CurrentFontTable();
  if (t.rows != 0) store::FreeDataBlock(t.rows);
  t.rows = Table(rows);
  t.count = static_cast<int16_t>(rows.size());
  t.defaultIndex = defaultIndex;
}

}  // namespace engine::testing
