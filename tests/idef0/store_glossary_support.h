// What the glossary store's tests share: texts the store hands out taken
// into strings, and the names in the store's order.
#pragma once

#include <string>
#include <vector>

#include "idef0/glossary_store.h"
#include "store/memory_blocks.h"

namespace glossary_test {

// The text, freed as the store's getters ask.
inline std::string Take(char* text) {
  std::string s = text ? text : "<null>";
  store::FreeFar(text);
  return s;
}

inline std::vector<int32_t> Order(uint32_t mask = idef0::kGlossaryAllTypes) {
  std::vector<int32_t> ids;
  for (int32_t id = idef0::FirstGlossaryEntry(mask); id; id = idef0::NextGlossaryEntry(mask)) ids.push_back(id);
  return ids;
}

inline std::vector<std::string> Names(uint32_t mask = idef0::kGlossaryAllTypes) {
  std::vector<std::string> names;
  for (int32_t id : Order(mask)) names.push_back(Take(idef0::GetGlossaryEntryName(id)));
  return names;
}

}  // namespace glossary_test
