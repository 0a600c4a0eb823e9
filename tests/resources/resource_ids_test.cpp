// The program's resource tables are written area by area; an id that two
// areas both use would make one of them show the other's text or load the
// other's dialog. Each string id and each data resource is named once.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <utility>

#include "resources/program_resources.h"

namespace {

std::string KeyText(win::LPCSTR key) {
  if (win::IS_INTRESOURCE(key)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(key));
  std::string s(key);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(ResourceIdsTest, EveryStringIdAndDataResourceIsNamedByOneTable) {
  std::map<win::UINT, size_t> strings;
  std::map<std::pair<std::string, std::string>, size_t> data;
  const auto tables = resources::ProgramResourceTables();
  for (size_t t = 0; t < tables.size(); ++t) {
    const win::ResourceTable& table = tables[t]();
    for (size_t i = 0; i < table.stringCount; ++i) {
      auto [at, added] = strings.emplace(table.strings[i].id, t);
      EXPECT_TRUE(added) << "string " << table.strings[i].id << " is in tables " << at->second
                         << " and " << t;
    }
    for (size_t i = 0; i < table.dataCount; ++i) {
      const win::DataResource& r = table.data[i];
      if (!r.type || !r.name) continue;
      auto [at, added] = data.emplace(std::make_pair(KeyText(r.type), KeyText(r.name)), t);
      EXPECT_TRUE(added) << "resource " << KeyText(r.type) << "/" << KeyText(r.name)
                         << " is in tables " << at->second << " and " << t;
    }
  }
  EXPECT_GT(strings.size(), 100u);
}

}  // namespace
