// A box's cost values as the cost tests set and read them: texts in centre
// order.
#pragma once

#include <string>
#include <vector>

#include "idef0/activity_costing.h"
#include "method/string_list.h"
#include "store/memory_blocks.h"

namespace cost_test {

// The list's texts; the list is freed.
inline std::vector<std::string> Listed(method::StringList list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < method::CountStringListItems(list); ++i) {
    char* item = method::GetStringListItem(list, i);
    out.emplace_back(item);
    store::FreeFarBuffer(item);
  }
  method::FreeStringList(list);
  return out;
}

inline void SetValues(store::ObjectId box, const std::vector<std::string>& values) {
  method::StringList list = method::CreateStringList();
  for (const std::string& v : values) method::AppendStringListItem(list, v.c_str());
  idef0::SetCostValues(box, list);
  method::FreeStringList(list);
}

inline std::vector<std::string> Values(store::ObjectId box) { return Listed(idef0::GetCostValues(box)); }

}  // namespace cost_test
